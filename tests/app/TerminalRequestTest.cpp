// `quillmere --version` and `quillmere --help` answer on the terminal and leave, without a
// display (one it tried to open here would end it with Qt's abort) or the data folder.

#include "app/AboutBox.h"
#include "support/SpawnedProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(TerminalRequest, VersionAndHelpAnswerOnTheTerminalWithoutAWindow)
{
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath("../src/quillmere");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << qPrintable(program);
    const QByteArray version = "Quillmere " + quillmereVersion().toUtf8() + "\n";
    struct Row {
        const char* argument;
        bool help;
    };
    for (const Row& row :
         {Row{"--version", false}, Row{"-v", false}, Row{"--help", true}, Row{"-h", true}}) {
        SCOPED_TRACE(row.argument);
        SpawnedProgram spawned;
        spawned.program = program;
        spawned.arguments = {QString::fromLatin1(row.argument)};
        spawned.environment = SpawnedProgram::currentEnvironment(
            {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {"QT_QPA_PLATFORM=xcb"});
        spawned.output = SpawnedProgram::Output::Both;
        spawned.timeoutMs = 20000;
        const SpawnedProgram::Result result = spawned.run();
        ASSERT_TRUE(result.finished) << result.output.toStdString();
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
        if (!row.help) {
            EXPECT_EQ(result.output, version);
            continue;
        }
        EXPECT_TRUE(result.output.startsWith(version)) << result.output.toStdString();
        for (const char* told : {"quillmere [--help | --version]", "-h, --help", "-v, --version"})
            EXPECT_TRUE(result.output.contains(told)) << told << "\n"
                                                      << result.output.toStdString();
    }
}

} // namespace
