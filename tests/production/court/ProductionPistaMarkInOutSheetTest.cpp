#include "production/court/ProductionPistaMarkInOutSheet.h"
#include "ReadyPlayers.h"
#include "state/ProductionListsFixture.h"
#include "support/FakeAppStatePlayer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The real store with a production of one video (600 s) whose file exists.
class MarkInOutSheetTest : public ProductionListsTest {
protected:
    void SetUp() override
    {
        ProductionListsTest::SetUp();
        playerFactory = &players;
        QDir(root).mkpath(QStringLiteral("videos"));
        QFile video(QDir(root).filePath(QStringLiteral("videos/Partido.mp4")));
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        openProduction(QStringLiteral("Partido.mp4"), 3);
    }
    void TearDown() override
    {
        sheet.reset();
        ProductionListsTest::TearDown();
    }
    ProductionPistaMarkInOutSheet& open(const Mark& mark)
    {
        sheet = std::make_unique<ProductionPistaMarkInOutSheet>(*state, mark);
        return *sheet;
    }
    FakeAppStatePlayer& player() { return *players.made.last(); }
    Mark storedMark(const QUuid& id) const
    {
        for (const Mark& mark : state->marks())
            if (mark.id == id)
                return mark;
        return {};
    }

    ReadyPlayers players;
    std::unique_ptr<ProductionPistaMarkInOutSheet> sheet;
};

TEST(MarkInOutSheetTexts, TimeTextAndRangeValidity)
{
    EXPECT_EQ(ProductionPistaMarkInOutSheet::timeText(999), QStringLiteral("00:00"));
    EXPECT_EQ(ProductionPistaMarkInOutSheet::timeText(-5000), QStringLiteral("00:00"));
    EXPECT_EQ(ProductionPistaMarkInOutSheet::timeText(6000), QStringLiteral("00:06"));
    EXPECT_EQ(ProductionPistaMarkInOutSheet::timeText(75 * 60000 + 5000), QStringLiteral("75:05"));
    EXPECT_TRUE(ProductionPistaMarkInOutSheet::isRangeValid(5000, 6000));
    EXPECT_FALSE(ProductionPistaMarkInOutSheet::isRangeValid(5000, 5999));
    EXPECT_FALSE(ProductionPistaMarkInOutSheet::isRangeValid(8000, 6000));
}

TEST_F(MarkInOutSheetTest, ShortMarkOpensOneSecondLongAtItsIn)
{
    Mark mark = analysis.marks[0];
    mark.tInMs = 5000;
    mark.tOutMs = 5300;
    auto& s = open(mark);
    EXPECT_EQ(s.draftInMs(), 5000);
    EXPECT_EQ(s.draftOutMs(), 6000);
    EXPECT_EQ(s.inLabel()->text(), QStringLiteral("In: 00:05"));
    EXPECT_EQ(s.outLabel()->text(), QStringLiteral("Out: 00:06"));
    EXPECT_TRUE(s.saveButton()->isEnabled());
    ASSERT_FALSE(player().seeks.isEmpty());
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 5.0);
    EXPECT_EQ(s.videoDurationMs(), 600000);
}

TEST_F(MarkInOutSheetTest, MarkHereRulesAndScrubEnds)
{
    auto& s = open(analysis.marks[2]); // 2000..5000
    player().time = 10.0;
    s.markInHere();
    EXPECT_EQ(s.draftInMs(), 10000);
    EXPECT_EQ(s.draftOutMs(), 5000); // the out point stays; the range is now invalid
    EXPECT_FALSE(s.saveButton()->isEnabled());
    player().time = 4.0;
    s.markOutHere();
    EXPECT_EQ(s.draftOutMs(), 11000);
    EXPECT_TRUE(s.saveButton()->isEnabled());

    s.scrubTo(1.5);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 600.0);
    s.scrubTo(-0.5);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0.0);
    player().time = 150.0;
    s.refreshTimelineProgress();
    EXPECT_DOUBLE_EQ(s.timelineProgress(), 0.25);
}

