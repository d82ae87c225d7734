#include "platform/media/MpvRenderHost.h"

#include "platform/media/MpvFrameRenderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QOpenGLContext>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

namespace {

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
    return mpvOpenGLContextAvailable();
}

bool MpvRenderHost::openGLInSoftware()
{
    return openGLAvailable() && mpvOpenGLRendersInSoftware();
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
                                                     ? makeSoftwareFrameRenderer(core)
                                                     : makeOpenGLFrameRenderer(core);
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
    if (m_hasFrame && !holdsPictures())
        emit frameReplacing();
    adoptRenderedFrame(false);
    return true;
}

void MpvRenderHost::adoptRenderedFrame(bool newest, quint64 minTicket)
{
    int waiting = 0;
    std::optional<MpvRenderedFrame> frame = m_renderer->takeFrame(newest, &waiting);
    if (waiting > 0)
        postRenderedFrame();
    if (!frame || holdsPictures() || frame->ticket < std::max(minTicket, m_firstTicket))
        return; // taken already by a render the main thread waited for, held back, or older
    m_frame = std::move(frame->picture);
    m_viewFrames = std::move(frame->scaled);
    m_hasFrame = true;
    emit frameReady();
}

void MpvRenderHost::adoptWaitingFrames()
{
    int waiting = 0;
    while (std::optional<MpvRenderedFrame> frame = m_renderer->takeFrame(false, &waiting)) {
        if (holdsPictures() || frame->ticket < m_firstTicket)
            continue;
        if (m_hasFrame)
            emit frameReplacing();
        m_frame = std::move(frame->picture);
        m_viewFrames = std::move(frame->scaled);
        m_hasFrame = true;
        emit frameReady();
    }
}

void MpvRenderHost::drawShownFrame()
{
    if (holdsPictures())
        return;
    adoptWaitingFrames();
    // With no render on its way the surfaces have mpv's latest frame already: drawn again, it
    // would reach them twice.
    if (!m_renderer->rendersPending())
        return;
    if (m_renderer->renderAndWait())
        adoptWaitingFrames();
}

bool MpvRenderHost::mayHandOnAFrame(double frameSeconds, double slackSeconds) const
{
    const auto duration = [](double seconds) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(seconds));
    };
    return m_renderer->rendersWithin(duration(frameSeconds + slackSeconds), duration(slackSeconds));
}

void MpvRenderHost::renderNow()
{
    if (const quint64 ticket = m_renderer->renderAndWait())
        adoptRenderedFrame(true, ticket);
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
    if (m_hasFrame && !holdsPictures())
        renderNow();
    else
        emit frameReady();
}

void MpvRenderHost::holdPictures(PictureHold owner)
{
    m_holds |= unsigned(owner);
}

void MpvRenderHost::releasePictures(PictureHold owner, bool drawNow)
{
    if (!holdsPictures(owner))
        return;
    m_holds &= ~unsigned(owner);
    if (holdsPictures())
        return; // another owner still waits for its frame
    // No frame rendered while held (queued, or in the render under way) is handed on after.
    m_firstTicket = m_renderer->nextTicket();
    if (drawNow)
        renderNow();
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
    if (m_hasFrame && !holdsPictures() && (targetSize() != before || !hasPictureFor(devicePixels)))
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

bool MpvRenderHost::drawsInSoftware() const
{
    return m_renderer->drawsInSoftware();
}
