#pragma once

#include <QString>

// Every test process runs with a temporary home, so no test touches the user's data folders or
// settings.
class TestEnvironment {
public:
    static void isolateHome();
    static void cleanUp();
    static QString homePath();
    // A fresh empty folder inside the temporary home.
    static QString makeTempFolder(const QString& prefix = QStringLiteral("t"));
    // The checkout's root, and the build's folder for generated test files that outlive a run
    // (videos, pictures to look at). Only TestEnvironment.cpp is compiled with these paths, so no
    // other test object names a folder and ccache shares them between clones.
    static QString sourceFolder();
    static QString testCacheFolder();
};
