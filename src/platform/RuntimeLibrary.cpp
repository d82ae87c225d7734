#include "platform/RuntimeLibrary.h"

#include "platform/DiagnosticLog.h"
#include "platform/MainThreadHandOff.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Set on the main thread as the program starts, before anything opens a library.
std::function<void(const MissingRuntimeLibrary&)> g_handler;
std::once_flag g_reported;
// Callers inside a library's function that did not load: they never return, so the process
// cannot unwind past them.
std::atomic<int> g_waitingCallers{0};
std::atomic<bool> g_ending{false};

// Held while a library is being opened. Once the process has begun to exit only the thread that
// runs exit() may open one (a destructor of its own that needs a library).
std::mutex g_openingMutex;
bool g_exitBegun = false; // guarded by g_openingMutex
std::thread::id g_exitingThread;

void closeOpeningsAtExit()
{
    const std::lock_guard lock(g_openingMutex);
    g_exitBegun = true;
    g_exitingThread = std::this_thread::get_id();
}

// Registered as the program starts, after the loader's own handler: exit() runs it before the
// loader finalises the libraries.
const int g_openingsCloseAtExit = std::atexit(closeOpeningsAtExit);

bool onMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void report(const MissingRuntimeLibrary& missing)
{
    std::call_once(g_reported, [&missing] {
        diagnosticLog(
            QStringLiteral("%1 cannot be loaded (%2); its package: %3")
                .arg(missing.fileName, missing.reason,
                     missing.package.isEmpty() ? QStringLiteral("unknown") : missing.package));
        if (!g_handler || !QCoreApplication::instance()) {
            std::fprintf(stderr, "quillmere: %s cannot be loaded (%s)%s%s\n",
                         qPrintable(missing.fileName), qPrintable(missing.reason),
                         missing.package.isEmpty() ? "" : "; it is in the package ",
                         qPrintable(missing.package));
            std::_Exit(kMissingRuntimeLibraryStatus);
        }
        handOffToMainThread([missing] { g_handler(missing); });
    });
}

[[noreturn]] void waitForTheEnd()
{
    if (g_ending)
        std::_Exit(kMissingRuntimeLibraryStatus);
    ++g_waitingCallers;
    if (onMainThread()) {
        // The window that says what is missing runs in this loop; its answer ends the process.
        for (;;) {
            QEventLoop loop;
            loop.exec();
            if (g_ending)
                std::_Exit(kMissingRuntimeLibraryStatus);
        }
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

QString openedName(const RuntimeLibraryFile& library)
{
    const QByteArray override = qgetenv((QByteArray("QM_LIBRARY_") + library.key).constData());
    return override.isEmpty() ? QString::fromUtf8(library.fileName)
                              : QString::fromLocal8Bit(override);
}

MissingRuntimeLibrary missingLibrary(const RuntimeLibraryFile& library, const char* reason)
{
    return {openedName(library), QString::fromUtf8(library.package),
            QString::fromLocal8Bit(reason ? reason : "")};
}

} // namespace

void* openLibraryFile(const char* path, int flags)
{
    std::unique_lock lock(g_openingMutex);
    if (g_exitBegun && std::this_thread::get_id() != g_exitingThread) {
        lock.unlock();
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return dlopen(path, flags);
}

void* loadRuntimeLibrary(const RuntimeLibraryFile& library)
{
    const QByteArray name = openedName(library).toLocal8Bit();
    void* handle = openLibraryFile(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        report(missingLibrary(library, dlerror()));
    return handle;
}

void* runtimeLibraryFunction(void* handle, const RuntimeLibraryFile& library, const char* name)
{
    if (!handle) {
        // Reported as it failed to load.
        waitForTheEnd();
    }
    dlerror();
    if (void* function = dlsym(handle, name))
        return function;
    report(missingLibrary(library, dlerror()));
    waitForTheEnd();
}

void setMissingRuntimeLibraryHandler(std::function<void(const MissingRuntimeLibrary&)> handler)
{
    g_handler = std::move(handler);
}

void endAfterMissingRuntimeLibrary()
{
    g_ending = true;
    if (g_waitingCallers > 0 || !QCoreApplication::instance())
        std::_Exit(kMissingRuntimeLibraryStatus);
    QCoreApplication::exit(kMissingRuntimeLibraryStatus);
}
