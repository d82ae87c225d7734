#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe at a path. While it lives, a reader that waits on it is let go after two seconds
// (its read ends), so that a test of code which must never wait on a pipe fails instead of
// hanging; releasedAReader() tells whether that happened.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_made = ::mkfifo(m_path.constData(), 0644) == 0;
        m_watchdog = std::thread([this] {
            QElapsedTimer clock;
            clock.start();
            while (!m_stop) {
                if (clock.elapsed() > 2000) {
                    // Opens only while a reader waits on the other end.
                    const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        m_releasedAReader = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    ~NamedPipe()
    {
        m_stop = true;
        m_watchdog.join();
    }

    bool made() const { return m_made; }
    bool releasedAReader() const { return m_releasedAReader; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_releasedAReader{false};
    std::thread m_watchdog;
};
