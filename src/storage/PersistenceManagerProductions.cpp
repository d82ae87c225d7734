#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/MainThreadHandOff.h"
#include "platform/NotificationCenter.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {
const QString kProductionSaveFailedTitle = QStringLiteral("app.no.se.pudo.guardar.la.produccion");
const QString kProductionLoadFailedTitle = QStringLiteral("app.no.se.pudo.cargar.la.produccion");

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
    return writeProductionFile(snapshot,
                               productionSaveURL(snapshot.mediaId, baseName, customName, current));
}

bool PersistenceManager::productionFileHeldByOther(const QString& path,
                                                   const std::optional<QUuid>& mediaId) const
{
    if (!entryExists(path))
        return false;
    if (!isRegularFile(path))
        return true; // a link, a folder: never written through or over
    const auto owner = readProductionFileMediaId(path);
    if (!owner)
        return false; // empty or unreadable: the write sets it aside first, or leaves it
    if (*owner)
        return **owner != mediaId;
    if (!mediaId)
        return false; // two standalone productions: the name is their identity
    // Without a media id the file is a standalone production when it decodes as one; a damaged
    // file is set aside and replaced instead.
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return false;
    try {
        decodeProduction(*bytes);
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

QString PersistenceManager::productionWriteTarget(const std::optional<QUuid>& mediaId,
                                                  const QString& requestedPath) const
{
    std::lock_guard lock(m_namingMutex);
    const auto takenByOther = [&](const QString& path) {
        const auto reserved = m_productionReservations.constFind(path);
        if (reserved != m_productionReservations.constEnd())
            return reserved->mediaId != mediaId;
        return productionFileHeldByOther(path, mediaId);
    };
    if (!takenByOther(requestedPath))
        return requestedPath;
    // Another name is free only when nothing lies there or it holds this very production: a
    // video's production by its media id. A standalone production is known by its name alone,
    // so no other file is its own, and a file that does not decode belongs to no one here.
    const auto isFreeOrOwn = [&](const QString& path) {
        const auto reserved = m_productionReservations.constFind(path);
        if (reserved != m_productionReservations.constEnd())
            return mediaId && reserved->mediaId == mediaId;
        if (!entryExists(path))
            return true;
        if (!mediaId || !isRegularFile(path))
            return false;
        const auto owner = readProductionFileMediaId(path);
        return owner && *owner == mediaId;
    };
    // The numbered name this production was given before, or the first free one; numbers count
    // from the name without a number of its own ("Partido (2)" goes on as "Partido (3)").
    static const QRegularExpression numbered(QStringLiteral(" \\(\\d+\\)$"));
    QString stem = stemOfPath(requestedPath);
    if (const QString base = QString(stem).remove(numbered); !base.isEmpty())
        stem = base;
    return firstFreeNumberedPath(QFileInfo(requestedPath).absolutePath(), stem,
                                 pathExtension(requestedPath), isFreeOrOwn);
}

QString PersistenceManager::reserveProductionWriteTarget(const std::optional<QUuid>& mediaId,
                                                         const QString& requestedPath)
{
    std::lock_guard lock(m_namingMutex);
    const QString target = productionWriteTarget(mediaId, requestedPath);
    ProductionReservation& reservation = m_productionReservations[target];
    reservation.mediaId = mediaId;
    ++reservation.count;
    return target;
}

void PersistenceManager::releaseProductionWriteTarget(const QString& path)
{
    std::lock_guard lock(m_namingMutex);
    const auto reservation = m_productionReservations.find(path);
    if (reservation != m_productionReservations.end() && --reservation->count <= 0)
        m_productionReservations.erase(reservation);
}

std::optional<QString> PersistenceManager::writeProductionFile(const ProductionSnapshot& snapshot,
                                                               const QString& requestedPath)
{
    // Encoded first: no name is reserved while a large production is being encoded.
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(snapshot.toJson());
    } catch (const EncodingError& error) {
        reportFailure(kProductionSaveFailedTitle, lastPathComponent(requestedPath),
                      localizedErrorDescription(error));
        return std::nullopt;
    }
    const ProductionCounts counts = countsOf(snapshot);
    storageDebugLog(QStringLiteral("   💾 Guardando producción: %1 bytes, %2 listas, %3 ítems")
                        .arg(bytes.size())
                        .arg(counts.lists)
                        .arg(counts.items));
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Reserved while it is written, so no other writer chooses the same file meanwhile.
        const QString target = reserveProductionWriteTarget(snapshot.mediaId, requestedPath);
        const auto release = qScopeGuard([&] { releaseProductionWriteTarget(target); });
        const bool isNew = !entryExists(target);
        if (!isNew && !backupProductionFile(target, snapshot))
            return std::nullopt;
        StorageError error;
        if (!writeFileAtomically(target, bytes, &error,
                                 isNew ? WriteMode::createNew : WriteMode::replace)) {
            // Another program created the name a moment ago: choose again.
            if (error.targetExists)
                continue;
            reportFailure(kProductionSaveFailedTitle, lastPathComponent(target), error.description);
            return std::nullopt;
        }
        storageDebugLog(QStringLiteral("✅ Producción guardada en: ") + target);
        refreshRecentProductionSummary(target);
        // Dropped with the store, as a queued call to its context would be.
        handOffToMainThread([context = QPointer<QObject>(m_mainThreadContext.get()), this, target] {
            if (context)
                postProductionDidPersist(target);
        });
        return target;
    }
    reportFailure(kProductionSaveFailedTitle, lastPathComponent(requestedPath),
                  localizedAppString(QStringLiteral("app.error.sin.nombre.libre")));
    return std::nullopt;
}

