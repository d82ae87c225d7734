#pragma once

// Draws one mpv core's video into an OpenGL framebuffer whose picture any number of PlayerSurface
// widgets show at once (the same picture in two windows).
//
// mpv allows one render context per core, and a render context belongs to one OpenGL context.
// So the host owns a private OpenGL context on an offscreen surface, makes the render context
// there before the player loads anything (vo=libmpv needs it at video start), and renders each
// new frame once into a framebuffer object. The surfaces paint a copy read back into a QImage,
// made at most once a frame and only when one asks. The framebuffer keeps the video's aspect and
// is as large as the largest surface needs, so each surface fits it on black without a second
// scaling step in the common case. The host renders even with no surface, because mpv holds
// playback until each frame is rendered.
//
// A still picture (a frame decoded elsewhere while the user scrubs) can stand in for mpv's: the
// surfaces show it until it is released, while mpv goes on rendering underneath; then mpv's
// latest frame shows again at once.
//
// Threading: main thread only. mpv's update callback runs on an mpv thread and only posts a
// queued call.

#include "platform/media/MpvHandle.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

class MpvRenderHost : public QObject {
    Q_OBJECT
public:
    // Whether an OpenGL context can be made at all (false under a platform without OpenGL,
    // such as Qt's offscreen platform without a display).
    static bool openGLAvailable();
    // Loads the system's OpenGL driver (in software, a large library that takes about 100 ms to
    // load) by making a first context, on any thread, once; openGLAvailable() and the hosts wait
    // for a preparation under way on another thread. Nothing else on the main thread may touch
    // OpenGL before openGLAvailable().
    static void prepareOpenGL();
    // Null when the OpenGL context or mpv's render context cannot be made.
    static std::unique_ptr<MpvRenderHost> create(mpv_handle* core);
    ~MpvRenderHost() override;

    QOpenGLContext* context() const { return m_context.get(); }
    // The picture shown: the still while one is shown, else mpv's latest frame.
    bool hasFrame() const { return m_hasFrame || showsStill(); }
    QSize frameSize() const;
    QImage frameImage(); // upright copy of the picture shown, or a null image

    // An upright picture shown in place of mpv's until releaseStill(); replaces the last one.
    void showStill(const QImage& image);
    void releaseStill();
    bool showsStill() const { return !m_still.isNull(); }

    // The surfaces showing the host, with their sizes in device pixels.
    void setViewSize(const QObject* view, QSize devicePixels);
    void removeView(const QObject* view);
    // The video's display size, which sets the aspect of the frame.
    void setVideoSize(QSize displaySize);

signals:
    void frameReady();

private:
    MpvRenderHost();
    static void updateFromMpv(void* host); // any thread
    Q_INVOKABLE void handleRenderUpdate();
    bool makeCurrent();
    void renderFrame();
    void readFrame();
    QSize targetSize() const;

    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    QImage m_still;
    MpvRenderContextHandle m_renderContext;
    std::atomic_bool m_updatePending{false};
    QHash<const QObject*, QSize> m_viewSizes;
    QSize m_lastViewSize; // while no view shows the host
    QSize m_videoSize;
    QImage m_frameImage;
    bool m_frameImageCurrent = false;
    bool m_hasFrame = false;
};
