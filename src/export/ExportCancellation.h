#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class ExternalProgram;

// The thread-safe cancel of one export job (the run's active session): cancel() may be called
// from any thread; every child program running under it is stopped (gracefully, then killed), and
// every later step sees isCancelled() and stops before it starts.
class ExportCancellation {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // The flag itself, for writers that poll one.
    const std::atomic<bool>* flag() const { return &m_cancelled; }

    // Registers a program for the length of its run; a cancel that comes first stops it at once.
    class ProgramScope {
    public:
        ProgramScope(ExportCancellation* cancellation, ExternalProgram* program);
        ~ProgramScope();
        ProgramScope(const ProgramScope&) = delete;
        ProgramScope& operator=(const ProgramScope&) = delete;

    private:
        ExportCancellation* m_cancellation;
        ExternalProgram* m_program = nullptr;
    };

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    // Every program running under this cancellation: items exported at once share it.
    std::vector<ExternalProgram*> m_programs;
};

using ExportCancellationPtr = std::shared_ptr<ExportCancellation>;

// Whether a job's run was cancelled; a job without a cancellation never is.
inline bool isCancelled(const ExportCancellationPtr& cancellation)
{
    return cancellation && cancellation->isCancelled();
}
