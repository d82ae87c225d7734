#include "marking/MarkingPanelSupport.h"
#include "MarkingStoreFixture.h"

// The shared reads of the viewer and the marking panels over the real store and session.

TEST(MarkingPanelSupport, ClockTexts)
{
    struct Row {
        double seconds;
        const char* text;
    };
    const Row rows[] = {{59.5, "01:00"}, {59.49, "00:59"}, {-0.4, "00:00"},    {-3, "00:00"},
                        {4000, "66:40"}, {3725, "62:05"},  {qQNaN(), "00:00"}, {30.5, "00:31"}};
    for (const Row& row : rows)
        EXPECT_EQ(MarkingPanelSupport::clockText(row.seconds), QString(row.text)) << row.seconds;
}

class MarkingPanelSupportTest : public MarkingStoreFixture {};

TEST_F(MarkingPanelSupportTest, DurationsTakeTheirSourcesInTheirOwnOrder)
{
    // No player: the time texts read 00:00, the durations come from the media.
    EXPECT_EQ(MarkingPanelSupport::currentPlaybackTimeText(*store), "00:00");
    EXPECT_EQ(MarkingPanelSupport::currentItemDurationText(*store), "00:00");
    EXPECT_EQ(MarkingPanelSupport::viewerCurrentTimeText(*session, *store), "00:00");
    EXPECT_EQ(MarkingPanelSupport::currentVideoDurationMs(*store), 0);

    openVideo();
    Media media = *store->currentMedia();
    media.durationMs = 0;
    store->setCurrentMedia(media);
    fake().duration = 12.3456;
    fake().time = 59.5;
    fake().becomeReady();
    processEventsFor(5);
    EXPECT_EQ(MarkingPanelSupport::currentVideoDurationMs(*store), 12345);
    EXPECT_EQ(MarkingPanelSupport::currentPlaybackTimeText(*store), "01:00");
    EXPECT_EQ(MarkingPanelSupport::currentItemDurationText(*store), "00:12");

    // The media first for the sidebar, the session first for the viewer.
    media.durationMs = 90000;
    store->setCurrentMedia(media);
    EXPECT_EQ(MarkingPanelSupport::currentVideoDurationMs(*store), 90000);
    EXPECT_EQ(MarkingPanelSupport::viewerDurationMs(*session, *store), 12345);
    fake().duration = std::nullopt;
    EXPECT_EQ(MarkingPanelSupport::viewerDurationMs(*session, *store), 90000);
    session->attachPlayerObservers(*store);
    fake().duration = 5.0;
    session->refreshResolvedDuration(*store);
    fake().duration = std::nullopt;
    EXPECT_EQ(session->resolvedVideoDurationMs(), 5000);
    EXPECT_EQ(MarkingPanelSupport::viewerDurationMs(*session, *store), 5000);
}

TEST_F(MarkingPanelSupportTest, TheViewerReadsTheScrubPositionWhileScrubbing)
{
    openVideo();
    readyPlayer(10.0, 61.0);
    EXPECT_EQ(MarkingPanelSupport::viewerCurrentTimeText(*session, *store), "00:10");
    session->beginTimelineScrub(*store);
    session->updateTimelineScrub(0.5, *store);
    EXPECT_EQ(MarkingPanelSupport::viewerCurrentTimeText(*session, *store), "00:31");
}

TEST_F(MarkingPanelSupportTest, SpeedLabels)
{
    EXPECT_EQ(MarkingPanelSupport::reverseSpeedLabel(*session), "×1");
    EXPECT_EQ(MarkingPanelSupport::forwardSpeedLabel(*session), "×1");
    session->setSpeedMode(MarkingSpeedMode::reverse(2));
    EXPECT_EQ(MarkingPanelSupport::reverseSpeedLabel(*session), "×3");
    EXPECT_EQ(MarkingPanelSupport::forwardSpeedLabel(*session), "×1");
    session->setSpeedMode(MarkingSpeedMode::forward(6));
    EXPECT_EQ(MarkingPanelSupport::forwardSpeedLabel(*session), "×15");
    session->setSpeedMode(MarkingSpeedMode::forward(1));
    EXPECT_EQ(MarkingPanelSupport::forwardSpeedLabel(*session), "×2");
}

TEST_F(MarkingPanelSupportTest, SelectedActionTextsAndExportableIndices)
{
    MarkingEventRecorder recorder;
    recorder.install(model);
    model.setActions(
        {"00:01 → 00:02 – A > b, c", "00:03 – Marcación iniciada", "00:05 → 00:06 –   "});
    EXPECT_EQ(MarkingPanelSupport::actionCategoryDisplayText(model), "—");
    EXPECT_EQ(MarkingPanelSupport::actionDescriptorsDisplayText(model).descriptors, "—");
    model.selectAction(0);
    EXPECT_EQ(MarkingPanelSupport::actionCategoryDisplayText(model), "A");
    EXPECT_EQ(MarkingPanelSupport::actionDescriptorsDisplayText(model).descriptors, "b, c");
    EXPECT_FALSE(MarkingPanelSupport::actionDescriptorsDisplayText(model).note);
    model.updateSelectedActionNote("\n  ");
    EXPECT_FALSE(MarkingPanelSupport::actionDescriptorsDisplayText(model).note);
    model.updateSelectedActionNote("  Buen pase \n");
    EXPECT_EQ(MarkingPanelSupport::actionDescriptorsDisplayText(model).note, QString("Buen pase"));

    // 9 does not exist and 1 has no category: only 0 is kept.
    EXPECT_EQ(MarkingPanelSupport::exportableActionIndices({1, 0, 9, -1}, model),
              (QSet<qsizetype>{0}));
    EXPECT_EQ(MarkingPanelSupport::clipsTableActionRow({4, 2}), 4);
    EXPECT_FALSE(MarkingPanelSupport::clipsTableActionRow({}));
}
