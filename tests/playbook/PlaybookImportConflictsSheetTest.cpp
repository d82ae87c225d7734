#include "playbook/PlaybookImportConflictsSheet.h"
#include "diagram/mode/PlaybookPackageService.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"
#include "ui/ModalSheetFrame.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The sheet over a real store in a temporary folder, after a real import of a package.
class PlaybookImportConflictsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("importsheet"));
        defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        store = std::make_unique<PersistenceManager>(root + "/data", root + "/internal", *defaults,
                                                     center);
    }

    void TearDown() override
    {
        sheet.reset();
        store.reset();
    }

    static Play makePlay(const QString& name)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.steps = {PlayStep::makeEmpty()};
        play.createdAt = Date{1000.0};
        play.updatedAt = Date{1000.0};
        return play;
    }

    // A library of `names`, and an import of the same plays renamed: one conflict each.
    PlaybookImportSession importChanged(const QStringList& names)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        QList<Play> sent;
        for (const QString& name : names) {
            library.plays.append(makePlay(name));
            Play changed = library.plays.last();
            changed.name = name + " cambiada";
            sent.append(changed);
        }
        sent.append(makePlay("Nueva"));
        EXPECT_TRUE(store->savePlaybook(library));
        libraryId = library.id;
        return PlaybookImportSession::of(PlaybookPackageService(*store).importPackage(
            PlaybookPackageService::makePlaysPackage("jugadas", sent)));
    }

    void open(const PlaybookImportSession& session)
    {
        sheet = std::make_unique<PlaybookImportConflictsSheet>(
            *store, session, [this] { ++libraryChanges; },
            [this](std::optional<QUuid> id) { finished.append(id); });
        sheet->present();
        QCoreApplication::processEvents();
    }

    QByteArray libraryBytes() const
    {
        QFile file(QDir(store->playbookFolder()).filePath(uuidText(libraryId) + ".qmplaybook"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PlaybookDocument library() const { return PlaybookDocument::decodeFile(libraryBytes()); }

    QList<QWidget*> cards() const
    {
        QList<QWidget*> shown;
        for (QWidget* card : sheet->findChildren<QWidget*>("importConflictCard")) {
            if (card->isVisibleTo(sheet.get()))
                shown.append(card);
        }
        return shown;
    }

    QPushButton* button(int card, const char* name) const
    {
        return cards().value(card)->findChild<QPushButton*>(name);
    }

    QString title() const
    {
        for (ModalHeader* header : sheet->findChildren<ModalHeader*>()) {
            if (header->isVisibleTo(sheet.get()))
                return header->titleLabel()->text();
        }
        return {};
    }

    QString subtitle() const
    {
        for (ModalHeader* header : sheet->findChildren<ModalHeader*>()) {
            if (header->isVisibleTo(sheet.get()))
                return header->subtitleLabel()->text();
        }
        return {};
    }

    bool showsDoneText() const
    {
        for (QLabel* label : sheet->findChildren<QLabel*>("importConflictsDone")) {
            if (label->isVisibleTo(sheet.get()))
                return true;
        }
        return false;
    }

    void click(QAbstractButton* target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QString backupsFolder() const { return PlaybookPackageService(*store).backupsFolder(); }

    QString root;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<PlaybookImportConflictsSheet> sheet;
    QUuid libraryId;
    int libraryChanges = 0;
    QList<std::optional<QUuid>> finished;
};

TEST_F(PlaybookImportConflictsSheetTest, AnImportWithoutConflictsOnlyTellsWhatItDid)
{
    const PlaybookImportSession session = importChanged({});
    open(session);
    EXPECT_EQ(title(), localizedAppString("diagram.importacion.completada"));
    EXPECT_EQ(subtitle(), session.summaryMessage);
    EXPECT_TRUE(showsDoneText());
    EXPECT_TRUE(cards().isEmpty());
    QList<QPushButton*> buttons;
    for (QPushButton* b : sheet->findChildren<QPushButton*>()) {
        if (b->isVisibleTo(sheet.get()))
            buttons.append(b);
    }
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), localizedAppString("app.cerrar"));
    click(buttons.first());
    EXPECT_EQ(finished, QList<std::optional<QUuid>>{std::nullopt});
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PlaybookImportConflictsSheetTest, KeepingAndCopyingSettleTheCardsInPlace)
{
    const PlaybookImportSession session = importChanged({"A", "B"});
    open(session);
    ASSERT_EQ(cards().size(), 2);
    EXPECT_EQ(title(), localizedAppString("diagram.importacion.con.avisos"));
    EXPECT_EQ(cards()[0]->findChild<QLabel*>("importConflictName")->text(), "A cambiada");
    const QByteArray before = libraryBytes();

    click(button(0, "importConflictKeepMine"));
    ASSERT_EQ(cards().size(), 1);
    EXPECT_EQ(cards()[0]->findChild<QLabel*>("importConflictName")->text(), "B cambiada");
    EXPECT_EQ(libraryBytes(), before);
    EXPECT_EQ(libraryChanges, 0);

    click(button(0, "importConflictSaveAsCopy"));
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_EQ(libraryChanges, 1);
    const PlaybookDocument after = library();
    ASSERT_EQ(after.plays.size(), 4);
    EXPECT_EQ(after.plays[0].name, "A");
    EXPECT_EQ(after.plays[1].name, "B");
    EXPECT_EQ(after.plays[3].name, "B cambiada (importada)");
    EXPECT_EQ(title(), localizedAppString("diagram.importacion.completada"));
    EXPECT_TRUE(showsDoneText());
    // The summary still tells the import as it happened.
    EXPECT_EQ(subtitle(), session.summaryMessage);
    EXPECT_TRUE(
        subtitle().contains(localizedAppFormat("diagram.import.n.omitidas.conflicto.fmt", {2})));
    EXPECT_TRUE(sheet->session().conflicts.isEmpty());
}

TEST_F(PlaybookImportConflictsSheetTest, ReplacingAsksFirstAndBacksTheLibrarysPlayUp)
{
    open(importChanged({"A"}));
    const QByteArray before = libraryBytes();

    click(button(0, "importConflictUseImported"));
    QMessageBox* confirmation = sheet->replaceConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->isVisible());
    EXPECT_EQ(confirmation->text(), localizedAppString("diagram.usar.la.jugada.importada"));
    EXPECT_EQ(confirmation->informativeText(),
              localizedAppFormat("diagram.sustituir.jugada.con.backup.fmt", {"A cambiada"}));
    ASSERT_TRUE(sheet->pendingReplace().has_value());
    click(confirmation->findChild<QPushButton*>("importReplaceCancel"));
    EXPECT_FALSE(sheet->pendingReplace().has_value());
    EXPECT_EQ(cards().size(), 1);
    EXPECT_EQ(libraryBytes(), before);
    EXPECT_EQ(libraryChanges, 0);

    click(button(0, "importConflictUseImported"));
    ASSERT_NE(sheet->replaceConfirmation(), nullptr);
    click(sheet->replaceConfirmation()->findChild<QPushButton*>("importReplaceConfirm"));
    EXPECT_FALSE(sheet->pendingReplace().has_value());
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_EQ(libraryChanges, 1);
    EXPECT_EQ(library().plays[0].name, "A cambiada");
    const QStringList backups = QDir(backupsFolder()).entryList({"jugada-*.json"}, QDir::Files);
    EXPECT_EQ(backups.size(), 1);
}

