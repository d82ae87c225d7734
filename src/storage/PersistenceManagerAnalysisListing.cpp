#include "storage/PersistenceManager.h"

#include "platform/ErrorDescriptions.h"
#include "storage/IPadLoggerPayload.h"

#include "model/JsonCoding.h"
#include "storage/JsonTextReaders.h"
#include "storage/OrderedParallelMap.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace {
const QString kLoadFailedTitle = QStringLiteral("app.no.se.pudo.cargar.el.analisis");

QString cleanedLocalPath(const std::optional<QUrl>& url)
{
    if (!url || !url->isLocalFile())
        return {};
    return QDir::cleanPath(url->toLocalFile());
}
} // namespace

QList<AnalysisSnapshot> PersistenceManager::loadAllAnalyses()
{
    const QStringList files = listFolderWithExtension(analysisFolder(), "ay", true);
    storageDebugLog(
        QStringLiteral("📂 Cargando análisis desde disco: %1 archivos .ay").arg(files.size()));
    QList<AnalysisSnapshot> snapshots;
    for (const QString& path : files) {
        StorageError error;
        const auto bytes = readWholeFile(path, &error);
        if (!bytes) {
            reportUnreadableOnce(kLoadFailedTitle, path, error.description);
            continue;
        }
        try {
            auto result = decodeAnalysisPayload(*bytes, lastPathComponent(path));
            storageDebugLog(QStringLiteral("   📄 %1: %2 marcas, %3 categorías")
                                .arg(lastPathComponent(path))
                                .arg(result.snapshot.marks.size())
                                .arg(result.snapshot.categories.size()));
            snapshots.append(std::move(result.snapshot));
        } catch (const DecodingError& decodingError) {
            reportUnreadableOnce(kLoadFailedTitle, path, localizedErrorDescription(decodingError));
        }
    }
    return snapshots;
}

std::optional<AnalysisSnapshot> PersistenceManager::loadAnalysisFile(const QString& videoFilePath)
{
    const QStringList names = sanitizedAnalysisFileName(lastPathComponent(videoFilePath));
    if (names.isEmpty())
        return std::nullopt;
    QStringList paths;
    for (const QString& name : names)
        paths.append(QDir(analysisFolder()).filePath(name + QStringLiteral(".ay")));
    // Analyses of other videos with the same name were given numbered files; deleting one of
    // them leaves a gap in the numbers, so the folder is searched rather than counted up.
    const QString numberedPrefix = names.first() + QStringLiteral(" (");
    QList<std::pair<qint64, QString>> numbered;
    for (const QString& path : listFolderWithExtension(analysisFolder(), "ay", true)) {
        const QString stem = stemOfPath(path);
        if (!stem.startsWith(numberedPrefix) || !stem.endsWith(u')'))
            continue;
        const QStringView digits =
            QStringView(stem).mid(numberedPrefix.size(), stem.size() - numberedPrefix.size() - 1);
        bool isNumber = false;
        const qint64 number = digits.toLongLong(&isNumber);
        if (isNumber && number >= 2 && digits == QString::number(number))
            numbered.append({number, path});
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& entry : numbered)
        paths.append(entry.second);
    const QString wanted = QDir::cleanPath(videoFilePath);
    std::optional<AnalysisSnapshot> undetermined;
    for (const QString& path : paths) {
        if (!isRegularFile(path))
            continue;
        const auto bytes = readWholeFile(path);
        if (!bytes)
            continue;
        try {
            auto snapshot = decodeAnalysisPayload(*bytes, lastPathComponent(path)).snapshot;
            const QString stored = cleanedLocalPath(snapshot.media.videoPath);
            if (stored == wanted)
                return snapshot;
            // An analysis whose video is still elsewhere belongs to another video.
            if (!stored.isEmpty() && fileExists(stored))
                continue;
            if (!undetermined)
                undetermined = std::move(snapshot);
        } catch (const DecodingError&) {
        }
    }
    return undetermined;
}

