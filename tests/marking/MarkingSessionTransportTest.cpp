#include "MarkingStoreFixture.h"

namespace {

class MarkingSessionTransport : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        openVideo();
    }

    QList<double> rateSequence(int steps, bool forward)
    {
        QList<double> rates;
        for (int i = 0; i < steps; ++i) {
            if (forward)
                session->stepSpeedForward(*store);
            else
                session->stepSpeedReverse(*store);
            rates.append(fake().rate());
        }
        return rates;
    }
};

} // namespace

TEST_F(MarkingSessionTransport, ShuttleStepsWrapAndCrossBackToNormal)
{
    readyPlayer();
    EXPECT_EQ(rateSequence(8, true), (QList<double>{2, 3, 4, 5, 10, 15, 1, 2}));
    session->pausePlayback(*store);
    session->applySpeedMode(MarkingSpeedMode::forward(2), *store);
    session->stepSpeedReverse(*store);
    EXPECT_EQ(fake().rate(), 1.0);
    EXPECT_TRUE(session->speedMode().isNormal());
    EXPECT_EQ(rateSequence(2, false), (QList<double>{-2, -3}));
    session->stepSpeedForward(*store);
    EXPECT_EQ(fake().rate(), 1.0);
    EXPECT_TRUE(session->speedMode().isNormal());
}

TEST_F(MarkingSessionTransport, ReverseOnAnItemThatCannotGoBackPlaysForward)
{
    readyPlayer();
    fake().reversible = false;
    session->stepSpeedReverse(*store);
    EXPECT_EQ(fake().rate(), 1.0);
    EXPECT_TRUE(session->speedMode().isNormal());
}

TEST_F(MarkingSessionTransport, FrameStepsNeedAFrameRate)
{
    readyPlayer();
    fake().setRate(2.0);
    session->stepFrameForward(*store);
    session->stepFrameBackward(*store);
    EXPECT_EQ(fake().frameSteps, (QList<int>{1, -1}));
    EXPECT_EQ(fake().rate(), 0.0);

    Media media = *store->currentMedia();
    media.fps = 0.0;
    store->setCurrentMedia(media);
    fake().setRate(2.0);
    session->stepFrameForward(*store);
    EXPECT_EQ(fake().frameSteps.size(), 2);
    EXPECT_EQ(fake().rate(), 2.0); // not even paused
}

TEST_F(MarkingSessionTransport, JumpsKeepTheSpeed)
{
    readyPlayer(3.0);
    session->applySpeedMode(MarkingSpeedMode::forward(3), *store);
    session->seekBackwardSeconds(5.0, *store);
    EXPECT_EQ(fake().seeks.last().seconds, 0.0);
    fake().time = 3.0;
    session->seekForwardSeconds(10.0, *store);
    EXPECT_EQ(fake().seeks.last().seconds, 13.0);
    EXPECT_EQ(fake().rate(), 4.0);
}

TEST_F(MarkingSessionTransport, SeekToMsPausesThenPlaysAtNormalSpeed)
{
    readyPlayer(10.0, 100.0);
    session->setCourtShotPlaylistMarkIds({QUuid::createUuid()});
    session->setCourtShotPlaylistCursor(0);
    session->applySpeedMode(MarkingSpeedMode::forward(4), *store);
    session->seekToMs(-500, *store, false);
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
    EXPECT_EQ(fake().seeks.last().seconds, 0.0);
    fake().finishSeeks();
    EXPECT_EQ(fake().rate(), 1.0);
    session->seekToMs(50000, *store, true);
    EXPECT_DOUBLE_EQ(session->timelineProgressValue(), 0.5);
    fake().finishSeeks(false);
    EXPECT_EQ(fake().rate(), 0.0); // an unfinished seek leaves the player paused
}

TEST_F(MarkingSessionTransport, MuteFollowsThePlayer)
{
    readyPlayer();
    EXPECT_TRUE(session->isMuted());
    EXPECT_TRUE(fake().isMuted()); // the store opens videos muted
    session->toggleMute(*store);
    EXPECT_FALSE(fake().isMuted());
    EXPECT_FALSE(session->isMuted());
}

TEST_F(MarkingSessionTransport, TheTrimEditorPlayerTakesTheShuttle)
{
    readyPlayer();
    session->applySpeedMode(MarkingSpeedMode::forward(2), *store);
    auto trim = std::make_shared<FakeAppStatePlayer>();
    trim->status = AppStatePlayer::ItemStatus::readyToPlay;
    session->attachTrimEditorPlayer(trim, *store);
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_TRUE(trim->isMuted());
    session->stepSpeedForward(*store);
    session->stepSpeedForward(*store);
    EXPECT_EQ(trim->rate(), 3.0);
    EXPECT_EQ(fake().rate(), 0.0);
    session->detachTrimEditorPlayer();
    EXPECT_FALSE(trim->hasCurrentItem());
    EXPECT_EQ(session->speedMode(), MarkingSpeedMode::forward(2));
    EXPECT_EQ(fake().rate(), 0.0);
}

