#include "support/XTestInput.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

SpawnedProgram::Result runXdotool(const QStringList& arguments, int timeoutMs)
{
    SpawnedProgram program;
    program.program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    program.arguments = arguments;
    program.output = SpawnedProgram::Output::Both;
    program.timeoutMs = timeoutMs;
    return program.run();
}

void xdotool(const QStringList& arguments)
{
    const SpawnedProgram::Result result = runXdotool(arguments, 20000);
    ASSERT_TRUE(result.finished && result.exited && result.exitCode == 0)
        << "xdotool " << arguments.join(' ').toStdString() << ": " << result.output.toStdString();
}
