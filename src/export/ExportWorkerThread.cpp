#include "export/ExportWorkerThread.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <mutex>
#include <vector>

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

void lowerThisThreadPriority()
{
    const auto thread = id_t(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current < kExportWorkerNice)
        setpriority(PRIO_PROCESS, thread, kExportWorkerNice);
}

// The workers started and not yet waited for. Each is collected on the main thread as it ends;
// the rest are waited for when the application object goes (or, without one, at the program's
// end).
class Workers {
public:
    ~Workers() { waitForAll(); }

    // The worker's number, by which it is collected (its object may be gone by then).
    quint64 add(std::unique_ptr<QThread> thread)
    {
        const std::lock_guard lock(m_mutex);
        m_threads.push_back({++m_lastNumber, std::move(thread)});
        return m_lastNumber;
    }

    // Called once the thread said it is finishing: waits for its last instructions and drops it.
    void collect(quint64 number)
    {
        std::unique_ptr<QThread> found;
        {
            const std::lock_guard lock(m_mutex);
            for (auto it = m_threads.begin(); it != m_threads.end(); ++it) {
                if (it->number == number) {
                    found = std::move(it->thread);
                    m_threads.erase(it);
                    break;
                }
            }
        }
        if (found)
            found->wait();
    }

    void waitForAll()
    {
        std::vector<Worker> all;
        {
            const std::lock_guard lock(m_mutex);
            all.swap(m_threads);
        }
        for (const Worker& worker : all)
            worker.thread->wait();
    }

private:
    struct Worker {
        quint64 number;
        std::unique_ptr<QThread> thread;
    };
    std::mutex m_mutex;
    std::vector<Worker> m_threads;
    quint64 m_lastNumber = 0;
};

Workers& workers()
{
    static Workers all;
    return all;
}

} // namespace

void startExportWorkerThread(std::function<void()> work)
{
    static const bool waitsAtExit = [] {
        qAddPostRoutine([] { workers().waitForAll(); });
        return true;
    }();
    Q_UNUSED(waitsAtExit);
    QThread* thread = QThread::create([work = std::move(work)] {
        lowerThisThreadPriority();
        work();
    });
    thread->setObjectName(QStringLiteral("export"));
    const quint64 number = workers().add(std::unique_ptr<QThread>(thread));
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(
            thread, &QThread::finished, application, [number] { workers().collect(number); },
            Qt::QueuedConnection);
    }
    thread->start();
}

void waitForExportWorkerThreads()
{
    workers().waitForAll();
}
