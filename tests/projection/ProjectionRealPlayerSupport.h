#pragma once

// Real players on a generated video with a frame counter (30 fps, 20 s unless a fixture asks for
// another), wired as the application wires them.

#include "ProjectionTestSupport.h"

#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/TestVideos.h"

#include <QTest>

#include <functional>

class ProjectionRealPlayers : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        videoPath = TestVideos::path(videoSpec);
        ASSERT_FALSE(videoPath.isEmpty());
        services.playerFactory = &realPlayers;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
        media.videoPath = QUrl::fromLocalFile(videoPath);
        inputs.mediaItems = {media};
    }

    // The store's items set to the ranges and edits, handed in as the production screen does.
    void setItem(int index, qint64 inMs, qint64 outMs,
                 const std::optional<DetailedEditConfig>& edit = {})
    {
        ProductionListEditor& editor = state->listEditor();
        editor.updateProductionItemTimes(list.id, list.items[index].id, inMs, outMs);
        editor.setProductionItemDetailedEdit(list.id, list.items[index].id, edit);
        inputs.productionList = *state->activeProductionList();
        inputs.productionLists = state->productionLists();
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    int shownFrame() const { return projection ? frameShownBy(*projection) : -1; }

    static int frameShownBy(const ProjectionViewController& c)
    {
        MediaPlayer* player = c.player() ? c.player()->mediaPlayer() : nullptr;
        return player ? TestVideos::frameNumberInImage(player->videoFrameImage()) : -1;
    }

    static DetailedEditConfig slowHalf(qint64 startMs, qint64 endMs, bool before = false)
    {
        SlowMotionConfig slow;
        slow.slowStartMs = startMs;
        slow.slowEndMs = endMs;
        slow.factor = SlowMotionFactor::half;
        slow.repeatNormalBefore = before;
        DetailedEditConfig config;
        config.slowMotion = slow;
        return config;
    }

    static TestVideoSpec defaultVideoSpec()
    {
        TestVideoSpec spec;
        spec.fps = 30.0;
        spec.durationSeconds = 20.0;
        spec.keyframeInterval = 60;
        return spec;
    }

    TestVideoSpec videoSpec = defaultVideoSpec();
    MediaAppStatePlayerFactory realPlayers;
    QString videoPath;
};

