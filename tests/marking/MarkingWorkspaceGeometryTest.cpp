#include "marking/MarkingWorkspaceGeometry.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

// Window geometry of the marking workspace in bottom-left coordinates, checked against worked
// examples on a 1440 × 875 visible frame at the origin.

using G = MarkingWorkspaceGeometry;
using Kind = MarkingAuxiliaryWindowKind;
using Preset = MarkingWorkspaceLayoutPreset;

namespace {

const QRectF studioScreen(0, 0, 1440, 875);

void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

QRectF presetFrame(Preset preset, Kind kind, const QRectF& visible, const QRectF& viewer)
{
    for (const auto& [k, frame] : G::presetAuxiliaryFrames(preset, visible, viewer)) {
        if (k == kind)
            return frame;
    }
    return {};
}

} // namespace

TEST(MarkingWorkspaceGeometry, StudioOnTheWorkedExample)
{
    const QRectF viewer = G::clampIntoVisibleFrame(
        G::presetMainViewerFrame(Preset::studio, studioScreen), studioScreen);
    expectRect(viewer, QRectF(100.8, 408, 1238.4, 455), "main viewer");

    struct Row {
        Kind kind;
        QRectF computed;
        QRectF fitted;
    };
    const Row rows[] = {
        {Kind::graphicTimeline, QRectF(12, 12, 446.72, 245), QRectF(12, 12, 446.72, 245)},
        {Kind::actionFeed, QRectF(468.72, 12, 418.8, 245), QRectF(468.72, 12, 418.8, 245)},
        {Kind::buttonPanel, QRectF(897.52, 12, 530.48, 245), QRectF(720, 12, 720, 420)},
        {Kind::courtShotChart, QRectF(260, 167.5, 920, 540), QRectF(0, 167.5, 1440, 560)},
        {Kind::iaEnvironmentV11, QRectF(12, 12, 1416, 851), QRectF(12, 12, 1416, 851)},
    };
    for (const Row& row : rows) {
        const QRectF computed = presetFrame(Preset::studio, row.kind, studioScreen, viewer);
        expectRect(computed, row.computed, qPrintable(rawValue(row.kind)));
        expectRect(G::fitToScreen(computed, minimumSize(row.kind), studioScreen), row.fitted,
                   qPrintable(rawValue(row.kind) + " fitted"));
    }
}

TEST(MarkingWorkspaceGeometry, OtherPresetsStayOnScreenOnceFitted)
{
    for (const QRectF& screen :
         {studioScreen, QRectF(0, 0, 1024, 700), QRectF(1440, 40, 2560, 1400)}) {
        for (Preset preset : {Preset::viewerFocused, Preset::timelineFocused}) {
            const QRectF viewer =
                G::clampIntoVisibleFrame(G::presetMainViewerFrame(preset, screen), screen);
            EXPECT_TRUE(screen.contains(viewer));
            for (const auto& [kind, frame] : G::presetAuxiliaryFrames(preset, screen, viewer)) {
                const QRectF fitted = G::fitToScreen(frame, minimumSize(kind), screen);
                EXPECT_TRUE(screen.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(fitted))
                    << qPrintable(rawValue(kind));
            }
        }
    }
    // A narrow screen gives the timeline less than its minimum; fitting raises it to 260.
    const QRectF narrow(0, 0, 500, 700);
    const QRectF viewer =
        G::clampIntoVisibleFrame(G::presetMainViewerFrame(Preset::timelineFocused, narrow), narrow);
    const QRectF timeline =
        presetFrame(Preset::timelineFocused, Kind::graphicTimeline, narrow, viewer);
    EXPECT_LT(timeline.width(), 260);
    EXPECT_EQ(G::fitToScreen(timeline, minimumSize(Kind::graphicTimeline), narrow).width(), 260);
}

TEST(MarkingWorkspaceGeometry, DefaultFramesOfAFirstOpening)
{
    const QRectF v = studioScreen;
    const double w = 0.42 * 1440;
    expectRect(G::defaultAuxiliaryFrame(Kind::buttonPanel, v),
               QRectF(1440 - 14 - w, 437.5, w, 875 - 14 - 437.5), "button panel");
    expectRect(G::defaultAuxiliaryFrame(Kind::actionFeed, v),
               QRectF(1440 - 14 - w, 14, w, 875 / 2.0 - 28), "action feed");
    expectRect(G::defaultAuxiliaryFrame(Kind::graphicTimeline, v), QRectF(14, 14, w, 280),
               "timeline");
    expectRect(G::defaultAuxiliaryFrame(Kind::courtShotChart, v), QRectF(14, 97.5, 1412, 680),
               "court chart");
    expectRect(G::iaPanelFrame(v), QRectF(10, 10, 1420, 855), "rough cut");
    // Small screens keep the lower bounds.
    expectRect(G::defaultAuxiliaryFrame(Kind::graphicTimeline, QRectF(0, 0, 500, 400)),
               QRectF(14, 14, 280, 200), "small timeline");
}

