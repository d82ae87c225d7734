#pragma once

#include "state/AppStatePlayer.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppState;
class BasketballCourtCoordinatePickerSheet;
class MarkingOverlayTextPreview;
class MarkingPlayerSurfaceView;
class MarkingViewModel;
class MarkingViewerBanner;
class MarkingViewerEditNotice;
class MarkingViewerPanelOverlayHost;
class MarkingViewerStatusLine;
class MarkingViewerTransportPanel;
class MarkingWindowContentFactory;
class MarkingWorkspaceSession;
class QLabel;
class QStackedWidget;

// The main viewer of the marking workspace: the store's video on the player surface, with the
// burnt-in text preview of the selected action, the button panel when it is shown over the
// viewer, a notice while the panel is edited in its own window and the marking flow's banner;
// under it the transport and scrub bar, or a status line while the duration is unknown or the
// video cannot be played; and the court picker as a sheet when the panel is over the viewer and
// an action waits for its court position. Every control acts through the session or the view
// model; the panel keeps no state of its own.
class MarkingViewerPanel : public QWidget {
    Q_OBJECT
public:
    MarkingViewerPanel(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                       AppState& store, QWidget* parent = nullptr);
    ~MarkingViewerPanel() override;

    // OpenGL widgets need a windowing platform (X11 or Wayland) with OpenGL; elsewhere the
    // viewer shows black instead of the video.
    static bool canShowPlayerSurfaces();

    // The factory of the button panel over the viewer and of the text preview's painter; the
    // session's window manager's when none is set.
    void setContentFactory(MarkingWindowContentFactory* factory);

    // Parts, for the screen and for tests.
    QWidget* videoRegion() const { return m_region; }
    QLabel* loadingLabel() const { return m_loading; }
    QWidget* videoBlock() const { return m_block; }
    MarkingPlayerSurfaceView* surfaceView() const { return m_surfaceView; }
    MarkingOverlayTextPreview* textPreview() const { return m_preview; }
    MarkingViewerEditNotice* editNotice() const { return m_notice; }
    MarkingViewerPanelOverlayHost* buttonPanelHost() const { return m_panelHost; }
    MarkingViewerBanner* banner() const { return m_banner; }
    QLabel* failureLabel() const { return m_failure; }
    MarkingViewerTransportPanel* transport() const { return m_transport; }
    MarkingViewerStatusLine* statusLine() const { return m_status; }
    BasketballCourtCoordinatePickerSheet* courtPicker() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Redraws from the three objects (MarkingViewerPanelState.cpp); changes are gathered and
    // drawn once the current event is done.
    void scheduleRefresh();
    void refresh();
    void refreshVideoRegion();
    void refreshSurface();
    void refreshPreview();
    void refreshOverlays();
    void refreshBottom();
    void refreshCourtSheet();
    void layoutVideoRegion();
    void observePlayerRate();
    bool buttonPanelEditedElsewhere() const;
    MarkingWindowContentFactory* contentFactory() const;

    // The video block on and off screen (MarkingViewerPanel.cpp).
    void videoBlockAppeared();
    void videoBlockDisappeared();
    void selectNeighbour(int delta);
    void buildTransport();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    MarkingWindowContentFactory* m_factory = nullptr;

    QWidget* m_region = nullptr;
    QLabel* m_loading = nullptr;
    QWidget* m_block = nullptr;
    MarkingPlayerSurfaceView* m_surfaceView = nullptr;
    MarkingOverlayTextPreview* m_preview = nullptr;
    MarkingViewerEditNotice* m_notice = nullptr;
    MarkingViewerPanelOverlayHost* m_panelHost = nullptr;
    MarkingViewerBanner* m_banner = nullptr;
    QLabel* m_failure = nullptr;
    QStackedWidget* m_bottom = nullptr;
    MarkingViewerTransportPanel* m_transport = nullptr;
    MarkingViewerStatusLine* m_status = nullptr;
    QWidget* m_noBottom = nullptr;
    QPointer<BasketballCourtCoordinatePickerSheet> m_courtPicker;

    bool m_shown = false;
    // The player whose video block is on screen (its observers attached).
    std::weak_ptr<AppStatePlayer> m_blockPlayer;
    bool m_blockOnScreen = false;
    std::unique_ptr<AppStatePlayer::Observation> m_rateObservation;
    std::weak_ptr<AppStatePlayer> m_ratePlayer;
    bool m_refreshPending = false;
};
