#include "platform/media/MpvRenderHost.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QThread>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// The video's aspect, as large as fits the largest view (a small frame until a view shows it).
QSize fittedFrameSize(QSize video, QSize largestView)
{
    if (largestView.isEmpty())
        largestView = QSize(64, 64);
    if (video.isEmpty())
        return largestView;
    return video.scaled(largestView, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

struct OpenGLProbe {
    bool available = false;
    bool software = false;
};

// Mesa's drivers that draw on the processor.
bool rendersInSoftware(const QByteArray& renderer)
{
    const QByteArray name = renderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast") ||
           name.contains("software rasterizer");
}

const OpenGLProbe& openGLProbe()
{
    static const OpenGLProbe probe = [] {
        OpenGLProbe result;
        QOpenGLContext context;
        context.setShareContext(QOpenGLContext::globalShareContext());
        if (!context.create())
            return result;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return result;
        result.available = true;
        const auto* renderer =
            reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        result.software = renderer && rendersInSoftware(QByteArray(renderer));
        context.doneCurrent();
        return result;
    }();
    return probe;
}

// Pictures the render thread draws into, used again once nobody else holds them (the main thread
// lets a frame go when a newer one comes), so that a frame costs no allocation of its own.
class PicturePool {
public:
    using Make = std::function<QImage(QSize)>;
    explicit PicturePool(Make make) : m_make(std::move(make)) {}

    QImage& take(QSize size)
    {
        for (QImage& picture : m_pictures)
            if (picture.size() == size && picture.isDetached())
                return picture;
        // The main thread's frame, the one waiting for it and the one drawn now, and one spare.
        constexpr std::size_t kKept = 4;
        m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(),
                                        [&](const QImage& picture) { return picture.size() != size; }),
                         m_pictures.end());
        if (m_pictures.size() >= kKept)
            m_pictures.erase(m_pictures.begin());
        m_pictures.push_back(m_make(size));
        return m_pictures.back();
    }

private:
    Make m_make;
    std::vector<QImage> m_pictures;
};

// Rows start on 64 bytes, as mpv's software renderer wants them not to copy the whole frame.
QImage alignedPicture(QSize size)
{
    const qsizetype stride = (qsizetype(size.width()) * 4 + 63) & ~qsizetype(63);
    void* data = std::aligned_alloc(64, std::size_t(stride) * std::size_t(size.height()));
    if (!data)
        return {};
    return QImage(static_cast<uchar*>(data), size.width(), size.height(), stride,
                  QImage::Format_RGB32, [](void* bytes) { std::free(bytes); }, data);
}

} // namespace

struct MpvRenderedFrame {
    QImage picture;
    QList<QImage> scaled; // at the other views' sizes
};

// mpv's render context and the thread that renders with it. Made on the main thread; every call
// into the render context after create() happens on the render thread.
class MpvFrameRenderer {
public:
    virtual ~MpvFrameRenderer() = default;

    // Starts the render thread; `rendered` runs there after each render.
    void start(std::function<void()> rendered)
    {
        m_rendered = std::move(rendered);
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->setObjectName(QStringLiteral("mpv render"));
        beforeStart(m_thread.get());
        m_thread->start();
        mpv_render_context_set_update_callback(m_context.get(), &MpvFrameRenderer::wake, this);
    }

    // Ends the render thread; mpv's render context is freed there.
    void stop()
    {
        if (!m_thread) {
            freeContext();
            return;
        }
        mpv_render_context_set_update_callback(m_context.get(), nullptr, nullptr);
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread->wait();
        m_thread.reset();
    }

    void setSizes(QSize picture, const QList<QSize>& scaled)
    {
        const std::lock_guard lock(m_mutex);
        m_pictureSize = picture;
        m_scaledSizes = scaled;
    }

    // Has the render thread draw the frame now and waits for it; whether it did.
    bool renderAndWait()
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread)
            return false;
        const quint64 ticket = ++m_asked;
        m_wanted = true;
        m_wake.notify_all();
        return m_done.wait_for(lock, std::chrono::seconds(1), [&] { return m_finished >= ticket; });
    }

    // The oldest frame rendered and not taken yet (or, with `newest`, the latest, the older ones
    // let go), and how many wait after it.
    std::optional<MpvRenderedFrame> takeFrame(bool newest, int* waiting)
    {
        const std::lock_guard lock(m_mutex);
        std::optional<MpvRenderedFrame> frame;
        if (newest && !m_frames.empty()) {
            frame = std::move(m_frames.back());
            m_frames.clear();
        } else if (!m_frames.empty()) {
            frame = std::move(m_frames.front());
            m_frames.pop_front();
        }
        *waiting = int(m_frames.size());
        return frame;
    }