namespace {

// What the listing reads of one file; a file listed but not readable is left out with the reason,
// which the caller says once.
// `stamp` and `keepable`, when given, get the stamp of the file read and whether the summary
// came from the file alone (and may be kept for as long as the file stays as it is): a decoded
// file's video locations were checked against the disk, and a file without dates got the
// current time.
std::optional<AnalysisFileSummary> summaryOfAnalysisFile(const PersistenceManager& store,
                                                         const QString& path, QString* unreadable,
                                                         FileStamp* stamp = nullptr,
                                                         bool* keepable = nullptr)
{
    if (pathExtension(path) != QStringLiteral("ay"))
        return std::nullopt;
    FileDates dates;
    bool notRegular = false;
    StorageError error;
    auto file = RegularFileForReading::openListed(path, &dates, &notRegular, &error, stamp);
    if (!file) {
        if (!notRegular)
            *unreadable = error.description;
        return std::nullopt;
    }
    const auto [modified, created] = dates;
    const QString fallbackName = stemOfPath(path);
    const Date fallbackCreated = created    ? *created
                                 : modified ? *modified
                                            : Date::fromDateTime(QDateTime::currentDateTimeUtc());
    const auto bytes = file->readAll(-1, &error);
    if (!bytes) {
        *unreadable = error.description;
        return std::nullopt;
    }
    AnalysisFileSummary summary;
    summary.url = QUrl::fromLocalFile(path);
    const AnalysisFileMetadata metadata = readAnalysisFileMetadata(*bytes);
    if (metadata.mediaId) {
        summary.mediaId = *metadata.mediaId;
        summary.videoFilename = metadata.videoFilename.value_or(fallbackName);
        summary.videoPath = metadata.videoPath;
        summary.videoURL = metadata.videoURL;
        summary.createdAt = metadata.createdAt.value_or(fallbackCreated);
        summary.lastOpenedAt = metadata.lastOpenedAt;
        if (keepable)
            *keepable = metadata.createdAt || created || modified;
    } else {
        try {
            const auto snapshot =
                store.decodeAnalysisPayload(*bytes, lastPathComponent(path)).snapshot;
            summary.mediaId = snapshot.media.id;
            summary.videoFilename = snapshot.media.videoFilename;
            summary.videoPath = snapshot.media.videoPath;
            summary.videoURL = snapshot.videoURL;
            summary.createdAt = snapshot.media.createdAt;
            summary.lastOpenedAt = snapshot.media.lastOpenedAt;
        } catch (const DecodingError& decodingError) {
            *unreadable = localizedErrorDescription(decodingError);
            return std::nullopt;
        }
    }
    summary.contentModificationDate = modified;
    summary.isChalkvaneImport = containsChalkvaneImportMarker(*bytes);
    return summary;
}

struct ListedAnalysisFile {
    std::optional<AnalysisFileSummary> summary;
    QString unreadable;
    // Set for a summary read from the file that may be kept.
    std::optional<FileStamp> keepWithStamp;
};

} // namespace

std::optional<AnalysisFileSummary> PersistenceManager::readAnalysisFileSummary(const QString& path)
{
    QString unreadable;
    auto summary = summaryOfAnalysisFile(*this, path, &unreadable);
    // Listed but not readable (or not decodable): said once, not on every listing.
    if (!unreadable.isEmpty())
        reportUnreadableOnce(kLoadFailedTitle, path, unreadable);
    return summary;
}

QList<AnalysisFileSummary> PersistenceManager::listAnalysisFiles()
{
    if (std::optional<std::future<QList<AnalysisFileSummary>>> startup = takeStartupListing())
        return startup->get();
    return readAnalysisListing();
}

QList<AnalysisFileSummary> PersistenceManager::readAnalysisListing(ListingTrust trust,
                                                                   bool* tookKept)
{
    // Taken before the folder is read: whatever changes it from here on moves it.
    const QString folder = analysisFolder();
    const std::optional<FileStamp> folderNow = folderStamp(folder);
    const QStringList paths = listFolderWithExtension(folder, "ay", false);
    // A file unchanged since an earlier listing is not read again: its summary was kept.
    const AnalysisSummaryCache::Entries kept = m_analysisSummaryCache.entries();
    const bool takeKept = trust == ListingTrust::keptWhileFolderUnchanged && folderNow &&
                          m_analysisSummaryCache.folderStamp() == folderNow;
    if (tookKept)
        *tookKept = takeKept && !kept.isEmpty();
    const qint64 readAt = QDateTime::currentMSecsSinceEpoch();
    // The files are read on a few threads (the home waits for the list of hundreds of them at
    // start); what they found is taken in the folder's order, failures said in that order too.
    // Kept summaries are only copied: helpers would cost more than they share, and at start
    // they would take a processor from the main thread.
    const int helpers = takeKept ? 0 : 5;
    const QList<ListedAnalysisFile> listed = orderedParallelMap(
        paths,
        [this, &kept, takeKept, readAt](const QString& path) {
            ListedAnalysisFile file;
            if (takeKept) {
                if (const auto found = kept.constFind(path); found != kept.constEnd()) {
                    file.summary = found->summary;
                    file.summary->url = QUrl::fromLocalFile(path);
                    file.keepWithStamp = found->stamp;
                    return file;
                }
            }
            // With nothing kept (a first start) there is nothing to look up the stamp in.
            if (const std::optional<FileStamp> stamp =
                    kept.isEmpty() ? std::nullopt : listedFileStamp(path)) {
                if (auto summary = AnalysisSummaryCache::find(kept, path, *stamp)) {
                    summary->url = QUrl::fromLocalFile(path);
                    file.summary = std::move(summary);
                    file.keepWithStamp = stamp;
                    return file;
                }
            }
            FileStamp stamp;
            bool keepable = false;
            file.summary = summaryOfAnalysisFile(*this, path, &file.unreadable, &stamp, &keepable);
            if (file.summary && keepable && m_analysisSummaryCache.isSettled(stamp, readAt))
                file.keepWithStamp = stamp;
            return file;
        },
        helpers);
    AnalysisSummaryCache::Entries keep;
    keep.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const ListedAnalysisFile& file = listed.at(i);
        if (!file.summary || !file.keepWithStamp)
            continue;
        AnalysisSummaryCache::Entry entry{*file.keepWithStamp, *file.summary};
        entry.summary.url = QUrl();
        keep.insert(paths.at(i), std::move(entry));
    }
    // A folder changed within the clock's tick before the listing may not show a later change.
    const bool folderSettled = folderNow && m_analysisSummaryCache.isSettled(*folderNow, readAt);
    m_analysisSummaryCache.replace(std::move(keep),
                                   folderSettled ? folderNow : std::optional<FileStamp>());
    QHash<QUuid, QString> urls;
    QHash<QUuid, bool> chalkvane;
    QList<AnalysisFileSummary> summaries;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const ListedAnalysisFile& file = listed.at(i);
        if (!file.unreadable.isEmpty())
            reportUnreadableOnce(kLoadFailedTitle, paths.at(i), file.unreadable);
        if (!file.summary)
            continue;
        urls.insert(file.summary->mediaId, paths.at(i));
        chalkvane.insert(file.summary->mediaId, file.summary->isChalkvaneImport);
        summaries.append(*file.summary);
    }
    const auto sortKey = [](const AnalysisFileSummary& summary) {
        return summary.lastOpenedAt.value_or(summary.createdAt);
    };
    std::stable_sort(summaries.begin(), summaries.end(),
                     [&](const auto& a, const auto& b) { return sortKey(a) > sortKey(b); });
    m_analysisIndexCache.replaceAll(std::move(urls), std::move(chalkvane));
    return summaries;
}

