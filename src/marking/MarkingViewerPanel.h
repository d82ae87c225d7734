#pragma once

#include <QPointer>
#include <QWidget>

class AppState;
class BasketballCourtCoordinatePickerSheet;
class MarkingViewModel;
class MarkingWorkspaceSession;
class PlayerSurface;
class QLabel;
class QStackedLayout;

// The video viewer of the marking workspace, as little of it as the workspace needs until the
// window manager's viewer takes its place: the store's player on a PlayerSurface, the session's
// player observers from showing to hiding, the surface reported ready after each new layout
// generation, the player's failure in words, and the court picker while the view model waits
// for a court position.
class MarkingViewerPanel : public QWidget {
    Q_OBJECT
public:
    MarkingViewerPanel(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                       AppState& store, QWidget* parent = nullptr);
    ~MarkingViewerPanel() override;

    // OpenGL widgets need a windowing platform (X11 or Wayland) with OpenGL; elsewhere the
    // viewer shows black instead of the video.
    static bool canShowPlayerSurfaces();

    PlayerSurface* surface() const { return m_surface; }
    QLabel* failureLabel() const { return m_failure; }
    BasketballCourtCoordinatePickerSheet* courtPicker() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPlayer();
    void reportSurfaceReady();
    void updateFailure();
    void updateCourtPicker();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    PlayerSurface* m_surface = nullptr;
    QWidget* m_black = nullptr;
    QLabel* m_failure = nullptr;
    QPointer<BasketballCourtCoordinatePickerSheet> m_courtPicker;
    bool m_shown = false;
};
