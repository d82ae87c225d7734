#pragma once

#include "state/AppStatePlayer.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppState;
class MarkingWorkspaceSession;
class QLabel;
class QStackedLayout;

// The video of the trim editor and of the court panel's sidebar on black: the surface of a
// dedicated player handed in by the host, else of the store's player, or a loading text while
// there is none. Only the store's player reports its surface as ready to the session; a click
// on the video plays or pauses the session's active player.
class MarkingTrimEditorStyleVideoBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumHeightPt = 280;
    static constexpr int idealHeightPt = 360;
    static constexpr int maximumHeightPt = 520;
    static constexpr int fillingMinimumHeightPt = 200;

    MarkingTrimEditorStyleVideoBlock(MarkingWorkspaceSession& session, AppState& store,
                                     std::shared_ptr<AppStatePlayer> playbackPlayer,
                                     bool fillAvailableVerticalSpace, QWidget* parent = nullptr);
    ~MarkingTrimEditorStyleVideoBlock() override;

    // A dedicated player shown instead of the store's; null shows the store's.
    void setPlaybackPlayer(std::shared_ptr<AppStatePlayer> player);
    std::shared_ptr<AppStatePlayer> shownPlayer() const;

    // What the surface's callbacks do.
    void handleSurfaceReady();
    void handleVideoTap();

    QLabel* loadingLabel() const { return m_loading; }
    bool showsPlayer() const { return m_showsPlayer; }
    QWidget* surface() const { return m_surface; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPlayer();
    void placeSurface();

    MarkingWorkspaceSession& m_session;
    AppState& m_store;
    std::shared_ptr<AppStatePlayer> m_playbackPlayer;
    bool m_fill;
    bool m_showsPlayer = false;
    QLabel* m_loading = nullptr;
    QWidget* m_videoArea = nullptr;
    QPointer<QWidget> m_surface;
    std::weak_ptr<AppStatePlayer> m_surfacePlayer;
};
