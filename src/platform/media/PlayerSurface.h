#pragma once

// Shows a MediaPlayer's picture, fitted on black, with no controls of its own. Several surfaces
// may show one player at once: they all draw the frame its MpvRenderHost rendered once (see
// MpvRenderHost.h). A player without video output, or none, shows black.
//
// The surface is a plain raster widget that paints the picture the host made for its size, once
// per frame, without scaling it.
// An OpenGL widget would make Qt compose its whole window through OpenGL (in software where the
// display has no accelerated OpenGL, hundreds of milliseconds for each repaint of a large
// window), and a native child window would hide the widgets that other views lay over the
// picture (burnt-in texts, drawings, button panels).
//
// Threading: main thread only. The surface follows the player with a QPointer, so deleting the
// player first is safe.

#include "platform/media/MediaPlayer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class MpvRenderHost;

class PlayerSurface : public QWidget {
    Q_OBJECT
public:
    explicit PlayerSurface(QWidget* parent = nullptr);
    ~PlayerSurface() override;

    // Readies a top-level window, before it is first shown, to hold player surfaces later. A
    // raster surface needs nothing of its window: this does nothing, for the windows that call it.
    static void prepareHostWindow(QWidget* window);

    // Showing the player already shown changes nothing; another player is shown at once.
    void setPlayer(MediaPlayer* player);
    MediaPlayer* player() const { return m_player; }

    // The picture as the surface paints it now, in device pixels.
    QImage grabFramebuffer();

signals:
    void clicked();
    // A picture was painted into the window (once per repaint, however many frames it covers).
    void frameSwapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void attachHost();
    void detachHost();
    void reportSize();
    void paintPicture(QPainter& painter);

    QPointer<MediaPlayer> m_player;
    QPointer<MpvRenderHost> m_host;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_replacingConnection;
    QMetaObject::Connection m_destroyedConnection;
    bool m_framePending = false; // a frame came that this surface has not painted yet
};
