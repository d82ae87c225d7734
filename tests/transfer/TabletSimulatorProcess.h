#pragma once

#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The simulated tablet as a separate process, and the lines it prints.
class TabletSimulatorProcess {
public:
    static QString programPath();

    // `keyFolder` holds the tablet's key ("key.pem"); a new one when empty.
    explicit TabletSimulatorProcess(QStringList arguments, int timeoutMs = 30000,
                                    const QString& keyFolder = {})
    {
        m_keyFolder = keyFolder.isEmpty() ? TestEnvironment::makeTempFolder(QStringLiteral("tablet"))
                                          : keyFolder;
        arguments << QStringLiteral("--key")
                  << QDir(m_keyFolder).filePath(QStringLiteral("key.pem"))
                  << QStringLiteral("--timeout-ms") << QString::number(timeoutMs);
        m_process = std::make_unique<RunningProgram>(programPath(), arguments);
        m_process->setOutputHandler([this](const QByteArray& chunk) {
            m_buffer += chunk;
            qsizetype end;
            while ((end = m_buffer.indexOf('\n')) >= 0) {
                m_lines.append(QString::fromUtf8(m_buffer.left(end)));
                m_buffer.remove(0, end + 1);
            }
        });
        EXPECT_TRUE(m_process->started());
    }

    // The rest of the first line that starts with `prefix`, waiting for it.
    std::optional<QString> waitForLine(const QString& prefix, int timeoutMs = 10000)
    {
        std::optional<QString> found;
        // The answer is `found`: empty when the wait ran out.
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& line : std::as_const(m_lines)) {
                    if (line.startsWith(prefix)) {
                        found = line.mid(prefix.size());
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    bool waitForExit(int timeoutMs = 10000) { return m_process->waitForExit(timeoutMs); }
    const QStringList& lines() const { return m_lines; }

private:
    // Started with posix_spawn, not QProcess, so that the transfer tests also run under
    // ThreadSanitizer (see SpawnedProgram).
    std::unique_ptr<RunningProgram> m_process;
    QString m_keyFolder;
    QByteArray m_buffer;
    QStringList m_lines;
};
