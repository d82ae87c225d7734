#pragma once

#include "marking/PlayDiagramEditorContext.h"

#include <functional>
#include <optional>

class AppState;
class MarkingOverlayTextPainter;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QWidget;

// What a window of the marking workspace shows.
enum class MarkingWindowContentKind {
    // The auxiliary windows, one per MarkingAuxiliaryWindowKind.
    buttonPanel,
    actionFeed,
    graphicTimeline,
    courtShotChart,
    iaEnvironment,
    // The floating tool windows.
    trimEditor,
    playDiagram,
    systemPicker,
    playerPicker,
    buttonPanelEdit,
    // The button panel over the main viewer. It covers the video: mouse presses on its empty
    // parts must be ignored (QEvent::ignore) so that they reach the video under it.
    viewerButtonPanel,
};

// Everything a content may need. Fields a kind does not use are empty.
struct MarkingWindowContentContext {
    MarkingWorkspaceSession& session;
    MarkingViewModel& viewModel;
    AppState& store;
    // Closes the content's window: the rough-cut assistant's window dismissal, the play
    // diagram's dismiss action, the edit window's close action (the session's
    // exitButtonPanelEditing).
    std::function<void()> dismiss;
    // The presented binding of the trim editor and of the play diagram: reading it tells whether
    // the content is still wanted, writing false closes it.
    std::function<bool()> isPresented;
    std::function<void(bool)> setPresented;
    // The play diagram's context.
    std::optional<PlayDiagramEditorContext> playDiagramContext;
};

// The one entry through which the panels, pickers, editors and assistants of later features
// reach the windows of the marking workspace. The application hands one to the window manager;
// without one, or for a kind it does not make, a window shows an empty pane.
class MarkingWindowContentFactory {
public:
    virtual ~MarkingWindowContentFactory() = default;

    // The content of a window, parented to `parent`, or null for an empty pane. Made anew
    // whenever a window opens (and when the edit window's content is refreshed).
    virtual QWidget* makeContent(MarkingWindowContentKind kind,
                                 const MarkingWindowContentContext& context, QWidget* parent) = 0;

    // Whether this factory (or one it hands kinds on to) makes the kind's content. A command
    // that would open an empty window stays disabled until its feature exists.
    virtual bool makesContent(MarkingWindowContentKind kind) const
    {
        (void)kind;
        return true;
    }

    // Gives the session a button-panel layout model when it has none: editing off, the panel
    // "default", no callbacks. Called before the button panel's window, the viewer overlay or
    // the edit window is built.
    virtual void ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session, AppState& store)
    {
        (void)session;
        (void)store;
    }

    // Paints the burnt-in texts previewed over the main viewer; null paints none.
    virtual MarkingOverlayTextPainter* overlayTextPainter() { return nullptr; }
};
