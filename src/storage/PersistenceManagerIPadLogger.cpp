#include "storage/PersistenceManager.h"

#include "model/MediaHash.h"
#include "platform/MainThreadHandOff.h"
#include "platform/media/MediaAsset.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

#include <sys/stat.h>

#include <cmath>

namespace {

struct ProbedVideo {
    double fps = 30.0;
    qint64 durationMs = 0;
};

ProbedVideo probedVideo(const MediaAsset& asset)
{
    ProbedVideo video;
    if (!asset.isValid())
        return video;
    const double seconds = asset.durationSeconds();
    const double milliseconds = std::trunc(seconds * 1000.0);
    if (std::isfinite(milliseconds) && std::abs(milliseconds) < 9.0e18)
        video.durationMs = qint64(milliseconds);
    // The logger's rate is single precision, as the media framework gives it.
    const double rate = double(float(asset.nominalFrameRate()));
    if (rate > 0)
        video.fps = rate;
    return video;
}

// The size of a regular file (links followed); none for anything else, which is never opened.
std::optional<qint64> regularFileSize(const QString& path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return qint64(info.st_size);
}

} // namespace

AnalysisSnapshot PersistenceManager::iPadLoggerAnalysis(const IPadLoggerPayload& payload,
                                                        const QString& videoPath, double fps,
                                                        qint64 durationMs, qint64 sizeBytes)
{
    const QUuid mediaId = QUuid::createUuid();
    const QString fileName = QFileInfo(videoPath).fileName();
    const Date now = Date::fromDateTime(QDateTime::currentDateTimeUtc());

    AnalysisSnapshot snapshot;
    snapshot.id = mediaId;
    snapshot.media.id = mediaId;
    snapshot.media.videoFilename = fileName;
    snapshot.media.videoPath = QUrl::fromLocalFile(videoPath);
    snapshot.media.fps = fps;
    snapshot.media.durationMs = durationMs;
    snapshot.media.hash = mediaHashText(fileName, sizeBytes);
    snapshot.media.createdAt = now;
    snapshot.videoURL = snapshot.media.videoPath;

    QHash<QString, QUuid> categoryIds;
    for (const IPadLoggerCategory& source : payload.categories.value_or(QList<IPadLoggerCategory>())) {
        const QUuid id = QUuid::createUuid();
        categoryIds.insert(source.id, id);
        snapshot.categories.append(Category{id, source.name, source.colorHex});
    }
    QHash<QString, QUuid> descriptorIds;
    for (const IPadLoggerDescriptor& source :
         payload.descriptors.value_or(QList<IPadLoggerDescriptor>())) {
        const QUuid id = QUuid::createUuid();
        descriptorIds.insert(source.id, id);
        snapshot.descriptors.append(Descriptor{id, source.name, source.colorHex});
    }
    const Category fallback{QUuid::createUuid(), QStringLiteral("iPad Logger"),
                            QStringLiteral("#007AFF")};
    bool fallbackUsed = false;

    snapshot.marks.reserve(payload.marks.size());
    for (const IPadLoggerMark& source : payload.marks) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = mediaId;
        mark.tInMs = source.tInMs;
        mark.tOutMs = source.tOutMs;
        const QUuid category =
            source.categoryId ? categoryIds.value(*source.categoryId) : QUuid();
        if (category.isNull()) {
            mark.categoryId = fallback.id;
            fallbackUsed = true;
        } else {
            mark.categoryId = category;
        }
        mark.note = source.note;
        mark.author = source.author;
        mark.createdAt = Date::fromUnixSeconds(source.createdAt);
        for (const QString& text : source.descriptorIds.value_or(QList<QString>())) {
            if (const auto found = descriptorIds.constFind(text); found != descriptorIds.constEnd())
                mark.descriptorIds.append(found.value());
        }
        snapshot.marks.append(std::move(mark));
    }
    // Listed whenever a mark uses it, so that no mark names a category the analysis lacks.
    if (snapshot.categories.isEmpty() || fallbackUsed)
        snapshot.categories.append(fallback);
    return snapshot;
}

void PersistenceManager::convertIPadLoggerPayload(
    const IPadLoggerPayload& payload, const std::optional<QString>& chosenVideoPath,
    const std::function<std::optional<QString>(const std::optional<QString>&)>& resolveVideoPath,
    QObject* context, std::function<void(std::optional<AnalysisSnapshot>)> completion)
{
    std::optional<QString> videoPath = chosenVideoPath;
    if (!videoPath && resolveVideoPath)
        videoPath = resolveVideoPath(payload.videoFilename);
    QPointer<QObject> guard(context);
    if (!videoPath) {
        handOffToMainThread([guard, completion] {
            if (guard)
                completion(std::nullopt);
        });
        return;
    }
    const QString path = *videoPath;
    const std::optional<qint64> size = regularFileSize(path);
    if (!size) {
        const AnalysisSnapshot snapshot = iPadLoggerAnalysis(payload, path, 30.0, 0, 0);
        handOffToMainThread([guard, completion, snapshot] {
            if (guard)
                completion(snapshot);
        });
        return;
    }
    const qint64 sizeBytes = *size;
    MediaAsset::loadAsync(path, context,
                          [payload, path, sizeBytes, completion](const MediaAsset& asset) {
                              const ProbedVideo video = probedVideo(asset);
                              completion(iPadLoggerAnalysis(payload, path, video.fps,
                                                            video.durationMs, sizeBytes));
                          });
}
