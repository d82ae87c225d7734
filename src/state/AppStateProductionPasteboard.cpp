#include "state/AppState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

QClipboard* systemClipboard()
{
    // Without a graphical application (command-line tools) there is no clipboard.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

void AppState::copyProductionItemsToPasteboard(const QUuid& listId, const QList<QUuid>& itemIds)
{
    const qsizetype index = manualListIndex(listId);
    if (index < 0 || itemIds.isEmpty())
        return;
    const QSet<QUuid> wanted(itemIds.cbegin(), itemIds.cend());
    QList<ProductionItem> items;
    for (const ProductionItem& item : m_manualLists[index].items) {
        if (wanted.contains(item.id))
            items.append(item);
    }
    if (items.isEmpty())
        return;
    m_itemsPasteboard.setData(itemsPasteboardType, encodeProductionItems(items));
}

std::optional<QList<QUuid>>
AppState::pasteProductionItemsFromPasteboard(const QUuid& listId,
                                             const std::optional<QUuid>& anchorItemId)
{
    const qsizetype index = manualListIndex(listId);
    if (index < 0 || !m_itemsPasteboard.hasItems())
        return std::nullopt;
    ProductionList list = m_manualLists[index];
    qsizetype insertAt = list.items.size();
    if (anchorItemId) {
        for (qsizetype i = 0; i < list.items.size(); ++i) {
            if (list.items[i].id == *anchorItemId) {
                insertAt = i + 1;
                break;
            }
        }
    }
    QList<QUuid> ids;
    for (const ProductionItem& item : m_itemsPasteboard.decodedItems()) {
        list.items.insert(insertAt++, item.duplicated(QUuid::createUuid()));
        ids.append(list.items[insertAt - 1].id);
    }
    for (qsizetype i = 0; i < list.items.size(); ++i)
        list.items[i].position = i;
    replaceProductionList(list);
    return ids;
}

void AppState::copyProductionListToPasteboard(const QUuid& listId)
{
    const qsizetype index = manualListIndex(listId);
    QClipboard* clipboard = systemClipboard();
    if (index < 0 || !clipboard)
        return;
    auto* data = new QMimeData;
    data->setData(listPasteboardType, encodeProductionList(m_manualLists[index]));
    clipboard->setMimeData(data);
}

bool AppState::canPasteProductionList() const
{
    const QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(listPasteboardType);
}

bool AppState::pasteProductionListFromPasteboard()
{
    const QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(listPasteboardType))
        return false;
    std::optional<ProductionList> pasted = decodeProductionList(data->data(listPasteboardType));
    if (!pasted)
        return false;
    // A copy, never the list it came from: new ids for it and for its items.
    pasted->id = QUuid::createUuid();
    pasted->createdAt = nowDate();
    for (ProductionItem& item : pasted->items) {
        item.id = QUuid::createUuid();
        item.normalizeStaticContent();
    }
    pasted->normalizeItemPositions();
    m_manualLists.append(*pasted);
    storeManualListsChange();
    return true;
}
