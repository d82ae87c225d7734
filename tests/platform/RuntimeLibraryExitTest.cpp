#include "platform/media/MediaLibraries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

bool isMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray("/") + name);
}

// A worker that opens the media libraries while the process ends, after the loader has
// finalised GLib's type system (which FFmpeg's codecs need): the process ends with its own
// status. Opened then, the codecs ran GLib's constructor a second time, which aborted.
TEST(RuntimeLibraryExitTest, AWorkerOpeningLibrariesAsTheProcessEndsLeavesItsEndAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray probePath =
        QFile::encodeName(QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("libqm_exit_probe.so")));
    EXPECT_EXIT(
        {
            // GLib's types first, then the probe: the loader finalises them in that order.
            if (isMapped("libavcodec.so") || !dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL))
                std::_Exit(2);
            void* probe = dlopen(probePath.constData(), RTLD_NOW | RTLD_LOCAL);
            auto* reached = probe ? static_cast<int*>(dlsym(probe, "qmExitProbeReached")) : nullptr;
            auto* done = probe ? static_cast<int*>(dlsym(probe, "qmExitProbeWorkerDone")) : nullptr;
            if (!reached || !done)
                std::_Exit(3);
            std::thread([reached, done] {
                while (!__atomic_load_n(reached, __ATOMIC_SEQ_CST))
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                openMediaLibraries();
                __atomic_store_n(done, 1, __ATOMIC_SEQ_CST);
            }).detach();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
