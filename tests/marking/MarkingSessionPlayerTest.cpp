#include "MarkingStoreFixture.h"

#include <QSignalSpy>

#include <cmath>

using ItemStatus = AppStatePlayer::ItemStatus;

namespace {

class MarkingSessionPlayer : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        openVideo();
    }

    void masterTap()
    {
        session->captureMarkTime(model, *store, std::nullopt, false);
        model.handleMasterTap();
    }
    void categoryTap(const QString& name, double pre, double post)
    {
        session->captureMarkTime(model, *store, MarkingViewModel::MarkLead{pre, post}, true);
        model.handleCategoryTap(name, pre, post);
    }
};

} // namespace

TEST_F(MarkingSessionPlayer, ATimeExistsOnlyWhenTheItemIsReadyAndTheTimeIsUsable)
{
    EXPECT_FALSE(session->currentPlaybackSecondsIfReady(*store));
    fake().becomeReady();
    const std::pair<double, bool> rows[] = {
        {0.0, true}, {12.5, true}, {-0.01, false}, {std::nan(""), false}};
    for (const auto& [time, exists] : rows) {
        fake().time = time;
        EXPECT_EQ(session->currentPlaybackSecondsIfReady(*store).has_value(), exists) << time;
    }
}

TEST_F(MarkingSessionPlayer, TapsBeforeReadinessWaitForTheTime)
{
    session->attachPlayerObservers(*store);
    masterTap();
    EXPECT_EQ(model.actions().last(), QStringLiteral("--:-- – Marcación iniciada"));
    ASSERT_TRUE(session->pendingMarkTimeCapture());
    EXPECT_FALSE(session->pendingMarkTimeCapture()->refreshSummaryAfterTime);

    // A second tap replaces the first capture.
    categoryTap("Ataque", 2.0, 1.0);
    ASSERT_TRUE(session->pendingMarkTimeCapture());
    EXPECT_TRUE(session->pendingMarkTimeCapture()->refreshSummaryAfterTime);
    EXPECT_TRUE(store->marks().isEmpty());

    fake().time = 30.0;
    fake().becomeReady();
    processEventsFor(5);
    EXPECT_FALSE(session->pendingMarkTimeCapture());
    EXPECT_TRUE(session->isVideoReadyForPlayback());
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tInMs, 28000);
    EXPECT_EQ(store->marks()[0].tOutMs, 31000);
}

TEST_F(MarkingSessionPlayer, ACaptureWithoutViewModelOrTimeIsDropped)
{
    session->attachPlayerObservers(*store);
    {
        MarkingViewModel gone;
        session->captureMarkTime(gone, *store, std::nullopt, false);
    }
    fake().becomeReady();
    processEventsFor(5);
    EXPECT_FALSE(session->pendingMarkTimeCapture());

    session->detachPlayerObservers();
    fake().status = ItemStatus::unknown;
    session->attachPlayerObservers(*store);
    masterTap();
    fake().time = std::nan("");
    fake().becomeReady();
    processEventsFor(5);
    EXPECT_FALSE(session->pendingMarkTimeCapture());
    EXPECT_EQ(model.actions().last(), QStringLiteral("--:-- – Marcación iniciada"));
}

// A video that fails to open must not leave taps and seeks waiting for ever.
TEST_F(MarkingSessionPlayer, AFailingPlayerDropsWaitingWorkAndSaysWhy)
{
    session->attachPlayerObservers(*store);
    masterTap();
    std::optional<bool> seekResult;
    session->performSeek(5.0, *store, 0.0, [&](bool finished) { seekResult = finished; });
    ASSERT_TRUE(session->hasPendingTimelineSeek());
    fake().fail("no se pudo abrir");
    processEventsFor(5);
    EXPECT_FALSE(session->pendingMarkTimeCapture());
    EXPECT_FALSE(session->hasPendingTimelineSeek());
    EXPECT_EQ(seekResult, false);
    EXPECT_EQ(session->playerFailureText(), QString("no se pudo abrir"));

    // Later taps do not wait either; later seeks fail at once.
    masterTap();
    EXPECT_FALSE(session->pendingMarkTimeCapture());
    seekResult.reset();
    session->performSeek(5.0, *store, 0.0, [&](bool finished) { seekResult = finished; });
    EXPECT_EQ(seekResult, false);
}

TEST_F(MarkingSessionPlayer, SeeksWaitForItemAndSurfaceAndTheNewestWins)
{
    session->attachPlayerObservers(*store);
    QList<bool> results;
    session->performSeek(3.0, *store, 0.1, [&](bool finished) { results.append(finished); });
    session->performSeek(4.0, *store, 0.1);
    session->performSeek(7.0, *store, 0.1);
    EXPECT_TRUE(fake().seeks.isEmpty());
    fake().becomeReady();
    processEventsFor(5);
    EXPECT_TRUE(fake().seeks.isEmpty()); // the surface is not ready yet
    session->markPlayerSurfaceReady(*store);
    ASSERT_EQ(fake().seeks.size(), 1);
    EXPECT_EQ(fake().seeks[0].seconds, 7.0);
    EXPECT_EQ(fake().seeks[0].toleranceBefore, 0.1);
    fake().finishSeeks();
    EXPECT_EQ(results, QList<bool>{true});
}

