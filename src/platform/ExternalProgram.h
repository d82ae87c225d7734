#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct ExternalProgramResult {
    enum class Outcome { finished, notFound, failedToStart, crashed, timedOut, cancelled };

    Outcome outcome = Outcome::notFound;
    int exitCode = -1;         // meaningful when finished
    QByteArray standardOutput; // all of it, unless the program was told to keep none
    QByteArray standardError;  // the last 64 KiB
    QString errorText;         // why it failed: the program's last error line or our reason

    bool succeeded() const { return outcome == Outcome::finished && exitCode == 0; }
};

// Runs an outside program (ffmpeg, ffprobe, mdb-json) with an argument list, never through a
// shell, so no argument is ever interpreted. Both output pipes are drained while it runs, so a
// chatty program never blocks on a full pipe. A timeout or cancel() stops the program gracefully
// (terminate), then kills it if it is still running after a grace period. The program gets this
// process's environment, standard input at its end, no signal blocked, and a broken pipe ends it
// even where this process ignores one.
//
// Threading: run() blocks until the program ends; call it from a worker thread (one run at a time
// per object). cancel() may be called from any thread; it stops the current run and every later
// one (an object is one job). The output handler runs on the thread of run().
class ExternalProgram {
public:
    using OutputHandler = std::function<void(const QByteArray& chunk)>;

    // The executable for a program name: PATH first, then /usr/bin, /usr/local/bin and
    // /opt/homebrew/bin. Empty when none is found. A name with a slash is taken as a path.
    static QString locate(const QString& name);
    static QStringList fallbackFolders();

    explicit ExternalProgram(const QString& nameOrPath);

    QString name() const { return m_name; }
    QString executablePath() const { return m_executablePath; }
    bool isAvailable() const { return !m_executablePath.isEmpty(); }

    void setWorkingDirectory(const QString& folder) { m_workingDirectory = folder; }
    void setGracePeriodMs(int milliseconds) { m_gracePeriodMs = milliseconds; }
    // Receives standard output as it arrives (for progress lines); it is also kept in the result.
    void setStandardOutputHandler(OutputHandler handler) { m_outputHandler = std::move(handler); }
    // Off: standard output only reaches the handler, for output too large to hold twice.
    void setKeepsStandardOutput(bool keeps) { m_keepsStandardOutput = keeps; }

    // timeoutMs 0 waits without limit. Standard input is closed at once.
    ExternalProgramResult run(const QStringList& arguments, int timeoutMs = 0);

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    QString m_name;
    QString m_executablePath;
    QString m_workingDirectory;
    int m_gracePeriodMs = 3000;
    OutputHandler m_outputHandler;
    bool m_keepsStandardOutput = true;
    std::atomic<bool> m_cancelled{false};
};
