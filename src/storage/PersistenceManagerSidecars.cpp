#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/UserDefaults.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
const QString kEmbeddedKey = QStringLiteral("quillmere.storage.embeddedSidecarsIntoPr.v1");
const QString kDetailedEditsFolder = QStringLiteral("DetailedEdits");
const QString kFreezeFramesFolder = QStringLiteral("FreezeFrames");
const QString kDetailedPrefix = QStringLiteral("detailed_");

// A side file that is there but does not decode: the migration leaves it where it is.
template <class Decode> bool isUndecodableSideFile(const QString& path, Decode decode)
{
    if (!fileExists(path))
        return false;
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return true;
    try {
        decode(parseJsonDocument(*bytes));
        return false;
    } catch (const DecodingError&) {
        return true;
    }
}

// An undecodable side file is told once per file and run, however often it is looked up (the
// editor, the preview and the export each read it).
void logUndecodableOnce(const QString& path, const QString& line)
{
    static std::mutex mutex;
    static QSet<QString> told;
    {
        const std::lock_guard lock(mutex);
        if (told.contains(path))
            return;
        told.insert(path);
    }
    storageDebugLog(line);
}

QString detailedEditPath(const QString& folder, const QUuid& itemId)
{
    return QDir(folder).filePath(kDetailedPrefix + uuidText(itemId) + QStringLiteral(".json"));
}

QString freezeFramesPath(const QString& folder, const QUuid& markId)
{
    return QDir(folder).filePath(QStringLiteral("freezeframes_") + uuidText(markId) +
                                 QStringLiteral(".json"));
}

// Output time of a source time on a clip played at normal speed with no effects.
double plainClipOutputMs(qint64 sourceMs, qint64 inMs, qint64 outMs)
{
    if (inMs >= outMs)
        return 0.0;
    return double(std::clamp(sourceMs, inMs, outMs) - inMs);
}
} // namespace

