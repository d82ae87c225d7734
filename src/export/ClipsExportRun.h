#pragma once

#include "export/ExportFiles.h"
#include "export/ProductionClipExportResolver.h"
#include "export/ProductionItemExport.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The clips mode of an export run: one MP4 file per item of the list, in item order, each under
// the next free numbered name of the destination folder (an earlier file is never replaced).
// Items that cannot be resolved or written are skipped and counted; only the cancellation and
// the folder stop the run: a folder that takes no file is found before the first item, and a
// write that failed for want of room (or because the folder went read-only) ends the run there,
// with the folder named. Relink requests for videos that are not linked are collected and go out
// after the run.
//
// Items are written in order, up to exportItemLanes() of them side by side (names, relink
// requests and the written files still follow the items' order); the bar shows the items done.
//
// Threading: runClipsExport blocks for the whole run; call it from a worker thread with inputs
// read on the main thread (the sources, the options). The progress callback runs on that worker
// thread or on the run's other lanes, one call at a time.

struct ClipsExportRunInput {
    QList<ProductionItem> items; // any order: the run sorts them
    QString destinationFolder;
    ClipExportSources sources;
    ItemExportContext context; // its cancellation is the run's
    // The item's title for its file name (the production's display-title rule).
    std::function<QString(const ProductionItem&, const std::optional<Mark>&)> itemTitle;
    // Writes a slide item (title card, still, diagram) to the file; true when it is complete.
    // Called for one slide at a time.
    std::function<bool(const ProductionItem&, const QString& outputPath, int number)> exportSlide;
    // How many items are written side by side; exportItemLanes() when 0.
    int lanes = 0;
};

struct ExportRelinkRequest {
    QUuid mediaId;
    QString videoFilename;
    std::optional<QString> originalPath;
};

// How a run ended, carried to the sheets beside its message so that they need not read its words:
// `failed` is a run that wrote nothing it keeps for another reason (a montage whose join failed
// or was rejected).
enum class ExportRunOutcome { completed, partial, nothingExported, failed, cancelled };

struct ClipsExportRunResult {
    ExportRunOutcome outcome = ExportRunOutcome::nothingExported;
    int written = 0;
    int total = 0;
    double progress = 0;                       // the bar's last value
    std::optional<QString> completionFolder;   // the folder, when something was written
    QList<ExportRelinkRequest> relinkRequests; // in item order
    QStringList writtenFiles;
    std::optional<ExportFolderIssue> folderIssue; // what stopped the run (outcome failed)
    // The items left out because they start at or after the end of their video, named (number
    // and title), in item order.
    QStringList pastVideoEnd;
};

ClipsExportRunResult runClipsExport(const ClipsExportRunInput& input,
                                    const std::function<void(double)>& progress = {});

// The run's final message: "Exportación finalizada.", "Exportación parcial: C de N clips.",
// "No se pudo exportar ningún clip.", "Exportación cancelada." or the folder's issue, followed by
// the sentence that names the items left out for starting past their video's end.
QString clipsExportStatusMessage(const ClipsExportRunResult& result);

// An item as the results name it: its number in the list and its title.
QString exportItemName(int number, const QString& title);
// The message with the sentence naming the items that start at or after the end of their video
// added; the message alone when there are none.
QString withPastVideoEndItems(const QString& message, const QStringList& names);

// About how many bytes the item's file takes under the options (its length at the chosen bit
// rate, sound included), for telling a full disk from other failures. Resolves the item.
qint64 expectedExportBytes(const ItemExportContext& context, const ProductionItem& item,
                           const ClipExportSources& sources);
