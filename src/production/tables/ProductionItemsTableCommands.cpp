// The clips table's commands: its context menu, the row actions behind menu and keys, check
// marks, clicks and drag and drop.

#include "production/tables/ProductionItemsTableView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/HostCallback.h"
#include "production/tables/ProductionItemsTableActions.h"
#include "production/tables/ProductionItemsTableDelegate.h"
#include "production/tables/ProductionTableSetup.h"
#include "ui/UiStyle.h"

#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>

void ProductionItemsTableView::buildContextMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("quillmere.production.items.menu"));
    m_editAction = addKeyedAction(m_menu, QStringLiteral("production.editar"));
    m_editAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Ntilde));
    QAction* duplicate = addKeyedAction(m_menu, QStringLiteral("production.duplicar"));
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_diagramAction = addKeyedAction(m_menu, QStringLiteral("production.diagrama"));
    QAction* firstSeparator = m_menu->addSeparator();
    QAction* copy = addKeyedAction(m_menu, QStringLiteral("production.copiar"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = addKeyedAction(m_menu, QStringLiteral("production.pegar"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    QAction* secondSeparator = m_menu->addSeparator();
    QAction* remove = addKeyedAction(m_menu, QStringLiteral("production.eliminar"));
    remove->setObjectName(QStringLiteral("destructive"));
    QAction* thirdSeparator = m_menu->addSeparator();
    m_editingActions = {m_editAction, duplicate,       m_diagramAction, firstSeparator, copy,
                        paste,        secondSeparator, remove,          thirdSeparator};
    addRowColorActions(
        m_menu, this, [this](const std::optional<QString>& hex) { handleSetRowColor(hex); },
        &m_colorMenu, &m_colorMenuAction, &m_clearColorAction);
    m_menu->addSeparator();
    m_hideAction = addKeyedAction(m_menu, QStringLiteral("production.ocultar.en.proyeccion"));
    m_showAction = addKeyedAction(m_menu, QStringLiteral("production.mostrar.en.proyeccion"));

    connect(m_editAction, &QAction::triggered, this, [this] { performEdit(m_menuClickedRow); });
    connect(duplicate, &QAction::triggered, this, [this] { performDuplicate(m_menuClickedRow); });
    connect(m_diagramAction, &QAction::triggered, this,
            &ProductionItemsTableView::handleOpenDiagram);
    connect(copy, &QAction::triggered, this, &ProductionItemsTableView::handleCopyItems);
    connect(paste, &QAction::triggered, this, &ProductionItemsTableView::handlePasteItems);
    connect(remove, &QAction::triggered, this, [this] { performDelete(m_menuClickedRow); });
    connect(m_hideAction, &QAction::triggered, this, [this] { handleSetHidden(true); });
    connect(m_showAction, &QAction::triggered, this, [this] { handleSetHidden(false); });
    connect(m_menu, &QMenu::aboutToShow, this, &ProductionItemsTableView::updateContextMenu);
}

void ProductionItemsTableView::applyInteractionMode()
{
    // Drags, drops, the editing commands and their keys follow the mode the table has now, so a
    // projection table starts taking drops as soon as its order may change.
    const bool production = !m_content.interactionMode.isProjection();
    const bool dragging = m_content.interactionMode.allowsDragging();
    m_table->setDragEnabled(dragging);
    m_table->setAcceptDrops(dragging);
    m_table->viewport()->setAcceptDrops(dragging);
    m_table->setDragDropMode(dragging ? QAbstractItemView::DragDrop
                                      : QAbstractItemView::NoDragDrop);
    m_table->setDefaultDropAction(Qt::MoveAction);
    for (QAction* action : std::as_const(m_editingActions))
        action->setVisible(production);
    QPointer<ProductionItemsTableView> self(this);
    const auto key = [self](void (ProductionItemsTableView::*command)(int)) {
        return std::function<void()>([self, command] {
            if (self)
                (self->*command)(-1);
        });
    };
    m_table->onDeleteKey = production ? key(&ProductionItemsTableView::performDelete) : nullptr;
    m_table->onRenameKey = production ? key(&ProductionItemsTableView::performEdit) : nullptr;
    m_table->onDuplicateKey =
        production ? key(&ProductionItemsTableView::performDuplicate) : nullptr;
}

void ProductionItemsTableView::prepareContextMenu(int clickedRow)
{
    m_menuClickedRow = clickedRow >= 0 && clickedRow < m_content.rowIds.size() ? clickedRow : -1;
    updateContextMenu();
}

void ProductionItemsTableView::updateContextMenu()
{
    const QSet<QUuid> ids = contextMenuTargetIds(
        m_content.rowIds, m_menuClickedRow, m_content.selectedItemIds, m_content.checkedItemIds);
    const bool canToggle = !ids.isEmpty() && m_callbacks.onSetHiddenInProjection != nullptr;
    bool allHidden = !ids.isEmpty();
    for (const QUuid& id : ids) {
        const qsizetype row = m_content.rowIds.indexOf(id);
        if (row < 0 || !m_content.items[row].isHiddenInProjection) {
            allHidden = false;
            break;
        }
    }
    m_editAction->setText(localizedAppString(
        editMenuItemTitleKey(m_content.items, m_menuClickedRow, m_table->lastSelectedRow(),
                             m_content.selectedItemIds, m_content.checkedItemIds)));
    m_diagramAction->setText(
        ids.size() > 1
            ? localizedAppFormat(QStringLiteral("production.diagrama.n.clips"), {int(ids.size())})
            : localizedAppString(QStringLiteral("production.diagrama")));
    m_diagramAction->setEnabled(!ids.isEmpty());
    m_colorMenuAction->setEnabled(!ids.isEmpty());
    for (QAction* action : m_colorMenu->actions())
        action->setEnabled(!ids.isEmpty());
    m_clearColorAction->setEnabled(!ids.isEmpty());
    m_hideAction->setVisible(canToggle && !allHidden);
    m_hideAction->setEnabled(canToggle && !allHidden);
    m_showAction->setVisible(canToggle && allHidden);
    m_showAction->setEnabled(canToggle && allHidden);
}

// --- Row actions -------------------------------------------------------------------------------

void ProductionItemsTableView::performRowAction(
    int clickedRow, const std::function<void(const QUuid&)>& single,
    const std::function<void(const QList<QUuid>&)>& plural)
{
    const RowActionTarget target =
        rowActionTarget(m_content.rowIds, clickedRow, m_table->lastSelectedRow(),
                        m_content.selectedItemIds, m_content.checkedItemIds);
    if (target.single && single)
        callHost(single, *target.single);
    else if (!target.plural.isEmpty() && plural)
        callHost(plural, target.plural);
}

void ProductionItemsTableView::performEdit(int clickedRow)
{
    performRowAction(clickedRow, m_callbacks.onEditItem, m_callbacks.onEditItems);
}

void ProductionItemsTableView::performDuplicate(int clickedRow)
{
    performRowAction(clickedRow, m_callbacks.onDuplicateItem, m_callbacks.onDuplicateItems);
}

void ProductionItemsTableView::performDelete(int clickedRow)
{
    performRowAction(clickedRow, m_callbacks.onDeleteItem, m_callbacks.onDeleteItems);
}

void ProductionItemsTableView::handleCopyItems()
{
    const QSet<QUuid>& set =
        m_content.checkedItemIds.isEmpty() ? m_content.selectedItemIds : m_content.checkedItemIds;
    if (set.isEmpty() || !m_callbacks.onCopyItems)
        return;
    QList<QUuid> ids;
    for (const QUuid& id : m_content.rowIds) {
        if (set.contains(id))
            ids.append(id);
    }
    for (const QUuid& id : set) {
        if (!ids.contains(id))
            ids.append(id);
    }
    callHost(m_callbacks.onCopyItems, ids);
}

void ProductionItemsTableView::handlePasteItems()
{
    if (m_content.listId && m_callbacks.onPasteItems)
        callHost(m_callbacks.onPasteItems, *m_content.listId);
}

void ProductionItemsTableView::handleOpenDiagram()
{
    const QSet<QUuid> ids = contextMenuTargetIds(
        m_content.rowIds, m_menuClickedRow, m_content.selectedItemIds, m_content.checkedItemIds);
    if (!ids.isEmpty() && m_callbacks.onOpenDiagram)
        callHost(m_callbacks.onOpenDiagram, ids);
}

void ProductionItemsTableView::handleSetRowColor(const std::optional<QString>& hex)
{
    const QSet<QUuid> ids = contextMenuTargetIds(
        m_content.rowIds, m_menuClickedRow, m_content.selectedItemIds, m_content.checkedItemIds);
    if (!ids.isEmpty() && m_callbacks.onSetProjectionRowColor)
        callHost(m_callbacks.onSetProjectionRowColor, ids, hex);
}

void ProductionItemsTableView::handleSetHidden(bool hidden)
{
    const QSet<QUuid> ids = contextMenuTargetIds(
        m_content.rowIds, m_menuClickedRow, m_content.selectedItemIds, m_content.checkedItemIds);
    if (!ids.isEmpty() && m_callbacks.onSetHiddenInProjection)
        callHost(m_callbacks.onSetHiddenInProjection, ids, hidden);
}

// --- Check marks and clicks --------------------------------------------------------------------

void ProductionItemsTableView::handleCheckToggle(int row)
{
    if (row < 0 || row >= m_content.rowIds.size())
        return;
    const QUuid id = m_content.rowIds[row];
    if (!m_content.checkedItemIds.remove(id))
        m_content.checkedItemIds.insert(id);
    if (m_callbacks.onCheckedChanged)
        callHost(m_callbacks.onCheckedChanged, m_content.checkedItemIds);
    m_model->refreshHeader();
    m_table->viewport()->update();
}

void ProductionItemsTableView::handleCheckHeaderClick()
{
    const QSet<QUuid> all(m_content.rowIds.cbegin(), m_content.rowIds.cend());
    const bool everyRowChecked =
        !all.isEmpty() && std::all_of(all.cbegin(), all.cend(), [this](const QUuid& id) {
            return m_content.checkedItemIds.contains(id);
        });
    m_content.checkedItemIds = everyRowChecked ? QSet<QUuid>{} : all;
    if (m_callbacks.onCheckedChanged)
        callHost(m_callbacks.onCheckedChanged, m_content.checkedItemIds);
    m_model->refreshHeader();
    m_table->viewport()->update();
}

void ProductionItemsTableView::handleDiagramCellClick(int row)
{
    if (row >= 0 && row < m_content.rowIds.size() && m_callbacks.onOpenDiagram)
        callHost(m_callbacks.onOpenDiagram, QSet<QUuid>{m_content.rowIds[row]});
}

bool ProductionItemsTableView::handleMousePress(QMouseEvent* event)
{
    m_menuClickedRow = -1;
    m_pendingReclickRow = -1;
    // The menu button opens the menu over the rows it targets; it selects nothing.
    if (event->button() == Qt::RightButton)
        return true;
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint position = event->position().toPoint();
    const int row = m_table->rowAt(position.y());
    const int column = m_table->columnAt(position.x());
    const QRect cell =
        row >= 0 && column >= 0 ? m_table->visualRect(m_model->index(row, column)) : QRect();
    // A click in the check column never changes the selection; only its box checks the row.
    if (column == int(ProductionItemsColumn::check)) {
        if (row >= 0 && ProductionItemsTableDelegate::checkBoxRect(cell)
                            .adjusted(-3, -3, 3, 3)
                            .contains(position))
            handleCheckToggle(row);
        return true;
    }
    if (column == int(ProductionItemsColumn::diagrama) && row >= 0 &&
        m_content.items[row].kind == ProductionItemKind::clip &&
        ProductionItemsTableDelegate::diagramButtonRect(cell).contains(position)) {
        handleDiagramCellClick(row);
        return true;
    }
    // A plain click on the only selected row: decided when the button comes up, so that the row
    // can still be dragged.
    if (row >= 0 && event->modifiers() == Qt::NoModifier &&
        m_table->selectedRowNumbers() == QList<int>{row})
        m_pendingReclickRow = row;
    return false;
}

void ProductionItemsTableView::handleMouseRelease(QMouseEvent*, bool moved)
{
    const int row = std::exchange(m_pendingReclickRow, -1);
    if (row < 0 || moved || row >= m_content.rowIds.size())
        return;
    if (m_callbacks.onRepeatSelect) {
        callHost(m_callbacks.onRepeatSelect, m_content.rowIds[row]);
        return;
    }
    m_table->selectionModel()->clearSelection(); // reported as the user's change
}

// --- Drag and drop -----------------------------------------------------------------------------

void ProductionItemsTableView::startRowDrag()
{
    m_pendingReclickRow = -1;
    QMimeData* data = m_model->mimeData(m_table->selectionModel()->selectedRows());
    if (!data)
        return;
    auto* drag = new QDrag(m_table);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

DropOperation ProductionItemsTableView::dropOperationFor(const QMimeData* data) const
{
    return validateItemsDrop(dragEntriesFromMimeData(data), m_content.listId,
                             m_content.interactionMode);
}

bool ProductionItemsTableView::acceptDrop(const QMimeData* data, int gapRow)
{
    const ItemsDropOutcome outcome =
        acceptItemsDrop(dragEntriesFromMimeData(data), gapRow, m_content.rowIds, m_content.listId,
                        m_content.interactionMode);
    if (!outcome.accepted)
        return false;
    for (const ItemsDropOutcome::Copy& copy : outcome.copies) {
        if (m_callbacks.onCopyItemToList)
            callHost(m_callbacks.onCopyItemToList, copy.sourceListId, copy.itemId,
                     copy.targetListId);
    }
    if (outcome.reorderedItem && m_callbacks.onReorderItem)
        callHost(m_callbacks.onReorderItem, outcome.reorderedItem->first,
                 outcome.reorderedItem->second);
    if (outcome.sortedItemIds && m_callbacks.onSortItems)
        callHost(m_callbacks.onSortItems, *m_content.listId, *outcome.sortedItemIds);
    return true;
}
