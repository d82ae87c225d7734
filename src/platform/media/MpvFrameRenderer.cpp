#include "platform/media/MpvFrameRenderer.h"

#include "platform/media/MediaLog.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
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
        // The main thread's frame, those waiting for it and the one drawn now.
        constexpr std::size_t kKept = MpvFrameRenderer::kQueuedFrames + 2;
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
            qCDebug(lcMedia, "mpv software render context failed: %s", mpv_error_string(result));
            return {};
        }
        // mpv's software renderer cannot turn a picture (mpv 0.35 aborts on a quarter-turned
        // file): mpv leaves the rotation tag alone and the player turns such a file in its
        // filters instead (MediaPlayer::applyRotationFilter).
        mpv_set_property_string(core, "video-rotate", "no");
        return std::unique_ptr<MpvFrameRenderer>(new SoftwareFrameRenderer(renderContext));
    }

    bool drawsInSoftware() const override { return true; }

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

// A framebuffer with one colour texture, for mpv to draw into and the picture to be read back
// from; made and deleted with its context current. Qt's own framebuffer class would load the Qt
// OpenGL library at every start for these few calls.
class TextureFramebuffer {
public:
    TextureFramebuffer(QOpenGLContext& context, QSize size) : m_context(&context), m_size(size)
    {
        QOpenGLFunctions* gl = context.functions();
        gl->glGenTextures(1, &m_texture);
        gl->glBindTexture(GL_TEXTURE_2D, m_texture);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // OpenGL ES 2 knows no sized formats.
        gl->glTexImage2D(GL_TEXTURE_2D, 0, context.isOpenGLES() ? GL_RGBA : GL_RGBA8,
                         size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        gl->glGenFramebuffers(1, &m_framebuffer);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture,
                                   0);
        m_complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl->glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
    }

    ~TextureFramebuffer()
    {
        // Without its context current the names stay; they go with the context.
        if (QOpenGLContext::currentContext() != m_context)
            return;
        QOpenGLFunctions* gl = m_context->functions();
        gl->glDeleteFramebuffers(1, &m_framebuffer);
        gl->glDeleteTextures(1, &m_texture);
    }

    TextureFramebuffer(const TextureFramebuffer&) = delete;
    TextureFramebuffer& operator=(const TextureFramebuffer&) = delete;

    bool isComplete() const { return m_complete; }
    QSize size() const { return m_size; }
    GLuint handle() const { return m_framebuffer; }
    void bind() { m_context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }
    void release()
    {
        m_context->functions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                  m_context->defaultFramebufferObject());
    }

private:
    QOpenGLContext* m_context;
    QSize m_size;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    bool m_complete = false;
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
            qCDebug(lcMedia, "mpv render context failed: %s", mpv_error_string(result));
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
            m_framebuffer = std::make_unique<TextureFramebuffer>(*m_gl, size);
        if (!m_framebuffer->isComplete())
            return {};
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
    std::unique_ptr<TextureFramebuffer> m_framebuffer;
    bool m_bgra = true;
    QImage::Format m_format = QImage::Format_RGB32;
    PicturePool m_pool;
};

} // namespace

std::unique_ptr<MpvFrameRenderer> makeSoftwareFrameRenderer(mpv_handle* core)
{
    return SoftwareFrameRenderer::create(core);
}

std::unique_ptr<MpvFrameRenderer> makeOpenGLFrameRenderer(mpv_handle* core)
{
    return OpenGLFrameRenderer::create(core);
}

bool mpvOpenGLContextAvailable()
{
    return openGLProbe().available;
}

bool mpvOpenGLRendersInSoftware()
{
    return openGLProbe().software;
}