TEST(MarkingWorkspaceGeometry, SavedFramesComeBackOntoAScreen)
{
    const QList<QRectF> screens{studioScreen, QRectF(1440, 0, 1920, 1080)};
    // On the second screen: kept.
    expectRect(G::restoredAuxiliaryFrame(QRectF(2000, 100, 600, 400), screens, studioScreen),
               QRectF(2000, 100, 600, 400), "second screen");
    // Half over the edge of the first: moved inside it.
    expectRect(G::restoredAuxiliaryFrame(QRectF(-300, 700, 600, 400), {studioScreen}, studioScreen),
               QRectF(0, 475, 600, 400), "over the edge");
    // On a monitor that was unplugged: onto the main screen, shrunk to it.
    expectRect(
        G::restoredAuxiliaryFrame(QRectF(3500, 200, 2000, 900), {studioScreen}, studioScreen),
        QRectF(0, 0, 1440, 875), "unplugged");
}

TEST(MarkingWorkspaceGeometry, RefitMovesWindowsOffTheViewer)
{
    const QRectF viewer(100.8, 408, 1238.4, 455);
    struct Row {
        const char* what;
        QRectF window;
        std::optional<QRectF> moved;
    };
    const Row rows[] = {
        // Not overlapping: left alone.
        {"apart", QRectF(12, 12, 400, 245), std::nullopt},
        // No room on the right, none on the left: against the right edge.
        {"wide viewer", QRectF(500, 500, 300, 200), QRectF(1126, 500, 300, 200)},
        // The top edge is kept inside the screen.
        {"too high", QRectF(500, 800, 300, 200), QRectF(1126, 661, 300, 200)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<QRectF> moved = G::refitFrame(row.window, viewer, studioScreen);
        ASSERT_EQ(moved.has_value(), row.moved.has_value());
        if (moved)
            expectRect(*moved, *row.moved, row.what);
    }
    // Room on the right of a smaller viewer: 14 to its right; else to its left.
    const QRectF left(14, 400, 600, 400);
    expectRect(*G::refitFrame(QRectF(300, 450, 300, 200), left, studioScreen),
               QRectF(628, 450, 300, 200), "right of the viewer");
    const QRectF right(826, 400, 600, 400);
    expectRect(*G::refitFrame(QRectF(900, 450, 300, 200), right, studioScreen),
               QRectF(512, 450, 300, 200), "left of the viewer");
    // A move of less than one point is none.
    EXPECT_FALSE(G::refitFrame(QRectF(1126.5, 500, 300, 200), viewer, studioScreen));
}

TEST(MarkingWorkspaceGeometry, MainViewerSizes)
{
    expectRect(G::topLeadingHalfFrame(studioScreen), QRectF(0, 437.5, 720, 437.5), "quarter");
    expectRect(G::topLeadingHalfFrame(QRectF(0, 0, 700, 500)), QRectF(0, 100, 400, 400),
               "at least 400");
    expectRect(G::topLeadingHalfFrame(QRectF(0, 0, 300, 350)), QRectF(0, 0, 300, 350),
               "never larger than the screen");
    expectRect(G::viewerSizeOptionFrame(MarkingViewerSizeOption::half, studioScreen),
               QRectF(360, 218.75, 720, 437.5), "half");
    expectRect(G::viewerSizeOptionFrame(MarkingViewerSizeOption::threeQuarters, studioScreen),
               QRectF(180, 109.375, 1080, 656.25), "three quarters");
    expectRect(G::viewerSizeOptionFrame(MarkingViewerSizeOption::full, studioScreen), studioScreen,
               "full");
    EXPECT_FALSE(G::isMainViewerFrameSizeAllowed(QRectF(0, 0, 300, 800)));
    EXPECT_FALSE(G::isMainViewerFrameSizeAllowed(QRectF(0, 0, 800, 239)));
    EXPECT_TRUE(G::isMainViewerFrameSizeAllowed(QRectF(0, 0, 320, 240)));
}

TEST(MarkingWorkspaceGeometry, ButtonPanelWindowGrowsToItsContent)
{
    QSizeF needed;
    const std::optional<QRectF> grown = G::fittedButtonPanelFrame(
        QRectF(1000, 300, 720, 420), QSizeF(800.2, 500), QSizeF(720, 420), studioScreen, &needed);
    EXPECT_EQ(needed, QSizeF(849, 536));
    ASSERT_TRUE(grown);
    expectRect(*grown, QRectF(591, 300, 849, 536), "grown and clamped");
    EXPECT_FALSE(G::fittedButtonPanelFrame(QRectF(0, 0, 900, 600), QSizeF(100, 100),
                                           QSizeF(720, 420), studioScreen));
}

TEST(MarkingWorkspaceGeometry, EditWindowPlacement)
{
    // Left of the panel window, centred on its height.
    expectRect(G::defaultButtonPanelEditFrame(studioScreen, QRectF(1000, 300, 720, 420)),
               QRectF(628, 200, 360, 620), "left of the panel");
    // Flush with the left edge: to its right, never beyond 1440 − 368.
    expectRect(G::defaultButtonPanelEditFrame(studioScreen, QRectF(0, 300, 720, 420)),
               QRectF(732, 200, 360, 620), "right of the panel");
    expectRect(G::defaultButtonPanelEditFrame(studioScreen, QRectF(0, 300, 1300, 420)),
               QRectF(1072, 200, 360, 620), "held inside");
    // Without an anchor: centred.
    expectRect(G::defaultButtonPanelEditFrame(studioScreen, std::nullopt),
               QRectF(540, 127.5, 360, 620), "centred");
    // A stored 300 × 500 comes back as 360 × 620 at its origin, clamped into the screen.
    expectRect(G::clampButtonPanelEditFrame(QRectF(1300, 500, 300, 500), studioScreen),
               QRectF(1080, 255, 360, 620), "stored too small");
    expectRect(*G::minimumEditWindowFrame(QRectF(10, 10, 200, 600), studioScreen),
               QRectF(10, 10, 360, 600), "repaired width");
    EXPECT_FALSE(G::minimumEditWindowFrame(QRectF(10, 10, 336, 520), studioScreen));
}

TEST(MarkingWorkspaceGeometry, OnASmallScreenPresetsKeepClearOfTheViewer)
{
    EXPECT_FALSE(G::isSmallScreen(studioScreen));
    EXPECT_FALSE(G::isSmallScreen(QRectF(0, 0, 1920, 1080)));
    const QRectF laptop(0, 0, 1366, 768);
    ASSERT_TRUE(G::isSmallScreen(laptop));
    for (Preset preset : {Preset::studio, Preset::viewerFocused, Preset::timelineFocused}) {
        // The application's window cannot be lower than 540 with its title bar: on this screen
        // the viewer ends lower than the preset asks.
        QRectF viewer = G::clampIntoVisibleFrame(G::presetMainViewerFrame(preset, laptop), laptop);
        if (viewer.height() < 540)
            viewer = QRectF(viewer.x(), G::maxY(viewer) - 540, viewer.width(), 540);
        const auto computed = G::presetAuxiliaryFrames(preset, laptop, viewer);
        QList<QRectF> placed;
        for (const auto& [kind, frame] : computed) {
            if (kind == Kind::courtShotChart || kind == Kind::iaEnvironmentV11)
                continue;
            QList<QRectF> others = placed;
            for (const auto& [otherKind, otherFrame] : computed) {
                if (otherKind != kind && otherKind != Kind::courtShotChart &&
                    otherKind != Kind::iaEnvironmentV11)
                    others.append(otherFrame);
            }
            const QRectF fitted = G::fitPresetFrame(frame, minimumSize(kind), laptop, viewer, others);
            // The tall timeline leaves no room under a viewer this high for the actions: they
            // keep their place over the viewer's lower edge, never over its header.
            const QRectF header(viewer.x(), G::maxY(viewer) - 110, viewer.width(), 110);
            EXPECT_FALSE(G::overlaps(fitted, header)) << int(preset) << " " << int(kind);
            if (preset != Preset::timelineFocused || kind != Kind::actionFeed) {
                EXPECT_FALSE(G::overlaps(fitted, viewer)) << int(preset) << " " << int(kind);
            }
            EXPECT_TRUE(laptop.contains(fitted)) << int(preset) << " " << int(kind);
            for (const QRectF& other : placed)
                EXPECT_FALSE(G::overlaps(fitted, other)) << int(preset) << " " << int(kind);
            placed.append(fitted);
        }
    }
}

TEST(MarkingWorkspaceGeometry, OnALaptopThePanelAndActionsTakeAColumnBesideTheViewer)
{
    const QRectF laptop(0, 0, 1366, 768);
    const QSizeF viewerMinimum(800, 540);
    const std::optional<QRectF> viewer =
        G::columnMainViewerFrame(Preset::studio, laptop, viewerMinimum);
    ASSERT_TRUE(viewer);
    expectRect(*viewer, QRectF(12, 356.64, 800, 399.36), "viewer asked for");
    // The window keeps its minimum height: it reaches lower than asked.
    const QRectF actual(12, 216, 800, 540);
    QHash<Kind, QRectF> frames;
    for (const auto& [kind, frame] : G::columnAuxiliaryFrames(Preset::studio, laptop, actual))
        frames.insert(kind, frame);
    expectRect(frames.value(Kind::buttonPanel), QRectF(822, 336, 532, 420), "panel");
    expectRect(frames.value(Kind::actionFeed), QRectF(822, 12, 532, 314), "actions");
    expectRect(frames.value(Kind::graphicTimeline), QRectF(12, 12, 800, 194), "timeline");
    // Too narrow for a column beside the viewer: the preset's own frames.
    EXPECT_FALSE(G::columnMainViewerFrame(Preset::studio, QRectF(0, 0, 1024, 768), viewerMinimum));
}
