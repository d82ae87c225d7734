#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Writes button panel files off the main thread, so that a nudge or a drag does not wait for the
// disk to sync. Writes run in submission order on one worker; a write that a newer write of the
// same file replaces before it started is skipped and shares that newer write's outcome. Each
// write is atomic (a temporary file synced and renamed over the panel).
//
// submit() and flush() are called on the main thread; completions run there too.
class ButtonPanelFileWriter {
public:
    struct Outcome {
        bool written = false;
        QString error;
    };
    using Completion = std::function<void(const Outcome&)>;

    static ButtonPanelFileWriter& shared();

    // `completion` runs on the main thread after the write, unless `context` is gone by then.
    void submit(const QString& path, const QByteArray& bytes, QObject* context,
                Completion completion);
    // Waits for every submitted write and runs the completions that are due. Called where the
    // file must be on disk: before a panel is read, when editing ends, at quit.
    void flush();

private:
    struct Job {
        QString path;
        QByteArray bytes;
        QPointer<QObject> context;
        Completion completion;
    };
    struct Finished {
        QPointer<QObject> context;
        Completion completion;
        Outcome outcome;
    };

    ButtonPanelFileWriter();
    void run();
    void deliverFinished();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    std::vector<Finished> m_finished;
    QObject* m_mainContext = nullptr;
    std::thread m_worker;
};
