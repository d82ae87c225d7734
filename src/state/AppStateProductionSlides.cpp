#include "state/ProductionListEditor.h"

#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "state/AppStateLog.h"

#include <algorithm>

namespace {

constexpr qint64 kMinSlideDurationMs = 1000;
constexpr qint64 kMaxSlideDurationMs = 30000;

bool takesStaticDuration(const ProductionItem& item)
{
    switch (item.kind) {
    case ProductionItemKind::titleCard:
    case ProductionItemKind::staticImage:
        return true;
    case ProductionItemKind::diagram:
        return !item.isAnimatedDiagram();
    case ProductionItemKind::clip:
        return false;
    }
    return false;
}

} // namespace

QList<QUuid> ProductionListEditor::appendStaticSlides(const QList<ProductionItem>& items,
                                                      const QUuid& listId)
{
    if (items.isEmpty())
        return {};
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0) {
        appStateLog(QStringLiteral("⚠️ appendStaticSlides: lista no encontrada ") +
                    uuidText(listId));
        return {};
    }
    ProductionList list = m_state.m_manualLists[index];
    QSet<QUuid> ids;
    qint64 position = 0;
    for (const ProductionItem& item : list.items) {
        ids.insert(item.id);
        position = std::max(position, item.position + 1);
    }
    QList<QUuid> appended;
    for (ProductionItem item : items) {
        // An id the list already holds would make two rows one.
        if (item.id.isNull() || ids.contains(item.id))
            item.id = QUuid::createUuid();
        ids.insert(item.id);
        item.position = position++;
        item.normalizeStaticContent();
        list.items.append(item);
        appended.append(item.id);
    }
    m_state.replaceProductionList(list);
    return appended;
}

std::optional<QUuid>
ProductionListEditor::appendTitleCard(const QUuid& listId, ProductionTitleCardConfig config,
                                      std::optional<qint64> durationMs,
                                      const std::optional<QString>& description)
{
    config.normalize();
    const QString title = config.title.trimmed();
    if (title.isEmpty())
        return std::nullopt;
    config.title = title;
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.titleOverride = title;
    item.showTitle = true;
    item.clipDescription = description;
    item.includeDescriptionInOverlay = false;
    item.displayCategoryName = localizedAppString(QStringLiteral("production.portada"));
    item.kind = ProductionItemKind::titleCard;
    item.staticDurationMs = durationMs;
    item.titleCardConfig = config;
    const QList<QUuid> ids = appendStaticSlides({item}, listId);
    if (ids.isEmpty())
        return std::nullopt;
    return ids.first();
}

void ProductionListEditor::setProductionItemStaticDuration(const QUuid& listId, const QUuid& itemId,
                                                           qint64 durationMs)
{
    editManualListItem(listId, itemId, [&](ProductionItem& item) {
        if (!takesStaticDuration(item))
            return false;
        item.staticDurationMs = std::clamp(durationMs, kMinSlideDurationMs, kMaxSlideDurationMs);
        return true;
    });
}

void ProductionListEditor::setProductionItemTitleCardConfig(const QUuid& listId,
                                                            const QUuid& itemId,
                                                            ProductionTitleCardConfig config)
{
    editManualListItem(listId, itemId, [&](ProductionItem& item) {
        if (item.kind != ProductionItemKind::titleCard)
            return false;
        config.normalize();
        item.titleOverride = config.title;
        item.titleCardConfig = config;
        item.normalizeStaticContent();
        return true;
    });
}