void PersistenceManager::deleteAnalysis(const QUuid& mediaId)
{
    for (const QString& path : listFolderWithExtension(analysisFolder(), "ay", true)) {
        const auto summary = readAnalysisFileSummary(path);
        if (!summary || summary->mediaId != mediaId)
            continue;
        removeFile(path);
        storageDebugLog(QStringLiteral("🗑️ Archivo eliminado: ") + lastPathComponent(path));
    }
    m_analysisIndexCache.remove(mediaId);
}

std::optional<QString> PersistenceManager::cachedAnalysisURL(const QUuid& mediaId) const
{
    return m_analysisIndexCache.url(mediaId);
}

std::optional<AnalysisSnapshot> PersistenceManager::findAnalysisForVideo(const QUuid& mediaId)
{
    if (const auto indexed = m_analysisIndexCache.url(mediaId)) {
        if (const auto bytes = readWholeFile(*indexed)) {
            try {
                auto snapshot = decodeAnalysisPayload(*bytes, lastPathComponent(*indexed)).snapshot;
                if (snapshot.media.id == mediaId || snapshot.id == mediaId)
                    return snapshot;
            } catch (const DecodingError&) {
            }
        }
    }
    for (const QString& path : listFolderWithExtension(analysisFolder(), "ay", false)) {
        const auto bytes = readWholeFile(path);
        if (!bytes || !isValidUtf8(*bytes) || extractAnalysisMediaId(*bytes) != mediaId)
            continue;
        // A matching file that does not decode is passed over for the next one.
        try {
            auto snapshot = decodeAnalysisPayload(*bytes, lastPathComponent(path)).snapshot;
            m_analysisIndexCache.setUrl(mediaId, path);
            return snapshot;
        } catch (const DecodingError&) {
        }
    }
    return std::nullopt;
}

std::optional<AnalysisFileSummary> PersistenceManager::findAnalysisFileSummary(const QUuid& mediaId)
{
    if (const auto indexed = m_analysisIndexCache.url(mediaId))
        return readAnalysisFileSummary(*indexed);
    for (const QString& path : listFolderWithExtension(analysisFolder(), "ay", true)) {
        auto summary = readAnalysisFileSummary(path);
        if (summary && summary->mediaId == mediaId) {
            m_analysisIndexCache.setUrl(mediaId, path);
            return summary;
        }
    }
    return std::nullopt;
}

bool PersistenceManager::hasAnalysisFile(const QUuid& mediaId)
{
    if (m_analysisIndexCache.url(mediaId))
        return true;
    return findAnalysisFileSummary(mediaId).has_value();
}

bool PersistenceManager::isChalkvaneImportAnalysis(const QUuid& mediaId)
{
    if (const auto known = m_analysisIndexCache.chalkvaneImport(mediaId))
        return *known;
    const auto indexed = m_analysisIndexCache.url(mediaId);
    if (!indexed)
        return false;
    const auto summary = readAnalysisFileSummary(*indexed);
    if (!summary)
        return false;
    m_analysisIndexCache.setChalkvaneImport(mediaId, summary->isChalkvaneImport);
    return summary->isChalkvaneImport;
}

bool PersistenceManager::isIPadLoggerPayloadData(const QByteArray& data)
{
    return IPadLoggerPayload::recognize(data).has_value();
}
