#pragma once

#include <optional>

// The column layouts of the diagram workspace and the arithmetic of its split hooks, kept apart
// from the widgets so that the tables can be checked without a window.

enum class PlayDiagramWorkspaceLayout {
    diagramOnly, // no video column: no split at all
    review,      // a fixed 372 diagram column beside the video
    equal,       // two halves
    standard,    // the diagram keeps its width, the divider stays where it is
};

PlayDiagramWorkspaceLayout playDiagramWorkspaceLayout(bool showsVideoPane, bool videoReviewLayout,
                                                      bool equalColumnSplit);

// Holding priorities of the split's first two panes: the lower one changes size first when the
// split is resized.
struct PlayDiagramSplitHoldingPriorities {
    int first = 0;
    int second = 0;
    bool operator==(const PlayDiagramSplitHoldingPriorities&) const = default;
};

PlayDiagramSplitHoldingPriorities playDiagramWorkspaceHoldingPriorities(bool reviewLayout,
                                                                        bool equalLayout);
// The plays sidebar's split: the sidebar (first) holds, the rest gives way.
PlayDiagramSplitHoldingPriorities playDiagramPlaysSidebarHoldingPriorities();

// Widths of both columns inside the split, in points; none is unbounded.
struct PlayDiagramWorkspaceColumnFrames {
    int diagramMinWidth = 0;
    std::optional<int> diagramMaxWidth;
    int diagramLayoutPriority = 0;
    int videoMinWidth = 0;
    std::optional<int> videoIdealWidth;
    int videoLayoutPriority = 0;
    bool operator==(const PlayDiagramWorkspaceColumnFrames&) const = default;
};

// The frames of a split layout; diagramOnly has none.
std::optional<PlayDiagramWorkspaceColumnFrames>
playDiagramWorkspaceColumnFrames(PlayDiagramWorkspaceLayout layout);

// The width the review layout gives the diagram column.
inline constexpr double playDiagramReviewDiagramWidth = 372;

// What a position hook remembers between updates.
struct PlayDiagramSplitPlacementMemory {
    bool lastAppliedActive = false;
    double lastAppliedWidth = 0;
};

// How far the divider goes for a diagram of a target width between a minimum and a maximum, in a
// split `width` wide: never past the point that leaves the second pane 300, never below the
// minimum.
double playDiagramSplitTargetPosition(double width, double targetWidth, double minWidth,
                                      double maxWidth);

// One scheduled update of a position hook at split width `width`: the position to place the
// divider at, or none when the split is not laid out yet or was placed at a width less than 24
// away. `position` computes the place from the width. Updates the memory when it places.
template <class Position>
std::optional<double> playDiagramSplitPlacement(PlayDiagramSplitPlacementMemory& memory,
                                                double width, Position position)
{
    if (!(width > 1))
        return std::nullopt;
    if (memory.lastAppliedActive && (memory.lastAppliedWidth - width < 24 &&
                                     width - memory.lastAppliedWidth < 24))
        return std::nullopt;
    const double place = position(width);
    memory.lastAppliedActive = true;
    memory.lastAppliedWidth = width;
    return place;
}
