#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

class AppState;

// Which video file and source range a clip item of a production list exports.

// What the resolver reads of the export and the store, taken on the main thread before the run so
// that resolving may happen on the export's worker thread.
struct ClipExportSources {
    QList<Mark> marks;      // given by the export; searched first
    QList<Mark> storeMarks; // the store's marks; searched second
    QList<Media> mediaItems;
    std::optional<Media> currentMedia;
    QMap<QString, QString> productionMediaIdToFilename; // media id text -> file name
    // The store's existing video file of each media id (productionVideoURLForMedia).
    QHash<QUuid, QString> productionVideoPaths;
};

// Fills the sources from the store: its marks, file names and the video of every media id the
// marks name. Main thread.
ClipExportSources clipExportSourcesFromStore(const AppState& store, const QList<Mark>& marks,
                                             const QList<Media>& mediaItems,
                                             const std::optional<Media>& currentMedia);

struct ResolvedSegment {
    QString sourcePath;
    qint64 startMs = 0;
    qint64 endMs = 0; // always after startMs
    std::optional<Mark> mark;
};

struct ResolveFailure {
    // pastVideoEnd: the clip's in point lies at or after the end of its video, so nothing of it
    // can be written.
    enum class Kind { videoNotFound, markNotFound, invalidInterval, pastVideoEnd };
    Kind kind = Kind::markNotFound;
    // videoNotFound: the media id to relink; an outside video reports the item's id, which the
    // store's relinking of outside videos understands.
    QUuid mediaId;
    QString videoFilename;
    std::optional<QString> originalPath;
    // pastVideoEnd: where the clip starts, how long its video is, and its mark if it has one.
    qint64 startMs = 0;
    qint64 videoDurationMs = 0;
    std::optional<Mark> mark;
};

struct ResolveResult {
    std::optional<ResolvedSegment> segment;
    std::optional<ResolveFailure> failure;
};

// Blocks while a file's length loads; any thread. A clip that starts at or after the end of its
// video fails with pastVideoEnd; one that only ends past it is cut at the video's end.
ResolveResult resolveExportSegment(const ProductionItem& item, const ClipExportSources& sources);

// The clip range of a mark's item: overrides, the 500 ms minimum, the whole-video repair and the
// cut to the video's length.
struct ClipRangeMs {
    qint64 startMs = 0;
    qint64 endMs = 0;
};
ClipRangeMs markClipRangeMs(const ProductionItem& item, const Mark& mark,
                            std::optional<qint64> durationMs);
// The end of an outside video's clip: the out override, else 30 s, cut to the length.
qint64 externalClipEndMs(qint64 startMs, std::optional<qint64> overrideOutMs,
                         std::optional<qint64> durationMs);
// The file's length in whole ms, or none.
std::optional<qint64> loadAssetDurationMs(const QString& path);
