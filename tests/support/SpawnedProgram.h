#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Runs a program to its end with posix_spawn, not QProcess: QProcess starts programs with a
// vfork-like clone that ThreadSanitizer takes for a fork of a threaded process, after which it
// ignores the parent's locks and ends the test program at its next thread. Tests that start
// programs this way also run in the sanitized builds (scripts/sanitize).
struct SpawnedProgram {
    enum class Output {
        MessagesOnly, // standard error kept, standard output dropped
        Both,         // both kept, in the order written
    };

    QString program;
    QStringList arguments;
    // Each "NAME=value"; empty keeps this process's environment.
    std::vector<QByteArray> environment;
    Output output = Output::MessagesOnly;
    int timeoutMs = 120000;

    struct Result {
        bool started = false;
        bool finished = false; // false: killed at the time limit, or never started
        bool exited = false;   // ended by exit, not by a signal
        int exitCode = -1;
        QByteArray output;     // what it wrote to the kept outputs, or why it did not start
    };
    Result run() const;

    // This process's environment less the named variables, with the given ones added.
    static std::vector<QByteArray> currentEnvironment(const QList<QByteArray>& removed,
                                                      const QList<QByteArray>& added);
};
