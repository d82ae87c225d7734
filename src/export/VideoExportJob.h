#pragma once

#include "export/ExportCancellation.h"
#include "export/ExportTimeline.h"
#include "platform/media/MediaError.h"

#include <atomic>
#include <mutex>
#include <optional>

// What one render writes: the timeline, the output file and its picture format.
struct VideoExportRequest {
    ExportTimeline timeline;
    QString outputPath;
    ExportVideoFormat format;
};

// Renders one timeline into an H.264 / AAC MP4 file (index at the start), off the main thread, as
// a pipeline: a decode thread (the source's own, frames kept in YUV), the compose step on the
// calling thread (the mapped source frame turned, scaled and centred, overlays blended into their
// rectangles; black for a timeline whose source has sound alone) and an encode thread with the
// sound rendered alongside, joined by small bounded queues. The file is written under a temporary
// name and moved into place only when complete.
//
// Threading: run() blocks and is called once from a worker thread; cancel(), progress() and
// state() may be called from any thread. A cancel (or the shared cancellation) stops every
// thread, removes the temporary file and ends in State::cancelled.
class VideoExportJob {
public:
    enum class State { idle, running, finished, failed, cancelled };

    explicit VideoExportJob(VideoExportRequest request, ExportCancellationPtr cancellation = {});
    ~VideoExportJob();

    bool run();
    void cancel();

    State state() const { return m_state.load(); }
    double progress() const { return m_progress.load(); } // 0 ... 1
    std::optional<MediaError> error() const;
    int64_t frameCount() const; // of the whole output

private:
    bool fail(MediaErrorKind kind, const QString& message);
    bool isCancelled() const;

    VideoExportRequest m_request;
    ExportCancellationPtr m_cancellation;
    std::atomic<State> m_state{State::idle};
    std::atomic<double> m_progress{0};
    mutable std::mutex m_errorMutex;
    std::optional<MediaError> m_error;
};
