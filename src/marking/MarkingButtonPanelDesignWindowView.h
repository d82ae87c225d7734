#pragma once

#include <QWidget>

#include <functional>

class AppState;
class ButtonPanelDesignWindowView;
class ButtonPanelLayoutModel;
class MarkingViewModel;
class MarkingWorkspaceSession;

// The content of the marking workspace's button-panel edit window: the design inspector bound
// to the session, whose presentation card moves the panel between its own window and the video
// and whose wording follows wherever the panel is moved. Close is the host's callback (the
// session's exitButtonPanelEditing).
class MarkingButtonPanelDesignWindowView : public QWidget {
    Q_OBJECT
public:
    static const QString
        canvasPlacementHint; // "marking.arrastra.esta.ventana.para.ver.la.botonera"

    MarkingButtonPanelDesignWindowView(ButtonPanelLayoutModel& layoutModel,
                                       MarkingWorkspaceSession& session, AppState& appState,
                                       MarkingViewModel& viewModel, std::function<void()> onClose,
                                       QWidget* parent = nullptr);

    ButtonPanelDesignWindowView* inspector() const { return m_inspector; }

private:
    ButtonPanelDesignWindowView* m_inspector = nullptr;
};
