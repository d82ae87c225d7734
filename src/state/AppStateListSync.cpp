#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/AppStateLog.h"
#include "state/MarksByStart.h"

#include <QCollator>

#include <algorithm>

namespace {

template <class Entry> QList<Entry> sortedByName(QList<Entry> entries)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return entries;
}

bool carries(const Mark& mark, const TaxonomyListKind& kind)
{
    return kind.type == TaxonomyListKind::Type::category ? mark.categoryId == kind.id
                                                         : mark.descriptorIds.contains(kind.id);
}

} // namespace

void AppState::seedManualListsForAllCategoriesAndDescriptors()
{
    ensureTaxonomyCoversMarks(m_marks);
    QSet<QString> names;
    for (const ProductionList& list : m_manualLists)
        names.insert(list.name);
    const Date now = nowDate();
    ProductionListList batch;
    const auto makeList = [&](const QString& name, const QString& tint, const MarkList& marks) {
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = name;
        list.items = productionItemsFromMarks(sortedByStart(marks));
        list.createdAt = now;
        list.tintColorHex = tint;
        return list;
    };
    for (const Category& category : sortedByName(m_categories)) {
        const QString shortName = QStringLiteral("C · ") + category.name;
        const QStringList candidates = categoryListNameCandidates(category);
        if (std::any_of(candidates.cbegin(), candidates.cend(),
                        [&](const QString& name) { return names.contains(name); }))
            continue;
        MarkList marks;
        for (const Mark& mark : m_marks) {
            if (mark.categoryId == category.id)
                marks.append(mark);
        }
        batch.append(makeList(shortName, category.colorHex, marks));
        names.insert(shortName);
    }
    for (const Descriptor& descriptor : sortedByName(m_descriptors)) {
        const QString shortName = QStringLiteral("D · ") + descriptor.name;
        if (names.contains(shortName) ||
            names.contains(QStringLiteral("Descriptor · ") + descriptor.name))
            continue;
        MarkList marks;
        for (const Mark& mark : m_marks) {
            if (mark.descriptorIds.contains(descriptor.id))
                marks.append(mark);
        }
        batch.append(makeList(shortName, descriptor.colorHex, marks));
        names.insert(shortName);
    }
    if (batch.isEmpty()) {
        appStateLog(QStringLiteral("ℹ️ seedManualListsForAllCategoriesAndDescriptors: no hay "
                                   "listas nuevas que crear"));
        return;
    }
    m_manualLists.append(batch);
    refreshProductionLists();
    if (!m_activeProductionListId && !m_manualLists.isEmpty())
        setActiveProductionListId(m_manualLists.first().id);
    persistCurrentProductionSnapshot();
    appStateLog(QStringLiteral("✅ Listas por categoría/descriptor: +") +
                QString::number(batch.size()) + QStringLiteral(" (manuales totales: ") +
                QString::number(m_manualLists.size()) + QStringLiteral(")"));
}

bool AppState::assignMarksToCategoryLists()
{
    QSet<QUuid> listed;
    for (const ProductionList& list : m_manualLists) {
        for (const ProductionItem& item : list.items) {
            if (item.markId)
                listed.insert(*item.markId);
        }
    }
    MarkList unlisted;
    for (const Mark& mark : m_marks) {
        if (listed.contains(mark.id))
            continue;
        if (m_activeProductionMediaId && mark.mediaId != *m_activeProductionMediaId)
            continue;
        unlisted.append(mark);
    }
    if (unlisted.isEmpty())
        return false;
    unlisted = sortedByStart(unlisted);
    bool placed = false;
    for (const Mark& mark : unlisted) {
        const auto category =
            std::find_if(m_categories.cbegin(), m_categories.cend(),
                         [&](const Category& c) { return c.id == mark.categoryId; });
        if (category == m_categories.cend()) {
            appStateLog(QStringLiteral("⚠️ Marca ") + uuidText(mark.id).left(8) +
                        QStringLiteral(" sin categoría conocida; no se añadió a producción"));
            continue;
        }
        const QString n = category->name;
        ProductionItem item = productionItemsFromMarks({mark}).first();
        const QStringList candidates = categoryListNameCandidates(*category);
        auto list =
            std::find_if(m_manualLists.begin(), m_manualLists.end(),
                         [&](const ProductionList& l) { return candidates.contains(l.name); });
        if (list != m_manualLists.end()) {
            const bool holds =
                std::any_of(list->items.cbegin(), list->items.cend(),
                            [&](const ProductionItem& i) { return i.markId == mark.id; });
            if (holds)
                continue;
            qint64 highest = 0;
            for (const ProductionItem& existing : list->items)
                highest = std::max(highest, existing.position);
            item.position = list->items.isEmpty() ? 1 : highest + 1;
            list->items.append(item);
        } else {
            ProductionList created;
            created.id = QUuid::createUuid();
            created.name = QStringLiteral("C · ") + n;
            created.items = {item};
            created.createdAt = nowDate();
            created.tintColorHex = category->colorHex;
            m_manualLists.append(created);
        }
        placed = true;
    }
    if (!placed)
        return false;
    refreshProductionLists();
    if (!m_activeProductionListId && !m_manualLists.isEmpty())
        setActiveProductionListId(m_manualLists.first().id);
    appStateLog(QStringLiteral("✅ Backfill: ") + QString::number(unlisted.size()) +
                QStringLiteral(" marca(s) añadidas a listas C ·"));
    return true;
}

