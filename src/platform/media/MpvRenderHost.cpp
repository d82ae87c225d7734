#include "platform/media/MpvRenderHost.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <mutex>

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
    static const bool available = [] {
        QOpenGLContext context;
        context.setShareContext(QOpenGLContext::globalShareContext());
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        const bool current = context.makeCurrent(&surface);
        context.doneCurrent();
        return current;
    }();
    return available;
}

MpvRenderHost::MpvRenderHost() = default;

std::unique_ptr<MpvRenderHost> MpvRenderHost::create(mpv_handle* core)
{
    prepareOpenGL();
    std::unique_ptr<MpvRenderHost> host(new MpvRenderHost);
    host->m_context = std::make_unique<QOpenGLContext>();
    host->m_context->setShareContext(QOpenGLContext::globalShareContext());
    if (!host->m_context->create())
        return {};
    host->m_surface = std::make_unique<QOffscreenSurface>();
    host->m_surface->setFormat(host->m_context->format());
    host->m_surface->create();
    if (!host->makeCurrent())
        return {};
    mpv_opengl_init_params glInit{procAddress, nullptr};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* renderContext = nullptr;
    const int result = mpv_render_context_create(&renderContext, core, params);
    host->m_context->doneCurrent();
    if (result < 0) {
        qWarning("mpv render context failed: %s", mpv_error_string(result));
        return {};
    }
    host->m_renderContext.reset(renderContext);
    mpv_render_context_set_update_callback(renderContext, &MpvRenderHost::updateFromMpv,
                                           host.get());
    return host;
}

MpvRenderHost::~MpvRenderHost()
{
    if (!m_renderContext)
        return;
    mpv_render_context_set_update_callback(m_renderContext.get(), nullptr, nullptr);
    makeCurrent();
    m_renderContext.reset();
    m_framebuffer.reset();
    m_context->doneCurrent();
}

void MpvRenderHost::updateFromMpv(void* host)
{
    auto* self = static_cast<MpvRenderHost*>(host);
    if (!self->m_updatePending.exchange(true))
        QMetaObject::invokeMethod(self, "handleRenderUpdate", Qt::QueuedConnection);
}

void MpvRenderHost::handleRenderUpdate()
{
    m_updatePending = false;
    if (!makeCurrent())
        return;
    mpv_render_context_update(m_renderContext.get());
    // Rendered even without the new-frame flag: when this call comes later than 0.2 s, mpv has
    // already taken the new frame as current without it being drawn, and only a render shows it.
    renderFrame();
}

bool MpvRenderHost::makeCurrent()
{
    return m_context && m_surface && m_context->makeCurrent(m_surface.get());
}

QSize MpvRenderHost::targetSize() const
{
    QSize largest = m_viewSizes.isEmpty() ? m_lastViewSize : QSize();
    for (const QSize& size : m_viewSizes)
        largest = largest.expandedTo(size);
    return fittedFrameSize(m_videoSize, largest);
}

void MpvRenderHost::renderFrame()
{
    if (!makeCurrent())
        return;
    const QSize size = targetSize();
    if (!m_framebuffer || m_framebuffer->size() != size)
        m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(size);
    // Unflipped: the first row OpenGL reads back is the picture's top row.
    mpv_opengl_fbo target{int(m_framebuffer->handle()), size.width(), size.height(), 0};
    // Frames come at their display time (see the core's video-timing-offset), so the main
    // thread never waits inside the render for that time.
    int blockForTargetTime = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(m_renderContext.get(), params);
    m_hasFrame = true;
    m_frameImageCurrent = false;
    emit frameReady();
}

QSize MpvRenderHost::frameSize() const
{
    if (showsStill())
        return m_still.size();
    return m_framebuffer ? m_framebuffer->size() : QSize();
}

QImage MpvRenderHost::frameImage()
{
    if (showsStill())
        return m_still;
    if (!m_hasFrame || !m_framebuffer)
        return {};
    if (!m_frameImageCurrent)
        readFrame();
    return m_frameImage;
}

void MpvRenderHost::readFrame()
{
    if (!makeCurrent())
        return;
    const QSize size = m_framebuffer->size();
    // Desktop OpenGL hands out the bytes of a 32-bit RGB image as they are; OpenGL ES only RGBA.
    const bool bgra = !m_context->isOpenGLES() && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const QImage::Format format = bgra ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
    if (m_frameImage.size() != size || m_frameImage.format() != format)
        m_frameImage = QImage(size, format);
    QOpenGLFunctions* gl = m_context->functions();
    m_framebuffer->bind();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // bits() copies the buffer first while an earlier copy of the picture is still held.
    gl->glReadPixels(0, 0, size.width(), size.height(), bgra ? GL_BGRA : GL_RGBA,
                     GL_UNSIGNED_BYTE, m_frameImage.bits());
    m_framebuffer->release();
    m_frameImageCurrent = true;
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
        renderFrame();
    else
        emit frameReady();
}

void MpvRenderHost::setViewSize(const QObject* view, QSize devicePixels)
{
    const QSize before = targetSize();
    m_viewSizes.insert(view, devicePixels);
    if (m_hasFrame && targetSize() != before)
        renderFrame(); // a paused picture is redrawn at the new size at once
}

void MpvRenderHost::removeView(const QObject* view)
{
    // The last view's size stays: a player shown again where it was (a video switched back to)
    // draws no new frame on the main thread for it.
    if (m_viewSizes.size() == 1 && m_viewSizes.contains(view))
        m_lastViewSize = m_viewSizes.value(view);
    m_viewSizes.remove(view);
}

void MpvRenderHost::setVideoSize(QSize displaySize)
{
    m_videoSize = displaySize;
}
