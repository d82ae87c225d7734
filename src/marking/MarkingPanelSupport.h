#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;

// Where a MarkingButtonPanel is shown.
enum class MarkingButtonPanelPlacement { auxiliaryWindow, viewerOverlay, curationSidebar };
// Which host shows a table of marked actions.
enum class MarkingActionClipsTableKind { trimEditorModal, actionPanel };
// The zoom of the trim editor's timeline: the action's clip or the whole video.
enum class MarkingTrimTimelineZoomMode { clip, full };

// Small reads of the store, the marking session and the view model that the viewer and the
// marking panels share. None changes anything or keeps state; a missing piece gives the neutral
// value ("00:00", 0, "—", "×1", no note, an empty set).
class MarkingPanelSupport {
public:
    // Whole seconds (halves away from zero), never below 0, as "%02d:%02d" of minutes and
    // seconds; minutes are not wrapped (3725 s read 62:05).
    static QString clockText(double seconds);

    static QString currentPlaybackTimeText(AppState& store);
    static QString currentItemDurationText(AppState& store);
    // The scrub position while scrubbing a video of known duration, else the player's time.
    static QString viewerCurrentTimeText(MarkingWorkspaceSession& session, AppState& store);
    // The media's duration first, then the player's.
    static qint64 currentVideoDurationMs(AppState& store);
    // The session's resolved duration first, then the player's, then the media's.
    static qint64 viewerDurationMs(MarkingWorkspaceSession& session, AppState& store);
    // The player's item duration in whole milliseconds when finite and above 0.
    static std::optional<qint64> playerDurationMs(AppState& store);

    static QString actionCategoryDisplayText(const MarkingViewModel& viewModel);
    struct DescriptorsDisplayText {
        QString descriptors;
        std::optional<QString> note;
    };
    static DescriptorsDisplayText actionDescriptorsDisplayText(const MarkingViewModel& viewModel);

    // "×1" unless that direction is active, then "×" and the step as a whole number.
    static QString reverseSpeedLabel(const MarkingWorkspaceSession& session);
    static QString forwardSpeedLabel(const MarkingWorkspaceSession& session);

    // The indices of actions that exist and have a category and a start.
    static QSet<qsizetype> exportableActionIndices(const QSet<qsizetype>& indices,
                                                   MarkingViewModel& viewModel);
    // The row the table's double click and row menu act on: the first the selection yields in
    // its own order; none for an empty selection.
    static std::optional<qsizetype> clipsTableActionRow(const QList<qsizetype>& selection);
};
