#include "marking/GraphicTimelineMarkIndex.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>

const GraphicTimelineMarkIndex& GraphicTimelineMarkIndex::empty()
{
    static const GraphicTimelineMarkIndex index;
    return index;
}

GraphicTimelineMarkIndex GraphicTimelineMarkIndex::build(const QList<Mark>& marks,
                                                         const std::optional<QUuid>& category,
                                                         const std::optional<QUuid>& descriptor)
{
    GraphicTimelineMarkIndex index;
    for (const Mark& mark : marks) {
        if (category && mark.categoryId != *category)
            continue;
        if (descriptor && !mark.descriptorIds.contains(*descriptor))
            continue;
        index.marksUnderFilter.append(mark);
    }
    const qsizetype reserve = std::min<qsizetype>(index.marksUnderFilter.size(), 32);
    index.marksByCategoryId.reserve(reserve);
    index.marksByDescriptorId.reserve(reserve);
    for (const Mark& mark : index.marksUnderFilter) {
        index.marksByCategoryId[mark.categoryId].append(mark);
        for (const QUuid& id : mark.descriptorIds)
            index.marksByDescriptorId[id].append(mark);
    }
    const auto byTime = [](const Mark& a, const Mark& b) { return a.tInMs < b.tInMs; };
    for (QList<Mark>& list : index.marksByCategoryId)
        std::stable_sort(list.begin(), list.end(), byTime);
    for (QList<Mark>& list : index.marksByDescriptorId)
        std::stable_sort(list.begin(), list.end(), byTime);
    return index;
}

const QList<GraphicTimelinePistaMode>& allGraphicTimelinePistaModes()
{
    static const QList<GraphicTimelinePistaMode> modes{GraphicTimelinePistaMode::todos,
                                                       GraphicTimelinePistaMode::categorias,
                                                       GraphicTimelinePistaMode::descriptores};
    return modes;
}

QString rawValue(GraphicTimelinePistaMode mode)
{
    switch (mode) {
    case GraphicTimelinePistaMode::todos:
        return QStringLiteral("todos");
    case GraphicTimelinePistaMode::categorias:
        return QStringLiteral("categorias");
    case GraphicTimelinePistaMode::descriptores:
        break;
    }
    return QStringLiteral("descriptores");
}

std::optional<GraphicTimelinePistaMode> graphicTimelinePistaModeFromRaw(const QString& raw)
{
    for (GraphicTimelinePistaMode mode : allGraphicTimelinePistaModes()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

QString titleKey(GraphicTimelinePistaMode mode)
{
    return QStringLiteral("marking.") + rawValue(mode);
}

QString GraphicTimelineTrackRow::id() const
{
    if (const auto* category = std::get_if<Category>(&value))
        return QStringLiteral("cat-") + category->id.toString(QUuid::WithoutBraces).toUpper();
    return QStringLiteral("desc-") +
           std::get<Descriptor>(value).id.toString(QUuid::WithoutBraces).toUpper();
}

namespace {

// Code point order: UTF-16 order differs only for surrogates against U+E000 and above.
bool scalarLess(const QString& a, const QString& b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

void sortCategoriesByNameOrder(QList<Category>& categories)
{
    std::stable_sort(categories.begin(), categories.end(),
                     [](const Category& a, const Category& b) {
                         return scalarLess(a.name.normalized(QString::NormalizationForm_C),
                                           b.name.normalized(QString::NormalizationForm_C));
                     });
}

void sortDescriptorsByNameOrder(QList<Descriptor>& descriptors)
{
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(descriptors.begin(), descriptors.end(),
                     [&collator](const Descriptor& a, const Descriptor& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
}

QList<GraphicTimelineTrackRow> graphicTimelineTrackRows(const GraphicTimelineMarkIndex& index,
                                                        const QList<Category>& categories,
                                                        const QList<Descriptor>& descriptors,
                                                        GraphicTimelinePistaMode mode)
{
    QSet<QUuid> usedCategories;
    QSet<QUuid> usedDescriptors;
    for (const Mark& mark : index.marksUnderFilter) {
        usedCategories.insert(mark.categoryId);
        for (const QUuid& id : mark.descriptorIds)
            usedDescriptors.insert(id);
    }
    QList<Category> laneCategories;
    for (const Category& category : categories) {
        if (usedCategories.contains(category.id))
            laneCategories.append(category);
    }
    QList<Descriptor> laneDescriptors;
    for (const Descriptor& descriptor : descriptors) {
        if (usedDescriptors.contains(descriptor.id))
            laneDescriptors.append(descriptor);
    }
    sortCategoriesByNameOrder(laneCategories);
    sortDescriptorsByNameOrder(laneDescriptors);
    QList<GraphicTimelineTrackRow> rows;
    if (mode != GraphicTimelinePistaMode::descriptores) {
        for (const Category& category : laneCategories)
            rows.append({category});
    }
    if (mode != GraphicTimelinePistaMode::categorias) {
        for (const Descriptor& descriptor : laneDescriptors)
            rows.append({descriptor});
    }
    return rows;
}
