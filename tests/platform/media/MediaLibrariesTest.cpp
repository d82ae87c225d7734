#include "platform/media/MediaLibraries.h"

#include "platform/RuntimeLibrary.h"

#include <QFile>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <mpv/client.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Whether a library whose file name starts with `name` is mapped into this process.
bool isMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QByteArray("/") + name);
}

bool allMapped()
{
    for (const char* name : {"libavutil.so", "libavcodec.so", "libavformat.so", "libswscale.so",
                             "libswresample.so", "libavfilter.so", "libmpv.so"}) {
        if (!isMapped(name))
            return false;
    }
    return true;
}

struct OpeningCase {
    const char* name;
    std::function<void()> open;
};

// Each case runs in a fresh process (a death test re-runs the program for it): what an earlier
// test opened would be mapped already.
TEST(MediaLibrariesTest, TheLibrariesAreOpenedOnlyWhenFirstNeeded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OpeningCase cases[] = {
        {"a first call",
         [] { EXPECT_STREQ(mpv_error_string(MPV_ERROR_SUCCESS), "success"); }},
        {"in the background",
         [] {
             openMediaLibrariesInBackground();
             QThreadPool::globalInstance()->waitForDone();
         }},
        {"asked for", [] { openMediaLibraries(); }},
    };
    for (const OpeningCase& opening : cases) {
        SCOPED_TRACE(opening.name);
        EXPECT_EXIT(
            {
                const bool before = isMapped("libmpv.so") || isMapped("libavcodec.so") ||
                                    isMapped("libavformat.so");
                opening.open();
                std::_Exit(!before && allMapped() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A library that cannot be loaded (here libmpv, through the loader's override) ends a program
// that installed no window for it with one line and its status, not with an abort; each way a
// program meets the missing library runs in a process of its own.
TEST(MediaLibrariesTest, ALibraryThatCannotBeLoadedEndsTheProgramWithoutAnAbort)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OpeningCase cases[] = {
        {"a first call", [] { mpv_error_string(MPV_ERROR_SUCCESS); }},
        {"in the background, then a call",
         [] {
             openMediaLibrariesInBackground();
             QThreadPool::globalInstance()->waitForDone();
             mpv_error_string(MPV_ERROR_SUCCESS);
         }},
        {"asked for", [] { openMediaLibraries(); }},
    };
    for (const OpeningCase& opening : cases) {
        SCOPED_TRACE(opening.name);
        EXPECT_EXIT(
            {
                qputenv("QM_LIBRARY_MPV", "libmpv-hidden.so.2");
                opening.open();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(kMissingRuntimeLibraryStatus),
            "libmpv-hidden\\.so\\.2 cannot be loaded");
    }
}

} // namespace
