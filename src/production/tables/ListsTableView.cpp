#include "production/tables/ListsTableView.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/HostCallback.h"
#include "production/tables/ProductionTableColors.h"
#include "production/tables/ProductionTableSetup.h"
#include "ui/UiStyle.h"

#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const ColumnSize kColumnSizes[kListsColumnCount] = {{150, 100}, {80, 60}, {60, 50}};

bool listsDiffer(const QList<ProductionList>& a, const QList<ProductionList>& b)
{
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id)
            return true;
    }
    return false;
}

} // namespace

const QString ListsTableView::columnsAutosaveKey =
    QStringLiteral("quillmere.production.lists.columns.v1");

ListsTableView::ListsTableView(const ListsTableInputs& inputs, UserDefaults& defaults,
                               QWidget* parent)
    : QWidget(parent), m_defaults(defaults)
{
    applyInputs(inputs);
    buildTable();
    buildContextMenu();
    wireTable();
    m_content.recomputeDurations();
    ++m_reloadCount;
    m_model->reload();
    followActiveList();
}

void ListsTableView::buildTable()
{
    m_table = new DeselectableTableView(this);
    m_table->setObjectName(QStringLiteral("quillmere.production.lists"));
    m_table->setAccessibleName(localizedAppString(QStringLiteral("production.listas")));
    m_model = new ListsTableModel(m_content, this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new ListsTableDelegate(m_content, this));
    m_content.selection = m_table->selectionModel();
    configureProductionTable(m_table);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->viewport()->setAcceptDrops(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    QHeaderView* header = m_table->horizontalHeader();
    configureProductionHeader(header);
    header->setMinimumSectionSize(50);
    for (int section = 0; section < kListsColumnCount; ++section)
        header->resizeSection(section, kColumnSizes[section].width);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    if (restoreHeaderState(header, m_defaults, columnsAutosaveKey)) {
        m_sortSection = header->sortIndicatorSection() < kListsColumnCount
                            ? header->sortIndicatorSection()
                            : -1;
        m_sortOrder = header->sortIndicatorOrder();
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void ListsTableView::buildContextMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("quillmere.production.lists.menu"));
    QAction* rename = addKeyedAction(m_menu, QStringLiteral("production.renombrar"));
    rename->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Ntilde));
    QAction* duplicate = addKeyedAction(m_menu, QStringLiteral("production.duplicar"));
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction* merge = addKeyedAction(m_menu, QStringLiteral("production.fusionar.listas.2"));
    m_menu->addSeparator();
    QAction* copy = addKeyedAction(m_menu, QStringLiteral("production.copiar"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = addKeyedAction(m_menu, QStringLiteral("production.pegar.lista"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    m_pasteItemsAction =
        addKeyedAction(m_menu, QStringLiteral("production.pegar.clips.en.esta.lista"));
    m_menu->addSeparator();
    QAction* remove = addKeyedAction(m_menu, QStringLiteral("production.eliminar"));
    m_menu->addSeparator();
    addRowColorActions(
        m_menu, this, [this](const std::optional<QString>& hex) { handleSetRowColor(hex); },
        &m_colorMenu, &m_colorMenuAction, &m_clearColorAction);

    connect(rename, &QAction::triggered, this, &ListsTableView::handleRename);
    connect(duplicate, &QAction::triggered, this, &ListsTableView::handleDuplicate);
    connect(merge, &QAction::triggered, this, &ListsTableView::handleMergeLists);
    connect(copy, &QAction::triggered, this, &ListsTableView::handleCopyList);
    connect(paste, &QAction::triggered, this, &ListsTableView::handlePasteList);
    connect(m_pasteItemsAction, &QAction::triggered, this,
            &ListsTableView::handlePasteItemsIntoList);
    connect(remove, &QAction::triggered, this, &ListsTableView::handleDelete);
    connect(m_menu, &QMenu::aboutToShow, this, &ListsTableView::updateContextMenu);
}

void ListsTableView::wireTable()
{
    QHeaderView* header = m_table->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, &ListsTableView::handleHeaderClick);
    QList<int> minimumWidths;
    for (const ColumnSize& size : kColumnSizes)
        minimumWidths.append(size.minimumWidth);
    keepHeaderState(header, this, m_defaults, columnsAutosaveKey, minimumWidths);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListsTableView::reportSelection);

    QPointer<ListsTableView> self(this);
    // Keys act on the selection: no row was clicked for them.
    const auto weak = [self](void (ListsTableView::*command)()) {
        return std::function<void()>([self, command] {
            if (!self)
                return;
            self->m_menuClickedRow = -1;
            (self->*command)();
        });
    };
    m_table->onDeselectKey = weak(&ListsTableView::deselect);
    m_table->onRenameKey = weak(&ListsTableView::handleRename);
    m_table->onDuplicateKey = weak(&ListsTableView::handleDuplicate);
    m_table->onDeleteKey = weak(&ListsTableView::handleDelete);
    m_table->onPreviousKey = [self] {
        if (self)
            self->selectNeighbourList(-1);
    };
    m_table->onNextKey = [self] {
        if (self)
            self->selectNeighbourList(1);
    };
    m_table->onMousePress = [this](QMouseEvent* event) { return handleMousePress(event); };
    m_table->onMouseRelease = [this](QMouseEvent*, bool moved) { handleMouseRelease(moved); };
    m_table->onMouseDoubleClick = [](QMouseEvent*) { return true; };
    m_table->onContextMenu = [this](const QPoint& position, const QPoint& global) {
        prepareContextMenu(m_table->rowAt(position.y()));
        m_menu->popup(global);
    };
    m_table->onStartDrag = [this] { startRowDrag(); };
    m_table->onDragHover = [this](const QMimeData* data, const QPoint& position) {
        const QList<DragEntry> entries = dragEntriesFromMimeData(data);
        const bool clips = !entries.isEmpty() && entries.first().dragClipText.has_value();
        int proposed = m_table->gapAt(position);
        if (clips) {
            const int row = m_table->rowAt(position.y());
            proposed = row >= 0 ? row : int(m_content.lists.size());
        }
        const ListsDropTarget target = dropTargetFor(data, proposed);
        DeselectableTableView::DropHover hover;
        if (target.operation == DropOperation::none)
            return hover;
        hover.action = target.operation == DropOperation::copy ? Qt::CopyAction : Qt::MoveAction;
        hover.row = target.row;
        hover.onRow = target.operation == DropOperation::copy;
        return hover;
    };
    m_table->onDrop = [this](const QMimeData* data, const QPoint& position) {
        const QList<DragEntry> entries = dragEntriesFromMimeData(data);
        const bool clips = !entries.isEmpty() && entries.first().dragClipText.has_value();
        const int row = clips ? (m_table->rowAt(position.y()) >= 0 ? m_table->rowAt(position.y())
                                                                   : int(m_content.lists.size()))
                              : m_table->gapAt(position);
        return acceptDrop(data, row);
    };
}

// --- Update cycle ------------------------------------------------------------------------------

void ListsTableView::applyInputs(const ListsTableInputs& inputs)
{
    m_content.lists = inputs.lists;
    m_content.markLookup = inputs.markLookup;
    m_content.activeListId = inputs.activeListId;
    m_marksRevision = inputs.marksRevision;
    m_listsRevision = inputs.listsRevision;
    m_hasCopiedItems = inputs.hasCopiedItems;
    m_callbacks = inputs.callbacks;
}

void ListsTableView::setInputs(const ListsTableInputs& inputs)
{
    const bool listsChanged =
        listsDiffer(m_content.lists, inputs.lists) || m_listsRevision != inputs.listsRevision;
    const bool marksChanged = m_marksRevision != inputs.marksRevision;
    applyInputs(inputs);
    if (listsChanged || marksChanged) {
        ++m_reloadCount;
        m_content.recomputeDurations();
        m_isUpdatingProgrammatically = true;
        m_model->reload();
        m_isUpdatingProgrammatically = false;
    } else {
        m_table->viewport()->update();
    }
    followActiveList();
}

void ListsTableView::followActiveList()
{
    qsizetype activeRow = -1;
    for (qsizetype i = 0; i < m_content.lists.size(); ++i) {
        if (m_content.activeListId == m_content.lists[i].id)
            activeRow = i;
    }
    QItemSelectionModel* selection = m_table->selectionModel();
    m_isUpdatingProgrammatically = true;
    if (activeRow >= 0 && !selection->isRowSelected(int(activeRow), {})) {
        selection->select(m_model->index(int(activeRow), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(m_model->index(int(activeRow), 0),
                                   QItemSelectionModel::NoUpdate);
    } else if (activeRow < 0 && selection->hasSelection()) {
        selection->clearSelection();
    }
    m_isUpdatingProgrammatically = false;
    m_table->viewport()->update();
}

int ListsTableView::clickedRow() const
{
    return m_menuClickedRow >= 0 && m_menuClickedRow < m_content.lists.size() ? m_menuClickedRow
                                                                              : -1;
}

void ListsTableView::reportSelection()
{
    m_table->viewport()->update();
    if (m_isUpdatingProgrammatically)
        return;
    const QList<int> rows = m_table->selectedRowNumbers();
    if (rows.isEmpty() || rows.first() >= m_content.lists.size())
        return;
    if (m_callbacks.onSelectList)
        callHost(m_callbacks.onSelectList, m_content.lists[rows.first()].id);
}

void ListsTableView::deselect()
{
    m_isUpdatingProgrammatically = true;
    m_table->selectionModel()->clearSelection();
    m_isUpdatingProgrammatically = false;
    if (m_callbacks.onDeselectList)
        callHost(m_callbacks.onDeselectList);
}

void ListsTableView::selectNeighbourList(int step)
{
    qsizetype row = -1;
    for (qsizetype i = 0; i < m_content.lists.size(); ++i) {
        if (m_content.activeListId == m_content.lists[i].id)
            row = i;
    }
    const qsizetype next = row + step;
    if (row < 0 || next < 0 || next >= m_content.lists.size())
        return;
    if (m_callbacks.onSelectList)
        callHost(m_callbacks.onSelectList, m_content.lists[next].id);
}

// --- Commands ----------------------------------------------------------------------------------

void ListsTableView::prepareContextMenu(int row)
{
    m_menuClickedRow = row >= 0 && row < m_content.lists.size() ? row : -1;
    updateContextMenu();
}

QSet<QUuid> ListsTableView::targetListIds() const
{
    const QList<int> rows = m_table->selectedRowNumbers();
    const int clicked = clickedRow();
    if (clicked >= 0 && !rows.contains(clicked))
        return {m_content.lists[clicked].id};
    QSet<QUuid> ids;
    for (const int row : rows) {
        if (row < m_content.lists.size())
            ids.insert(m_content.lists[row].id);
    }
    return ids;
}

void ListsTableView::updateContextMenu()
{
    const bool hasTargets = !targetListIds().isEmpty();
    m_pasteItemsAction->setEnabled(m_hasCopiedItems);
    m_colorMenuAction->setEnabled(hasTargets);
    for (QAction* action : m_colorMenu->actions())
        action->setEnabled(hasTargets);
    m_clearColorAction->setEnabled(hasTargets);
}

void ListsTableView::handleRename()
{
    const int row = clickedRow() >= 0 ? clickedRow() : m_table->lastSelectedRow();
    if (row >= 0 && row < m_content.lists.size() && m_callbacks.onRequestRename)
        callHost(m_callbacks.onRequestRename, m_content.lists[row].id);
}

void ListsTableView::handleDuplicate()
{
    const int row = clickedRow() >= 0 ? clickedRow() : m_table->lastSelectedRow();
    if (row >= 0 && row < m_content.lists.size() && m_callbacks.onDuplicateList)
        callHost(m_callbacks.onDuplicateList, m_content.lists[row].id);
}

void ListsTableView::handleCopyList()
{
    const int row = m_table->lastSelectedRow() >= 0 ? m_table->lastSelectedRow() : clickedRow();
    if (row >= 0 && row < m_content.lists.size() && m_callbacks.onCopyList)
        callHost(m_callbacks.onCopyList, m_content.lists[row].id);
}

void ListsTableView::handlePasteList()
{
    if (m_callbacks.onPasteList)
        callHost(m_callbacks.onPasteList);
}

void ListsTableView::handleMergeLists()
{
    if (clickedRow() >= 0 && m_callbacks.onRequestMerge)
        callHost(m_callbacks.onRequestMerge, m_content.lists[clickedRow()].id);
}

void ListsTableView::handlePasteItemsIntoList()
{
    if (clickedRow() >= 0 && m_callbacks.onPasteItemsIntoList)
        callHost(m_callbacks.onPasteItemsIntoList, m_content.lists[clickedRow()].id);
}

void ListsTableView::handleDelete()
{
    // One list per command, and a foreseeable one: the clicked row's, else the active list's,
    // else the topmost of the targets.
    const QSet<QUuid> targets = targetListIds();
    if (targets.isEmpty() || !m_callbacks.onDeleteList)
        return;
    const int clicked = clickedRow();
    if (clicked >= 0 && targets.contains(m_content.lists[clicked].id))
        return callHost(m_callbacks.onDeleteList, m_content.lists[clicked].id);
    if (m_content.activeListId && targets.contains(*m_content.activeListId))
        return callHost(m_callbacks.onDeleteList, *m_content.activeListId);
    for (const ProductionList& list : std::as_const(m_content.lists)) {
        if (targets.contains(list.id))
            return callHost(m_callbacks.onDeleteList, list.id);
    }
}

void ListsTableView::handleSetRowColor(const std::optional<QString>& hex)
{
    const QSet<QUuid> targets = targetListIds();
    if (!targets.isEmpty() && m_callbacks.onSetListRowCurationColor)
        callHost(m_callbacks.onSetListRowCurationColor, targets, hex);
}

void ListsTableView::handleHeaderClick(int section)
{
    m_sortOrder = toggledSortOrder(m_sortSection, m_sortOrder, section);
    m_sortSection = section;
    m_table->horizontalHeader()->setSortIndicator(section, m_sortOrder);
    saveColumnState();
    if (m_callbacks.onSortLists)
        callHost(m_callbacks.onSortLists,
                 listIdsSortedByColumn(m_content.lists, listsColumnIdentifier(ListsColumn(section)),
                                       m_sortOrder == Qt::AscendingOrder, m_content.markLookup));
}

void ListsTableView::saveColumnState()
{
    saveHeaderState(m_table->horizontalHeader(), m_defaults, columnsAutosaveKey);
}

// --- Mouse and drag and drop -------------------------------------------------------------------

bool ListsTableView::handleMousePress(QMouseEvent* event)
{
    m_menuClickedRow = -1;
    m_pendingReclickRow = -1;
    if (event->button() == Qt::RightButton)
        return true;
    const int row = m_table->rowAt(int(event->position().y()));
    if (event->button() == Qt::LeftButton && row >= 0 && event->modifiers() == Qt::NoModifier &&
        m_table->selectedRowNumbers() == QList<int>{row})
        m_pendingReclickRow = row;
    return false;
}

void ListsTableView::handleMouseRelease(bool moved)
{
    const int row = std::exchange(m_pendingReclickRow, -1);
    if (row >= 0 && !moved)
        m_table->selectionModel()->clearSelection(); // a click on the only selected row
}

void ListsTableView::startRowDrag()
{
    m_pendingReclickRow = -1;
    const QModelIndex current = m_table->currentIndex();
    const int row = current.isValid() ? current.row() : m_table->lastSelectedRow();
    if (row < 0 || row >= m_content.lists.size())
        return;
    auto* drag = new QDrag(m_table);
    drag->setMimeData(makeDragMimeData({{uuidText(m_content.lists[row].id), std::nullopt}}));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

ListsDropTarget ListsTableView::dropTargetFor(const QMimeData* data, int proposedRow) const
{
    return validateListsDrop(dragEntriesFromMimeData(data), proposedRow,
                             int(m_content.lists.size()));
}

bool ListsTableView::acceptDrop(const QMimeData* data, int row)
{
    QList<QUuid> ids;
    for (const ProductionList& list : std::as_const(m_content.lists))
        ids.append(list.id);
    const ListsDropOutcome outcome = acceptListsDrop(dragEntriesFromMimeData(data), row, ids);
    if (!outcome.accepted)
        return false;
    if (outcome.movedList && m_callbacks.onReorderList)
        callHost(m_callbacks.onReorderList, outcome.movedList->first, outcome.movedList->second);
    for (const ItemsDropOutcome::Copy& copy : outcome.copies) {
        if (m_callbacks.onCopyItemToList)
            callHost(m_callbacks.onCopyItemToList, copy.sourceListId, copy.itemId,
                     copy.targetListId);
    }
    return true;
}