void AppState::logProductionCoverage() const
{
    QSet<QUuid> listed;
    int references = 0;
    for (const ProductionList& list : m_manualLists) {
        for (const ProductionItem& item : list.items) {
            if (item.markId) {
                ++references;
                listed.insert(*item.markId);
            }
        }
    }
    int unlisted = 0;
    for (const Mark& mark : m_marks) {
        if (!listed.contains(mark.id))
            ++unlisted;
    }
    appStateLog(QStringLiteral("📊 Cobertura producción: ") + QString::number(m_marks.size()) +
                QStringLiteral(" marcas, ") + QString::number(references) +
                QStringLiteral(" referencias en listas, ") + QString::number(unlisted) +
                QStringLiteral(" sin lista"));
}

void AppState::seedProductionListsIfEmpty()
{
    if (!m_manualLists.isEmpty())
        return;
    if (!m_activeProductionMediaId) {
        seedManualListsForAllCategoriesAndDescriptors();
        return;
    }
    const QUuid mediaId = *m_activeProductionMediaId;
    if (!m_hydratedAnalysisIds.contains(mediaId)) {
        appStateLog(QStringLiteral("ℹ️ seedProductionListsIfEmpty: omitido (análisis ") +
                    uuidText(mediaId) + QStringLiteral(" no hidratado)"));
        return;
    }
    const auto entry = analysisSnapshotForMediaId(mediaId);
    if (entry && entry->marks.isEmpty() && entry->categories.isEmpty() &&
        entry->descriptors.isEmpty()) {
        appStateLog(QStringLiteral("ℹ️ seedProductionListsIfEmpty: omitido (stub vacío)"));
        return;
    }
    seedManualListsForAllCategoriesAndDescriptors();
}

void AppState::syncProductionListsWithAnalysis()
{
    runPendingMarkMutationSideEffects();
    ensureTaxonomyCoversMarks(m_marks);
    seedManualListsForAllCategoriesAndDescriptors();
    QHash<QUuid, Mark> markIndex;
    for (const Mark& mark : m_marks) {
        if (!markIndex.contains(mark.id))
            markIndex.insert(mark.id, mark);
    }
    const auto ofProductionVideo = [this](const Mark& mark) {
        return !m_activeProductionMediaId || *m_activeProductionMediaId == mark.mediaId;
    };
    bool changed = false;
    for (ProductionList& list : m_manualLists) {
        const qsizetype before = list.items.size();
        list.items.removeIf([&](const ProductionItem& item) {
            return item.markId && !markIndex.contains(*item.markId);
        });
        bool removed = list.items.size() != before;
        const std::optional<TaxonomyListKind> kind = taxonomyListKind(list.name);
        if (!kind) {
            if (removed) {
                renumberItemPositions(list);
                changed = true;
            }
            continue;
        }
        const qsizetype beforeKind = list.items.size();
        list.items.removeIf([&](const ProductionItem& item) {
            if (!item.markId)
                return false;
            const Mark& mark = markIndex[*item.markId];
            return ofProductionVideo(mark) && !carries(mark, *kind);
        });
        removed = removed || list.items.size() != beforeKind;
        QSet<QUuid> present;
        for (const ProductionItem& item : list.items) {
            if (item.markId)
                present.insert(*item.markId);
        }
        MarkList missing;
        for (const Mark& mark : m_marks) {
            if (ofProductionVideo(mark) && carries(mark, *kind) && !present.contains(mark.id))
                missing.append(mark);
        }
        if (missing.isEmpty()) {
            if (removed) {
                renumberItemPositions(list);
                changed = true;
            }
            continue;
        }
        list.items.append(productionItemsFromMarks(sortedByStart(missing)));
        renumberItemPositions(list);
        changed = true;
    }
    const bool placed = assignMarksToCategoryLists();
    logProductionCoverage();
    if (placed || changed) {
        refreshProductionLists();
        persistCurrentProductionSnapshot();
        appStateLog(QStringLiteral("✅ Listas de producción sincronizadas con el análisis"));
    }
}
