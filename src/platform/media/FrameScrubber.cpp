#include "platform/media/FrameScrubber.h"

#include "platform/media/FrameScrubberDecoder.h"

#include <QMetaObject>

#include <utility>

FrameScrubber::FrameScrubber(const QString& path, QObject* parent) : QObject(parent), m_path(path)
{
}

FrameScrubber::~FrameScrubber()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FrameScrubber::setMaxSize(QSize maxSize)
{
    const std::lock_guard lock(m_mutex);
    m_maxSize = maxSize;
}

void FrameScrubber::show(double seconds)
{
    {
        const std::lock_guard lock(m_mutex);
        m_requestSeconds = seconds;
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_wake.notify_one();
}

void FrameScrubber::releaseMemory()
{
    {
        const std::lock_guard lock(m_mutex);
        m_releasing = true;
    }
    m_wake.notify_one();
}

std::optional<double> FrameScrubber::takeNewerRequest()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_requestSeconds, std::nullopt);
}

bool FrameScrubber::isStopping()
{
    const std::lock_guard lock(m_mutex);
    return m_stopping;
}

void FrameScrubber::run()
{
    std::unique_ptr<FrameScrubberDecoder> decoder;
    bool openFailed = false;
    for (;;) {
        std::optional<double> seconds;
        QSize maxSize;
        bool releasing = false;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(
                lock, [this] { return m_stopping || m_releasing || m_requestSeconds.has_value(); });
            if (m_stopping)
                return;
            seconds = std::exchange(m_requestSeconds, std::nullopt);
            releasing = std::exchange(m_releasing, false);
            maxSize = m_maxSize;
        }
        if (releasing && decoder)
            decoder->forgetKeptFrames();
        if (!seconds)
            continue;
        if (!decoder && !openFailed) {
            decoder = FrameScrubberDecoder::open(m_path);
            openFailed = !decoder;
        }
        if (!decoder)
            continue; // the player reports what is wrong with the file
        decoder->setMaxSize(maxSize);
        FrameScrubberDecoder::Hooks hooks;
        hooks.deliver = [this](ScrubFrame frame) { deliver(std::move(frame)); };
        hooks.takeNewer = [this] { return takeNewerRequest(); };
        hooks.stopping = [this] { return isStopping(); };
        decoder->serve(*seconds, hooks);
    }
}

void FrameScrubber::deliver(ScrubFrame frame)
{
    bool post = false;
    {
        const std::lock_guard lock(m_mutex);
        m_delivery = std::move(frame); // the latest frame replaces one not yet taken
        post = !m_deliveryPosted;
        m_deliveryPosted = true;
    }
    // A call by name carries nothing: the frame goes through m_delivery, under the mutex, so the
    // hand-over is ordered for ThreadSanitizer too. The object outlives the thread.
    if (post)
        QMetaObject::invokeMethod(this, "handleDelivery", Qt::QueuedConnection);
}

void FrameScrubber::handleDelivery()
{
    std::optional<ScrubFrame> frame;
    {
        const std::lock_guard lock(m_mutex);
        frame = std::move(m_delivery);
        m_delivery.reset();
        m_deliveryPosted = false;
    }
    if (frame)
        emit frameReady(*frame);
}