protected:
    explicit MpvFrameRenderer(mpv_render_context* context) : m_context(context) {}

    mpv_render_context* context() const { return m_context.get(); }
    virtual void beforeStart(QThread*) {}
    virtual void beginThread() {}
    // Draws mpv's frame into an upright picture of that size.
    virtual QImage render(QSize size) = 0;
    // Frees the render context (and what goes with it) on the thread that used it.
    virtual void freeContext() { m_context.reset(); }
    void releaseContext() { m_context.reset(); }

private:
    static void wake(void* renderer) // any mpv thread
    {
        auto* self = static_cast<MpvFrameRenderer*>(renderer);
        {
            const std::lock_guard lock(self->m_mutex);
            self->m_wanted = true;
        }
        self->m_wake.notify_all();
    }

    void run()
    {
        beginThread();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || m_wanted; });
            if (m_stopping)
                break;
            m_wanted = false;
            const quint64 ticket = m_asked;
            const QSize size = m_pictureSize;
            const QList<QSize> scaledSizes = m_scaledSizes;
            lock.unlock();
            // Rendered even without the new-frame flag: a redraw (a new size, a still released)
            // asks for the frame mpv holds.
            mpv_render_context_update(m_context.get());
            MpvRenderedFrame frame;
            frame.picture = render(size);
            if (!frame.picture.isNull()) {
                for (const QSize& other : scaledSizes)
                    frame.scaled.append(frame.picture.scaled(other, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation));
            }
            lock.lock();
            const bool rendered = !frame.picture.isNull();
            if (rendered) {
                if (m_frames.size() >= kQueuedFrames)
                    m_frames.pop_front(); // the main thread is that far behind
                m_frames.push_back(std::move(frame));
            }
            m_finished = ticket;
            m_done.notify_all();
            if (rendered && m_rendered) {
                lock.unlock();
                m_rendered();
                lock.lock();
            }
        }
        lock.unlock();
        freeContext();
    }

    MpvRenderContextHandle m_context;
    std::unique_ptr<QThread> m_thread;
    std::function<void()> m_rendered;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_wanted = false;
    bool m_stopping = false;
    quint64 m_asked = 0;
    quint64 m_finished = 0;
    QSize m_pictureSize{64, 64};
    QList<QSize> m_scaledSizes;
    // Frames wait for the main thread rather than be replaced when it comes late for one: each
    // is painted, one a repaint, until it has caught up.
    static constexpr std::size_t kQueuedFrames = 3;
    std::deque<MpvRenderedFrame> m_frames;
};

namespace {

// mpv's software renderer: colour conversion and scaling on the processor, straight into the
// picture's memory.
class SoftwareFrameRenderer final : public MpvFrameRenderer {
public:
    static std::unique_ptr<MpvFrameRenderer> create(mpv_handle* core)
    {
        char apiType[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context* renderContext = nullptr;
        const int result = mpv_render_context_create(&renderContext, core, params);
        if (result < 0) {
            qWarning("mpv software render context failed: %s", mpv_error_string(result));
            return {};
        }
        return std::unique_ptr<MpvFrameRenderer>(new SoftwareFrameRenderer(renderContext));
    }

protected:
    QImage render(QSize size) override
    {
        QImage& picture = m_pool.take(size);
        if (picture.isNull())
            return {};
        int pixels[2] = {size.width(), size.height()};
        char format[] = "bgr0";
        std::size_t stride = std::size_t(picture.bytesPerLine());
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, pixels},
                                     {MPV_RENDER_PARAM_SW_FORMAT, format},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, picture.bits()},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        // mpv hands a frame over a little ahead of its time (video-timing-offset, 50 ms) and
        // the call returns at that time: a render thread held up that long drops nothing.
        if (mpv_render_context_render(context(), params) < 0)
            return {};
        // mpv leaves the fourth byte undefined; an RGB32 picture holds 0xff there.
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] |= 0xff000000u;
        }
        return picture;
    }

private:
    explicit SoftwareFrameRenderer(mpv_render_context* context) : MpvFrameRenderer(context) {}

    PicturePool m_pool{alignedPicture};
};

