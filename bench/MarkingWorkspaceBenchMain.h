#pragma once

// The main of the marking workspace's benchmarks: the allocator limited as the application's
// main does, settings and folders of a temporary home, the probing application object, the
// video (or QM_BENCH_VIDEO's), the coach's panel, then the whole application and every benchmark.

#include "app/AppPlayLibraryPlugIns.h"
#include "MarkingWorkspaceProbes.h"

#include "platform/ProcessMemory.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>

namespace markingbench {

inline int runMarkingWorkspaceBenchmarks(int argc, char** argv)
{
    limitAllocatorArenas(); // as the application's main does
    // Settings and folders of a temporary home, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProbingApplication application(argc, argv);
    installPlayLibraryPlugIns(); // as the application does at start
    g_probing = &application;
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    benchmark::Initialize(&argc, argv);

    // QM_BENCH_VIDEO names a video made by an earlier run (profiling runs skip the encoding).
    g_video = home.filePath(QStringLiteral("videos/match.mp4"));
    QDir().mkpath(QFileInfo(g_video).absolutePath());
    const QString reused = qEnvironmentVariable("QM_BENCH_VIDEO");
    if (!reused.isEmpty() && QFile::exists(reused))
        QFile::link(reused, g_video);
    else if (!makeVideo(g_video)) {
        std::fprintf(stderr, "could not make the video with the ffmpeg program\n");
        return 1;
    }
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    writePanel();
    {
        QuillmereApp app;
        g_app = &app;
        app.window().resize(1920, 1080);
        waitMs(500);
        benchmark::RunSpecifiedBenchmarks();
        g_app = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace markingbench
