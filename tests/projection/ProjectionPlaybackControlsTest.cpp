// The transport bar of the projection: its texts, ticks and labels, its buttons' enablement and
// keys, and the bar on the screen over the real controller.

#include "ProjectionTestSupport.h"

#include "platform/Localization.h"
#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionView.h"
#include "ui/UnifiedTimelineBar.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(ProjectionPlaybackTexts, ClockTicksAndSpeedLabels)
{
    const QList<std::pair<double, QString>> clocks{
        {59.5, "01:00"}, {0.4, "00:00"}, {0.5, "00:01"}, {3725, "62:05"},
        {6000, "100:00"}, {-3, "00:00"}, {std::nan(""), "00:00"}};
    for (const auto& [seconds, expected] : clocks)
        EXPECT_EQ(projectionClockText(seconds), expected) << seconds;

    FreezeFrameEvent before, inside, after;
    before.timestampMs = 500;
    inside.timestampMs = 3000;
    after.timestampMs = 6000;
    const QList<FreezeFrameEvent> frames{before, inside, after};
    const QList<double> ratios = projectionFreezeFrameTickRatios(frames, 1000, 5000);
    ASSERT_EQ(ratios.size(), 3);
    EXPECT_DOUBLE_EQ(ratios[0], -0.125);
    EXPECT_DOUBLE_EQ(ratios[1], 0.5);
    EXPECT_DOUBLE_EQ(ratios[2], 1.25);
    for (const double r : projectionFreezeFrameTickRatios(frames, 5000, 5000))
        EXPECT_EQ(r, 0.0);
    for (const double r : projectionFreezeFrameTickRatios(frames, 5000, 4000))
        EXPECT_EQ(r, 0.0);

    const QList<std::tuple<double, QString, QString>> speeds{
        {1, "×1", "×1"}, {-2, "×2", "×1"}, {15, "×1", "×15"}, {-3.5, "×3", "×1"}, {0.5, "×1", "×0"}};
    for (const auto& [rate, reverse, forward] : speeds) {
        EXPECT_EQ(projectionSpeedReverseLabel(rate), reverse) << rate;
        EXPECT_EQ(projectionSpeedForwardLabel(rate), forward) << rate;
    }
}

TEST(ProjectionPlaybackControlsBar, ButtonsReportAndDisabledOnesDoNothing)
{
    QStringList calls;
    ProjectionPlaybackControls::Actions actions;
    actions.onPreviousClip = [&] { calls << "previous"; };
    actions.onNextClip = [&] { calls << "next"; };
    actions.onPlayPause = [&] { calls << "play"; };
    actions.onFrameStep = [&](bool forward) { calls << (forward ? "frame+" : "frame-"); };
    actions.setSlowMotionHalf = [&](bool on) { calls << (on ? "slow on" : "slow off"); };
    actions.onMuteToggle = [&] { calls << "mute"; };
    QList<double> seeks;
    actions.onSeekRatio = [&](double r) { seeks << r; };
    QWidget window;
    window.resize(900, 200);
    auto* bar = new ProjectionPlaybackControls(actions, &window);
    bar->resize(900, 120);
    ProjectionPlaybackControls::State state;
    state.currentTime = 61.5;
    state.clipTIn = 2000;
    state.clipTOut = 3727000;
    state.canGoPreviousClip = false;
    state.canGoNextClip = true;
    state.isMuted = true;
    bar->setState(state);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(bar->elapsedText(), QStringLiteral("01:00"));
    EXPECT_EQ(bar->totalText(), QStringLiteral("62:05"));
    EXPECT_EQ(bar->button("mute")->toolTip(), localizedAppString(QStringLiteral("Activar sonido")));
    EXPECT_EQ(bar->button("previousFrame")->toolTip(),
              localizedAppString(QStringLiteral("Frame anterior (N)")));

    EXPECT_FALSE(bar->button("previousClip")->isEnabled());
    QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
    bar->button("playPause")->click();
    bar->button("previousFrame")->click();
    bar->button("nextFrame")->click();
    bar->button("slowMotion")->click(); // only flips the binding
    bar->button("mute")->click();
    EXPECT_EQ(calls, (QStringList{"next", "play", "frame-", "frame+", "slow on", "mute"}));
    state.isSlowMotionHalf = true;
    state.canGoPreviousClip = true;
    state.isMuted = false;
    bar->setState(state);
    EXPECT_EQ(bar->button("mute")->toolTip(), localizedAppString(QStringLiteral("Silenciar")));
    calls.clear();
    bar->button("slowMotion")->click();
    QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(calls, (QStringList{"slow off", "previous"}));

    // A drag on the timeline seeks at every move and once more on release, clamped to 0...1.
    UnifiedTimelineBar* timeline = bar->timeline();
    const QRectF track = timeline->trackRect();
    const int y = int(track.center().y());
    QTest::mousePress(timeline, Qt::LeftButton, {}, QPoint(int(track.left() + track.width() / 2), y));
    QTest::mouseMove(timeline, QPoint(int(track.right()) + 50, y));
    QTest::mouseRelease(timeline, Qt::LeftButton, {}, QPoint(int(track.right()) + 50, y));
    ASSERT_GE(seeks.size(), 2);
    EXPECT_NEAR(seeks.first(), 0.5, 0.02);
    EXPECT_DOUBLE_EQ(seeks.last(), 1.0);
}