TEST_F(MarkInOutSheetTest, SaveStoresTimesOrStaysOpenOnRefusal)
{
    const Mark mark = analysis.marks[1];
    auto& s = open(mark);
    s.show();
    player().time = 30.0;
    s.markInHere();
    player().time = 45.0;
    s.markOutHere();
    s.saveButton()->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(storedMark(mark.id).tInMs, 30000);
    EXPECT_EQ(storedMark(mark.id).tOutMs, 45000);

    // The mark was deleted while the sheet was open: the store refuses, the sheet says so.
    const Mark other = analysis.marks[2];
    auto& again = open(other);
    again.show();
    MarkList remaining = state->marks();
    remaining.removeIf([&](const Mark& m) { return m.id == other.id; });
    state->setMarks(remaining);
    ASSERT_TRUE(again.saveButton()->isEnabled());
    again.saveButton()->click();
    EXPECT_TRUE(again.isVisible());
    EXPECT_FALSE(again.refusalLabel()->isHidden());
}

TEST_F(MarkInOutSheetTest, WithoutPlayerTheInPointIsTheCurrentTime)
{
    Mark orphan = analysis.marks[1];
    orphan.mediaId = QUuid::createUuid(); // no file: no player is made
    ASSERT_EQ(state->player(), nullptr);
    auto& bare = open(orphan);
    EXPECT_EQ(bare.currentPlayerMs(), 1000);
    bare.markInHere();
    EXPECT_EQ(bare.draftInMs(), 1000);
    bare.markOutHere();
    EXPECT_EQ(bare.draftOutMs(), 2000);
    EXPECT_TRUE(players.made.isEmpty());
}

// The bar spans the mark's own video whichever analysis is open (here one of 4 s): the length
// recorded for it, else the one the player read from its file; unknown while neither has it,
// and then the bar waits and a scrub moves nothing. The production's video records 600 s;
// another, "Otro.mp4", records none.
TEST_F(MarkInOutSheetTest, TheBarSpansTheMarksOwnVideo)
{
    QFile other(QDir(root).filePath(QStringLiteral("videos/Otro.mp4")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    Media unrecorded = makeMedia(QStringLiteral("Otro.mp4"), QDir(root).filePath("videos"));
    unrecorded.durationMs = 0;
    const Mark otherMark = saveAnalysisOf(unrecorded, 1).marks[0];
    state->reloadAnalysisStore();
    Media shortOne = makeMedia(QStringLiteral("Corto.mp4"), QDir(root).filePath("videos"));
    shortOne.durationMs = 4000;
    const QUrl openFile = shortOne.videoPath.value();

    struct Case {
        const char* name;
        bool ofTheProductionsVideo;     // else of "Otro.mp4"
        bool itsAnalysisOpen;           // "Otro.mp4" open, with a length of 12 s
        std::optional<QUrl> playerFile; // none: the mark's own
        std::optional<double> playerSeconds;
        qint64 expectedMs;
    };
    const Case cases[] = {
        {"recorded, another analysis open", true, false, openFile, 4.0, 600000},
        {"recorded by its open analysis", false, true, std::nullopt, std::nullopt, 12000},
        {"unrecorded, read by its player", false, false, std::nullopt, 12.0, 12000},
        {"unrecorded, its player not ready", false, false, std::nullopt, std::nullopt, 0},
        {"unrecorded, the player of another video", false, false, openFile, 4.0, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Media current = shortOne;
        if (row.itsAnalysisOpen) {
            current = unrecorded;
            current.durationMs = 12000;
        }
        state->setCurrentMedia(current);
        const Mark mark = row.ofTheProductionsVideo ? analysis.marks[1] : otherMark;
        auto& s = open(mark);
        player().url = row.playerFile.value_or(
            state->productionVideoURLForMedia(mark.mediaId).value_or(QUrl()));
        player().duration = row.playerSeconds;
        s.refreshTimelineProgress();
        EXPECT_EQ(s.videoDurationMs(), row.expectedMs);
        EXPECT_EQ(s.timelinePane()->isHidden(), row.expectedMs == 0);
        const qsizetype seeks = player().seeks.size();
        s.scrubTo(0.5);
        if (row.expectedMs == 0) {
            EXPECT_EQ(player().seeks.size(), seeks);
        } else {
            ASSERT_EQ(player().seeks.size(), seeks + 1);
            EXPECT_DOUBLE_EQ(player().seeks.last().seconds, row.expectedMs / 2000.0);
        }
    }
}

TEST_F(MarkInOutSheetTest, CancelLeavesTheMarkUntouched)
{
    const Mark mark = analysis.marks[1];
    auto& s = open(mark);
    s.show();
    player().time = 20.0;
    s.markInHere();
    s.findChild<QPushButton*>(QStringLiteral("production.cancelar"))->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(storedMark(mark.id).tInMs, mark.tInMs);
}

} // namespace
