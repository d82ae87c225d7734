#pragma once

// Draws one mpv core's video into pictures that any number of PlayerSurface widgets show at once
// (the same picture in two windows).
//
// mpv allows one render context per core. The host makes it before the player loads anything
// (vo=libmpv needs it at video start) and renders each new frame once, on a render thread of its
// own, so that neither the drawing nor the copy into memory waits for the main thread, and a frame
// never waits for one. Where OpenGL runs in software, mpv's software renderer draws straight into
// the picture's memory (it is faster there than OpenGL plus reading back); with a real driver, an
// OpenGL context of the host's own, current on the render thread, draws into a framebuffer object
// that is read back. The picture keeps the video's aspect and is as large as the largest surface
// needs; a surface of another size gets its own copy scaled on the render thread, so every
// surface paints its picture without scaling. The host renders even with no surface, because mpv
// holds playback until each frame is rendered.
//
// A still picture (a frame decoded elsewhere while the user scrubs) can stand in for mpv's: the
// surfaces show it until it is released, while mpv goes on rendering underneath; then mpv's
// latest frame shows again at once.
//
// mpv's pictures can also be held back (while a new item opens on its way to the frame asked
// for): mpv goes on rendering, the surfaces keep what they showed, and once released they show
// mpv's frame of that moment first.
//
// Threading: main thread only, but for the render thread inside. mpv's update callback (an mpv
// thread) only wakes the render thread; a rendered frame reaches the main thread by a queued
// call, and calls that need the picture at once (a size change, the end of a still) wait for a
// render there.

#include "platform/media/MpvHandle.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <memory>

class MpvFrameRenderer;

// How the host draws: by default mpv's software renderer where OpenGL runs in software, else
// OpenGL; either can be asked for (to compare them, or to run both here).
enum class MpvRenderBackend { automatic, software, openGL };

// Who holds mpv's pictures back (see MpvRenderHost::holdPictures).
enum class PictureHold : unsigned {
    screen = 1,   // a screen showing another player until this one's frame is ready
    opening = 2,  // the player, until a new item's first seek lands
    seek = 4,     // the player, until a paused exact seek lands
    clearing = 8, // the player, from clearing its item until it loads another
};

class MpvRenderHost : public QObject {
    Q_OBJECT
public:
    // Whether an OpenGL context can be made at all (false under a platform without OpenGL,
    // such as Qt's offscreen platform without a display).
    static bool openGLAvailable();
    // Whether the OpenGL driver draws in software (Mesa's llvmpipe and its kin), where the host
    // renders with mpv's software renderer; false without OpenGL.
    static bool openGLInSoftware();
    // Loads the system's OpenGL driver (in software, a large library that takes about 100 ms to
    // load) by making a first context, on any thread, once; openGLAvailable() and the hosts wait
    // for a preparation under way on another thread. Nothing else on the main thread may touch
    // OpenGL before openGLAvailable().
    static void prepareOpenGL();
    // Null when mpv's render context (or the OpenGL context it needs) cannot be made.
    static std::unique_ptr<MpvRenderHost> create(
        mpv_handle* core, MpvRenderBackend backend = MpvRenderBackend::automatic);
    ~MpvRenderHost() override;

    // The picture shown: the still while one is shown, else mpv's latest frame.
    bool hasFrame() const { return m_hasFrame || showsStill(); }
    QSize frameSize() const;
    // Upright copy of the picture shown (at the largest surface's size), or a null image.
    QImage frameImage() const;
    // The same picture as a view paints it: mpv's frame fitted to the view's size where the
    // host made one for it, else as frameImage().
    QImage frameImage(const QObject* view) const;

    // An upright picture shown in place of mpv's until releaseStill(); replaces the last one.
    void showStill(const QImage& image);
    void releaseStill();
    bool showsStill() const { return !m_still.isNull(); }
    // No frame of mpv's reaches the surfaces while any owner holds them back. Each hold is let go
    // by its own owner: the last one's release draws the frame mpv shows now (waiting for it) and
    // hands it on, or with drawNow false lets go of the frames rendered meanwhile and hands on only
    // those of later renders. A screen's hold (the default owner) and the player's own never end
    // each other.
    void holdPictures(PictureHold owner = PictureHold::screen);
    void releasePictures(PictureHold owner = PictureHold::screen, bool drawNow = true);
    bool holdsPictures() const { return m_holds != 0; }
    bool holdsPictures(PictureHold owner) const { return (m_holds & unsigned(owner)) != 0; }
    // Whether the host draws with mpv's software renderer, which does not turn pictures: the
    // player then turns a quarter-turned file in mpv's filters.
    bool drawsInSoftware() const;

    // Hands on now, oldest first, the frames rendered while the main thread was late (for a
    // surface about to show another player: the last frames of this one are not skipped).
    void adoptWaitingFrames();
    // Hands on the frames still waiting and, where a render is on its way, waits for mpv's
    // frame and hands it on after them (not while held): playback's last frame, which the
    // render thread may not have reached yet when the player heard of the end.
    void drawShownFrame();

    // Whether mpv may still hand on a frame it has on its way (paused, mpv's video output still
    // shows the frames it was given ahead of their time): a render it asked for is not done, it
    // asked for one less than a frame's time and the slack ago (it asks a frame's time after the
    // one before), or a render ended less than the slack ago (it asks for the next one it holds
    // as the last is done).
    bool mayHandOnAFrame(double frameSeconds, double slackSeconds) const;

    // The surfaces showing the host, with their sizes in device pixels.
    void setViewSize(const QObject* view, QSize devicePixels);
    void removeView(const QObject* view);
    // The video's display size, which sets the aspect of the frame.
    void setVideoSize(QSize displaySize);

signals:
    void frameReady();
    // The next frame of the playback comes right after: a surface yet to paint the current one
    // paints it now.
    void frameReplacing();

private:
    explicit MpvRenderHost(std::unique_ptr<MpvFrameRenderer> renderer);
    void postRenderedFrame(); // render thread
    bool event(QEvent* event) override;
    // Frames of renders begun before minTicket are let go.
    void adoptRenderedFrame(bool newest, quint64 minTicket = 0);
    void renderNow();
    void updateRenderSizes();
    QSize targetSize() const;
    QSize viewPictureSize(QSize viewPixels) const;
    bool hasPictureFor(QSize viewPixels) const;

    std::unique_ptr<MpvFrameRenderer> m_renderer;
    QImage m_still;
    QHash<const QObject*, QSize> m_viewSizes;
    QSize m_lastViewSize; // while no view shows the host
    QSize m_videoSize;
    QImage m_frame;
    QList<QImage> m_viewFrames; // mpv's frame at the other views' sizes
    bool m_hasFrame = false;
    unsigned m_holds = 0; // PictureHold owners
    quint64 m_firstTicket = 0; // frames of renders before it are let go
    std::atomic_bool m_deliveryPending{false};
};
