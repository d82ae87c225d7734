#pragma once

#include "diagram/playback/PlayDiagramExportError.h"
#include "export/ExportCancellation.h"
#include "export/LinkedClipCaptionExport.h"

#include <QString>

#include <functional>
#include <optional>

// How a play video export ended: the error (none when the file was written), and how many linked
// clips could not be exported and were left out of a written video (a partial outcome).
struct PlayDiagramVideoExportResult {
    std::optional<PlayDiagramExportError> error;
    int droppedClipCount = 0;

    bool succeeded() const { return !error.has_value(); }
};

// What the play video exports call outside programs and encoders through; tests replace them.
struct PlayDiagramVideoExportTools {
    std::function<std::optional<QString>()> locateFFmpeg;
    std::function<bool(const QString& videoPath, qint64 startMs, qint64 endMs,
                       const QString& outputPath, const std::optional<LinkedClipCaption>& caption,
                       const OverlayStyleSettings& settings, bool withAudio, double renderWidth,
                       double renderHeight, const ExportCancellationPtr& cancellation,
                       const std::optional<LinkedClipEncoding>& encoding)>
        exportClipWithCaption;

    // The program on the system and the caption export of the export engine.
    static PlayDiagramVideoExportTools system();
};

#include <QObject>
#include <QPointer>

// Runs the call on the main thread (handOffToMainThread), unless the context is gone by then. The
// pointer is made on the main thread and only read there. Any thread.
void postToPlayVideoExportContext(const QPointer<QObject>& context, std::function<void()> call);
// After the destination could not be written: the full disk or the folder that refuses files,
// as the user's text; none when the folder is not to blame. Blocks on the disk; worker thread.
std::optional<PlayDiagramExportError> playVideoDestinationProblem(const QString& destination,
                                                                  qint64 expectedBytes);
// Runs the work on a worker thread of the shared pool (handOffToThreadPool).
void startPlayVideoExportWork(std::function<void()> work);
