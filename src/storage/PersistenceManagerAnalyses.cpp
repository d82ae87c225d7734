#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/VideoBookmark.h"
#include "storage/JsonTextReaders.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QDir>

namespace {
const QString kSaveFailedTitle = QStringLiteral("app.no.se.pudo.guardar.el.analisis");
const QString kBackupFailedTitle = QStringLiteral("app.no.se.pudo.crear.copia.de.seguridad");

QString analysisStem(const QString& videoFilename)
{
    QString stem = PersistenceManager::sanitizedFileName(deletingPathExtension(videoFilename));
    for (const QString& suffix : {QStringLiteral("_actions"), QStringLiteral("_players")}) {
        if (stem.endsWith(suffix)) {
            stem.chop(suffix.size());
            break;
        }
    }
    return stem;
}

std::optional<QUuid> mediaIdOfAnalysisFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return extractAnalysisMediaId(*bytes);
}

// The file belongs to this analysis: its text names the media or the analysis itself.
bool fileHoldsAnalysis(const QString& path, const AnalysisSnapshot& snapshot)
{
    const auto mediaId = mediaIdOfAnalysisFile(path);
    return mediaId && (*mediaId == snapshot.media.id || *mediaId == snapshot.id);
}

// A file that names another media; one that does not read names none (and is set aside before
// it is replaced).
bool fileHoldsOtherAnalysis(const QString& path, const AnalysisSnapshot& snapshot)
{
    const auto mediaId = mediaIdOfAnalysisFile(path);
    return mediaId && *mediaId != snapshot.media.id && *mediaId != snapshot.id;
}

bool shouldBackUpAnalysis(qsizetype oldCount, qsizetype newCount)
{
    if (oldCount <= 2)
        return false;
    if (oldCount < 10)
        return newCount == 0;
    return newCount <= oldCount / 2;
}
} // namespace

QStringList PersistenceManager::sanitizedAnalysisFileName(const QString& videoFilename)
{
    const QString stem = analysisStem(videoFilename);
    if (stem.isEmpty())
        return {};
    return {stem, stem + QStringLiteral("_actions"), stem + QStringLiteral("_players")};
}

std::optional<QString>
PersistenceManager::existingAnalysisFileURL(const QString& videoFilename) const
{
    for (const QString& candidate : sanitizedAnalysisFileName(videoFilename)) {
        const QString path = QDir(analysisFolder()).filePath(candidate + QStringLiteral(".ay"));
        if (isRegularFile(path))
            return path;
    }
    return std::nullopt;
}

QString PersistenceManager::uniqueAnalysisFilePath(const QString& stem,
                                                   const AnalysisSnapshot& snapshot) const
{
    const QString base = stem.isEmpty() ? QStringLiteral("untitled") : stem;
    // A link or a folder under the name is a taken name, like another video's analysis.
    return firstFreeNumberedPath(
        analysisFolder(), base, QStringLiteral("ay"), [&](const QString& path) {
            return !entryExists(path) || (isRegularFile(path) && fileHoldsAnalysis(path, snapshot));
        });
}

std::optional<QString>
PersistenceManager::findAnalysisFileForSave(const AnalysisSnapshot& snapshot) const
{
    auto indexed = m_analysisIndexCache.url(snapshot.media.id);
    if (!indexed)
        indexed = m_analysisIndexCache.url(snapshot.id);
    // The index is a hint: its file may hold another analysis by now.
    if (indexed && isRegularFile(*indexed) && !fileHoldsOtherAnalysis(*indexed, snapshot))
        return indexed;
    // A file of the same video name may belong to another video: only one that names this
    // analysis is taken.
    for (const QString& candidate : sanitizedAnalysisFileName(snapshot.media.videoFilename)) {
        const QString path = QDir(analysisFolder()).filePath(candidate + QStringLiteral(".ay"));
        if (isRegularFile(path) && fileHoldsAnalysis(path, snapshot))
            return path;
    }
    return std::nullopt;
}

void PersistenceManager::saveAnalysis(const AnalysisSnapshot& snapshot,
                                      std::optional<InstanceXMLFileType> xmlFileType)
{
    writeAnalysisFile(snapshot, xmlFileType, [&] {
        const auto found = findAnalysisFileForSave(snapshot);
        return found ? *found
                     : uniqueAnalysisFilePath(analysisStem(snapshot.media.videoFilename), snapshot);
    });
}

