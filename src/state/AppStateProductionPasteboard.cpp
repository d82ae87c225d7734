#include "state/ProductionListEditor.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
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

// Whether a pasted row plays in the open production (clips copied from a production whose marks
// are not here do not).
bool playsInOpenProduction(const AppState& state, const ProductionItem& item)
{
    return productionItemPlaysWithMarks(
        item, [&state](const QUuid& id) { return state.markWithId(id).has_value(); });
}

void reportItemsLeftOutOfPaste(AppState& state, qsizetype count)
{
    PersistenceFailureAlert alert;
    alert.id = QUuid::createUuid();
    alert.title = QStringLiteral("production.pegar.clips.omitidos");
    alert.message =
        count == 1 ? localizedAppString(QStringLiteral("production.pegar.un.clip.omitido"))
                   : localizedAppFormat(QStringLiteral("production.pegar.n.clips.omitidos.fmt"),
                                        {qint64(count)});
    state.setPersistenceFailureAlert(alert);
}

} // namespace

void ProductionListEditor::copyProductionItemsToPasteboard(const QUuid& listId,
                                                           const QList<QUuid>& itemIds)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0 || itemIds.isEmpty())
        return;
    const QSet<QUuid> wanted(itemIds.cbegin(), itemIds.cend());
    QList<ProductionItem> items;
    for (const ProductionItem& item : m_state.m_manualLists[index].items) {
        if (wanted.contains(item.id))
            items.append(item);
    }
    if (items.isEmpty())
        return;
    m_itemsPasteboard.setData(AppState::itemsPasteboardType, encodeProductionItems(items));
}

std::optional<QList<QUuid>>
ProductionListEditor::pasteProductionItemsFromPasteboard(const QUuid& listId,
                                                         const std::optional<QUuid>& anchorItemId)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0 || !m_itemsPasteboard.hasItems())
        return std::nullopt;
    ProductionList list = m_state.m_manualLists[index];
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
    qsizetype leftOut = 0;
    for (const ProductionItem& item : m_itemsPasteboard.decodedItems()) {
        if (!playsInOpenProduction(m_state, item)) {
            ++leftOut;
            continue;
        }
        list.items.insert(insertAt++, item.duplicated(QUuid::createUuid()));
        ids.append(list.items[insertAt - 1].id);
    }
    if (leftOut > 0)
        reportItemsLeftOutOfPaste(m_state, leftOut);
    if (ids.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < list.items.size(); ++i)
        list.items[i].position = i;
    m_state.replaceProductionList(list);
    return ids;
}

void ProductionListEditor::copyProductionListToPasteboard(const QUuid& listId)
{
    const qsizetype index = m_state.manualListIndex(listId);
    QClipboard* clipboard = systemClipboard();
    if (index < 0 || !clipboard)
        return;
    auto* data = new QMimeData;
    data->setData(AppState::listPasteboardType, encodeProductionList(m_state.m_manualLists[index]));
    clipboard->setMimeData(data);
}

bool ProductionListEditor::canPasteProductionList() const
{
    const QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(AppState::listPasteboardType);
}

bool ProductionListEditor::pasteProductionListFromPasteboard()
{
    const QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(AppState::listPasteboardType))
        return false;
    std::optional<ProductionList> pasted =
        decodeProductionList(data->data(AppState::listPasteboardType));
    if (!pasted)
        return false;
    // A copy, never the list it came from: new ids for it and for its items.
    pasted->id = QUuid::createUuid();
    pasted->createdAt = m_state.nowDate();
    for (ProductionItem& item : pasted->items) {
        item.id = QUuid::createUuid();
        item.normalizeStaticContent();
    }
    pasted->normalizeItemPositions();
    m_state.m_manualLists.append(*pasted);
    storeManualListsChange();
    return true;
}
