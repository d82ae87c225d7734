#include "platform/ExternalProgram.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr qsizetype kKeptErrorBytes = 64 * 1024;
constexpr int kPollMs = 20;

void appendCapped(QByteArray* buffer, const QByteArray& chunk)
{
    buffer->append(chunk);
    if (buffer->size() > kKeptErrorBytes)
        buffer->remove(0, buffer->size() - kKeptErrorBytes);
}

QString lastLine(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray trimmed = line->trimmed();
        if (!trimmed.isEmpty())
            return QString::fromUtf8(trimmed);
    }
    return {};
}

void stopGracefully(QProcess& process, int gracePeriodMs)
{
    process.terminate();
    if (!process.waitForFinished(gracePeriodMs)) {
        process.kill();
        process.waitForFinished(gracePeriodMs);
    }
}

} // namespace

QStringList ExternalProgram::fallbackFolders()
{
    return {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
            QStringLiteral("/opt/homebrew/bin")};
}

QString ExternalProgram::locate(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (name.contains(u'/')) {
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(name, fallbackFolders());
}

ExternalProgram::ExternalProgram(const QString& nameOrPath)
    : m_name(QFileInfo(nameOrPath).fileName()), m_executablePath(locate(nameOrPath))
{
}

ExternalProgramResult ExternalProgram::run(const QStringList& arguments, int timeoutMs)
{
    using Outcome = ExternalProgramResult::Outcome;
    ExternalProgramResult result;
    if (!isAvailable()) {
        result.outcome = Outcome::notFound;
        result.errorText = QStringLiteral("The program %1 was not found (searched PATH and %2)")
                               .arg(m_name, fallbackFolders().join(QStringLiteral(", ")));
        return result;
    }
    if (m_cancelled) {
        result.outcome = Outcome::cancelled;
        result.errorText = QStringLiteral("%1 was cancelled").arg(m_name);
        return result;
    }

    QProcess process;
    process.setProgram(m_executablePath);
    process.setArguments(arguments);
    if (!m_workingDirectory.isEmpty())
        process.setWorkingDirectory(m_workingDirectory);
    process.start();
    if (!process.waitForStarted()) {
        result.outcome = Outcome::failedToStart;
        result.errorText =
            QStringLiteral("%1 could not be started: %2").arg(m_name, process.errorString());
        return result;
    }
    process.closeWriteChannel();

    const auto collect = [&] {
        const QByteArray output = process.readAllStandardOutput();
        if (!output.isEmpty()) {
            if (m_keepsStandardOutput)
                result.standardOutput.append(output);
            if (m_outputHandler)
                m_outputHandler(output);
        }
        appendCapped(&result.standardError, process.readAllStandardError());
    };

    QElapsedTimer clock;
    clock.start();
    result.outcome = Outcome::finished;
    // waitForFinished reads both pipes while it waits, so the child never stalls on a full pipe.
    while (!process.waitForFinished(kPollMs) && process.state() != QProcess::NotRunning) {
        collect();
        if (m_cancelled) {
            result.outcome = Outcome::cancelled;
            break;
        }
        if (timeoutMs > 0 && clock.elapsed() >= timeoutMs) {
            result.outcome = Outcome::timedOut;
            break;
        }
    }
    if (result.outcome != Outcome::finished)
        stopGracefully(process, m_gracePeriodMs);
    collect();

    switch (result.outcome) {
    case Outcome::cancelled:
        result.errorText = QStringLiteral("%1 was cancelled").arg(m_name);
        return result;
    case Outcome::timedOut:
        result.errorText =
            QStringLiteral("%1 did not finish within %2 ms").arg(m_name).arg(timeoutMs);
        return result;
    default:
        break;
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = Outcome::crashed;
        const QString line = lastLine(result.standardError);
        result.errorText = line.isEmpty() ? QStringLiteral("%1 crashed").arg(m_name) : line;
        return result;
    }
    result.exitCode = process.exitCode();
    if (result.exitCode != 0) {
        const QString line = lastLine(result.standardError);
        result.errorText =
            line.isEmpty()
                ? QStringLiteral("%1 exited with code %2").arg(m_name).arg(result.exitCode)
                : line;
    }
    return result;
}
