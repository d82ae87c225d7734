#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace {
const QString kSaveFailedTitle = QStringLiteral("No se pudo guardar la producción");
const QString kLoadFailedTitle = QStringLiteral("No se pudo cargar la producción");

struct ProductionCounts {
    qsizetype lists = 0;
    qsizetype items = 0;
};

ProductionCounts countsOf(const ProductionSnapshot& snapshot)
{
    ProductionCounts counts{snapshot.manualLists.size(), 0};
    for (const auto& list : snapshot.manualLists)
        counts.items += list.items.size();
    return counts;
}

ProductionSnapshot decodeProduction(const QByteArray& bytes)
{
    return ProductionSnapshot::fromJson(parseJsonDocument(bytes));
}

Json itemsJson(const QList<ProductionItem>& items)
{
    return jsonArrayOfRecords(items);
}
} // namespace

std::optional<QString> PersistenceManager::writeProduction(const ProductionSnapshot& snapshot,
                                                           const std::optional<QString>& baseName,
                                                           const std::optional<QString>& customName,
                                                           const std::optional<QString>& current)
{
    QString target = productionSaveURL(snapshot.mediaId, baseName, customName, current);
    // Another video's production under the same name keeps its file.
    if (snapshot.mediaId && fileExists(target)) {
        const auto holdsOther = [&](const QString& path) {
            const auto summary = readProductionSummary(path, false);
            return summary && summary->mediaId && *summary->mediaId != *snapshot.mediaId;
        };
        if (holdsOther(target))
            target = firstFreeNumberedPath(
                QFileInfo(target).absolutePath(), stemOfPath(target), QStringLiteral("pr"),
                [&](const QString& path) { return !fileExists(path) || !holdsOther(path); });
    }
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(snapshot.toJson());
    } catch (const EncodingError& error) {
        reportFailure(kSaveFailedTitle, lastPathComponent(target), QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    const ProductionCounts counts = countsOf(snapshot);
    storageDebugLog(QStringLiteral("   💾 Guardando producción: %1 bytes, %2 listas, %3 ítems")
                        .arg(bytes.size())
                        .arg(counts.lists)
                        .arg(counts.items));
    backupProductionFile(target, snapshot);
    StorageError error;
    if (!writeFileAtomically(target, bytes, &error)) {
        reportFailure(kSaveFailedTitle, lastPathComponent(target), error.description);
        return std::nullopt;
    }
    storageDebugLog(QStringLiteral("✅ Producción guardada en: ") + target);
    refreshRecentProductionSummary(target);
    QMetaObject::invokeMethod(
        m_mainThreadContext.get(), [this, target] { postProductionDidPersist(target); },
        Qt::QueuedConnection);
    return target;
}

void PersistenceManager::postProductionDidPersist(const QString& path) const
{
    m_notifications.post(PersistenceNotification::productionDidPersist,
                         {{PersistenceFailureAlert::objectKey(), QUrl::fromLocalFile(path)}});
}

void PersistenceManager::backupProductionFile(const QString& targetPath,
                                              const ProductionSnapshot& snapshot)
{
    if (!fileExists(targetPath))
        return;
    const auto bytes = readWholeFile(targetPath);
    if (!bytes)
        return;
    ProductionCounts old;
    try {
        old = countsOf(decodeProduction(*bytes));
    } catch (const DecodingError& error) {
        // About to be replaced: keep what was there.
        setAsideUnreadableFile(targetPath, QString::fromUtf8(error.what()));
        return;
    }
    const ProductionCounts fresh = countsOf(snapshot);
    const bool emptied =
        (old.lists >= 1 && fresh.lists == 0) || (old.items >= 5 && fresh.items == 0);
    if (!emptied)
        return;
    const QString backupPath = targetPath + QStringLiteral(".bak");
    StorageError error;
    if (!copyFileReplacing(targetPath, backupPath, &error)) {
        reportFailure(QStringLiteral("No se pudo crear copia de seguridad"),
                      lastPathComponent(targetPath), error.description);
        return;
    }
    storageDebugLog(
        QStringLiteral(
            "🛟 Copia de seguridad creada: %1 (antes de guardar %2 listas / %3 clips → "
            "%4 / %5)")
            .arg(lastPathComponent(backupPath))
            .arg(old.lists)
            .arg(old.items)
            .arg(fresh.lists)
            .arg(fresh.items));
}

bool PersistenceManager::saveProduction(ProductionSnapshot& snapshot, const QString& path,
                                        bool persist)
{
    if (snapshot.manualLists.isEmpty())
        return false;
    QList<Mark> marks = snapshot.marks;
    if (snapshot.embeddedAnalysisSnapshot)
        marks += snapshot.embeddedAnalysisSnapshot->marks;
    bool changed = false;
    for (auto& list : snapshot.manualLists) {
        QList<ProductionItem> items = embedLegacyDetailedEdits(list.items);
        items = embedLegacyFreezeFrames(std::move(items), marks);
        items = resolveProductionItems(std::move(items));
        // Item equality ignores freeze-frame content, so the stored forms are compared.
        if (itemsJson(items) != itemsJson(list.items)) {
            list.items = std::move(items);
            changed = true;
        }
    }
    if (!changed)
        return false;
    if (persist && writeProduction(snapshot, std::nullopt, std::nullopt, path))
        removeLegacySidecars(snapshot);
    return true;
}

std::optional<PersistenceManager::LoadedProduction>
PersistenceManager::loadProductionForMedia(const QUuid& mediaId, bool persist)
{
    const auto path = productionFileURLForMedia(mediaId);
    if (!path)
        return std::nullopt;
    StorageError error;
    const auto bytes = readWholeFile(*path, &error);
    if (!bytes)
        return std::nullopt;
    ProductionSnapshot snapshot;
    try {
        snapshot = decodeProduction(*bytes);
    } catch (const DecodingError& decodingError) {
        reportUnreadableOnce(kLoadFailedTitle, *path, QString::fromUtf8(decodingError.what()));
        return std::nullopt;
    }
    saveProduction(snapshot, *path, persist);
    return LoadedProduction{std::move(snapshot), *path};
}

std::optional<PersistenceManager::LoadedProduction>
PersistenceManager::findProductionFile(const QString& name, bool persist)
{
    const QString stem = sanitizedFileName(deletingPathExtension(name));
    for (const QString& fileName : productionCandidateFileNames(stem)) {
        const QString path = QDir(productionFolder()).filePath(fileName);
        if (!fileExists(path))
            continue;
        const auto bytes = readWholeFile(path);
        if (!bytes)
            continue;
        try {
            ProductionSnapshot snapshot = decodeProduction(*bytes);
            saveProduction(snapshot, path, persist);
            return LoadedProduction{std::move(snapshot), path};
        } catch (const DecodingError& error) {
            reportUnreadableOnce(kLoadFailedTitle, path, QString::fromUtf8(error.what()));
        }
    }
    storageDebugLog(QStringLiteral("⚠️ Archivo de producción no encontrado para nombre: ") +
                    name);
    QStringList names;
    for (const QString& path : listFolderWithExtension(productionFolder(), "pr", true))
        names.append(lastPathComponent(path));
    storageDebugLog(QStringLiteral("   Archivos .pr encontrados: ") +
                    names.join(QStringLiteral(", ")));
    return std::nullopt;
}

std::optional<ProductionSnapshot> PersistenceManager::deleteProductionFile(const QString& path)
{
    if (!isProductionPath(path) || !fileExists(path))
        return std::nullopt;
    std::optional<ProductionSnapshot> snapshot;
    if (const auto bytes = readWholeFile(path)) {
        try {
            snapshot = decodeProduction(*bytes);
        } catch (const DecodingError&) {
        }
    }
    StorageError error;
    if (!removeFile(path, &error)) {
        reportFailure(QStringLiteral("No se pudo eliminar la producción"), lastPathComponent(path),
                      error.description);
        return std::nullopt;
    }
    storageDebugLog(QStringLiteral("🗑️ Producción eliminada: ") + lastPathComponent(path));
    removeRecentProductionSummary(path);
    return snapshot;
}

void PersistenceManager::deleteProduction(const QString& name, const QString& keptFilePath)
{
    const QString stem = sanitizedFileName(deletingPathExtension(name));
    for (const QString& fileName : productionCandidateFileNames(stem)) {
        const QString path = QDir(productionFolder()).filePath(fileName);
        if (!fileExists(path))
            continue;
        if (!keptFilePath.isEmpty() && isSameFile(path, keptFilePath))
            continue;
        deleteProductionFile(path);
    }
}

QList<ProductionItem> PersistenceManager::resolveProductionItems(QList<ProductionItem> items)
{
    for (auto& item : items)
        item.normalizeStaticContent();
    return items;
}
