#include "storage/VideoBookmarkResolver.h"

#include "platform/VideoBookmark.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString standardizedPath(const QUrl& url)
{
    return QDir::cleanPath(url.isLocalFile() ? url.toLocalFile() : url.path());
}

bool fileExistsAt(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    return !path.isEmpty() && QFileInfo::exists(path);
}

void setBothLocations(AnalysisSnapshot& snapshot, const QUrl& location)
{
    snapshot.media.videoPath = location;
    snapshot.videoURL = location;
}
} // namespace

QList<QUrl> VideoBookmarkResolver::candidateURLs(const QList<std::optional<QUrl>>& locations)
{
    QList<QUrl> candidates;
    QList<QString> seenPaths;
    for (const auto& location : locations) {
        if (!location)
            continue;
        const QString key = standardizedPath(*location);
        if (seenPaths.contains(key))
            continue;
        seenPaths.append(key);
        candidates.append(*location);
    }
    return candidates;
}

VideoBookmarkResolver::Result
VideoBookmarkResolver::resolveVideoBookmark(AnalysisSnapshot snapshot,
                                            const std::optional<QByteArray>& bookmark)
{
    const QList<QUrl> candidates = candidateURLs({snapshot.videoURL, snapshot.media.videoPath});
    bool stale = false;
    if (bookmark) {
        if (const auto resolution = VideoBookmark::resolve(*bookmark)) {
            stale = resolution->isStale;
            const QUrl resolved = QUrl::fromLocalFile(resolution->path);
            if (fileExistsAt(resolved)) {
                setBothLocations(snapshot, resolved);
                return {std::move(snapshot), false, stale};
            }
        }
    }
    for (const QUrl& candidate : candidates) {
        if (fileExistsAt(candidate)) {
            setBothLocations(snapshot, candidate);
            return {std::move(snapshot), false, stale};
        }
    }
    if (!candidates.isEmpty())
        setBothLocations(snapshot, candidates.first());
    return {std::move(snapshot), true, stale};
}
