#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class AppStatePlayer;
class PlayerSurface;

// A transparent layer over the picture: every left press on it is one tap, also the press that
// activates its window. It takes the press; the views below do not see it.
class MarkingVideoTapCatcherView : public QWidget {
    Q_OBJECT
public:
    explicit MarkingVideoTapCatcherView(QWidget* parent = nullptr);
    std::function<void()> onTap;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Shows a player only while it is laid out larger than 4 × 4, and reports once per binding that
// it does: after the first usable layout, after the player changed, after coming back from a
// collapsed size, and after the host asked again (didReportSurfaceReady cleared). The picture is
// drawn by a PlayerSurface where OpenGL is available and is black elsewhere; which player is
// shown is tracked here either way.
class LayoutAwarePlayerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumUsableSide = 4;

    explicit LayoutAwarePlayerView(QWidget* parent = nullptr);
    ~LayoutAwarePlayerView() override;

    std::shared_ptr<AppStatePlayer> boundPlayer;
    std::function<void()> onSurfaceReady;
    bool didReportSurfaceReady = false;
    // Each time the surface has put a picture of the player shown on screen.
    std::function<void()> onPictureShown;

    // The player shown now; null while none is.
    AppStatePlayer* shownPlayer() const { return m_shown.lock().get(); }
    PlayerSurface* surface() const { return m_surface; }
    void syncBoundPlayer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPlayer(const std::shared_ptr<AppStatePlayer>& player);
    void reportPictureIfShown();

    std::weak_ptr<AppStatePlayer> m_shown;
    bool m_showsPlayer = false;
    PlayerSurface* m_surface = nullptr;
};

// The main viewer's video surface: the player view with the tap catcher above it. The host
// hands it its inputs when it is made and whenever they change; raising the layout generation
// asks for a new readiness report.
class MarkingPlayerSurfaceView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::shared_ptr<AppStatePlayer> player;
        int surfaceLayoutGeneration = 0;
        std::function<void()> onSurfaceReady;
        std::function<void()> onPictureShown;
        std::function<void()> onVideoTap;
        bool tapToPlayEnabled = true;
    };

    explicit MarkingPlayerSurfaceView(const Inputs& inputs, QWidget* parent = nullptr);

    void updateInputs(const Inputs& inputs);

    LayoutAwarePlayerView* playerView() const { return m_playerView; }
    MarkingVideoTapCatcherView* tapCatcher() const { return m_tapCatcher; }
    int lastSurfaceLayoutGeneration() const { return m_lastSurfaceLayoutGeneration; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyInputs(const Inputs& inputs);

    LayoutAwarePlayerView* m_playerView = nullptr;
    MarkingVideoTapCatcherView* m_tapCatcher = nullptr;
    std::function<void()> m_onVideoTap;
    std::function<void()> m_onSurfaceReady;
    int m_lastSurfaceLayoutGeneration = -1;
};
