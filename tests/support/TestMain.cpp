#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include "platform/UserDefaults.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <sanitizer/lsan_interface.h>

namespace {

// The names of the threads this process runs, as the kernel lists them.
QStringList runningThreadNames()
{
    const QString tasks = QStringLiteral("/proc/self/task/");
    QStringList names;
    for (const QString& id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + id + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    return names;
}

// LeakSanitizer passes over a running thread that has the kernel id of an earlier thread that
// had ended and was not yet joined (the sanitizer keeps such a thread in its registry under its
// id, where it shadows the running one, and the ids come round again on a machine that starts
// many processes), and reports what only that thread holds: the slice magazine GLib keeps for
// an idle pool thread (2032 bytes), the thread object Qt made for the settings writer. The
// threads that can end do so before the check, which waits until the pool's have left the
// process: the pool's wait returns before each thread's own teardown, where GLib frees the
// magazine. A pool of an object that outlives the tests keeps its threads: the wait gives up
// after a few seconds.
void endThreadsThatCanEnd()
{
    UserDefaults::standard().endWriterThread();
    QThreadPool::globalInstance()->waitForDone();
    const QString pooled = QStringLiteral("Thread (pooled)");
    const QDeadlineTimer deadline(5000);
    while (runningThreadNames().contains(pooled) && !deadline.hasExpired())
        QThread::msleep(1);
}

} // namespace
#endif

int main(int argc, char* argv[])
{
    // Before any thread starts, so that every thread of a child run for it lacks the rights.
    qmGiveUpFileRightsIfAsked();
    // The home folder and settings must be private to this run before Qt reads them.
    TestEnvironment::isolateHome();
    // Removed after every static that outlives main: the settings object is one, and it writes its
    // file as it goes, which would make the home folder again after an earlier removal.
    std::atexit(TestEnvironment::cleanUp);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Player surfaces share one GL context so that two windows can show one player directly.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // The application object takes the user's locale; libmpv refuses any numbers but "C".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // What the last tests handed to deleteLater is not a leak: destroy it first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    endThreadsThatCanEnd();
    // Leaks are looked for while the OpenGL driver is still loaded: the application object unloads
    // it on exit, and its own leaks could then not be told apart by scripts/sanitize-lsan.supp.
    __lsan_do_leak_check();
#endif
    return result;
}
