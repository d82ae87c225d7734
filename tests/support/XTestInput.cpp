#include "support/XTestInput.h"

#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

SpawnedProgram::Result runTool(const QString& name, const QStringList& arguments, int timeoutMs)
{
    SpawnedProgram program;
    program.program = QStandardPaths::findExecutable(name);
    program.arguments = arguments;
    program.output = SpawnedProgram::Output::Both;
    program.timeoutMs = timeoutMs;
    return program.run();
}

SpawnedProgram::Result runSetxkbmap(const QStringList& arguments)
{
    return runTool(QStringLiteral("setxkbmap"), arguments, 20000);
}

} // namespace

SpawnedProgram::Result runXdotool(const QStringList& arguments, int timeoutMs)
{
    return runTool(QStringLiteral("xdotool"), arguments, timeoutMs);
}

void xdotool(const QStringList& arguments)
{
    const SpawnedProgram::Result result = runXdotool(arguments, 20000);
    ASSERT_TRUE(result.finished && result.exited && result.exitCode == 0)
        << "xdotool " << arguments.join(' ').toStdString() << ": " << result.output.toStdString();
}

void xdotoolBeside(const QStringList& arguments)
{
    RunningProgram program(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments, {},
                           RunningProgram::Piped::both);
    ASSERT_TRUE(program.started()) << "xdotool did not start";
    // A loop that waits for events, not qWaitFor's turns with sleeps between: a map change read
    // some milliseconds late is read after xdotool has put the key back.
    QEventLoop loop;
    QTimer ended;
    QObject::connect(&ended, &QTimer::timeout, &loop, [&] {
        if (!program.isRunning())
            loop.quit();
    });
    ended.start(5);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_FALSE(program.isRunning())
        << "xdotool " << arguments.join(' ').toStdString() << " did not end within 20 s";
    ASSERT_TRUE(program.exited() && program.exitCode() == 0)
        << "xdotool " << arguments.join(' ').toStdString() << ": "
        << program.takeOutput().toStdString();
}

KeyboardLayout::KeyboardLayout(const QString& layout)
{
    const SpawnedProgram::Result query = runSetxkbmap({QStringLiteral("-query")});
    EXPECT_TRUE(query.finished && query.exited && query.exitCode == 0)
        << "setxkbmap -query: " << query.output.toStdString();
    // Lines such as "layout:     us".
    for (const QByteArray& line : query.output.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QString name = QString::fromUtf8(line.left(colon)).trimmed();
        if (colon > 0 && (name == QLatin1String("layout") || name == QLatin1String("variant")))
            m_before << QLatin1Char('-') + name << QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    const SpawnedProgram::Result set = runSetxkbmap({QStringLiteral("-layout"), layout});
    EXPECT_TRUE(set.finished && set.exited && set.exitCode == 0)
        << "setxkbmap -layout " << layout.toStdString() << ": " << set.output.toStdString();
}

KeyboardLayout::~KeyboardLayout()
{
    if (!m_before.isEmpty())
        runSetxkbmap(m_before);
}
