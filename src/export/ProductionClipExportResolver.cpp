#include "export/ProductionClipExportResolver.h"

#include "export/OutputSegmentPlanner.h"
#include "platform/media/MediaAsset.h"
#include "state/AppState.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString localPath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

std::optional<QString> textForMediaId(const QMap<QString, QString>& map, const QUuid& mediaId)
{
    const QString upper = mediaId.toString(QUuid::WithoutBraces).toUpper();
    for (const QString& key : {upper, upper.toLower()}) {
        const auto found = map.constFind(key);
        if (found != map.constEnd())
            return *found;
    }
    return std::nullopt;
}

// The media item of the mark's video: the first given one with that id, else the current media.
std::optional<Media> mediaFor(const QUuid& mediaId, const ClipExportSources& sources)
{
    for (const Media& media : sources.mediaItems) {
        if (media.id == mediaId)
            return media;
    }
    if (sources.currentMedia && sources.currentMedia->id == mediaId)
        return sources.currentMedia;
    return std::nullopt;
}

std::optional<QString> existingMediaVideo(const std::optional<Media>& media)
{
    if (media && media->videoPath && isExistingFile(localPath(*media->videoPath)))
        return localPath(*media->videoPath);
    return std::nullopt;
}

std::optional<Mark> findMark(const ProductionItem& item, const ClipExportSources& sources)
{
    if (!item.markId)
        return std::nullopt;
    for (const QList<Mark>* marks : {&sources.marks, &sources.storeMarks}) {
        const auto found = std::find_if(marks->begin(), marks->end(),
                                        [&](const Mark& mark) { return mark.id == *item.markId; });
        if (found != marks->end())
            return *found;
    }
    return std::nullopt;
}

ResolveResult failure(ResolveFailure::Kind kind)
{
    return ResolveResult{std::nullopt, ResolveFailure{kind, {}, {}, std::nullopt}};
}

// A range against the length of its file: none past the end (the failure), else the range with
// its end cut there. An unknown length leaves it as it is.
ResolveResult withinVideo(ResolvedSegment segment, std::optional<qint64> durationMs)
{
    if (durationMs && *durationMs >= 1) {
        if (segment.startMs >= *durationMs) {
            ResolveFailure past{ResolveFailure::Kind::pastVideoEnd, {}, {}, std::nullopt};
            past.startMs = segment.startMs;
            past.videoDurationMs = *durationMs;
            past.mark = std::move(segment.mark);
            return ResolveResult{std::nullopt, past};
        }
        segment.endMs = std::min(segment.endMs, *durationMs);
    }
    if (segment.startMs >= segment.endMs)
        return failure(ResolveFailure::Kind::invalidInterval);
    return ResolveResult{std::move(segment), std::nullopt};
}

ResolveResult resolveMarkSegment(const ProductionItem& item, const Mark& mark,
                                 const ClipExportSources& sources)
{
    std::optional<QString> path;
    if (const auto found = sources.productionVideoPaths.constFind(mark.mediaId);
        found != sources.productionVideoPaths.constEnd() && isExistingFile(*found))
        path = *found;
    const std::optional<Media> media = mediaFor(mark.mediaId, sources);
    if (!path) {
        // The given media item first, else the current media, each only with an existing file.
        for (const Media& candidate : sources.mediaItems) {
            if (candidate.id == mark.mediaId) {
                path = existingMediaVideo(candidate);
                break;
            }
        }
        if (!path && sources.currentMedia && sources.currentMedia->id == mark.mediaId)
            path = existingMediaVideo(sources.currentMedia);
    }
    if (!path) {
        ResolveFailure missing{ResolveFailure::Kind::videoNotFound, mark.mediaId, {}, std::nullopt};
        missing.videoFilename =
            textForMediaId(sources.productionMediaIdToFilename, mark.mediaId)
                .value_or(media ? media->videoFilename : QStringLiteral("video desconocido"));
        if (media && media->videoPath)
            missing.originalPath = localPath(*media->videoPath);
        return ResolveResult{std::nullopt, missing};
    }
    const std::optional<qint64> durationMs = loadAssetDurationMs(*path);
    const ClipRangeMs range = markClipRangeMs(item, mark, durationMs);
    // The 500 ms minimum never reaches past the video's end.
    return withinVideo(ResolvedSegment{*path, range.startMs, range.endMs, mark}, durationMs);
}

