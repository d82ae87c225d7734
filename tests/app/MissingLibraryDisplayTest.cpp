// The program of this build started where a library it opens itself cannot be loaded: libmpv,
// made unloadable by the loader's override (QM_LIBRARY_MPV names a file that does not exist).
// A window names the library and the package that holds it; closing it ends the program with
// status 1, neither an abort nor a word on the terminal. QM_MISSING_LIBRARY_PROGRAM names
// another program to run so: the install check runs this over the installed package's.

#include "AccessibilityBus.h"

#include "platform/RuntimeLibrary.h"
#include "platform/UserDefaults.h"
#include "support/ProgramHome.h"
#include "support/RealDisplay.h"
#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kHidden = QStringLiteral("libmpv-hidden.so.2");

QString program()
{
    const QString named = qEnvironmentVariable("QM_MISSING_LIBRARY_PROGRAM");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath("../src/quillmere");
}

// A fresh home past the first start, in English.
QProcessEnvironment englishHome(const QString& home)
{
    const QProcessEnvironment environment = programHomeEnvironment(home);
    UserDefaults defaults(home + "/.config/Quillmere/Quillmere.ini");
    defaults.setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), true);
    defaults.setString(QStringLiteral("quillmere.language.preference"), QStringLiteral("english"));
    defaults.sync();
    return environment;
}

TEST(MissingLibraryDisplay, AWindowNamesTheLibraryAndItsPackageAndClosingItEndsTheProgram)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(QFileInfo(program()).isExecutable()) << "no program at " << qPrintable(program());
    QProcessEnvironment environment =
        englishHome(TestEnvironment::makeTempFolder(QStringLiteral("no-mpv")));
    AccessibilityBus bus;
    QString why;
    if (!bus.start(environment, &why)) {
        if (qmRealDisplayExpected())
            FAIL() << "no accessibility bus for the program: " << why.toStdString();
        GTEST_SKIP() << "no accessibility bus for the program: " << why.toStdString();
    }
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.sessionAddress());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QM_LIBRARY_MPV"), kHidden);
    std::vector<QByteArray> variables;
    for (const QString& variable : environment.toStringList())
        variables.push_back(variable.toUtf8());
    RunningProgram running(program(), {}, variables, RunningProgram::Piped::both);
    ASSERT_TRUE(running.started());

    const QString package = QStringLiteral(QM_PKG_MPV);
    const auto said = bus.waitFor(
        running.processId(),
        [&](const AccessibilityBus::Node& node) {
            return node.role == QStringLiteral("label") && node.name.contains(kHidden) &&
                   node.name.contains(package);
        },
        30000);
    std::string shown;
    for (const AccessibilityBus::Node& node : bus.showing(running.processId()))
        shown += (node.window + " | " + node.role + " «" + node.name + "»\n").toStdString();
    ASSERT_TRUE(said) << "no window named " << kHidden.toStdString() << " and "
                      << package.toStdString() << "; on screen:\n"
                      << shown;
    if (!package.isEmpty()) {
        EXPECT_TRUE(said->name.contains(QStringLiteral("sudo apt install ") + package))
            << said->name.toStdString();
    }
    const auto ok = bus.waitFor(running.processId(), [](const AccessibilityBus::Node& node) {
        return node.enabled && node.role == QStringLiteral("push button") &&
               node.name == QStringLiteral("OK");
    });
    ASSERT_TRUE(ok) << shown;
    ASSERT_TRUE(bus.doAction(*ok));
    ASSERT_TRUE(running.waitForExit(30000)) << "the program did not end";
    EXPECT_TRUE(running.exited()) << "ended by a signal";
    EXPECT_EQ(running.exitCode(), kMissingRuntimeLibraryStatus);
    EXPECT_EQ(running.takeOutput(), QByteArray());
}

} // namespace
