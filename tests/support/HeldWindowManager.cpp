#include "support/HeldWindowManager.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace {

// The window manager whose environment names this display: scripts/test starts openbox on it.
qint64 windowManagerOfThisDisplay()
{
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    if (display == "DISPLAY=")
        return 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 processId = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile name(QStringLiteral("/proc/%1/comm").arg(entry));
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "openbox")
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (environment.open(QIODevice::ReadOnly) &&
            environment.readAll().split('\0').contains(display))
            return processId;
    }
    return 0;
}

} // namespace

HeldWindowManager::HeldWindowManager()
{
    const qint64 manager = windowManagerOfThisDisplay();
    if (manager > 0 && ::kill(pid_t(manager), SIGSTOP) == 0)
        m_processId = manager;
}

HeldWindowManager::~HeldWindowManager()
{
    letGo();
}

void HeldWindowManager::letGo()
{
    if (m_processId > 0)
        ::kill(pid_t(m_processId), SIGCONT);
    m_processId = 0;
}
