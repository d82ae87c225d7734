// A command given while an earlier step is still on its way, on fake players whose seeks land
// when the test says: the play a change of clip or a clip's next pass starts once its seek lands,
// and the play a freeze frame resumes once it is released, give way to any later command.

#include "ProjectionTestSupport.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct LaterCommandRow {
    const char* name;
    std::function<void(ProjectionViewController&)> give;
};

const LaterCommandRow commandsThatKeepPaused[] = {
    {"a click on the bar", [](ProjectionViewController& p) { p.seekToRatio(0.5); }},
    {"a skip", [](ProjectionViewController& p) { p.skipSeconds(1); }},
    {"a stroke on the video", [](ProjectionViewController& p) { p.pauseForDrawing(); }},
    // The clip counts as playing from the choice on: the toggle pauses it.
    {"the play/pause toggle", [](ProjectionViewController& p) { p.togglePlayPause(); }},
};

DetailedEditConfig replayedFirst()
{
    SlowMotionConfig slow;
    slow.slowStartMs = 3000;
    slow.slowEndMs = 4000;
    slow.factor = SlowMotionFactor::half;
    slow.repeatNormalBefore = true;
    DetailedEditConfig config;
    config.slowMotion = slow;
    return config;
}

} // namespace

class ProjectionLaterCommand : public ProjectionTest {
protected:
    // The screen open on the first clip, its seek landed; later seeks are held.
    ProjectionViewController& openWithHeldSeeks()
    {
        players.seeksLandAtOnce = false;
        ProjectionViewController& p = openProjection();
        fakePlayer()->finishAllSeeks();
        return p;
    }
};

TEST_F(ProjectionLaterCommand, ACommandDuringTheSeekOfAChoiceOrOfAPassKeepsItsPlayFromStarting)
{
    // What starts play once its seek lands.
    const struct {
        const char* name;
        std::function<void(ProjectionViewController&)> start;
    } onTheirWay[] = {
        {"the second clip chosen", [](ProjectionViewController& p) { p.playClip(1); }},
        {"the second clip's replay ended",
         [this](ProjectionViewController& p) {
             p.playClip(1);
             fakePlayer()->finishAllSeeks();
             ASSERT_TRUE(p.isPlayingClip());
             playToWindowEnd(); // the main pass starts again from the clip's start
             ASSERT_EQ(p.clipPhase(), ProjectionClipPhase::main);
         }},
    };
    editHandedInItems([&](ProductionItem& item) {
        if (item.id == list.items[1].id)
            item.detailedEdit = replayedFirst();
    });
    for (const auto& way : onTheirWay) {
        for (const LaterCommandRow& command : commandsThatKeepPaused) {
            SCOPED_TRACE(testing::Message() << way.name << ", then " << command.name);
            ProjectionViewController& p = openWithHeldSeeks();
            way.start(p);
            ASSERT_TRUE(p.isSeeking());
            ASSERT_FALSE(p.isPlayingClip());
            command.give(p);
            fakePlayer()->finishAllSeeks();
            EXPECT_FALSE(p.isPlayingClip());
            EXPECT_EQ(fakePlayer()->rate(), 0.0);
            EXPECT_FALSE(p.isSeeking());
            EXPECT_EQ(p.currentClipItemId(), list.items[1].id);
        }
    }
}

TEST_F(ProjectionLaterCommand, AFreezeFrameReleasedAfterACommandLeavesWhatTheCommandDid)
{
    FreezeFrameEvent event;
    event.id = QUuid::createUuid();
    event.timestampMs = 12000;
    event.durationMs = 500;
    markFreezeFrames.insert(inputs.marks[1].id, {event});
    inputs.marks[1].tInMs = 10000;
    inputs.marks[1].tOutMs = 14000;
    const struct {
        const char* name;
        std::function<void(ProjectionViewController&)> give;
        bool playing;
        double rate;
    } rows[] = {
        {"a frame step", [](ProjectionViewController& p) { p.stepFrame(1); }, false, 0.0},
        {"a faster speed", [](ProjectionViewController& p) { p.stepSpeed(true); }, true, 2.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProjectionViewController& p = openProjection();
        p.playClip(1);
        fakePlayer()->tick(11.9); // the hold
        ASSERT_TRUE(p.activeFreezeFrame().has_value());
        row.give(p);
        const qsizetype seeks = fakePlayer()->seeks.size();
        ASSERT_TRUE(waitUntilSeen([&] { return !p.activeFreezeFrame().has_value(); }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(fakePlayer()->seeks.size(), seeks); // not back to the held frame
        EXPECT_EQ(p.isPlayingClip(), row.playing);
        EXPECT_EQ(fakePlayer()->rate(), row.rate);
    }
}
