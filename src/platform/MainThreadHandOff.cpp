#include "platform/MainThreadHandOff.h"

#include <QCoreApplication>
#include <QObject>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <mutex>

namespace {

// Lives on the main thread for the rest of the program (never destroyed: a worker may still hand
// off while the program ends).
class MainThreadCalls : public QObject {
    Q_OBJECT
public:
    static MainThreadCalls& instance()
    {
        static MainThreadCalls* const calls = [] {
            auto* made = new MainThreadCalls;
            made->moveToThread(QCoreApplication::instance()->thread());
            return made;
        }();
        return *calls;
    }

    void post(std::function<void()> call)
    {
        // Posted under the lock: the event Qt allocates here and frees on the main thread after
        // runCalls is then ordered for ThreadSanitizer too.
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        if (!m_wakePosted)
            QMetaObject::invokeMethod(this, "runCalls", Qt::QueuedConnection);
        m_wakePosted = true;
    }

private:
    Q_INVOKABLE void runCalls()
    {
        std::deque<std::function<void()>> calls;
        {
            const std::lock_guard lock(m_mutex);
            calls.swap(m_calls);
            m_wakePosted = false;
        }
        for (std::function<void()>& call : calls)
            call();
    }

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
    bool m_wakePosted = false;
};

// Made on the main thread as the application starts, so that no worker ever builds it: a
// worker-built object would reach the main thread only through Qt's own locks, which the thread
// sanitizer cannot see.
void makeMainThreadCalls()
{
    MainThreadCalls::instance();
}

// A task for a pool thread. It is published by a release store after it is made and read after an
// acquire load on the pool thread, so ThreadSanitizer sees the order that Qt's pool lock gives.
class PooledTask : public QRunnable {
public:
    explicit PooledTask(std::function<void()> task) : m_task(std::move(task))
    {
        m_published.store(true, std::memory_order_release);
    }

    void run() override
    {
        if (m_published.load(std::memory_order_acquire))
            m_task();
    }

private:
    std::function<void()> m_task;
    std::atomic<bool> m_published{false};
};

} // namespace

Q_COREAPP_STARTUP_FUNCTION(makeMainThreadCalls)

void handOffToMainThread(std::function<void()> call)
{
    MainThreadCalls::instance().post(std::move(call));
}

void handOffToThreadPool(std::function<void()> task, QThreadPool* pool)
{
    (pool ? pool : QThreadPool::globalInstance())->start(new PooledTask(std::move(task)));
}

#include "MainThreadHandOff.moc"
