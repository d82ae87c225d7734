#pragma once

#include "marking/MarkingWorkspaceKinds.h"

#include <QString>
#include <QUuid>

class AppState;
class MarkingViewModel;
class MarkingWindowContentFactory;
class MarkingWorkspaceSession;
class QWidget;

// The window manager of the marking workspace as the marking screen, header and session call
// it: the main viewer window, the auxiliary panel windows, the button-panel edit window and the
// tool windows (trim editor, play diagram, pickers). The application has one; its windows
// belong to the marking workspace that activated it last.
class MarkingWindowManager {
public:
    virtual ~MarkingWindowManager() = default;

    // --- The workspace ---------------------------------------------------------------------
    // Ends editing and the note and trim editors of the session, closes every workspace
    // window, remembers the three objects, and opens the button-panel (unless it is on the
    // viewer overlay), actions and graphic-timeline windows. `topLeadingHalf` puts the main
    // viewer in the top-leading half of the screen on the first geometry pass.
    virtual void activateWorkspace(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                   AppState& store, bool topLeadingHalf) = 0;
    // Every auxiliary, picker, trim-editor, diagram and button-panel edit window (the edit
    // window's frame is stored).
    virtual void closeAllWorkspaceWindows() = 0;
    // Adopts the window that hosts the marking screen as the main viewer window; null does
    // nothing.
    virtual void registerMainViewerWindow(QWidget* window) = 0;
    virtual MarkingWorkspaceSession* activeSession() const = 0;
    // Where the contents of the workspace's windows and of the viewer's overlays come from;
    // null while the application has handed none.
    virtual MarkingWindowContentFactory* contentFactory() const { return nullptr; }

    // --- Viewer size and layout --------------------------------------------------------------
    virtual void resizeMainViewer(MarkingViewerSizeOption option) = 0;
    // Stores the preset under "quillmere.marking.workspaceLayoutPreset.v1" and lays the windows
    // out for it.
    virtual void applyLayoutPreset(MarkingWorkspaceLayoutPreset preset, bool animated) = 0;

    // --- Auxiliary windows ---------------------------------------------------------------------
    // Shows the window of the kind (creating it when missing) or hides it when it is shown.
    virtual void toggleAuxiliaryWindow(MarkingAuxiliaryWindowKind kind) = 0;
    virtual void showAuxiliaryWindow(MarkingAuxiliaryWindowKind kind, MarkingViewModel& viewModel,
                                     AppState& store) = 0;
    // Brings the window of the kind forward, creating it when missing; never hides one.
    virtual void bringAuxiliaryWindowToFront(MarkingAuxiliaryWindowKind kind) = 0;
    virtual QWidget* auxiliaryWindow(MarkingAuxiliaryWindowKind kind) const = 0;
    virtual void closeAuxiliaryWindow(MarkingAuxiliaryWindowKind kind) = 0;
    // Makes the button-panel window (or, with the panel on the viewer overlay, the main
    // viewer) key and brings it forward.
    virtual void focusButtonPanelWindow(MarkingWorkspaceSession& session) = 0;
    // Puts the button panel where the session's overlay setting says.
    virtual void applyButtonPanelPlacement() = 0;

    // --- Button-panel editing ------------------------------------------------------------------
    virtual QWidget* buttonPanelEditWindow() const = 0;
    virtual void showButtonPanelEditWindow() = 0;
    // Stores the window's frame and closes it; closing ends the editing flags of the session
    // and of the layout model.
    virtual void closeButtonPanelEditWindow() = 0;

    // --- Tool windows ----------------------------------------------------------------------------
    virtual void showTrimEditorWindow(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                      AppState& store) = 0;
    virtual void closeTrimEditorWindow() = 0;
    virtual QWidget* trimEditorWindow() const { return nullptr; }
    virtual void showPlayDiagramConsultWindow(MarkingWorkspaceSession& session,
                                              MarkingViewModel& viewModel, AppState& store,
                                              const QUuid& markId) = 0;
    virtual void showPlayDiagramEditWindow(MarkingWorkspaceSession& session,
                                           MarkingViewModel& viewModel, AppState& store) = 0;
    virtual void closePlayDiagramWindow() = 0;
    // Whether the play-diagram window exists and is the key window (or the window of the
    // event).
    virtual bool isPlayDiagramWindowKey(QWidget* eventWindow) const = 0;
    virtual void showSystemPickerWindow(MarkingWorkspaceSession& session,
                                        MarkingViewModel& viewModel, AppState& store) = 0;
    virtual void closeSystemPickerWindow() = 0;
    virtual void showPlayerPickerWindow(MarkingWorkspaceSession& session,
                                        MarkingViewModel& viewModel, AppState& store) = 0;
    virtual void closePlayerPickerWindow() = 0;
};
