#pragma once

// The render thread behind MpvRenderHost and the frames it hands to the main thread.

#include "platform/media/MpvHandle.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QThread>

#include <mpv/render.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct MpvRenderedFrame {
    QImage picture;
    QList<QImage> scaled; // at the other views' sizes
    quint64 ticket = 0;   // its render's number: renders are counted as they begin
};

// mpv's render context and the thread that renders with it. Made on the main thread; every call
// into the render context after create() happens on the render thread.
class MpvFrameRenderer {
public:
    virtual ~MpvFrameRenderer() = default;
    // Whether this is mpv's software renderer, which leaves a file's rotation to the player.
    virtual bool drawsInSoftware() const { return false; }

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

    // Has the render thread draw the frame now and waits for it: the ticket of that render (its
    // frame's and any later one's), or 0 when it did not finish.
    quint64 renderAndWait()
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread)
            return 0;
        const quint64 ticket = m_rendersBegun + 1;
        m_wanted = true;
        m_wake.notify_all();
        const bool done =
            m_done.wait_for(lock, std::chrono::seconds(1), [&] { return m_finished >= ticket; });
        return done ? ticket : 0;
    }

    // Whether a frame is on its way: mpv asked for a render not yet finished.
    bool rendersPending()
    {
        const std::lock_guard lock(m_mutex);
        return m_wanted || m_finished < m_rendersBegun;
    }

    // Whether a render is on its way, mpv asked for one less than `sinceAsked` ago, or one ended
    // less than `sinceRendered` ago.
    bool rendersWithin(std::chrono::steady_clock::duration sinceAsked,
                       std::chrono::steady_clock::duration sinceRendered)
    {
        const std::lock_guard lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        return m_wanted || m_finished < m_rendersBegun || now - m_lastWake < sinceAsked ||
               now - m_lastFinish < sinceRendered;
    }

    // The ticket the next render will have: frames with a lower one were begun before now.
    quint64 nextTicket()
    {
        const std::lock_guard lock(m_mutex);
        return m_rendersBegun + 1;
    }

    // Frames wait for the main thread rather than be replaced when it comes late for one: each
    // is painted, one a repaint, until it has caught up. A main thread held up for a while (a
    // screen's work as the speed changes, on a busy machine) is six frames behind at 30 fps in
    // 200 ms.
    static constexpr std::size_t kQueuedFrames = 6;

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
            self->m_lastWake = std::chrono::steady_clock::now();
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
            const quint64 ticket = ++m_rendersBegun;
            const QSize size = m_pictureSize;
            const QList<QSize> scaledSizes = m_scaledSizes;
            lock.unlock();
            // Rendered even without the new-frame flag: a redraw (a new size, a still released)
            // asks for the frame mpv holds.
            mpv_render_context_update(m_context.get());
            MpvRenderedFrame frame;
            frame.ticket = ticket;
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
            m_lastFinish = std::chrono::steady_clock::now();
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
    std::chrono::steady_clock::time_point m_lastWake;   // mpv's last ask for a render
    std::chrono::steady_clock::time_point m_lastFinish; // the last render's end
    bool m_stopping = false;
    quint64 m_rendersBegun = 0;
    quint64 m_finished = 0;
    QSize m_pictureSize{64, 64};
    QList<QSize> m_scaledSizes;
    std::deque<MpvRenderedFrame> m_frames;
};

// mpv's software renderer, or its OpenGL renderer in a context of the renderer's own; null when
// the render context cannot be made.
std::unique_ptr<MpvFrameRenderer> makeSoftwareFrameRenderer(mpv_handle* core);
std::unique_ptr<MpvFrameRenderer> makeOpenGLFrameRenderer(mpv_handle* core);

// What a first OpenGL context told of the driver (made once, on first call).
bool mpvOpenGLContextAvailable();
bool mpvOpenGLRendersInSoftware();