std::optional<DetailedEditConfig>
PersistenceManager::loadLegacyDetailedEdit(const QUuid& itemId) const
{
    const QString path =
        QDir(internalFolder(kDetailedEditsFolder))
            .filePath(kDetailedPrefix + uuidText(itemId) + QStringLiteral(".json"));
    if (!fileExists(path))
        return std::nullopt;
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    try {
        return DetailedEditConfig::fromJson(parseJsonDocument(*bytes));
    } catch (const DecodingError& error) {
        logUndecodableOnce(
            path, QStringLiteral("⚠️ Error cargando edición detallada legacy (%1): %2")
                      .arg(uuidText(itemId), QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}

QSet<QUuid> PersistenceManager::legacyDetailedEditIds() const
{
    QSet<QUuid> ids;
    const QString folder = internalFolder(kDetailedEditsFolder);
    if (!isDirectory(folder))
        return ids;
    for (const QString& path : listFolderWithExtension(folder, "json", false)) {
        const QString stem = stemOfPath(path);
        if (!stem.startsWith(kDetailedPrefix))
            continue;
        if (const auto id = parseUuidString(QStringView(stem).mid(kDetailedPrefix.size())))
            ids.insert(*id);
    }
    return ids;
}

QList<ProductionItem>
PersistenceManager::embedLegacyDetailedEdits(QList<ProductionItem> items) const
{
    const QSet<QUuid> ids = legacyDetailedEditIds();
    if (ids.isEmpty())
        return items;
    for (auto& item : items) {
        if (item.detailedEdit || !ids.contains(item.id))
            continue;
        const auto edit = loadLegacyDetailedEdit(item.id);
        if (edit && !edit->isEmpty())
            item.detailedEdit = edit;
    }
    return items;
}

QList<FreezeFrameEvent> PersistenceManager::loadLegacyFreezeFrames(const QUuid& markId) const
{
    const QString path =
        QDir(internalFolder(kFreezeFramesFolder))
            .filePath(QStringLiteral("freezeframes_") + uuidText(markId) + QStringLiteral(".json"));
    if (!fileExists(path))
        return {};
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    try {
        return JsonReader::listFromJson<FreezeFrameEvent>(
            parseJsonDocument(*bytes),
            [](const Json& json) { return FreezeFrameEvent::fromJson(json); });
    } catch (const DecodingError& error) {
        logUndecodableOnce(path, QStringLiteral("⚠️ Error cargando freeze frames: ") +
                                     QString::fromUtf8(error.what()));
        return {};
    }
}

std::optional<DetailedEditConfig>
PersistenceManager::mergeLegacyFreezeFrames(const ProductionItem& item, qint64 inMs,
                                            qint64 outMs) const
{
    if (!item.markId)
        return std::nullopt;
    const QList<FreezeFrameEvent> events = loadLegacyFreezeFrames(*item.markId);
    if (events.isEmpty())
        return std::nullopt;
    DetailedEditConfig config;
    for (const auto& event : events) {
        const double output = plainClipOutputMs(event.timestampMs, inMs, outMs);
        const qint64 outputMs =
            std::isfinite(output) ? qint64(std::llround(output)) : event.timestampMs;
        config.freezeFrames.append(DetailedFreezeFrame{event.id, outputMs, event.durationMs,
                                                       event.capturedImageData, event.objects,
                                                       event.canvasSize, event.drawingData});
    }
    sortFreezeFramesByOutputTime(config.freezeFrames);
    return config;
}

QList<ProductionItem> PersistenceManager::embedLegacyFreezeFrames(QList<ProductionItem> items,
                                                                  const QList<Mark>& marks) const
{
    // Looked up by id: a production of tens of thousands of clips would otherwise scan every
    // mark for every clip. The first mark of an id wins, as a scan would find it.
    QHash<QUuid, const Mark*> marksById;
    marksById.reserve(marks.size());
    for (const auto& mark : marks) {
        if (!marksById.contains(mark.id))
            marksById.insert(mark.id, &mark);
    }
    for (auto& item : items) {
        if (item.kind != ProductionItemKind::clip ||
            (item.detailedEdit && !item.detailedEdit->isEmpty()))
            continue;
        // A clip without overrides spans its mark; without the mark its range is unknown and
        // the sidecar stays for a later pass rather than every frame landing at the start.
        const Mark* mark = item.markId ? marksById.value(*item.markId, nullptr) : nullptr;
        if (!item.overrideInMs && !item.overrideOutMs && !mark)
            continue;
        const qint64 inMs = item.overrideInMs.value_or(mark ? mark->tInMs : 0);
        const std::optional<qint64> rawOut =
            item.overrideOutMs ? item.overrideOutMs
                               : (mark ? std::optional<qint64>(mark->tOutMs) : std::nullopt);
        const qint64 outMs = rawOut ? std::max(inMs, *rawOut) : inMs;
        if (auto merged = mergeLegacyFreezeFrames(item, inMs, outMs))
            item.detailedEdit = std::move(merged);
    }
    return items;
}

void PersistenceManager::sortFreezeFramesByOutputTime(QList<DetailedFreezeFrame>& frames)
{
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto& a, const auto& b) { return a.outputTimeMs < b.outputTimeMs; });
}

void PersistenceManager::removeLegacyDetailedEdit(const QUuid& itemId) const
{
    QFile::remove(QDir(internalFolder(kDetailedEditsFolder))
                      .filePath(kDetailedPrefix + uuidText(itemId) + QStringLiteral(".json")));
}

void PersistenceManager::removeLegacyFreezeFrames(const QUuid& markId) const
{
    const QString path = freezeFramesPath(internalFolder(kFreezeFramesFolder), markId);
    if (isUndecodableSideFile(path, [](const Json& json) {
            return JsonReader::listFromJson<FreezeFrameEvent>(
                json, [](const Json& event) { return FreezeFrameEvent::fromJson(event); });
        }))
        return;
    QFile::remove(path);
}

bool PersistenceManager::holdsLegacyFreezeFrames(const ProductionItem& item) const
{
    QSet<QUuid> embedded;
    for (const DetailedFreezeFrame& frame : item.detailedEdit->freezeFrames)
        embedded.insert(frame.id);
    const QList<FreezeFrameEvent> events = loadLegacyFreezeFrames(*item.markId);
    return std::all_of(events.begin(), events.end(),
                       [&](const FreezeFrameEvent& event) { return embedded.contains(event.id); });
}

void PersistenceManager::removeLegacySidecars(const ProductionSnapshot& snapshot)
{
    const QString editFolder = internalFolder(kDetailedEditsFolder);
    for (const auto& list : snapshot.manualLists) {
        for (const auto& item : list.items) {
            if (!isUndecodableSideFile(detailedEditPath(editFolder, item.id), [](const Json& json) {
                    return DetailedEditConfig::fromJson(json);
                }))
                removeLegacyDetailedEdit(item.id);
            // The mark's file holds the only copy of its frames until they are in the item: an
            // item that has an edit without them (an empty one, or one left without them because
            // its range was unknown) leaves the file for a later pass.
            if (!item.detailedEdit || !item.markId || !holdsLegacyFreezeFrames(item))
                continue;
            // Clips of other productions may stand on the same mark: during the migration the
            // mark's file goes only once every production had its turn.
            if (m_deferredFreezeFrameRemovals)
                m_deferredFreezeFrameRemovals->insert(*item.markId);
            else
                removeLegacyFreezeFrames(*item.markId);
        }
    }
}

void PersistenceManager::removeEmptySidecarFolders() const
{
    for (const QString& name : {kDetailedEditsFolder, kFreezeFramesFolder}) {
        const QString folder = internalFolder(name);
        bool ok = false;
        if (isDirectory(folder) && listFolder(folder, true, &ok).isEmpty() && ok &&
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .isEmpty())
            QDir().rmdir(folder);
    }
}

void PersistenceManager::embedSidecarsIntoProductions()
{
    if (m_defaults.boolValue(kEmbeddedKey))
        return;
    m_deferredFreezeFrameRemovals = QSet<QUuid>();
    for (const QString& path : listFolder(productionFolder(), true)) {
        if (!isProductionPath(path) || !isRegularFile(path))
            continue;
        const auto bytes = readWholeFile(path);
        if (!bytes)
            continue;
        try {
            ProductionSnapshot snapshot = ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
            saveProduction(snapshot, path);
        } catch (const DecodingError&) {
        }
    }
    const QSet<QUuid> marks = *m_deferredFreezeFrameRemovals;
    m_deferredFreezeFrameRemovals.reset();
    for (const QUuid& markId : marks)
        removeLegacyFreezeFrames(markId);
    removeEmptySidecarFolders();
    m_defaults.setBool(kEmbeddedKey, true);
}
