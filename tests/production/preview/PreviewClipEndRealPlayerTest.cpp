// The preview's stop at a clip's out point over real players: a clip longer than ten seconds
// played fast, and short clips of the shapes coaches' cameras store.

#include "PreviewTestSupport.h"

#include "state/MediaAppStatePlayer.h"
#include "support/TestVideos.h"

#include <QTest>

#include <cmath>
#include <functional>

namespace {

class PreviewClipEndRealPlayer : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        services.playerFactory = &realPlayers;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
    }

    // The list as stored, its second clip trimmed to the range and opened, over the video.
    void resetInputs(const QString& video, qint64 inMs, qint64 outMs)
    {
        calls = {};
        inputs.list = list;
        inputs.list.items[1].overrideInMs = inMs;
        inputs.list.items[1].overrideOutMs = outMs;
        inputs.initialItemId = list.items[1].id;
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    MediaAppStatePlayerFactory realPlayers;
};

QString videoOf(double seconds)
{
    TestVideoSpec spec;
    spec.durationSeconds = seconds;
    return TestVideos::path(spec);
}

TEST_F(PreviewClipEndRealPlayer, PlaybackStopsAtTheOutPointWhateverTheShapeAndSpeed)
{
    struct Case {
        const char* name;
        std::function<QString()> video;
        qint64 inMs;
        qint64 outMs;
        int speedSteps; // presses of the forward shuttle: 0 plays at 1, 3 at 4 times
    };
    const auto transportStream = [] {
        return TestVideos::derived(QStringLiteral("preview-clip-end.ts"), videoOf(4.0),
                                   {QStringLiteral("-c"), QStringLiteral("copy"),
                                    QStringLiteral("-f"), QStringLiteral("mpegts")});
    };
    const auto variableRate = [] {
        return TestVideos::derived(
            QStringLiteral("preview-clip-end-vfr.mp4"), videoOf(4.0),
            {QStringLiteral("-vf"), QStringLiteral("setpts='if(lt(N,25),N/25,1+(N-25)/12.5)/TB'"),
             QStringLiteral("-fps_mode"), QStringLiteral("vfr"), QStringLiteral("-c:v"),
             QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
             QStringLiteral("-g"), QStringLiteral("12"), QStringLiteral("-bf"),
             QStringLiteral("0")});
    };
    const Case cases[] = {
        {"twelve seconds at four times", [] { return videoOf(16.0); }, 1000, 13000, 3},
        {"a transport stream whose clock starts late", transportStream, 1000, 1800, 0},
        {"a variable frame rate", variableRate, 1200, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString video = c.video();
        ASSERT_FALSE(video.isEmpty());
        resetInputs(video, c.inMs, c.outMs);
        openPreview();
        ASSERT_TRUE(waitFor([&] { return !preview->isAwaitingLength(); }));
        ASSERT_TRUE(waitFor([&] {
            return std::fabs(preview->player()->currentTimeSeconds() - c.inMs / 1000.0) < 0.05;
        }));
        preview->togglePlayPause();
        for (int step = 0; step < c.speedSteps; ++step)
            preview->stepSpeedForward();
        ASSERT_TRUE(waitFor([&] { return preview->isPlaying(); }));
        ASSERT_TRUE(waitFor([&] { return !preview->isPlaying(); }, 30000));
        // The player's window stops it there, whatever the speed.
        EXPECT_NEAR(preview->player()->currentTimeSeconds(), c.outMs / 1000.0, 1e-6);
        EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
        EXPECT_TRUE(calls.times.isEmpty()); // a stop trims nothing
        preview.reset();
    }
}

} // namespace
