#pragma once

#include "export/ClipsExportRun.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The montage mode of an export run: every item of the list is written as a piece into a folder
// of its own ("montage_" and a new UUID in the temporary folder), in item order, and the pieces
// that could be written are joined into one file named after the list in the destination
// folder, under the next free name. A clip that starts at or after the end of its video is left
// out and named in the result. The joined file is kept only when its measured length lies
// between 0.45 times the pieces' expected total and max(total + 90 s, 1.75 times the total); a
// file that cannot be measured is not kept either. The pieces are joined while later ones are
// still being written (MontageJoinStream), the other joins taking over when that join cannot.
// The temporary folder goes on every way out; it holds a lock while the run goes on, and the next
// run clears one that a crash left.
//
// A destination that takes no file stops the run before its first piece, and a failed piece or
// join that the destination or the pieces' folder is to blame for (no room, no write) stops it
// there: the run fails naming the folder, and the pieces written before make no montage.
//
// Threading: runMontageExport blocks for the whole run; call it from a worker thread with inputs
// read on the main thread. The callbacks run on that worker thread.

struct MontageExportRunInput {
    QString listName;
    QList<ProductionItem> items; // any order: the run sorts them
    std::optional<QString> destinationFolder;
    ClipExportSources sources;
    // Its options are the sheet's; its cancellation is the run's and also stops the join.
    ItemExportContext context;
    bool includeOverlayText = false; // any of the sheet's three title toggles
    // The item's title for naming it in the result (the production's display-title rule).
    std::function<QString(const ProductionItem&, const std::optional<Mark>&)> itemTitle;
    // Writes a slide item to the piece; its length in ms when the piece is complete.
    std::function<std::optional<qint64>(const ProductionItem&, const QString& piecePath,
                                        int number)>
        exportSlide;
    // Where the piece folder is made; the system's temporary folder when empty.
    QString temporaryRoot;
};

struct MontageExportRunResult {
    ExportRunOutcome outcome = ExportRunOutcome::nothingExported;
    QString statusMessage;
    std::optional<double> progress;
    std::optional<QString> completionFile; // the kept montage
    int pieces = 0;
    int total = 0;
    QList<ExportRelinkRequest> relinkRequests; // in item order
    // The items left out because they start at or after the end of their video, named (number
    // and title), in item order; the status message names them too.
    QStringList pastVideoEnd;
};

struct MontageExportRunCallbacks {
    std::function<void(double)> progress;
    // The join starts and ends: the progress creeps on meanwhile.
    std::function<void(bool joining)> joining;
};

MontageExportRunResult runMontageExport(const MontageExportRunInput& input,
                                        const MontageExportRunCallbacks& callbacks = {});

// The context the montage's pieces are written with: at the join's size and rate and with one
// encoder setting, so that the join copies them as they are instead of encoding them a second
// time, each of the lanes' encoders on its share of the cores. A list with a detailed edit has
// all its clips rendered as the composition (a detailed edit's only way), since the program's
// cuts of the plain ones would have another setting.
ItemExportContext montagePieceContext(const ItemExportContext& context,
                                      const QList<ProductionItem>& items, int lanes);

// Whether a joined file of the measured length is kept for the expected total (ms).
bool montageDurationFits(std::optional<qint64> measuredMs, qint64 expectedTotalMs);
