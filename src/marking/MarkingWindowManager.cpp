#include "marking/MarkingWindowManager.h"

QString rawValue(MarkingWorkspaceLayoutPreset preset)
{
    switch (preset) {
    case MarkingWorkspaceLayoutPreset::studio:
        return QStringLiteral("studio");
    case MarkingWorkspaceLayoutPreset::viewerFocused:
        return QStringLiteral("viewerFocused");
    case MarkingWorkspaceLayoutPreset::timelineFocused:
        break;
    }
    return QStringLiteral("timelineFocused");
}
