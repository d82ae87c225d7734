#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class MediaPlayer;
class PlayerSurface;

// A column's video: the player's picture fitted on black in a box with rounded corners, at least
// minHeight, ideally idealHeight, at most maxHeight unless it expands. A click anywhere on it,
// the black bars included, runs onTap.
class PlayLinkedClipVideoBlock : public QWidget {
    Q_OBJECT
public:
    struct Heights {
        int minHeight = 200;
        int idealHeight = 320;
        std::optional<int> maxHeight;
        bool expandsVertically = true;
    };

    PlayLinkedClipVideoBlock(Heights heights, std::function<void()> onTap,
                             QWidget* parent = nullptr);

    // The player shown; another one is shown at once.
    void setPlayer(MediaPlayer* player);
    void setAspectRatio(double aspectRatio);
    double aspectRatio() const { return m_aspectRatio; }
    PlayerSurface* surface() const { return m_surface; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSurface();

    Heights m_heights;
    std::function<void()> m_onTap;
    double m_aspectRatio = 16.0 / 9.0;
    PlayerSurface* m_surface = nullptr;
};
