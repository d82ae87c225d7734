#pragma once

#include "export/DetailedEditExportPlan.h"
#include "export/ExportCancellation.h"
#include "export/ExportOverlayImages.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "storage/StoreSettingsRecords.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// The options of one export run, read on the main thread when it starts.
struct ClipsExportOptions {
    ExportMode mode = ExportMode::clips;
    ExportResolution resolution = ExportResolution::original;
    ExportBitrate bitrate = ExportBitrate::alta;
    bool mute = true;
    OverlayStyleSettings style;
};

// What the export of one item needs besides the item: options, overlay pictures, the texts of
// an item, the older edit files, and the run's cancel.
struct ItemExportContext {
    ClipsExportOptions options;
    const ExportOverlayImages* overlayImages = nullptr; // the styled pictures when null
    std::function<std::optional<OverlayTexts>(const ProductionItem&, const std::optional<Mark>&)>
        overlayTexts;
    LegacyDetailedEditLoader legacyDetailedEdit;
    ExportCancellationPtr cancellation;
    // The rendered picture's rate; 0 keeps the source's (a montage's pieces take the join's).
    int framesPerSecond = 0;
    // The encoder's threads for a rendered item; 0 lets it choose (exportEncoderThreads).
    int encoderThreads = 0;
    // Every clip rendered as the composition first, as a detailed edit is: a montage whose
    // pieces came from two encoders (the program's cuts, the engine's compositions) would have
    // the join encode the pieces of one of them a second time.
    bool composeEveryClip = false;
};

// Writes one clip item to one MP4 file, the way the item asks for: the rendered composition (the
// only way for a detailed edit, and for burnt-in texts), the ffmpeg program's cut, or the plain
// cut at the source's own size; every written file is measured and a file of the wrong length
// deleted. The cancellation is checked before every attempt. Blocks; worker thread.
bool exportPreparedItem(const ItemExportContext& context, const ProductionItem& item,
                        const std::optional<Mark>& mark, const QString& sourcePath, qint64 startMs,
                        qint64 endMs, const QString& outputPath, bool includeOverlays,
                        bool forceComposition);

// Where a cut by the ffmpeg program starts so that its first frame is the one the player shows
// at the time: the start of that frame, in whole milliseconds down (the time itself when the
// file cannot be read, or when the time lies before the first frame). Decodes; worker thread.
qint64 exportCutStartMs(const QString& sourcePath, qint64 startMs);

// The length the item's file should have: its detailed edit's output length, else the range.
qint64 expectedOutputDurationMs(const ItemExportContext& context, const ProductionItem& item,
                                qint64 startMs, qint64 endMs);

// A written file's length, read in this process as the ffprobe program reads it (starting two
// probe programs per item took longer than many a write): the container's and the first picture
// stream's, robust against one wrong (probeDurationMs), or the container's first
// (probeFormatDurationMs). Falls back on the programs when the libraries cannot read the file.
enum class ExportDurationProbe { robust, containerFirst };
std::optional<qint64>
measuredExportDurationMs(const QString& path,
                         ExportDurationProbe probe = ExportDurationProbe::robust);

// Accepts the file when its measured length lies within max(e + 5000, 1.35 e) and, from 801 ms
// on, at least 0.45 e; deletes it otherwise (and when it cannot be measured).
bool verifyExportedDuration(const QString& path, qint64 expectedMs);
bool exportedDurationFits(qint64 measuredMs, qint64 expectedMs);

// The render size of a resolution for a source: the fixed size, or the source's upright size.
std::optional<QSize> exportRenderSize(ExportResolution resolution, const QString& sourcePath);
// The composition's frame rate: the source's nominal rate rounded (at least 1), else 30.
int exportFramesPerSecond(double nominalFrameRate);
// The source's nominal rate kept as a fraction: whole rates and the NTSC family (24000, 30000,
// 60000 ... / 1001) exactly, others rounded as exportFramesPerSecond; 30 when unknown.
struct ExportFrameRate {
    int numerator = 30;
    int denominator = 1;
};
ExportFrameRate exportFrameRate(double nominalFrameRate);
