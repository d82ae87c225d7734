#include "editor/EditorSelectionModal.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "ui/FileSelectionListing.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The editor's project picker over a real store in a temporary folder.

namespace {

class EditorSelectionModalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("editor-selection"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
    }
    EditorProjectSnapshot saveProject(const QString& name, qint64 updatedSeconds)
    {
        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = name;
        project.createdAt = Date::fromDateTime(QDateTime::fromSecsSinceEpoch(1700000000));
        project.updatedAt = Date::fromDateTime(QDateTime::fromSecsSinceEpoch(updatedSeconds));
        store->saveEditorProject(project);
        return project;
    }
    std::unique_ptr<EditorSelectionModal> shownSheet()
    {
        auto sheet = std::make_unique<EditorSelectionModal>(
            *store, [this](const QString& path) { calls.append("open " + path); },
            [this] { calls.append("new"); }, [this] { calls.append("cancel"); });
        QObject::connect(sheet.get(), &ModalSheet::finished, [this] { calls.append("closed"); });
        sheet->show();
        QTest::qWait(1);
        EXPECT_FALSE(sheet->isLoading());
        return sheet;
    }
    QStringList titles(EditorSelectionModal& sheet)
    {
        QStringList titles;
        for (ModalSelectableRow* row : sheet.rowViews())
            titles.append(row->titleLabel()->text());
        return titles;
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    QStringList calls;
};

} // namespace

TEST_F(EditorSelectionModalTest, ProjectNamesGiveTheirFileNames)
{
    const struct {
        QString name;
        QString file;
    } cases[] = {
        {"Partido: final", "Partido_ final.qmedit"},
        {QString::fromUtf8("Liga \xe2\x80\x93 Copa"), "Liga _ Copa.qmedit"},
        {"a   b", "a  b.qmedit"},
        {"   ", "untitled.qmedit"},
        {"x.mov", "x.qmedit"},
        {"a/b\\c?d%e*f|g\"h<i>j", "a_b_c_d_e_f_g_h_i_j.qmedit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = c.name;
        EXPECT_EQ(QFileInfo(store->editorProjectFileURL(project)).fileName(), c.file);
    }
}

TEST_F(EditorSelectionModalTest, EmptyStoreShowsTheEmptyStateWithOpenDisabled)
{
    auto sheet = shownSheet();
    EXPECT_TRUE(sheet->availableProjects().isEmpty());
    EXPECT_TRUE(sheet->rowViews().isEmpty());
    EXPECT_FALSE(sheet->footer()->primaryButton()->isEnabled());
    sheet->openSelected();
    EXPECT_TRUE(calls.isEmpty());
    sheet->footer()->cancelButton()->click();
    EXPECT_EQ(calls, (QStringList{"cancel", "closed"}));
}

TEST_F(EditorSelectionModalTest, ListsNewestFirstWithDatesAndOpensTheChosenFile)
{
    saveProject("Viejo", 1700000100);
    saveProject("Nuevo", 1700000300);
    saveProject("Medio B", 1700000200);
    saveProject("Medio A", 1700000200);
    // File dates say the opposite of the projects' own dates.
    const QString editorFolder = QDir(store->internalStorageRootURL()).filePath("Editor");
    QFile old(QDir(editorFolder).filePath("Viejo.qmedit"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    old.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
    old.close();
    // Two projects named alike are two files and two rows.
    saveProject("Nuevo", 1700000050);
    // A file that does not decode is left out.
    QFile broken(QDir(editorFolder).filePath("Roto.qmedit"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{");
    broken.close();

    auto sheet = shownSheet();
    // Equal dates keep the folder's listing order.
    QStringList medio;
    for (const QString& file : listFolderWithExtension(editorFolder, "qmedit", true)) {
        if (QFileInfo(file).completeBaseName().startsWith("Medio"))
            medio.append(QFileInfo(file).completeBaseName());
    }
    EXPECT_EQ(titles(*sheet), (QStringList{"Nuevo", medio.value(0), medio.value(1), "Viejo",
                                           "Nuevo (2)"}));
    EXPECT_NE(sheet->availableProjects()[0], sheet->availableProjects()[4]);

    const QString path = sheet->availableProjects()[4];
    const ModalSelectableRow* row = sheet->rowViews()[4];
    ASSERT_NE(row->subtitleLabel(), nullptr);
    EXPECT_EQ(row->subtitleLabel()->text(),
              localizedAppFormat("editor.modificado.fmt",
                                 {localizedDateTime(QFileInfo(path).lastModified())}));
    EXPECT_FALSE(EditorSelectionModal::modifiedLine(QDir(root).filePath("none.qmedit")));

    QTest::mouseClick(sheet->rowViews()[4], Qt::LeftButton);
    EXPECT_EQ(sheet->selectedProject(), path);
    EXPECT_TRUE(sheet->rowViews()[4]->isSelected());
    EXPECT_TRUE(sheet->footer()->primaryButton()->isEnabled());
    sheet->footer()->primaryButton()->click();
    EXPECT_EQ(calls, (QStringList{"closed", "open " + path}));
}

// A project's date reads as the interface language writes dates, as in the analysis picker,
// whatever the system's own language.
TEST_F(EditorSelectionModalTest, ModifiedDatesFollowTheInterfaceLanguage)
{
    const QString path = store->editorProjectFileURL(saveProject("Final", 1700000000));
    const QDateTime modified(QDate(2026, 12, 30), QTime(19, 50));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const struct {
        const char* language;
        const char* date;
        const char* time;
    } rows[] = {{"english", "12/30/26", "7:50"}, {"spanish", "30/12/26", "19:50"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        UserDefaults::standard().setString(kLanguagePreferenceKey,
                                           QString::fromLatin1(row.language));
        auto sheet = shownSheet();
        ASSERT_EQ(sheet->rowViews().size(), 1);
        ASSERT_NE(sheet->rowViews()[0]->subtitleLabel(), nullptr);
        const QString subtitle = sheet->rowViews()[0]->subtitleLabel()->text();
        EXPECT_TRUE(subtitle.contains(QLatin1String(row.date))) << subtitle.toStdString();
        EXPECT_TRUE(subtitle.contains(QLatin1String(row.time))) << subtitle.toStdString();
        EXPECT_TRUE(fileSelectionSubtitle(path, modified)
                        .endsWith(subtitle.mid(subtitle.indexOf(QLatin1String(row.date)))))
            << fileSelectionSubtitle(path, modified).toStdString();
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
    QLocale::setDefault(system);
}

TEST_F(EditorSelectionModalTest, NewClosesBeforeAskingForANewProject)
{
    auto sheet = shownSheet();
    ASSERT_EQ(sheet->footer()->secondaryButtons().size(), 1);
    sheet->footer()->secondaryButtons()[0]->click();
    EXPECT_EQ(calls, (QStringList{"closed", "new"}));
}