void PersistenceManager::postProductionDidPersist(const QString& path) const
{
    m_notifications.post(PersistenceNotification::productionDidPersist,
                         {{PersistenceFailureAlert::objectKey(), QUrl::fromLocalFile(path)}});
}

bool PersistenceManager::backupProductionFile(const QString& targetPath,
                                              const ProductionSnapshot& snapshot)
{
    if (!isRegularFile(targetPath))
        return true;
    StorageError readError;
    const auto bytes = readWholeFile(targetPath, &readError);
    if (!bytes) {
        // What cannot be read cannot be kept: it is not replaced either.
        reportFailure(kProductionSaveFailedTitle, lastPathComponent(targetPath),
                      readError.description);
        return false;
    }
    ProductionCounts old;
    try {
        old = countsOf(decodeProduction(*bytes));
    } catch (const DecodingError& error) {
        // About to be replaced: keep what was there.
        return setAsideUnreadableFile(targetPath, localizedErrorDescription(error));
    }
    const ProductionCounts fresh = countsOf(snapshot);
    const bool emptied =
        (old.lists >= 1 && fresh.lists == 0) || (old.items >= 5 && fresh.items == 0);
    if (!emptied)
        return true;
    const QString backupPath = targetPath + QStringLiteral(".bak");
    StorageError error;
    if (!copyFileReplacing(targetPath, backupPath, &error)) {
        reportFailure(QStringLiteral("app.no.se.pudo.crear.copia.de.seguridad"),
                      lastPathComponent(targetPath), error.description);
        return true;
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
    return true;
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
        reportUnreadableOnce(kProductionLoadFailedTitle, *path,
                             localizedErrorDescription(decodingError));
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
        if (!isRegularFile(path))
            continue;
        const auto bytes = readWholeFile(path);
        if (!bytes)
            continue;
        try {
            ProductionSnapshot snapshot = decodeProduction(*bytes);
            saveProduction(snapshot, path, persist);
            return LoadedProduction{std::move(snapshot), path};
        } catch (const DecodingError& error) {
            reportUnreadableOnce(kProductionLoadFailedTitle, path,
                                 localizedErrorDescription(error));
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
    // Only a production file itself: a link or a folder named like one is no document.
    if (!isProductionPath(path) || !isRegularFile(path))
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
        reportFailure(QStringLiteral("app.no.se.pudo.eliminar.la.produccion"), lastPathComponent(path),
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
        if (!isRegularFile(path))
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
