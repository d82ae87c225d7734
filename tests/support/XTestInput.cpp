#include "support/XTestInput.h"

#include "support/SpawnedProgram.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

void xdotool(const QStringList& arguments)
{
    SpawnedProgram program;
    program.program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    program.arguments = arguments;
    program.timeoutMs = 20000;
    const SpawnedProgram::Result result = program.run();
    ASSERT_TRUE(result.finished && result.exited && result.exitCode == 0)
        << "xdotool " << arguments.join(' ').toStdString() << ": " << result.output.toStdString();
}
