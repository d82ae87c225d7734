#include "platform/media/FrameScrubber.h"

#include "platform/media/FrameScrubberDecoder.h"

#include <QMetaObject>

#include <thread>
#include <utility>

FrameScrubber::FrameScrubber(const QString& path, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->path = path;
    m_shared->owner = this;
}

FrameScrubber::~FrameScrubber()
{
    {
        // A delivery being posted finishes first; none is posted after this.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->owner = nullptr;
    }
    m_shared->wake.notify_all();
}

void FrameScrubber::setMaxSize(QSize maxSize)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->maxSize = maxSize;
}

void FrameScrubber::show(double seconds)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->requestSeconds = seconds;
    }
    if (!m_started) {
        m_started = true;
        std::thread([shared = m_shared] { run(shared); }).detach();
    }
    m_shared->wake.notify_one();
}

void FrameScrubber::releaseMemory()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->releasing = true;
    }
    m_shared->wake.notify_one();
}

std::optional<double> FrameScrubber::takeNewerRequest(Shared& shared)
{
    const std::lock_guard lock(shared.mutex);
    return std::exchange(shared.requestSeconds, std::nullopt);
}

bool FrameScrubber::isStopping(Shared& shared)
{
    const std::lock_guard lock(shared.mutex);
    return shared.stopping;
}

void FrameScrubber::run(const std::shared_ptr<Shared>& shared)
{
    std::unique_ptr<FrameScrubberDecoder> decoder;
    bool openFailed = false;
    for (;;) {
        std::optional<double> seconds;
        QSize maxSize;
        bool releasing = false;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] {
                return shared->stopping || shared->releasing || shared->requestSeconds.has_value();
            });
            if (shared->stopping)
                return;
            seconds = std::exchange(shared->requestSeconds, std::nullopt);
            releasing = std::exchange(shared->releasing, false);
            maxSize = shared->maxSize;
        }
        if (releasing && decoder)
            decoder->forgetKeptFrames();
        if (!seconds)
            continue;
        if (!decoder && !openFailed) {
            decoder = FrameScrubberDecoder::open(shared->path);
            openFailed = !decoder;
        }
        if (!decoder)
            continue; // the player reports what is wrong with the file
        decoder->setMaxSize(maxSize);
        FrameScrubberDecoder::Hooks hooks;
        hooks.deliver = [&shared](ScrubFrame frame) { deliver(*shared, std::move(frame)); };
        hooks.takeNewer = [&shared] { return takeNewerRequest(*shared); };
        hooks.stopping = [&shared] { return isStopping(*shared); };
        decoder->serve(*seconds, hooks);
    }
}

void FrameScrubber::deliver(Shared& shared, ScrubFrame frame)
{
    const std::lock_guard lock(shared.mutex);
    if (!shared.owner)
        return;
    shared.delivery = std::move(frame); // the latest frame replaces one not yet taken
    // A call by name carries nothing: the frame goes through the shared delivery, under the
    // mutex, so the hand-over is ordered for ThreadSanitizer too. Posted under the mutex, so the
    // destructor cannot run meanwhile; Qt drops a posted call whose receiver has gone.
    if (!std::exchange(shared.deliveryPosted, true))
        QMetaObject::invokeMethod(shared.owner, "handleDelivery", Qt::QueuedConnection);
}

void FrameScrubber::handleDelivery()
{
    std::optional<ScrubFrame> frame;
    {
        const std::lock_guard lock(m_shared->mutex);
        frame = std::move(m_shared->delivery);
        m_shared->delivery.reset();
        m_shared->deliveryPosted = false;
    }
    if (frame)
        emit frameReady(*frame);
}
