#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "platform/LocalizedFormat.h"
#include "state/AppStateLog.h"

namespace {

struct Recorded {
    QString name;
    QString colorHex;
};

template <class Entry>
QList<Entry> rebuiltEntries(const QList<Entry>& known, const QList<QUuid>& usedInOrder,
                            const QString& placeholderFormatKey)
{
    QHash<QUuid, Entry> knownById;
    for (const Entry& entry : known) {
        if (!knownById.contains(entry.id))
            knownById.insert(entry.id, entry);
    }
    QHash<QUuid, Recorded> recorded;
    QList<QUuid> recordedOrder;
    for (const QUuid& id : usedInOrder) {
        if (recorded.contains(id))
            continue;
        recordedOrder.append(id);
        if (knownById.contains(id)) {
            const Entry& entry = knownById[id];
            recorded.insert(id, {entry.name, entry.colorHex});
        } else {
            recorded.insert(id, {localizedAppFormat(placeholderFormatKey, {uuidText(id).left(6)}),
                                 QStringLiteral("#999999")});
        }
    }
    QList<Entry> result;
    QSet<QUuid> added;
    for (const Entry& entry : known) {
        if (!recorded.contains(entry.id))
            result.append(entry);
    }
    for (const Entry& entry : result)
        added.insert(entry.id);
    for (const QUuid& id : recordedOrder) {
        if (added.contains(id))
            continue;
        added.insert(id);
        result.append(Entry{id, recorded[id].name, recorded[id].colorHex});
    }
    return result;
}

template <class Entry> int appendNewById(QList<Entry>& target, const QList<Entry>& incoming)
{
    QSet<QUuid> ids;
    for (const Entry& entry : target)
        ids.insert(entry.id);
    int appended = 0;
    for (const Entry& entry : incoming) {
        if (ids.contains(entry.id))
            continue;
        ids.insert(entry.id);
        target.append(entry);
        ++appended;
    }
    return appended;
}

} // namespace

void AppState::rebuildTaxonomyFromMarks(const MarkList& marks)
{
    QList<QUuid> categoryIds;
    QList<QUuid> descriptorIds;
    for (const Mark& mark : marks) {
        categoryIds.append(mark.categoryId);
        descriptorIds.append(mark.descriptorIds);
    }
    setCategories(rebuiltEntries(m_categories, categoryIds,
                                 QStringLiteral("marking.categoria.provisional.fmt")));
    setDescriptors(rebuiltEntries(m_descriptors, descriptorIds,
                                  QStringLiteral("marking.descriptor.provisional.fmt")));
    appStateLog(QStringLiteral("🔧 Categorías y descriptores reconstruidos:"));
    appStateLog(QStringLiteral("  • Categorías: ") + QString::number(m_categories.size()));
    appStateLog(QStringLiteral("  • Descriptores: ") + QString::number(m_descriptors.size()));
}

void AppState::ensureTaxonomyCoversMarks(const MarkList& marks)
{
    if (marks.isEmpty())
        return;
    QSet<QUuid> categoryIds;
    QSet<QUuid> descriptorIds;
    for (const Category& category : m_categories)
        categoryIds.insert(category.id);
    for (const Descriptor& descriptor : m_descriptors)
        descriptorIds.insert(descriptor.id);
    for (const Mark& mark : marks) {
        bool covered = categoryIds.contains(mark.categoryId);
        for (const QUuid& id : mark.descriptorIds)
            covered = covered && descriptorIds.contains(id);
        if (!covered) {
            rebuildTaxonomyFromMarks(marks);
            return;
        }
    }
}

void AppState::mergeEmbeddedAnalysis(const MarkList& marks, const CategoryList& categories,
                                     const DescriptorList& descriptors)
{
    MarkList mergedMarks = m_marks;
    const int marksAdded = appendNewById(mergedMarks, marks);
    if (marksAdded > 0)
        setMarks(mergedMarks);
    CategoryList mergedCategories = m_categories;
    const int categoriesAdded = appendNewById(mergedCategories, categories);
    if (categoriesAdded > 0)
        setCategories(mergedCategories);
    DescriptorList mergedDescriptors = m_descriptors;
    const int descriptorsAdded = appendNewById(mergedDescriptors, descriptors);
    if (descriptorsAdded > 0)
        setDescriptors(mergedDescriptors);
    if (marksAdded + categoriesAdded + descriptorsAdded == 0)
        return;
    ensureTaxonomyCoversMarks(m_marks);
    appStateLog(QStringLiteral("✅ mergeEmbeddedAnalysis: +") + QString::number(marksAdded) +
                QStringLiteral(" marcas, +") + QString::number(categoriesAdded) +
                QStringLiteral(" categorías, +") + QString::number(descriptorsAdded) +
                QStringLiteral(" descriptores del .pr"));
}
