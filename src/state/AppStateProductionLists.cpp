#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"

#include <QRandomGenerator>

#include <algorithm>

QUuid newItemUuid()
{
    // Version-4 ids from the process's seeded generator: automatic lists make thousands of
    // them per rebuild, and asking the system for each one costs a system call.
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), 16);
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes);
}

std::optional<Media> AppState::mediaForId(const QUuid& mediaId) const
{
    if (m_currentMedia && m_currentMedia->id == mediaId)
        return m_currentMedia;
    for (const Media& media : m_mediaItems) {
        if (media.id == mediaId)
            return media;
    }
    if (const auto entry = analysisSnapshotForMediaId(mediaId))
        return entry->media;
    return std::nullopt;
}

std::optional<TaxonomyListKind> AppState::taxonomyListKind(const QString& listName) const
{
    struct Prefix {
        QString text;
        TaxonomyListKind::Type type;
    };
    static const Prefix prefixes[] = {
        {QStringLiteral("C · "), TaxonomyListKind::Type::category},
        {QStringLiteral("Categoría · "), TaxonomyListKind::Type::category},
        {QStringLiteral("D · "), TaxonomyListKind::Type::descriptor},
        {QStringLiteral("Descriptor · "), TaxonomyListKind::Type::descriptor},
    };
    for (const Prefix& prefix : prefixes) {
        if (!listName.startsWith(prefix.text))
            continue;
        const QString rest = listName.mid(prefix.text.size());
        if (prefix.type == TaxonomyListKind::Type::category) {
            for (const Category& category : m_categories) {
                if (category.name == rest)
                    return TaxonomyListKind{prefix.type, category.id};
            }
        } else {
            for (const Descriptor& descriptor : m_descriptors) {
                if (descriptor.name == rest)
                    return TaxonomyListKind{prefix.type, descriptor.id};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QList<ProductionItem> AppState::productionItemsFromMarks(const MarkList& marks) const
{
    QList<ProductionItem> items;
    items.reserve(marks.size());
    for (qsizetype index = 0; index < marks.size(); ++index)
        items.append(makeClipItem(index, marks[index]));
    return items;
}

QList<ProductionList> AppState::normalizeLoadedProductionLists(const QList<ProductionList>& lists)
{
    QList<ProductionList> result = m_storage->embeddingLegacySidecars(lists);
    for (ProductionList& list : result) {
        if (list.items.isEmpty())
            continue;
        std::stable_sort(list.items.begin(), list.items.end(),
                         [](const ProductionItem& a, const ProductionItem& b) {
                             if (a.position != b.position)
                                 return a.position < b.position;
                             return uuidText(a.id) < uuidText(b.id);
                         });
        qint64 position = 0;
        for (ProductionItem& item : list.items)
            item.position = position++;
    }
    return result;
}

void AppState::renumberItemPositions(ProductionList& list)
{
    qint64 position = 1;
    for (ProductionItem& item : list.items)
        item.position = position++;
}

void AppState::appendDuplicatedItems(const QList<ProductionItem>& items, ProductionList& list) const
{
    const qint64 count = list.items.size();
    for (qsizetype i = 0; i < items.size(); ++i)
        list.items.append(items[i].duplicated(QUuid::createUuid(), count + 1 + i));
}

AppState::MarkChanges
AppState::detectProductionMarkChanges(const MarkList& marks,
                                      const QList<ProductionList>& lists) const
{
    QSet<QUuid> referenced;
    for (const ProductionList& list : lists) {
        for (const ProductionItem& item : list.items) {
            if (item.markId)
                referenced.insert(*item.markId);
        }
    }
    QSet<QUuid> markIds;
    for (const Mark& mark : marks)
        markIds.insert(mark.id);
    MarkChanges changes;
    changes.newCount = int((markIds - referenced).size());
    changes.removedCount = int((referenced - markIds).size());
    if (changes.newCount > 0 || changes.removedCount > 0) {
        appStateLog(QStringLiteral("📊 Cambios detectados en producción:"));
        if (changes.newCount > 0)
            appStateLog(QStringLiteral("  • ") + QString::number(changes.newCount) +
                        QStringLiteral(" nuevas marcas"));
        if (changes.removedCount > 0)
            appStateLog(QStringLiteral("  • ") + QString::number(changes.removedCount) +
                        QStringLiteral(" marcas eliminadas"));
    }
    return changes;
}

std::optional<MediaIdTextMap> AppState::videoFilenamesForMediaIds(const QSet<QUuid>& mediaIds)
{
    if (mediaIds.isEmpty())
        return std::nullopt;
    MediaIdTextMap names;
    for (const QUuid& mediaId : mediaIds) {
        const QString key = uuidText(mediaId);
        std::optional<QString> name;
        for (const Media& media : m_mediaItems) {
            if (media.id == mediaId) {
                name = media.videoFilename;
                break;
            }
        }
        if (!name) {
            if (const auto entry = analysisSnapshotForMediaId(mediaId))
                name = entry->media.videoFilename;
        }
        if (!name) {
            if (m_productionMediaIdToFilename.contains(key))
                name = m_productionMediaIdToFilename.value(key);
            else if (m_productionMediaIdToFilename.contains(key.toLower()))
                name = m_productionMediaIdToFilename.value(key.toLower());
        }
        if (!name) {
            if (const auto found = m_storage->findAnalysisForVideo(mediaId))
                name = found->media.videoFilename;
        }
        if (name)
            names.insert(key, *name);
    }
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

void AppState::syncProductionListsToAnalysisSnapshot(const QUuid& mediaId)
{
    if (!hydratedAnalysisSnapshot(mediaId) || !m_analysisStore.contains(mediaId))
        return;
    // Only a whole analysis is written back; a file that did not decode is left alone.
    if (isUnreadableAnalysis(mediaId))
        return;
    AnalysisSnapshot entry = m_analysisStore.value(mediaId);
    entry.manualLists = m_manualLists;
    entry.activeProductionListId = m_activeProductionListId;
    m_analysisStore.insert(mediaId, entry);
    m_hydratedAnalysisIds.insert(mediaId);
    writeAnalysisNow(entry);
    appStateLog(QStringLiteral("🔄 Sincronizadas listas de producción con AnalysisSnapshot para ") +
                entry.media.videoFilename);
}
