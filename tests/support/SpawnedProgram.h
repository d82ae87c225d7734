#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>

class QSocketNotifier;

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

// A program started the same way that goes on running beside the test: its standard output (or
// standard error, or both) comes through a pipe that is read as the test's event loop runs; a
// stream not piped is the test's own. Killed and reaped when it goes.
class RunningProgram {
public:
    enum class Piped {
        output,   // standard output
        messages, // standard error, where Qt's message handler writes
        both,     // both, in the order written
    };

    // `environment` as SpawnedProgram's.
    RunningProgram(const QString& program, const QStringList& arguments,
                   const std::vector<QByteArray>& environment = {}, Piped piped = Piped::output);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t processId() const { return m_pid; }
    // Each piece of what is piped as it is read; without a handler it is kept for takeOutput().
    void setOutputHandler(std::function<void(const QByteArray&)> handler);
    // What came since the last call, including what the pipe holds now.
    QByteArray takeOutput();

    bool isRunning();
    // Runs the event loop while it waits; whether the program ended.
    bool waitForExit(int timeoutMs);
    // Once it ended: whether by exit (not by a signal), and with which code.
    bool exited() const { return m_exited; }
    int exitCode() const { return m_exitCode; }
    void kill();

private:
    void readAvailable();

    pid_t m_pid = 0;
    int m_output = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(const QByteArray&)> m_handler;
    QByteArray m_kept;
    bool m_ended = false;
    bool m_exited = false;
    int m_exitCode = -1;
};
