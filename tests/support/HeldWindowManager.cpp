#include "support/HeldWindowManager.h"

#include "support/XTestInput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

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

// Which process's window has the keyboard, as the X server answers another client within a
// moment: 0 for a window without one, -1 when the server does not answer (held by a grab).
qint64 processWithTheKeyboard()
{
    const SpawnedProgram::Result answer =
        runXdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")}, 2000);
    if (!answer.finished)
        return -1;
    bool number = false;
    const qint64 processId = answer.output.trimmed().toLongLong(&number);
    return number ? processId : 0;
}

} // namespace

HeldWindowManager::HeldWindowManager(qint64 keyboardAtProcess)
{
    const qint64 manager = windowManagerOfThisDisplay();
    QElapsedTimer waited;
    waited.start();
    while (manager > 0 && waited.elapsed() < 20000) {
        if (::kill(pid_t(manager), SIGSTOP) != 0)
            return;
        const qint64 keyboard = processWithTheKeyboard();
        if (keyboard >= 0 && (keyboardAtProcess == 0 || keyboard == keyboardAtProcess)) {
            m_processId = manager;
            return;
        }
        // Let it finish what it was doing, and try again.
        ::kill(pid_t(manager), SIGCONT);
        QThread::msleep(100);
    }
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
