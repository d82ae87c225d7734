#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The auxiliary windows of the marking workspace, in the order every loop over them runs. The
// raw values are the keys of their saved frames.
enum class MarkingAuxiliaryWindowKind {
    buttonPanel,
    actionFeed,
    graphicTimeline,
    courtShotChart,
    iaEnvironmentV11
};

const QList<MarkingAuxiliaryWindowKind>& allMarkingAuxiliaryWindowKinds();
// "buttonPanel", "actionFeed", "graphicTimeline", "courtShotChart", "iaEnvironmentV11".
QString rawValue(MarkingAuxiliaryWindowKind kind);
std::optional<MarkingAuxiliaryWindowKind> auxiliaryWindowKindFromRaw(const QString& raw);
// The localisation key of the window's title.
QString titleKey(MarkingAuxiliaryWindowKind kind);
// The size below which the user cannot resize the window.
QSizeF minimumSize(MarkingAuxiliaryWindowKind kind);

enum class MarkingWorkspaceLayoutPreset { studio, viewerFocused, timelineFocused };
const QList<MarkingWorkspaceLayoutPreset>& allMarkingWorkspaceLayoutPresets();
// "studio", "viewerFocused", "timelineFocused": the value stored in the settings.
QString rawValue(MarkingWorkspaceLayoutPreset preset);
std::optional<MarkingWorkspaceLayoutPreset> layoutPresetFromRaw(const QString& raw);

// The sizes the marking header offers for the main viewer.
enum class MarkingViewerSizeOption { half, topLeadingHalf, threeQuarters, full, fitScreen };