TEST_F(MarkingSessionPlayer, AnOvertakenSeekReportsFalse)
{
    readyPlayer();
    QList<std::pair<int, bool>> results;
    session->performSeek(-3.0, *store, 0.1, [&](bool f) { results.append({1, f}); });
    ASSERT_EQ(fake().seeks.size(), 1);
    EXPECT_EQ(fake().seeks[0].seconds, 0.0);
    EXPECT_EQ(fake().seeks[0].toleranceBefore, 0.0);
    session->performSeek(20.0, *store, 0.1, [&](bool f) { results.append({2, f}); });
    // The player lands the first late: the session's generation has moved on.
    fake().finishSeeks(true);
    EXPECT_EQ(results, (QList<std::pair<int, bool>>{{1, false}, {2, true}}));
}

TEST_F(MarkingSessionPlayer, DetachCancelsTheWaitingSeekAndReadiness)
{
    session->attachPlayerObservers(*store);
    EXPECT_EQ(fake().tickObserverCount(), 1);
    EXPECT_EQ(fake().endObserverCount(), 1);
    std::optional<bool> result;
    session->performSeek(3.0, *store, 0.1, [&](bool finished) { result = finished; });
    session->detachPlayerObservers();
    EXPECT_EQ(result, false);
    EXPECT_FALSE(session->isVideoReadyForPlayback());
    EXPECT_FALSE(session->isPlayerSurfaceReady());
    EXPECT_EQ(session->resolvedVideoDurationMs(), 0);
    EXPECT_EQ(fake().tickObserverCount(), 0);
    EXPECT_EQ(fake().endObserverCount(), 0);
}

TEST_F(MarkingSessionPlayer, TheEndMarginPausesJustBeforeTheEnd)
{
    const std::pair<double, double> rows[] = {{600.0, 0.25}, {20.0, 0.2}, {5.0, 0.08}};
    for (const auto& [duration, margin] : rows) {
        SCOPED_TRACE(duration);
        readyPlayer(0.0, duration);
        session->applySpeedMode(MarkingSpeedMode::forward(3), *store);
        fake().tick(duration - margin - 0.01);
        EXPECT_NE(fake().rate(), 0.0);
        EXPECT_LT(session->timelineProgressValue(), 1.0);
        fake().tick(duration - margin + 0.001);
        EXPECT_EQ(fake().rate(), 0.0);
        EXPECT_TRUE(session->speedMode().isNormal());
        EXPECT_EQ(session->timelineProgressValue(), 1.0);
    }
}

TEST_F(MarkingSessionPlayer, PlayToEndPausesAndShowsTheEnd)
{
    readyPlayer(0.0, 60.0);
    fake().setRate(1.0);
    fake().playToEnd();
    processEventsFor(5);
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_EQ(session->timelineProgressValue(), 1.0);
}

TEST_F(MarkingSessionPlayer, ReversePlayStopsNearTheStart)
{
    readyPlayer(10.0, 60.0);
    session->applySpeedMode(MarkingSpeedMode::reverse(3), *store);
    EXPECT_EQ(fake().rate(), -4.0);
    fake().tick(0.5);
    EXPECT_EQ(fake().rate(), -4.0);
    fake().tick(0.15);
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_TRUE(session->speedMode().isNormal());
}

TEST_F(MarkingSessionPlayer, EditingThePanelPausesAPlayerThatStarts)
{
    readyPlayer(10.0, 60.0);
    session->setIsButtonPanelEditingMode(true);
    fake().setRate(1.0);
    fake().tick(10.1);
    EXPECT_EQ(fake().rate(), 0.0);
}

TEST_F(MarkingSessionPlayer, DisplayAspectRatioChangesOnlyBeyondATolerance)
{
    fake().size = QSize(1779, 1000);
    readyPlayer();
    processEventsFor(5);
    EXPECT_DOUBLE_EQ(session->videoDisplayAspectRatio(), 16.0 / 9.0);
    fake().size = QSize(4, 3);
    session->attachPlayerObservers(*store);
    processEventsFor(5);
    EXPECT_NEAR(session->videoDisplayAspectRatio(), 4.0 / 3.0, 1e-9);
}

TEST_F(MarkingSessionPlayer, DurationComesFromTheItemOrTheMedia)
{
    EXPECT_FALSE(session->videoDurationSeconds(*store));
    fake().duration = 42.5;
    session->refreshResolvedDuration(*store);
    EXPECT_EQ(session->resolvedVideoDurationMs(), 42500);
    EXPECT_EQ(store->currentMedia()->durationMs, 42500); // the store learns it too
    fake().duration.reset();
    EXPECT_EQ(session->videoDurationSeconds(*store), 42.5);
}
