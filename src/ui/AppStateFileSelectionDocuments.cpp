#include "ui/AppStateFileSelectionDocuments.h"

#include "model/DecodingError.h"
#include "model/JsonCoding.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageFiles.h"

#include <QDir>

namespace {
const QString kRenameFailed = QStringLiteral("app.no.se.pudo.renombrar");

// The first free numbered file beside `target` when `target` is taken by another document.
QString freeProductionTarget(const QString& target,
                             const std::function<bool(const QString&)>& isOwn)
{
    if (!fileExists(target) || isOwn(target))
        return target;
    return firstFreeNumberedPath(QFileInfo(target).absolutePath(), stemOfPath(target),
                                 QStringLiteral("pr"),
                                 [&](const QString& path) { return !fileExists(path); });
}
std::optional<ProductionSnapshot> decodedProduction(const QString& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    try {
        return ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}
} // namespace

AppStateFileSelectionDocuments::AppStateFileSelectionDocuments(AppState& state,
                                                               PersistenceManager& store)
    : m_state(state), m_store(store)
{
}

void AppStateFileSelectionDocuments::reportNotFound(const QString& context)
{
    m_store.reportFailure(kRenameFailed, context,
                          QStringLiteral("no se encontró el documento o no se puede leer"));
}

void AppStateFileSelectionDocuments::renameAnalysis(const QUuid& mediaId, const QString& newName)
{
    // Only a complete analysis may be written: a summary entry would lose its marks.
    std::optional<AnalysisSnapshot> snapshot = m_state.hydratedAnalysisSnapshot(mediaId);
    if (!snapshot || !m_state.hydratedAnalysisIds().contains(mediaId)) {
        reportNotFound(snapshot ? snapshot->media.videoFilename : newName);
        return;
    }
    snapshot->media.videoFilename = newName;
    m_store.renameAnalysisFile(*snapshot, snapshot->xmlFileType);
    m_state.upsertAnalysisSnapshot(*snapshot);
}

void AppStateFileSelectionDocuments::renameProduction(const QUuid& mediaId, const QString& newName)
{
    auto found = m_store.loadProductionForMedia(mediaId);
    const std::optional<AnalysisSnapshot> analysis = m_state.hydratedAnalysisSnapshot(mediaId);
    if (!found || !analysis) {
        reportNotFound(newName);
        return;
    }
    const std::optional<QString> oldName = found->snapshot.customName;
    found->snapshot.customName = newName;
    const auto holdsThis = [&](const QString& path) {
        if (isSameFile(path, found->url))
            return true;
        const auto summary = m_store.readProductionSummary(path, false);
        return summary && summary->mediaId == mediaId;
    };
    const QString target =
        freeProductionTarget(m_store.productionSaveURL(mediaId, analysis->media.videoFilename,
                                                       std::nullopt, std::nullopt),
                             holdsThis);
    const auto written =
        m_store.writeProduction(found->snapshot, std::nullopt, std::nullopt, target);
    if (written && oldName && *oldName != newName)
        removeOldProductionFiles(*oldName, found->url, *written, mediaId);
}

void AppStateFileSelectionDocuments::renameStandaloneProduction(const QString& currentName,
                                                                const QString& newName)
{
    auto found = m_store.findProductionFile(currentName);
    if (!found) {
        reportNotFound(currentName);
        return;
    }
    found->snapshot.customName = newName;
    const QString target = freeProductionTarget(
        m_store.productionSaveURL(std::nullopt, std::nullopt, newName, std::nullopt),
        [&](const QString& path) { return isSameFile(path, found->url); });
    const auto written =
        m_store.writeProduction(found->snapshot, std::nullopt, std::nullopt, target);
    if (written && currentName != newName)
        removeOldProductionFiles(currentName, found->url, *written, found->snapshot.mediaId);
}

void AppStateFileSelectionDocuments::removeOldProductionFiles(const QString& oldName,
                                                              const QString& loadedPath,
                                                              const QString& writtenPath,
                                                              const std::optional<QUuid>& mediaId)
{
    QStringList candidates = {loadedPath};
    const QString stem = PersistenceManager::sanitizedFileName(deletingPathExtension(oldName));
    for (const QString& name : productionCandidateFileNames(stem))
        candidates << QDir(m_store.productionFolder()).filePath(name);
    for (const QString& path : candidates) {
        if (!fileExists(path) || isDirectory(path) || isSameFile(path, writtenPath))
            continue;
        if (QFileInfo(path).isSymLink())
            continue;
        // Another document may carry the old name: only a file that reads as this production
        // goes, never one that does not read at all.
        const auto production = decodedProduction(path);
        if (!production || production->mediaId != mediaId)
            continue;
        if (!mediaId && path != loadedPath &&
            production->customName.value_or(stemOfPath(path)) != oldName)
            continue;
        m_store.deleteProductionFile(path);
    }
}

void AppStateFileSelectionDocuments::upsertAnalysisSnapshot(const AnalysisSnapshot& snapshot)
{
    m_state.upsertAnalysisSnapshot(snapshot);
}

void AppStateFileSelectionDocuments::deleteAnalysis(const QUuid& mediaId)
{
    m_store.deleteAnalysis(mediaId);
    // The store keeps only analyses whose files are still there.
    m_state.reloadAnalysisStore();
}

bool AppStateFileSelectionDocuments::deleteProductionAtURL(const QString& path)
{
    return m_state.deleteProduction(QUrl::fromLocalFile(path));
}