// mpv's OpenGL renderer in a context of the host's own, current on the render thread: it draws
// into a framebuffer object read back into the picture.
class OpenGLFrameRenderer final : public MpvFrameRenderer {
public:
    static std::unique_ptr<MpvFrameRenderer> create(mpv_handle* core)
    {
        auto context = std::make_unique<QOpenGLContext>();
        context->setShareContext(QOpenGLContext::globalShareContext());
        if (!context->create())
            return {};
        auto surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(context->format());
        surface->create();
        if (!context->makeCurrent(surface.get()))
            return {};
        mpv_opengl_init_params glInit{procAddress, nullptr};
        char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context* renderContext = nullptr;
        const int result = mpv_render_context_create(&renderContext, core, params);
        context->doneCurrent();
        if (result < 0) {
            qWarning("mpv render context failed: %s", mpv_error_string(result));
            return {};
        }
        auto* renderer = new OpenGLFrameRenderer(renderContext);
        // Desktop OpenGL hands out the bytes of a 32-bit RGB image as they are; OpenGL ES only
        // RGBA.
        renderer->m_bgra = !context->isOpenGLES() && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
        renderer->m_format = renderer->m_bgra ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
        renderer->m_gl = std::move(context);
        renderer->m_surface = std::move(surface);
        return std::unique_ptr<MpvFrameRenderer>(renderer);
    }

    ~OpenGLFrameRenderer() override
    {
        // After the render thread gave the context back.
        m_gl.reset();
        m_surface.reset();
    }

protected:
    void beforeStart(QThread* thread) override { m_gl->moveToThread(thread); }

    void beginThread() override { m_gl->makeCurrent(m_surface.get()); }

    QImage render(QSize size) override
    {
        if (QOpenGLContext::currentContext() != m_gl.get() && !m_gl->makeCurrent(m_surface.get()))
            return {};
        if (!m_framebuffer || m_framebuffer->size() != size)
            m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(size);
        // Unflipped: the first row OpenGL reads back is the picture's top row.
        mpv_opengl_fbo target{int(m_framebuffer->handle()), size.width(), size.height(), 0};
        // Timed as the software renderer is.
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_render(context(), params) < 0)
            return {};
        QImage& picture = m_pool.take(size);
        QOpenGLFunctions* gl = m_gl->functions();
        m_framebuffer->bind();
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl->glReadPixels(0, 0, size.width(), size.height(), m_bgra ? GL_BGRA : GL_RGBA,
                         GL_UNSIGNED_BYTE, picture.bits());
        m_framebuffer->release();
        return picture;
    }

    void freeContext() override
    {
        const bool current = m_gl->makeCurrent(m_surface.get());
        releaseContext();
        m_framebuffer.reset();
        if (current)
            m_gl->doneCurrent();
        // Back to the main thread, which deletes it.
        if (m_gl->thread() != QCoreApplication::instance()->thread())
            m_gl->moveToThread(QCoreApplication::instance()->thread());
    }

private:
    explicit OpenGLFrameRenderer(mpv_render_context* context)
        : MpvFrameRenderer(context),
          m_pool([this](QSize size) { return QImage(size, m_format); })
    {
    }

    std::unique_ptr<QOpenGLContext> m_gl;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    bool m_bgra = true;
    QImage::Format m_format = QImage::Format_RGB32;
    PicturePool m_pool;
};

} // namespace

void MpvRenderHost::prepareOpenGL()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        QOpenGLContext context;
        context.create();
    });
}

bool MpvRenderHost::openGLAvailable()
{
    prepareOpenGL();
    return openGLProbe().available;
}

bool MpvRenderHost::openGLInSoftware()
{
    return openGLAvailable() && openGLProbe().software;
}

MpvRenderHost::MpvRenderHost(std::unique_ptr<MpvFrameRenderer> renderer)
    : m_renderer(std::move(renderer))
{
}

std::unique_ptr<MpvRenderHost> MpvRenderHost::create(mpv_handle* core, MpvRenderBackend backend)
{
    prepareOpenGL();
    if (backend == MpvRenderBackend::automatic)
        backend = openGLInSoftware() ? MpvRenderBackend::software : MpvRenderBackend::openGL;
    std::unique_ptr<MpvFrameRenderer> renderer = backend == MpvRenderBackend::software
                                                     ? SoftwareFrameRenderer::create(core)
                                                     : OpenGLFrameRenderer::create(core);
    if (!renderer)
        return {};
    std::unique_ptr<MpvRenderHost> host(new MpvRenderHost(std::move(renderer)));
    host->updateRenderSizes();
    MpvRenderHost* self = host.get();
    host->m_renderer->start([self] { self->postRenderedFrame(); });
    return host;
}

MpvRenderHost::~MpvRenderHost()
{
    m_renderer->stop();
}

