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
};