ResolveResult resolveExternalSegment(const ProductionItem& item, const QUrl& url)
{
    const QString path = localPath(url);
    if (!isExistingFile(path)) {
        return ResolveResult{std::nullopt, ResolveFailure{ResolveFailure::Kind::videoNotFound,
                                                          item.id, QFileInfo(path).fileName(),
                                                          path}};
    }
    const qint64 start = item.overrideInMs ? std::max<qint64>(*item.overrideInMs, 0) : 0;
    const std::optional<qint64> durationMs = loadAssetDurationMs(path);
    const qint64 end = externalClipEndMs(start, item.overrideOutMs, durationMs);
    return withinVideo(ResolvedSegment{path, start, end, std::nullopt}, durationMs);
}

bool externalVideoMatchesMarkVideo(const ProductionItem& item, const Mark& mark,
                                   const ClipExportSources& sources)
{
    if (!item.externalVideoURL)
        return true;
    const auto found = sources.productionVideoPaths.constFind(mark.mediaId);
    if (found == sources.productionVideoPaths.constEnd())
        return false;
    return QDir::cleanPath(localPath(*item.externalVideoURL)) == QDir::cleanPath(*found);
}

} // namespace

ClipExportSources clipExportSourcesFromStore(const AppState& store, const QList<Mark>& marks,
                                             const QList<Media>& mediaItems,
                                             const std::optional<Media>& currentMedia)
{
    ClipExportSources sources;
    sources.marks = marks;
    sources.storeMarks = store.marks();
    sources.mediaItems = mediaItems;
    sources.currentMedia = currentMedia;
    sources.productionMediaIdToFilename = store.productionMediaIdToFilename();
    // The store's existing video of each media id the marks name.
    QSet<QUuid> looked;
    for (const QList<Mark>* list : {&sources.marks, &sources.storeMarks}) {
        for (const Mark& mark : *list) {
            if (looked.contains(mark.mediaId))
                continue;
            looked.insert(mark.mediaId);
            if (const std::optional<QUrl> url = store.productionVideoURLForMedia(mark.mediaId))
                sources.productionVideoPaths.insert(mark.mediaId, localPath(*url));
        }
    }
    return sources;
}

ResolveResult resolveExportSegment(const ProductionItem& item, const ClipExportSources& sources)
{
    const std::optional<Mark> mark = findMark(item, sources);
    if (mark && externalVideoMatchesMarkVideo(item, *mark, sources))
        return resolveMarkSegment(item, *mark, sources);
    if (item.externalVideoURL)
        return resolveExternalSegment(item, *item.externalVideoURL);
    return failure(ResolveFailure::Kind::markNotFound);
}

ClipRangeMs markClipRangeMs(const ProductionItem& item, const Mark& mark,
                            std::optional<qint64> durationMs)
{
    const qint64 markIn = std::max<qint64>(mark.tInMs, 0);
    const qint64 markEnd = std::max(markIn + 500, mark.tOutMs);
    qint64 start = item.overrideInMs && *item.overrideInMs >= 1 ? *item.overrideInMs : markIn;
    qint64 end = std::max(start + 500, item.overrideOutMs.value_or(markEnd));
    if (!durationMs || *durationMs < 1)
        return {start, end};
    const qint64 duration = *durationMs;
    const qint64 itemSpan = end - start;
    const qint64 markSpan = markEnd - markIn;
    const bool plausible =
        duration < 2700000 ? markSpan <= 900000 : markSpan <= duration / 3;
    if (itemSpan >= duration - 2000 && markSpan < itemSpan && plausible) {
        start = markIn;
        end = markEnd;
    }
    end = std::min(end, duration);
    return {start, std::max(start + 500, end)};
}

qint64 externalClipEndMs(qint64 startMs, std::optional<qint64> overrideOutMs,
                         std::optional<qint64> durationMs)
{
    if (overrideOutMs) {
        if (startMs == 0 && durationMs && *durationMs >= 30001 &&
            *overrideOutMs >= *durationMs - 1000)
            return 30000;
        const qint64 end = std::max(startMs + 500, *overrideOutMs);
        return durationMs && *durationMs < end ? *durationMs : end;
    }
    const qint64 end = startMs + 30000;
    return durationMs && *durationMs >= 1 ? std::min(*durationMs, end) : end;
}

std::optional<qint64> loadAssetDurationMs(const QString& path)
{
    const MediaAsset asset = MediaAsset::load(path);
    const double seconds = asset.durationSeconds();
    if (!asset.isValid() || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return roundedMs(seconds * 1000);
}