TEST_F(MarkingSessionTransport, ThePlaylistWalksFromShotToShot)
{
    readyPlayer(0.0, 600.0);
    const CategoryList categories = {Category{QUuid::createUuid(), "Tiro", "#FFFFFF"}};
    MarkList marks;
    for (const auto& [in, out] : {std::pair{10000, 12000}, {20000, 20100}, {30000, 33000}}) {
        Mark mark = makeTestMark(categories[0].id, in, out);
        mark.mediaId = store->currentMedia()->id;
        marks.append(mark);
    }
    store->setCategories(categories);
    store->setMarks(marks);
    QList<QUuid> focused;
    session->courtShotPlaylistOnMarkFocused = [&](const QUuid& id) { focused.append(id); };
    session->setCourtShotPlaylistMarkIds({marks[0].id, marks[1].id, marks[2].id});
    session->setCourtShotPlaylistCursor(0);
    fake().completeSeeksAtOnce = true;
    fake().setRate(1.0);

    fake().tick(11.87);
    EXPECT_EQ(session->courtShotPlaylistCursor(), 0);
    fake().tick(11.88);
    EXPECT_EQ(session->courtShotPlaylistCursor(), 1);
    EXPECT_EQ(fake().seeks.last().seconds, 20.0);
    EXPECT_EQ(fake().rate(), 1.0);
    // A short shot still plays 380 ms.
    fake().tick(20.37);
    EXPECT_EQ(session->courtShotPlaylistCursor(), 1);
    fake().tick(20.38);
    EXPECT_EQ(session->courtShotPlaylistCursor(), 2);
    fake().tick(32.88);
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_EQ(focused, (QList<QUuid>{marks[1].id, marks[2].id}));

    // A playlist nobody listens to does not survive a tick; reverse play never advances.
    session->courtShotPlaylistOnMarkFocused = nullptr;
    session->setCourtShotPlaylistMarkIds({marks[0].id});
    session->setCourtShotPlaylistCursor(0);
    fake().tick(1.0);
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
}

TEST_F(MarkingSessionTransport, PlaylistStepsToAMissingMarkMoveTheCursor)
{
    readyPlayer();
    session->setCourtShotPlaylistMarkIds({QUuid::createUuid(), QUuid::createUuid()});
    session->setCourtShotPlaylistCursor(0);
    EXPECT_FALSE(session->canStepCourtShotPlaylist(-1));
    EXPECT_FALSE(session->stepCourtShotPlaylist(1, *store, {}));
    EXPECT_EQ(session->courtShotPlaylistCursor(), 1);
}

TEST_F(MarkingSessionTransport, TimelineClicksAndDrags)
{
    readyPlayer(0.0, 100.0);
    // A click at 99.4 % seeks there; at the end it seeks to the duration less 0.08 s.
    session->seekTimelineToMs(99400, *store);
    EXPECT_DOUBLE_EQ(fake().seeks.last().seconds, 99.4);
    EXPECT_EQ(fake().seeks.last().toleranceBefore, 0.1);
    session->seekTimelineToMs(99999, *store);
    EXPECT_DOUBLE_EQ(fake().seeks.last().seconds, 99.92);

    const qsizetype before = fake().seeks.size();
    session->beginTimelineScrub(*store);
    EXPECT_TRUE(session->isScrubbingTimeline());
    session->updateTimelineScrub(0.2, *store); // the first move seeks at once
    session->updateTimelineScrub(0.3, *store); // too soon: only the bar moves
    EXPECT_EQ(fake().seeks.size(), before + 1);
    EXPECT_TRUE(fake().seeks.last().scrub); // the player shows the frames of a drag
    EXPECT_DOUBLE_EQ(session->timelineProgressValue(), 0.3);
    processEventsFor(90);
    session->updateTimelineScrub(0.4, *store);
    EXPECT_EQ(fake().seeks.size(), before + 2);
    session->endTimelineScrub(1.0, *store);
    EXPECT_DOUBLE_EQ(fake().seeks.last().seconds, 99.92);
    EXPECT_FALSE(fake().seeks.last().fast);
    EXPECT_FALSE(fake().seeks.last().scrub);
    EXPECT_TRUE(session->isScrubbingTimeline());
    fake().finishSeeks();
    EXPECT_FALSE(session->isScrubbingTimeline());
    EXPECT_EQ(session->timelineProgressValue(), 1.0);

    session->beginTimelineScrub(*store);
    session->endTimelineScrub(0.0, *store);
    EXPECT_EQ(fake().seeks.last().toleranceBefore, 0.0);
}

TEST_F(MarkingSessionTransport, ADragEndedBeforeTheVideoIsReadyWaits)
{
    session->attachPlayerObservers(*store);
    session->beginTimelineScrub(*store);
    session->updateTimelineScrub(0.5, *store);
    session->endTimelineScrub(0.5, *store);
    EXPECT_TRUE(session->isScrubbingTimeline());
    EXPECT_EQ(session->pendingTimelineScrubNormalized(), 0.5);
    EXPECT_TRUE(fake().seeks.isEmpty());
    fake().duration = 80.0;
    fake().becomeReady();
    processEventsFor(5);
    session->markPlayerSurfaceReady(*store);
    ASSERT_EQ(fake().seeks.size(), 1);
    EXPECT_DOUBLE_EQ(fake().seeks[0].seconds, 40.0);
    fake().finishSeeks();
    EXPECT_FALSE(session->isScrubbingTimeline());
}

TEST_F(MarkingSessionTransport, PanelEditingBlocksDragsButNotKnownClicks)
{
    readyPlayer(0.0, 100.0);
    session->setIsButtonPanelEditingMode(true);
    session->beginTimelineScrub(*store);
    session->updateTimelineScrub(0.5, *store);
    EXPECT_TRUE(fake().seeks.isEmpty());
    session->endTimelineScrub(0.5, *store);
    EXPECT_FALSE(session->isScrubbingTimeline());
    session->seekTimelineToMs(5000, *store);
    EXPECT_EQ(fake().seeks.size(), 1);
}
