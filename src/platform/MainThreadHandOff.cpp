#include "platform/MainThreadHandOff.h"

#include <QCoreApplication>
#include <QObject>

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
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_calls.push_back(std::move(call));
            wake = !m_wakePosted;
            m_wakePosted = true;
        }
        if (wake)
            QMetaObject::invokeMethod(this, "runCalls", Qt::QueuedConnection);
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

} // namespace

Q_COREAPP_STARTUP_FUNCTION(makeMainThreadCalls)

void handOffToMainThread(std::function<void()> call)
{
    MainThreadCalls::instance().post(std::move(call));
}

#include "MainThreadHandOff.moc"
