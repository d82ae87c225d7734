#include "state/AppState.h"

#include <algorithm>

namespace {

bool namesMatch(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool isNeutralGrey(const QString& colorHex)
{
    return colorHex.trimmed().toUpper().remove(QLatin1Char('#')) == QLatin1String("999999");
}

template <class Entry>
QUuid findOrCreateIn(QList<Entry>& entries, const QString& name,
                     const std::optional<QString>& preferredColor, bool& changed)
{
    const QString trimmedName = name.trimmed();
    const std::optional<QString> color = preferredColor && !preferredColor->trimmed().isEmpty()
                                             ? std::optional<QString>(preferredColor->trimmed())
                                             : std::nullopt;
    for (Entry& entry : entries) {
        if (!namesMatch(entry.name, trimmedName))
            continue;
        if (color && isNeutralGrey(entry.colorHex)) {
            entry.colorHex = *color;
            changed = true;
        }
        return entry.id;
    }
    Entry created{QUuid::createUuid(), trimmedName,
                  color ? *color : AppState::randomTaxonomyColorHex()};
    entries.append(created);
    changed = true;
    return created.id;
}

} // namespace

std::optional<QUuid> AppState::markTargetMediaId() const
{
    if (m_currentMedia)
        return m_currentMedia->id;
    return m_activeProductionMediaId;
}

QUuid AppState::findOrCreateTaxonomyEntry(const QString& name,
                                          const std::optional<QString>& preferredColor,
                                          TaxonomyListTarget target)
{
    bool changed = false;
    if (target == TaxonomyListTarget::categories) {
        CategoryList categories = m_categories;
        const QUuid id = findOrCreateIn(categories, name, preferredColor, changed);
        if (changed)
            setCategories(categories);
        return id;
    }
    DescriptorList descriptors = m_descriptors;
    const QUuid id = findOrCreateIn(descriptors, name, preferredColor, changed);
    if (changed)
        setDescriptors(descriptors);
    return id;
}

std::optional<QString> AppState::layoutColorForCategory(const QString& name)
{
    return layoutButtonColor(name, int(ButtonType::category));
}

std::optional<QString> AppState::layoutColorForDescriptor(const QString& name)
{
    return layoutButtonColor(name, int(ButtonType::descriptor));
}

std::optional<QString> AppState::layoutButtonColor(const QString& name, int buttonType)
{
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<ButtonLayoutSnapshot> layout =
        readButtonLayout(m_activeButtonLayoutName, true);
    if (!layout)
        return std::nullopt;
    for (const ButtonDefinition& button : layout->buttons) {
        if (int(button.type) != buttonType || !namesMatch(button.title, name))
            continue;
        const QString color = button.backgroundColor.trimmed();
        return color.isEmpty() ? std::nullopt : std::optional<QString>(color);
    }
    return std::nullopt;
}

void AppState::applyPersistenceEvent(const PersistenceEvent& event,
                                     const std::optional<MarkingViewState>& viewState)
{
    if (viewState)
        setLatestMarkingState(viewState);
    const std::optional<QUuid> targetMediaId = markTargetMediaId();
    const bool storable = event.operation == PersistenceEvent::Operation::upsert &&
                          event.categoryName && event.startMs && targetMediaId;
    if (storable) {
        const QString categoryName = event.categoryName->trimmed();
        const QUuid categoryId = findOrCreateTaxonomyEntry(
            categoryName, layoutColorForCategory(categoryName), TaxonomyListTarget::categories);
        QList<QUuid> descriptorIds;
        for (const QString& rawName : event.descriptorNames) {
            const QString descriptorName = rawName.trimmed();
            descriptorIds.append(findOrCreateTaxonomyEntry(descriptorName,
                                                           layoutColorForDescriptor(descriptorName),
                                                           TaxonomyListTarget::descriptors));
        }
        const std::optional<Mark> stored = markWithId(event.id);
        Mark mark;
        mark.id = event.id;
        mark.mediaId = *targetMediaId;
        mark.tInMs = *event.startMs;
        mark.tOutMs = std::max(*event.startMs, event.endMs.value_or(*event.startMs));
        mark.categoryId = categoryId;
        mark.note = event.note.value_or(QString());
        mark.author = QStringLiteral("Quillmere");
        mark.createdAt = stored ? stored->createdAt : nowDate();
        mark.descriptorIds = descriptorIds;
        if (stored) {
            mark.courtNormX = stored->courtNormX;
            mark.courtNormY = stored->courtNormY;
            mark.iaSegmentationPassId = stored->iaSegmentationPassId;
            mark.linkedPlayId = stored->linkedPlayId;
            mark.linkedPlaybookId = stored->linkedPlaybookId;
        }
        // The list is changed in place: a tap must not copy every mark of the analysis.
        if (const std::optional<qsizetype> existing = markPosition(event.id)) {
            const qsizetype index = *existing;
            const Mark previous = m_marks[index];
            m_marks[index] = mark;
            markReplaced(index, previous);
        } else {
            m_marks.append(mark);
            markAppended();
        }
    } else {
        m_marks.removeIf([&](const Mark& mark) { return mark.id == event.id; });
        marksDidChange();
    }
    scheduleMarkMutationSideEffects({0x7});
}