// A failed answer keeps its card, changes nothing and says why; the card can be tried again.
TEST_F(PlaybookImportConflictsSheetTest, AFailedAnswerKeepsItsCardAndShowsWhy)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    open(importChanged({"A"}));
    const QByteArray before = libraryBytes();
    const QFileDevice::Permissions writable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions locked = QFileDevice::ReadOwner | QFileDevice::ExeOwner;

    struct Row {
        const char* what;
        QString lockedFolder;
        std::function<void()> answer;
        QString message;
    };
    const Row rows[] = {
        {"replacing without a backup", backupsFolder(),
         [this] {
             click(button(0, "importConflictUseImported"));
             click(sheet->replaceConfirmation()->findChild<QPushButton*>("importReplaceConfirm"));
         },
         localizedAppFormat("diagram.error.pb.backup.jugada.fmt", {QString()}).trimmed()},
        {"a copy the library cannot take", store->playbookFolder(),
         [this] { click(button(0, "importConflictSaveAsCopy")); },
         localizedAppFormat("diagram.error.pb.guardar.fmt", {"Biblioteca"})},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(QDir().mkpath(row.lockedFolder));
        ASSERT_TRUE(QFile::setPermissions(row.lockedFolder, locked));
        row.answer();
        QFile::setPermissions(row.lockedFolder, writable);

        QMessageBox* error = sheet->errorAlert();
        ASSERT_NE(error, nullptr) << row.what;
        EXPECT_TRUE(error->isVisible()) << row.what;
        EXPECT_EQ(error->text(), localizedAppString("diagram.no.se.pudo.aplicar.el.cambio"));
        EXPECT_TRUE(error->informativeText().startsWith(row.message))
            << row.what << ": " << error->informativeText().toStdString();
        EXPECT_EQ(sheet->errorMessage(), error->informativeText()) << row.what;
        EXPECT_FALSE(sheet->replaceConfirmation()) << row.what;
        EXPECT_FALSE(sheet->pendingReplace().has_value()) << row.what;
        EXPECT_EQ(cards().size(), 1) << row.what;
        EXPECT_EQ(libraryBytes(), before) << row.what;
        EXPECT_EQ(libraryChanges, 0) << row.what;
        click(error->findChild<QPushButton*>("importResolutionErrorAccept"));
        EXPECT_FALSE(sheet->errorMessage().has_value()) << row.what;
    }
    // Tried again with the folders writable, the answer goes through.
    click(button(0, "importConflictSaveAsCopy"));
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_EQ(libraryChanges, 1);
}

TEST_F(PlaybookImportConflictsSheetTest, ClosingLeavesUnsettledPlaysAsTheLibraryHasThem)
{
    PlaybookImportSession session = importChanged({"A", "B"});
    const QUuid created = QUuid::createUuid();
    session.importedPlaybookId = created;
    const QByteArray before = libraryBytes();
    const struct {
        const char* what;
        std::function<void(PlaybookImportConflictsSheet&)> close;
    } rows[] = {
        {"close button",
         [this](PlaybookImportConflictsSheet& s) {
             click(s.findChild<QPushButton*>("importConflictsClose"));
         }},
        {"escape", [](PlaybookImportConflictsSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }},
    };
    for (const auto& row : rows) {
        finished.clear();
        open(session);
        row.close(*sheet);
        QCoreApplication::processEvents();
        EXPECT_EQ(finished, QList<std::optional<QUuid>>{created}) << row.what;
        EXPECT_FALSE(sheet->isVisible()) << row.what;
        EXPECT_EQ(libraryBytes(), before) << row.what;
    }
    EXPECT_EQ(libraryChanges, 0);
}