using ProjectionScreenControls = ProjectionTest;

TEST_F(ProjectionScreenControls, TheBarFollowsTheControllerAndDrivesIt)
{
    ProjectionView view(inputs, services);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    auto* bar = view.findChild<ProjectionPlaybackControls*>();
    ASSERT_NE(bar, nullptr);
    ProjectionViewController& c = view.controller();
    c.playClip(0);
    EXPECT_FALSE(bar->button("previousClip")->isEnabled());
    EXPECT_TRUE(bar->button("nextClip")->isEnabled());
    bar->button("nextClip")->click();
    EXPECT_EQ(c.currentClipIndex(), 1);
    EXPECT_TRUE(bar->button("previousClip")->isEnabled());
    c.setClipsHiddenInProjection({list.items[2].id, list.items[3].id}, true);
    EXPECT_FALSE(bar->button("nextClip")->isEnabled()); // only hidden clips follow
    const bool playing = c.isPlayingClip();
    bar->button("playPause")->click();
    EXPECT_NE(c.isPlayingClip(), playing);
    EXPECT_EQ(bar->state().isPlaying, c.isPlayingClip());
    bar->button("drawing")->click();
    EXPECT_TRUE(c.isDrawModeActive());
    EXPECT_EQ(bar->button("drawing")->symbol(), QStringLiteral("pencil.circle.fill"));
    const bool muted = c.isMuted();
    bar->button("mute")->click();
    EXPECT_NE(c.isMuted(), muted);
    // A seek lands inside the clip: the second clip runs from 1 s to 4 s.
    c.seekToRatio(0.5);
    EXPECT_NEAR(c.currentTime(), 2.5, 0.01);
    EXPECT_EQ(bar->elapsedText(), QStringLiteral("00:02"));
}

// Beside a diagram the video column can be narrower than the buttons at their spacing of 16:
// the spacing gives way, then the row's side margins; the buttons keep their sizes and never
// overlap one another or the mute button, which stays inside the bar.
TEST(ProjectionPlaybackControlsBar, ANarrowBarTightensTheSpacingInsteadOfOverlapping)
{
    const QStringList order = {"previousClip", "previousFrame", "speedReverse", "slowMotion",
                               "playPause",    "speedForward",  "nextFrame",    "nextClip",
                               "drawing",      "mute"};
    for (const int width : {900, 520, 470, 430}) {
        QWidget window;
        window.resize(width, 120);
        auto* bar = new ProjectionPlaybackControls({}, &window);
        bar->resize(width, 120);
        window.show();
        QCoreApplication::processEvents();
        int previousRight = -1;
        for (const QString& name : order) {
            const QRect box = bar->button(name)->geometry();
            EXPECT_EQ(box.size(), bar->button(name)->sizeHint()) << width << " " << name.toStdString();
            EXPECT_GT(box.left(), previousRight) << width << " " << name.toStdString();
            previousRight = box.right();
        }
        EXPECT_LE(previousRight, bar->width()) << width;
        if (width == 900) { // room enough: the spacing of 16
            EXPECT_EQ(bar->button("playPause")->geometry().left() -
                          bar->button("slowMotion")->geometry().right() - 1,
                      16);
        }
    }
}
