#include "model/ProductionItem.h"
#include "model/ProductionItemSlides.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMinStaticDurationMs = 1000;
constexpr qint64 kMaxStaticDurationMs = 30000;
constexpr qint64 kDefaultStaticDurationMs = 3000;
constexpr double kMinPlaybackSpeed = 0.1875;
constexpr double kMaxPlaybackSpeed = 0.75;
constexpr double kDefaultPlaybackSpeed = 0.375;

qint64 normalizedStaticDurationMs(const std::optional<qint64>& durationMs)
{
    return std::clamp(durationMs.value_or(kDefaultStaticDurationMs), kMinStaticDurationMs,
                      kMaxStaticDurationMs);
}

double normalizedPlaybackSpeed(const std::optional<double>& speed)
{
    const double value = speed.value_or(kDefaultPlaybackSpeed);
    if (!(value >= kMinPlaybackSpeed)) // NaN too
        return kMinPlaybackSpeed;
    return std::min(value, kMaxPlaybackSpeed);
}

void normalizeTitleCard(ProductionItem& item)
{
    item.titleCardConfig = resolvedTitleCardConfig(item);
    item.titleCardConfig->normalize();
}

} // namespace

bool ProductionItem::isAnimatedDiagram() const
{
    return kind == ProductionItemKind::diagram && diagramMode == ProductionDiagramMode::animation;
}

ProductionTitleCardConfig resolvedTitleCardConfig(const ProductionItem& item)
{
    if (item.titleCardConfig)
        return *item.titleCardConfig;
    ProductionTitleCardConfig card;
    // A present but empty text counts as present.
    if (item.titleOverride)
        card.title = *item.titleOverride;
    else if (item.displayCategoryName)
        card.title = *item.displayCategoryName;
    else
        card.title = QStringLiteral("Portada");
    card.includeLogo = true;
    return card;
}

void ProductionItem::normalizeStaticContent()
{
    switch (kind) {
    case ProductionItemKind::clip:
        return;
    case ProductionItemKind::titleCard:
        staticDurationMs = normalizedStaticDurationMs(staticDurationMs);
        normalizeTitleCard(*this);
        return;
    case ProductionItemKind::staticImage:
        staticDurationMs = normalizedStaticDurationMs(staticDurationMs);
        return;
    case ProductionItemKind::diagram:
        if (diagramMode == ProductionDiagramMode::animation) {
            diagramPlaybackSpeed = normalizedPlaybackSpeed(diagramPlaybackSpeed);
            return;
        }
        staticDurationMs = normalizedStaticDurationMs(staticDurationMs);
        diagramMode = ProductionDiagramMode::staticFrame;
        diagramStepIndex = std::max<qint64>(diagramStepIndex.value_or(0), 0);
        return;
    }
}

ProductionItem ProductionItem::duplicated(const QUuid& newId,
                                          std::optional<qint64> newPosition) const
{
    ProductionItem copy = *this;
    copy.id = newId;
    copy.position = newPosition.value_or(position);
    copy.normalizeStaticContent();
    return copy;
}

bool precedesInItemOrder(qint64 positionA, const QUuid& idA, qint64 positionB, const QUuid& idB)
{
    if (positionA != positionB)
        return positionA < positionB;
    // Comparing the 16 bytes as unsigned numbers orders like the upper-case text: hyphens sit
    // at the same places and digits sort before A-F.
    if (idA.data1 != idB.data1)
        return idA.data1 < idB.data1;
    if (idA.data2 != idB.data2)
        return idA.data2 < idB.data2;
    if (idA.data3 != idB.data3)
        return idA.data3 < idB.data3;
    return std::lexicographical_compare(std::begin(idA.data4), std::end(idA.data4),
                                        std::begin(idB.data4), std::end(idB.data4));
}

void sortProductionItemsByPosition(QList<ProductionItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const ProductionItem& a, const ProductionItem& b) {
                         return precedesInItemOrder(a.position, a.id, b.position, b.id);
                     });
}

bool productionItemPlaysWithMarks(const ProductionItem& item,
                                  const std::function<bool(const QUuid&)>& markKnown)
{
    if (item.kind != ProductionItemKind::clip || item.externalVideoURL)
        return true;
    return item.markId && markKnown(*item.markId);
}

void ProductionList::normalizeItemPositions()
{
    sortProductionItemsByPosition(items);
    for (qsizetype index = 0; index < items.size(); ++index)
        items[index].position = index;
}

QList<QUuid> referencedMarkIds(const QList<ProductionList>& lists)
{
    QList<QUuid> markIds;
    for (const ProductionList& list : lists) {
        for (const ProductionItem& item : list.items) {
            if (item.markId)
                markIds.append(*item.markId);
        }
    }
    return markIds;
}
