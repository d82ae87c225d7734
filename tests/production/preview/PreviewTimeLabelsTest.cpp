// The preview's two time labels over a fake player: the current time reads by the rule of the
// clip's end, and never past it while the end holds playback.

#include "PreviewTestSupport.h"

#include <functional>

class PreviewTimeLabels : public PreviewTest {};

TEST_F(PreviewTimeLabels, TheCurrentTimeReadsAsTheEndAndNeverPastIt)
{
    struct Row {
        const char* name;
        PreviewPlaybackMode mode;
        std::function<void(DazudadurePreviewController&, FakeAppStatePlayer&)> move;
        const char* current;
        const char* end;
    };
    const auto at = [](double seconds) {
        return [seconds](DazudadurePreviewController&, FakeAppStatePlayer& player) {
            player.time = seconds;
        };
    };
    const Row rows[] = {
        {"at rest on the clip's end", PreviewPlaybackMode::clip,
         [](DazudadurePreviewController& preview, FakeAppStatePlayer& player) {
             preview.togglePlayPause();
             player.time = 40.52;
             player.setRate(0);
             player.playToEnd();
         },
         "00:40", "00:40"},
        {"on the frame before the end", PreviewPlaybackMode::clip, at(40.50), "00:40", "00:40"},
        {"a time past the end while its window holds", PreviewPlaybackMode::clip, at(41.04),
         "00:40", "00:40"},
        {"half a second into a second", PreviewPlaybackMode::clip, at(39.5), "00:39", "00:40"},
        {"within half a millisecond of a second", PreviewPlaybackMode::clip, at(39.9996), "00:40",
         "00:40"},
        {"taken past the end on purpose", PreviewPlaybackMode::clip,
         [](DazudadurePreviewController& preview, FakeAppStatePlayer&) {
             preview.handleTimelineScrub(41600);
         },
         "00:41", "00:40"},
        {"the whole video, at its end", PreviewPlaybackMode::full, at(599.6), "09:59", "09:59"},
        {"the whole video, a time past its end", PreviewPlaybackMode::full, at(600.2), "09:59",
         "09:59"},
    };
    players.durationSeconds = 599.6;
    inputs.list.items[2].overrideOutMs = 40520; // 2 s ... 40.52 s
    inputs.initialItemId = list.items[2].id;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openPreview();
        preview->setPlaybackMode(row.mode);
        row.move(*preview, player());
        EXPECT_EQ(preview->currentTimeLabel(), QString::fromUtf8(row.current));
        EXPECT_EQ(preview->endTimeLabel(), QString::fromUtf8(row.end));
    }
}