namespace {

const QEvent::Type kAdoptFrameEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

// Posted at the priority of the windows' repaints: a frame's repaint comes before the next frame.
void MpvRenderHost::postRenderedFrame()
{
    if (!m_deliveryPending.exchange(true))
        QCoreApplication::postEvent(this, new QEvent(kAdoptFrameEvent), Qt::LowEventPriority);
}

bool MpvRenderHost::event(QEvent* event)
{
    if (event->type() != kAdoptFrameEvent)
        return QObject::event(event);
    m_deliveryPending = false;
    // A frame still waiting for a surface's repaint is painted before the next replaces it.
    if (m_hasFrame)
        emit frameReplacing();
    adoptRenderedFrame(false);
    return true;
}

void MpvRenderHost::adoptRenderedFrame(bool newest)
{
    int waiting = 0;
    std::optional<MpvRenderedFrame> frame = m_renderer->takeFrame(newest, &waiting);
    if (waiting > 0)
        postRenderedFrame();
    if (!frame)
        return; // taken already by a render the main thread waited for
    m_frame = std::move(frame->picture);
    m_viewFrames = std::move(frame->scaled);
    m_hasFrame = true;
    emit frameReady();
}

void MpvRenderHost::renderNow()
{
    if (m_renderer->renderAndWait())
        adoptRenderedFrame(true);
}

QSize MpvRenderHost::targetSize() const
{
    QSize largest = m_viewSizes.isEmpty() ? m_lastViewSize : QSize();
    for (const QSize& size : m_viewSizes)
        largest = largest.expandedTo(size);
    return fittedFrameSize(m_videoSize, largest);
}

// As PlayerSurface fits the frame into its area.
QSize MpvRenderHost::viewPictureSize(QSize viewPixels) const
{
    return targetSize().scaled(viewPixels, Qt::KeepAspectRatio);
}

void MpvRenderHost::updateRenderSizes()
{
    const QSize target = targetSize();
    QList<QSize> scaled;
    for (const QSize& view : std::as_const(m_viewSizes)) {
        const QSize size = viewPictureSize(view);
        if (!size.isEmpty() && size != target && !scaled.contains(size))
            scaled.append(size);
    }
    m_renderer->setSizes(target, scaled);
}

QSize MpvRenderHost::frameSize() const
{
    if (showsStill())
        return m_still.size();
    return m_hasFrame ? m_frame.size() : QSize();
}

QImage MpvRenderHost::frameImage() const
{
    if (showsStill())
        return m_still;
    return m_hasFrame ? m_frame : QImage();
}

QImage MpvRenderHost::frameImage(const QObject* view) const
{
    if (showsStill() || !m_hasFrame)
        return frameImage();
    const auto size = m_viewSizes.constFind(view);
    if (size == m_viewSizes.constEnd())
        return m_frame;
    const QSize wanted = m_frame.size().scaled(*size, Qt::KeepAspectRatio);
    for (const QImage& picture : m_viewFrames)
        if (picture.size() == wanted)
            return picture;
    return m_frame;
}

void MpvRenderHost::showStill(const QImage& image)
{
    if (image.isNull())
        return;
    m_still = image;
    emit frameReady();
}

void MpvRenderHost::releaseStill()
{
    if (!showsStill())
        return;
    m_still = QImage();
    // mpv's latest frame, drawn now: the one it shows after the seek that ended the still.
    if (m_hasFrame)
        renderNow();
    else
        emit frameReady();
}

bool MpvRenderHost::hasPictureFor(QSize viewPixels) const
{
    const QSize wanted = m_frame.size().scaled(viewPixels, Qt::KeepAspectRatio);
    if (wanted.isEmpty() || wanted == m_frame.size())
        return true;
    return std::any_of(m_viewFrames.begin(), m_viewFrames.end(),
                       [&](const QImage& picture) { return picture.size() == wanted; });
}

void MpvRenderHost::setViewSize(const QObject* view, QSize devicePixels)
{
    const QSize before = targetSize();
    m_viewSizes.insert(view, devicePixels);
    updateRenderSizes();
    // A paused picture is redrawn at the new sizes at once.
    if (m_hasFrame && (targetSize() != before || !hasPictureFor(devicePixels)))
        renderNow();
}

void MpvRenderHost::removeView(const QObject* view)
{
    // The last view's size stays: a player shown again where it was (a video switched back to)
    // draws no new frame on the main thread for it.
    if (m_viewSizes.size() == 1 && m_viewSizes.contains(view))
        m_lastViewSize = m_viewSizes.value(view);
    m_viewSizes.remove(view);
    updateRenderSizes();
}

void MpvRenderHost::setVideoSize(QSize displaySize)
{
    m_videoSize = displaySize;
    updateRenderSizes();
}
