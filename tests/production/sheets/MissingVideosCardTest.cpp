#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/sheets/MissingProductionVideosModal.h"
#include "SheetFixtures.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"
#include "ui/ModalSheetFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    writeBytes(path, "v");
}

// A production whose videos moved: four missing videos, two of which share a name, and one
// whose name in the file tries to leave the chosen folder.
class MissingVideosCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestEnvironment::makeTempFolder(QStringLiteral("moved-videos"));
        touch(folder + "/Partido 1.mp4");
        touch(folder + "/Temporada/Partido 2.mp4");
        touch(folder + "/Temporada/partido 3.mp4"); // letter case differs from the name below
        touch(folder + "/.oculta/Partido 4.mp4");
        touch(QFileInfo(folder).path() + "/Escapado.mp4");
        symlink(folder.toUtf8().constData(), (folder + "/Temporada/bucle").toUtf8().constData());
        missing = {{QUuid::createUuid(), "Partido 1.mp4"},
                   {QUuid::createUuid(), "Partido 2.mp4"},
                   {QUuid::createUuid(), "Partido 2.mp4"},
                   {QUuid::createUuid(), "Partido 3.mp4"},
                   {QUuid::createUuid(), "Partido 4.mp4"},
                   {QUuid::createUuid(), "../Escapado.mp4"}};
    }

    std::unique_ptr<MissingProductionVideosModal> makeCard()
    {
        auto card = std::make_unique<MissingProductionVideosModal>(
            missing,
            [this](const MissingProductionVideosModal::Replacements& replacements) {
                applied.append(replacements);
                closedAfterApply = closed == 0;
            },
            [this] { ++closed; });
        return card;
    }

    void searchAndWait(MissingProductionVideosModal& card)
    {
        QSignalSpy finished(&card, &MissingProductionVideosModal::searchFinished);
        card.searchFolder(folder);
        EXPECT_TRUE(card.isSearching());
        ASSERT_TRUE(finished.wait(10000));
    }

    QString folder;
    QList<std::pair<QUuid, QString>> missing;
    QList<MissingProductionVideosModal::Replacements> applied;
    bool closedAfterApply = false;
    int closed = 0;
};

TEST_F(MissingVideosCardTest, FolderSearchFindsOnlyPlainNamesInsideTheFolder)
{
    auto card = makeCard();
    searchAndWait(*card);
    const QList<MissingProductionVideosModal::RowState>& rows = card->rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].chosenPath, folder + "/Partido 1.mp4");
    EXPECT_EQ(rows[1].chosenPath, folder + "/Temporada/Partido 2.mp4");
    EXPECT_EQ(rows[2].chosenPath, rows[1].chosenPath); // one name twice: both rows
    EXPECT_FALSE(rows[3].chosenPath);                   // case variant
    EXPECT_FALSE(rows[4].chosenPath);                   // hidden folder
    EXPECT_FALSE(rows[5].chosenPath);                   // "../" leaves the folder
    EXPECT_EQ(card->readyCount(), 3);
    EXPECT_EQ(card->progressLabel()->text(),
              localizedAppFormat(QStringLiteral("app.listos.n.de.m"), {3, 6}));
}

TEST_F(MissingVideosCardTest, ApplyHandsTheReadyRowsThenCloses)
{
    auto card = makeCard();
    EXPECT_FALSE(card->footer()->primaryButton()->isEnabled());
    const QString handPicked = TestEnvironment::makeTempFolder(QStringLiteral("hand")) + "/otro.mov";
    touch(handPicked);
    card->setPanels({[&](QWidget*, const QString& expected,
                         std::function<void(std::optional<QString>)> done) {
                         EXPECT_EQ(expected, QStringLiteral("Partido 3.mp4"));
                         done(handPicked);
                     },
                     {}});
    card->locateVideo(missing[3].first); // a name other than the expected one is fine
    card->setChosenPath(missing[4].first, folder + "/no-existe.mp4");
    searchAndWait(*card);
    EXPECT_EQ(card->rows()[3].chosenPath, handPicked);
    EXPECT_EQ(card->readyCount(), 4);
    card->footer()->primaryButton()->click();
    ASSERT_EQ(applied.size(), 1);
    QMap<QUuid, QString> byId;
    for (const auto& [id, path] : applied.first())
        byId.insert(id, path);
    EXPECT_EQ(byId.size(), 4);
    EXPECT_EQ(byId.value(missing[3].first), handPicked);
    EXPECT_FALSE(byId.contains(missing[4].first)); // chosen, but nothing there
    EXPECT_TRUE(closedAfterApply);
    EXPECT_EQ(closed, 1);
}

TEST_F(MissingVideosCardTest, AFileThatGoesAwayMakesItsRowNotReady)
{
    auto card = makeCard();
    const QString path = folder + "/Partido 1.mp4";
    card->setChosenPath(missing[0].first, path);
    EXPECT_EQ(card->readyCount(), 1);
    QFile::remove(path);
    card->refresh();
    EXPECT_EQ(card->readyCount(), 0);
    EXPECT_FALSE(card->footer()->primaryButton()->isEnabled());
    card->footer()->cancelButton()->click();
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_EQ(closed, 1);
}

TEST_F(MissingVideosCardTest, WithoutRowsThereIsNothingToSearchOrApply)
{
    missing.clear();
    auto card = makeCard();
    EXPECT_TRUE(card->footer()->secondaryButtons().isEmpty());
    EXPECT_FALSE(card->footer()->primaryButton()->isEnabled());
    EXPECT_TRUE(card->progressLabel()->isHidden());
}

TEST(MissingVideosCard, ChosenFileLabels)
{
    const QString none = localizedAppString(QStringLiteral("app.sin.archivo.elegido"));
    EXPECT_EQ(MissingProductionVideosModal::chosenFileLabel(std::nullopt), none);
    EXPECT_EQ(MissingProductionVideosModal::chosenFileLabel(QString()), none);
    EXPECT_EQ(MissingProductionVideosModal::chosenFileLabel(QStringLiteral("/v/Videos/a.mp4")),
              QStringLiteral("a.mp4  ·  …/Videos"));
    EXPECT_EQ(MissingProductionVideosModal::chosenFileLabel(QStringLiteral("/a.mp4")),
              QStringLiteral("a.mp4"));
}

} // namespace

// A found video's row says it is ready, not that something is done.
TEST_F(MissingVideosCardTest, RowsSayWhetherTheirVideoWasFound)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    auto card = makeCard();
    searchAndWait(*card);
    QStringList statuses;
    for (const QLabel* status : card->findChildren<QLabel*>(QStringLiteral("missingVideoStatus")))
        statuses.append(status->text());
    EXPECT_EQ(statuses, (QStringList{"Ready", "Ready", "Ready", "Not found", "Not found",
                                     "Not found"}));
}
