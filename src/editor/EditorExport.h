#pragma once

#include "export/ExportCancellation.h"
#include "model/EditorProjectSnapshot.h"
#include "model/Mark.h"

#include <QList>
#include <QString>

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
    int leftOut = 0;      // clips whose media or video could not be found or read
    QString errorMessage; // of a failure
};

// Renders each clip with the export engine at the first exported clip's upright size and rate
// (30 when unknown), then joins the pieces into one H.264/AAC MP4 moved into place only when
// complete: a failure or a cancel leaves a file already at the output as it was. `progress` is
// called with 0.1 + 0.7 × i ÷ N as clip i is resolved and 0.8 before the join.
//
// Threading: blocks; call it on an export worker thread. `progress` is called on that thread.
EditorExportResult runEditorExport(const EditorExportInput& input,
                                   const ExportCancellationPtr& cancellation,
                                   const std::function<void(double, const QString&)>& progress);
