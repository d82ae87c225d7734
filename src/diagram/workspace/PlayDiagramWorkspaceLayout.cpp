#include "diagram/workspace/PlayDiagramWorkspaceLayout.h"

#include <algorithm>

PlayDiagramWorkspaceLayout playDiagramWorkspaceLayout(bool showsVideoPane, bool videoReviewLayout,
                                                      bool equalColumnSplit)
{
    if (!showsVideoPane)
        return PlayDiagramWorkspaceLayout::diagramOnly;
    if (videoReviewLayout)
        return PlayDiagramWorkspaceLayout::review;
    if (equalColumnSplit)
        return PlayDiagramWorkspaceLayout::equal;
    return PlayDiagramWorkspaceLayout::standard;
}

PlayDiagramSplitHoldingPriorities playDiagramWorkspaceHoldingPriorities(bool reviewLayout,
                                                                        bool equalLayout)
{
    if (reviewLayout)
        return {460, 540};
    if (equalLayout)
        return {500, 500};
    return {540, 460};
}

PlayDiagramSplitHoldingPriorities playDiagramPlaysSidebarHoldingPriorities()
{
    return {460, 540};
}

std::optional<PlayDiagramWorkspaceColumnFrames>
playDiagramWorkspaceColumnFrames(PlayDiagramWorkspaceLayout layout)
{
    switch (layout) {
    case PlayDiagramWorkspaceLayout::diagramOnly:
        return std::nullopt;
    case PlayDiagramWorkspaceLayout::review:
        return PlayDiagramWorkspaceColumnFrames{372, 372, 0, 300, std::nullopt, 1};
    case PlayDiagramWorkspaceLayout::equal:
        return PlayDiagramWorkspaceColumnFrames{280, std::nullopt, 0, 280, std::nullopt, 0};
    case PlayDiagramWorkspaceLayout::standard:
        break;
    }
    return PlayDiagramWorkspaceColumnFrames{420, std::nullopt, 1, 320, 460, 0};
}

double playDiagramSplitTargetPosition(double width, double targetWidth, double minWidth,
                                      double maxWidth)
{
    const double desired = std::min(maxWidth, std::max(targetWidth, minWidth));
    const double ceiling = std::max(minWidth, width - 300);
    return std::min(ceiling, desired);
}
