#pragma once

// Shows a MediaPlayer's picture, fitted on black, with no controls of its own. Several surfaces
// may show one player at once: they all draw the frame its MpvRenderHost rendered once (see
// MpvRenderHost.h). A player without video output, or none, shows black.
//
// Threading: main thread only. The surface follows the player with a QPointer, so deleting the
// player first is safe.

#include <QOpenGLWidget>
#include <QPointer>

#include <memory>

class MediaPlayer;
class MpvRenderHost;
class QOpenGLTextureBlitter;

class PlayerSurface : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit PlayerSurface(QWidget* parent = nullptr);
    ~PlayerSurface() override;

    // Readies a top-level window, before it is first shown, to hold player surfaces later. Qt
    // gives a shown window that first receives an OpenGL widget a new native window, which the
    // window manager then places anew wherever it likes; a window readied here keeps its native
    // window and its place. Does nothing where surfaces cannot be shown.
    static void prepareHostWindow(QWidget* window);

    // Showing the player already shown changes nothing; another player is shown at once.
    void setPlayer(MediaPlayer* player);
    MediaPlayer* player() const { return m_player; }

signals:
    void clicked();

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void attachHost();
    void detachHost();
    void reportSize();
    void releaseGL();
    QRectF fittedRect(QSizeF frame, QSizeF area) const;

    QPointer<MediaPlayer> m_player;
    QPointer<MpvRenderHost> m_host;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_destroyedConnection;
    QMetaObject::Connection m_contextConnection; // the context's aboutToBeDestroyed
    std::unique_ptr<QOpenGLTextureBlitter> m_blitter;
};
