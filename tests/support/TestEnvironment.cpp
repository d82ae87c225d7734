#include "support/TestEnvironment.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir>& homeDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void TestEnvironment::isolateHome()
{
    homeDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quillmere-test-home-XXXXXX");
    const QString home = homeDir()->path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/.runtime").toUtf8());
    QDir(home).mkpath(".runtime");
    QFile::setPermissions(home + "/.runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);
}

void TestEnvironment::cleanUp()
{
    homeDir().reset();
}

QString TestEnvironment::homePath()
{
    return homeDir() ? homeDir()->path() : QDir::homePath();
}

QString TestEnvironment::makeTempFolder(const QString& prefix)
{
    const QString path = homePath() + "/" + prefix + "-"
                         + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    QDir().mkpath(path);
    return path;
}

QString TestEnvironment::sourceFolder()
{
    return QStringLiteral(QM_SOURCE_DIR);
}

QString TestEnvironment::testCacheFolder()
{
    return QStringLiteral(QM_TEST_CACHE_DIR);
}
