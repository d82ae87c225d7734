#pragma once

#include "export/ExportCancellation.h"
#include "model/EditorProjectSnapshot.h"
#include "model/Mark.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The editor's movie: the clips of the video tracks in timeline order, each its source range,
// back to back from 0 (gaps, speeds, audio and text tracks left out).

struct EditorExportInput {
    QList<EditorClip> sequence; // timelineVideoClips of the project
    QList<Media> mediaPool; // the screen's media, then the outside videos'
    QString outputPath;
};

struct EditorExportResult {
    enum class Outcome { written, noClips, failed, cancelled };
    Outcome outcome = Outcome::failed;
    int leftOut = 0;      // clips whose media or file could not be found or read
    // Clips left out because they start at or after the end of their video, named, in order.
    QStringList pastVideoEnd;
    // Of a failure; a movie with none of its clips says which were left out: how many lack
    // their video file, and the names of those past their video's end.
    QString errorMessage;
};

// Probes each source once, then renders the clips with the export engine at the first exported
// picture's upright size and rate (30 when unknown; black under the sound of a source without
// pictures, 1920 x 1080 when no clip has one), several side by side, each joined into one
// H.264/AAC MP4 as soon as those before it are (MontageJoinStream). The movie is moved into place
// only when complete: a failure or a cancel leaves a file already at the output as it was. A clip
// that starts at or after the end of its video is left out and named; one that only ends past it
// is cut there. A clip whose media or file is missing, or whose file does not open
// (EditorVideoFile.h), is left out and counted.
// `progress` is called with 0.1 + 0.7 × i ÷ N as clip i is taken, in order, and 0.8 before the
// last join. A folder that takes no file (or no more: a full disk) fails the export naming it.
//
// Threading: blocks; call it on an export worker thread. `progress` is called on its threads,
// one call at a time.
EditorExportResult runEditorExport(const EditorExportInput& input,
                                   const ExportCancellationPtr& cancellation,
                                   const std::function<void(double, const QString&)>& progress);
