#include "diagram/workspace/PlayDiagramWorkspaceLayout.h"

#include <gtest/gtest.h>

namespace {

using Layout = PlayDiagramWorkspaceLayout;

TEST(PlayDiagramWorkspaceLayoutTable, LayoutPrioritiesAndFramesByFlags)
{
    struct Row {
        bool pane;
        bool collapsed;
        bool review;
        bool equal;
        Layout layout;
        PlayDiagramSplitHoldingPriorities priorities;
    };
    const Row rows[] = {
        {false, false, true, true, Layout::diagramOnly, {}},
        {true, true, true, false, Layout::diagramOnly, {}},
        {true, true, false, true, Layout::diagramOnly, {}},
        {true, false, true, true, Layout::review, {460, 540}},
        {true, false, true, false, Layout::review, {460, 540}},
        {true, false, false, true, Layout::equal, {500, 500}},
        {true, false, false, false, Layout::standard, {540, 460}},
    };
    for (const Row& row : rows) {
        const Layout layout = playDiagramWorkspaceLayout(row.pane && !row.collapsed, row.review,
                                                         row.equal);
        EXPECT_EQ(layout, row.layout);
        if (layout == Layout::diagramOnly) {
            EXPECT_FALSE(playDiagramWorkspaceColumnFrames(layout));
            continue;
        }
        EXPECT_EQ(playDiagramWorkspaceHoldingPriorities(layout == Layout::review,
                                                        layout == Layout::equal),
                  row.priorities);
    }
    // The priority hook's own table: review wins over equal.
    EXPECT_EQ(playDiagramWorkspaceHoldingPriorities(true, true),
              (PlayDiagramSplitHoldingPriorities{460, 540}));
    EXPECT_EQ(playDiagramPlaysSidebarHoldingPriorities(),
              (PlayDiagramSplitHoldingPriorities{460, 540}));

    using Frames = PlayDiagramWorkspaceColumnFrames;
    EXPECT_EQ(*playDiagramWorkspaceColumnFrames(Layout::review),
              (Frames{372, 372, 0, 300, std::nullopt, 1}));
    EXPECT_EQ(*playDiagramWorkspaceColumnFrames(Layout::equal),
              (Frames{280, std::nullopt, 0, 280, std::nullopt, 0}));
    EXPECT_EQ(*playDiagramWorkspaceColumnFrames(Layout::standard),
              (Frames{420, std::nullopt, 1, 320, 460, 0}));
}

TEST(PlayDiagramWorkspaceLayoutTable, TargetPositionKeepsWithinMinimumAndCeiling)
{
    struct Row {
        double width, target, min, max, position;
    };
    const Row rows[] = {
        {1000, 372, 372, 372, 372}, {500, 372, 372, 372, 372}, // never below the minimum
        {700, 500, 300, 800, 400},  {2000, 500, 300, 800, 500},
        {2000, 100, 600, 400, 400}, // minimum above maximum: the maximum
        {450, 500, 300, 800, 300},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(playDiagramSplitTargetPosition(row.width, row.target, row.min, row.max),
                         row.position)
            << row.width;
}

TEST(PlayDiagramWorkspaceLayoutTable, PlacementAgainOnlyAfterAWidthChangeOf24)
{
    PlayDiagramSplitPlacementMemory memory;
    const auto half = [](double w) { return w * 0.5; };
    struct Step {
        double width;
        bool deactivateFirst;
        std::optional<double> placed;
    };
    const Step steps[] = {
        {1, false, std::nullopt}, // not laid out: memory untouched, tried again later
        {1000, false, 500},
        {1010, false, std::nullopt},
        {1030, false, 515},
        {1030, false, std::nullopt},
        {1006.5, false, std::nullopt},
        {1006, false, 503},
        {1006, true, 503}, // deactivated and active again at the same width
    };
    for (const Step& step : steps) {
        if (step.deactivateFirst)
            memory.lastAppliedActive = false;
        EXPECT_EQ(playDiagramSplitPlacement(memory, step.width, half), step.placed) << step.width;
    }
    EXPECT_TRUE(memory.lastAppliedActive);
    EXPECT_DOUBLE_EQ(memory.lastAppliedWidth, 1006);
}

} // namespace