std::optional<QString>
PersistenceManager::writeAnalysisFile(const AnalysisSnapshot& snapshot,
                                      std::optional<InstanceXMLFileType> xmlFileType,
                                      const std::function<QString()>& chooseTarget)
{
    AnalysisSnapshot copy = snapshot;
    if (!copy.xmlFileType && xmlFileType)
        copy.xmlFileType = xmlFileType;
    QByteArray bytes;
    QString encodingError;
    try {
        bytes = dumpJsonDocument(makeAnalysisPayload(copy).toJson());
    } catch (const EncodingError& error) {
        encodingError = localizedErrorDescription(error);
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = chooseTarget();
        const QString fileName = lastPathComponent(path);
        if (!encodingError.isEmpty()) {
            reportFailure(kSaveFailedTitle, fileName, encodingError);
            return std::nullopt;
        }
        storageDebugLog(QStringLiteral("💾 Guardando análisis en disco:"));
        storageDebugLog(QStringLiteral("   📁 Archivo: ") + fileName);
        storageDebugLog(QStringLiteral("   📊 Marcas a guardar: %1").arg(copy.marks.size()));
        storageDebugLog(
            QStringLiteral("   📊 Categorías a guardar: %1").arg(copy.categories.size()));
        storageDebugLog(
            QStringLiteral("   📊 Descriptores a guardar: %1").arg(copy.descriptors.size()));
        // A new file is created only where nothing lies yet: a name another writer took a
        // moment ago is never written over, it is chosen again.
        const bool isNew = !entryExists(path);
        // A name chosen free may have been taken by another writer since: only this
        // analysis's own file is ever replaced.
        if (!isNew && (!isRegularFile(path) || fileHoldsOtherAnalysis(path, copy)))
            continue;
        if (!isNew && !backupAnalysisFile(path, copy))
            return std::nullopt;
        StorageError error;
        if (!writeFileAtomically(path, bytes, &error,
                                 isNew ? WriteMode::createNew : WriteMode::replace)) {
            if (error.targetExists)
                continue;
            reportFailure(kSaveFailedTitle, fileName, error.description);
            return std::nullopt;
        }
        m_analysisIndexCache.setUrl(copy.media.id, path);
        m_analysisIndexCache.setUrl(copy.id, path);
        const bool chalkvane =
            copy.chalkvaneImport.value_or(false) || containsChalkvaneImportMarker(bytes);
        m_analysisIndexCache.setChalkvaneImport(copy.media.id, chalkvane);
        storageDebugLog(QStringLiteral("   ✅ Análisis guardado correctamente en disco"));
        return path;
    }
    reportFailure(kSaveFailedTitle, analysisStem(copy.media.videoFilename),
                  localizedAppString(QStringLiteral("app.error.sin.nombre.libre")));
    return std::nullopt;
}

void PersistenceManager::renameAnalysisFile(const AnalysisSnapshot& snapshot,
                                            std::optional<InstanceXMLFileType> xmlFileType)
{
    const auto written = writeAnalysisFile(snapshot, xmlFileType, [&] {
        return uniqueAnalysisFilePath(analysisStem(snapshot.media.videoFilename), snapshot);
    });
    // Nothing is removed unless the new file is on disk.
    if (!written)
        return;
    for (const QString& path : listFolderWithExtension(analysisFolder(), "ay", true)) {
        if (isSameFile(path, *written))
            continue;
        const auto bytes = readWholeFile(path);
        if (!bytes || extractAnalysisMediaId(*bytes) != snapshot.media.id)
            continue;
        // An old file that does not decode goes only once a copy of it lies beside it.
        QString problem;
        try {
            decodeAnalysisPayload(*bytes, lastPathComponent(path));
        } catch (const DecodingError& error) {
            problem = localizedErrorDescription(error);
        }
        if (!problem.isEmpty() && !setAsideUnreadableFile(path, problem))
            continue;
        removeFile(path);
        storageDebugLog(QStringLiteral("🗑️ Archivo eliminado: ") + lastPathComponent(path));
    }
}

AnalysisPayload PersistenceManager::makeAnalysisPayload(const AnalysisSnapshot& snapshot) const
{
    AnalysisPayload payload{snapshot, std::nullopt, std::nullopt};
    std::optional<QUrl> location = snapshot.media.videoPath;
    if (!location)
        location = snapshot.videoURL;
    if (location && location->isLocalFile())
        payload.bookmarkData = VideoBookmark::create(location->toLocalFile());
    return payload;
}

VideoBookmarkResolver::Result PersistenceManager::decodeAnalysisPayload(const QByteArray& bytes,
                                                                        const QString& name) const
{
    const Json json = parseJsonDocument(bytes);
    try {
        AnalysisPayload payload = AnalysisPayload::fromJson(json);
        return VideoBookmarkResolver::resolveVideoBookmark(std::move(payload.snapshot),
                                                           payload.bookmarkData);
    } catch (const DecodingError& payloadError) {
        AnalysisSnapshot bare;
        try {
            bare = AnalysisSnapshot::fromJson(json);
        } catch (const DecodingError&) {
            throw payloadError;
        }
        storageDebugLog(QStringLiteral("♻️ ") + name +
                        QStringLiteral(": recuperado como AnalysisSnapshot en raíz (sin "
                                       "envoltorio o payload incompatible)."));
        const auto checked = VideoBookmarkResolver::resolveVideoBookmark(bare, std::nullopt);
        return {std::move(bare), checked.needsRelink, false};
    }
}

bool PersistenceManager::backupAnalysisFile(const QString& path,
                                            const AnalysisSnapshot& newSnapshot)
{
    if (!isRegularFile(path))
        return true;
    StorageError readError;
    const auto bytes = readWholeFile(path, &readError);
    if (!bytes) {
        // What cannot be read cannot be kept: it is not replaced either.
        reportFailure(kSaveFailedTitle, lastPathComponent(path), readError.description);
        return false;
    }
    qsizetype oldCount = 0;
    try {
        oldCount = decodeAnalysisPayload(*bytes, lastPathComponent(path)).snapshot.marks.size();
    } catch (const DecodingError& error) {
        // About to be replaced: keep what was there.
        return setAsideUnreadableFile(path, localizedErrorDescription(error));
    }
    const qsizetype newCount = newSnapshot.marks.size();
    if (!shouldBackUpAnalysis(oldCount, newCount))
        return true;
    const QString backupPath = path + QStringLiteral(".bak");
    StorageError error;
    if (!copyFileReplacing(path, backupPath, &error)) {
        reportFailure(kBackupFailedTitle, lastPathComponent(path), error.description);
        return true;
    }
    storageDebugLog(QStringLiteral("🛟 Copia de seguridad de análisis: %1 (%2 → %3 marcas)")
                        .arg(lastPathComponent(backupPath))
                        .arg(oldCount)
                        .arg(newCount));
    return true;
}
