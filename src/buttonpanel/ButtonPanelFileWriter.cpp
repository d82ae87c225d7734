#include "buttonpanel/ButtonPanelFileWriter.h"

#include "platform/MainThreadHandOff.h"
#include "storage/StorageFiles.h"

#include <QCoreApplication>

ButtonPanelFileWriter& ButtonPanelFileWriter::shared()
{
    // Never destroyed: its worker waits for jobs until the process ends, and every write is
    // flushed at quit.
    static ButtonPanelFileWriter* writer = new ButtonPanelFileWriter();
    return *writer;
}

ButtonPanelFileWriter::ButtonPanelFileWriter() : m_mainContext(new QObject())
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, m_mainContext,
                         [this] { flush(); });
    }
    m_worker = std::thread([this] { run(); });
    m_worker.detach();
}

void ButtonPanelFileWriter::submit(const QString& path, const QByteArray& bytes, QObject* context,
                                   Completion completion)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({path, bytes, context, std::move(completion)});
    }
    m_wake.notify_one();
}

void ButtonPanelFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_jobs.empty(); });
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Older writes of the same file that are still queued are replaced by the newest one.
        std::vector<Job> replaced;
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if (it->path == job.path) {
                replaced.push_back(std::move(job));
                job = std::move(*it);
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        m_busy = true;
        lock.unlock();

        StorageError error;
        const bool written = writeFileAtomically(job.path, job.bytes, &error);
        const Outcome outcome{written, error.description};

        lock.lock();
        for (Job& old : replaced)
            m_finished.push_back({old.context, std::move(old.completion), outcome});
        m_finished.push_back({job.context, std::move(job.completion), outcome});
        m_busy = false;
        handOffToMainThread([this] { deliverFinished(); });
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void ButtonPanelFileWriter::flush()
{
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }
    deliverFinished();
}

void ButtonPanelFileWriter::deliverFinished()
{
    std::vector<Finished> finished;
    {
        std::lock_guard lock(m_mutex);
        finished.swap(m_finished);
    }
    for (Finished& entry : finished) {
        if (entry.context && entry.completion)
            entry.completion(entry.outcome);
    }
}
