#pragma once

#include "app/AppPlayLibraryPlugIns.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include <clocale>
#include <functional>

// The main of a benchmark of widgets: Qt's offscreen platform unless one is named, the C
// locale for numbers (the application object takes the user's), then every benchmark; what
// the benchmarks kept for one another (screens, players) goes in `release`, while the
// application still exists.
inline int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& release = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installPlayLibraryPlugIns(); // as the application does at start
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (release)
        release();
    return 0;
}
