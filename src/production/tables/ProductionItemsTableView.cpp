#include "production/tables/ProductionItemsTableView.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/HostCallback.h"
#include "production/tables/ProductionItemsTableActions.h"
#include "production/tables/ProductionItemsTableDelegate.h"
#include "production/tables/ProductionTableSetup.h"
#include "ui/UiStyle.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderHeight = 26;
constexpr int kInitialFocusAttempts = 12;
constexpr int kInitialFocusRetryMs = 50;

const ColumnSize kItemsColumnSizes[kProductionItemsColumnCount] = {
    {28, 28},   {68, 48},   {52, 44}, {160, 100}, {220, 120},
    {220, 120}, {260, 150}, {80, 60}, {80, 60},
};

// Which columns give way where the table is narrower than its columns: the free texts first,
// then the category, then the order and the diagram; In and Out keep their widths and stay in
// sight.
int givingWay(ProductionItemsColumn column)
{
    switch (column) {
    case ProductionItemsColumn::descriptores:
    case ProductionItemsColumn::notas:
    case ProductionItemsColumn::video:
        return 1;
    case ProductionItemsColumn::categoria:
        return 2;
    case ProductionItemsColumn::orden:
    case ProductionItemsColumn::diagrama:
        return 3;
    case ProductionItemsColumn::check:
    case ProductionItemsColumn::start:
    case ProductionItemsColumn::end:
        break;
    }
    return 0;
}

bool isSortable(int section)
{
    const auto column = ProductionItemsColumn(section);
    return column != ProductionItemsColumn::check && column != ProductionItemsColumn::orden &&
           column != ProductionItemsColumn::diagrama;
}

// The items changed when a row's id or position differs, or the store says the lists did.
bool itemsDiffer(const QList<ProductionItem>& a, const QList<ProductionItem>& b)
{
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].position != b[i].position)
            return true;
    }
    return false;
}

// The ids in one set and not the other.
QSet<QUuid> changedIds(const QSet<QUuid>& a, const QSet<QUuid>& b)
{
    return (a - b) + (b - a);
}

// Repaints the rows of the ids: a selection or check change redraws the rows it touched, not
// the whole table. Many rows at once repaint it all.
void updateRowsOf(DeselectableTableView* table, const QList<QUuid>& rowIds, const QSet<QUuid>& ids)
{
    constexpr qsizetype kManyRows = 64;
    QWidget* viewport = table->viewport();
    if (ids.size() > kManyRows) {
        viewport->update();
        return;
    }
    for (int row = 0; row < rowIds.size(); ++row) {
        if (ids.contains(rowIds[row]))
            viewport->update(QRect(0, table->rowViewportPosition(row), viewport->width(),
                                   table->rowHeight(row)));
    }
}

} // namespace

const QString ProductionItemsTableView::columnsAutosaveKey =
    QStringLiteral("quillmere.production.items.columns.v2");

ProductionItemsTableView::ProductionItemsTableView(const ProductionItemsTableInputs& inputs,
                                                   UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), m_defaults(defaults)
{
    buildTable();
    applyInputs(inputs);
    m_content.lookups.rebuildIndexes();
    buildContextMenu();
    wireTable();
    applyInteractionMode();
    reload();
    m_lastFocusNonce = inputs.focusNonce;
    if (m_autoFocusOnAppear && !m_didRequestInitialFocus) {
        m_didRequestInitialFocus = true;
        m_initialFocusAttempts = 0;
        requestInitialFocus();
    }
    mirrorBoundSelection();
}

ProductionItemsTableView::~ProductionItemsTableView() = default;

void ProductionItemsTableView::buildTable()
{
    m_table = new DeselectableTableView(this);
    m_table->setObjectName(QStringLiteral("quillmere.production.items"));
    m_table->setAccessibleName(localizedAppString(QStringLiteral("production.clips")));
    m_model = new ProductionItemsTableModel(m_content, this);
    m_delegate = new ProductionItemsTableDelegate(m_content, this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    configureProductionTable(m_table);
    QHeaderView* header = m_table->horizontalHeader();
    configureProductionHeader(header);
    header->setMinimumSectionSize(28);
    for (int section = 0; section < kProductionItemsColumnCount; ++section) {
        header->resizeSection(section, kItemsColumnSizes[section].width);
        header->setSectionResizeMode(section,
                                     section == 0 ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    restoreColumnState();
    keepCheckColumnFirst();
    // The last column takes the room a wide window leaves, so the rows' columns reach its edge;
    // set after the restore, which carries the flag of the state it restores.
    header->setStretchLastSection(true);
    for (int section = 0; section < kProductionItemsColumnCount; ++section)
        m_givenColumnWidths.append(header->sectionSize(section));
    m_table->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void ProductionItemsTableView::wireTable()
{
    QHeaderView* header = m_table->horizontalHeader();
    connect(header, &QHeaderView::sectionPressed, this, [this](int section) {
        if (ProductionItemsColumn(section) == ProductionItemsColumn::check)
            handleCheckHeaderClick();
    });
    connect(header, &QHeaderView::sectionClicked, this,
            &ProductionItemsTableView::handleHeaderClick);
    QList<int> minimumWidths;
    for (const ColumnSize& size : kItemsColumnSizes)
        minimumWidths.append(size.minimumWidth);
    keepHeaderState(
        header, this, m_defaults, columnsAutosaveKey, minimumWidths,
        [this] { keepCheckColumnFirst(); }, [this] { return m_fittingColumns; });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { noteColumnResize(section, size); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProductionItemsTableView::reportTableSelection);

    QPointer<ProductionItemsTableView> self(this);
    m_table->onDeselectKey = [self] {
        if (self)
            self->clearSelection();
    };
    m_table->onPreviousKey = [self] {
        if (self && self->m_callbacks.onSelectPreviousItem)
            callHost(self->m_callbacks.onSelectPreviousItem);
    };
    m_table->onNextKey = [self] {
        if (self && self->m_callbacks.onSelectNextItem)
            callHost(self->m_callbacks.onSelectNextItem);
    };
    m_table->onMousePress = [this](QMouseEvent* event) { return handleMousePress(event); };
    m_table->onMouseRelease = [this](QMouseEvent* event, bool moved) {
        handleMouseRelease(event, moved);
    };
    m_table->onMouseDoubleClick = [this](QMouseEvent* event) {
        handleDoubleClick(m_table->rowAt(int(event->position().y())));
        return true;
    };
    m_table->onContextMenu = [this](const QPoint& position, const QPoint& global) {
        prepareContextMenu(m_table->rowAt(position.y()));
        m_menu->popup(global);
    };
    m_table->onStartDrag = [this] { startRowDrag(); };
    m_table->onDragHover = [this](const QMimeData* data, const QPoint& position) {
        DeselectableTableView::DropHover hover;
        const DropOperation operation = dropOperationFor(data);
        if (operation == DropOperation::none)
            return hover;
        hover.action = operation == DropOperation::copy ? Qt::CopyAction : Qt::MoveAction;
        hover.row = m_table->gapAt(position);
        return hover;
    };
    m_table->onDrop = [this](const QMimeData* data, const QPoint& position) {
        return acceptDrop(data, m_table->gapAt(position));
    };
}

// --- Update cycle ------------------------------------------------------------------------------

void ProductionItemsTableView::applyInputs(const ProductionItemsTableInputs& inputs)
{
    m_content.items = inputs.items;
    m_content.rowIds.clear();
    m_content.rowIds.reserve(inputs.items.size());
    for (const ProductionItem& item : inputs.items)
        m_content.rowIds.append(item.id);
    m_content.listId = inputs.listId;
    m_content.lookups.markLookup = inputs.markLookup;
    m_content.lookups.categories = inputs.categories;
    m_content.lookups.descriptors = inputs.descriptors;
    m_content.lookups.mediaItems = inputs.mediaItems;
    m_content.lookups.diagramTitle = inputs.diagramTitleProvider;
    m_content.selectedItemIds = inputs.selectedItemIds;
    m_content.checkedItemIds = inputs.checkedItemIds;
    m_content.interactionMode = inputs.interactionMode;
    m_content.diagramLinkProvider = inputs.diagramLinkProvider;
    m_callbacks = inputs.callbacks;
    m_marksRevision = inputs.marksRevision;
    m_videoResolutionRevision = inputs.videoResolutionRevision;
    m_listsRevision = inputs.listsRevision;
    m_autoFocusOnAppear = inputs.autoFocusOnAppear;
}

void ProductionItemsTableView::setInputs(const ProductionItemsTableInputs& inputs)
{
    const bool itemsChanged =
        itemsDiffer(m_content.items, inputs.items) || m_listsRevision != inputs.listsRevision;
    const bool lookupsChanged = m_marksRevision != inputs.marksRevision ||
                                m_videoResolutionRevision != inputs.videoResolutionRevision;
    const QSet<QUuid> shownStateChanges =
        changedIds(m_content.selectedItemIds, inputs.selectedItemIds) +
        changedIds(m_content.checkedItemIds, inputs.checkedItemIds);
    const bool checkedChanged = m_content.checkedItemIds != inputs.checkedItemIds;
    const bool modeChanged = !(m_content.interactionMode == inputs.interactionMode);
    applyInputs(inputs);
    if (itemsChanged || lookupsChanged)
        m_content.lookups.rebuildIndexes();
    if (itemsChanged || lookupsChanged || modeChanged)
        m_delegate->invalidateRows();
    if (modeChanged)
        applyInteractionMode();

    if (inputs.focusNonce != m_lastFocusNonce) {
        m_lastFocusNonce = inputs.focusNonce;
        QPointer<DeselectableTableView> table(m_table);
        QTimer::singleShot(0, this, [table] {
            if (table && table->isVisible())
                table->setFocus(Qt::OtherFocusReason);
        });
    } else if (m_autoFocusOnAppear && !m_didRequestInitialFocus) {
        m_didRequestInitialFocus = true;
        m_initialFocusAttempts = 0;
        requestInitialFocus();
    }

    if (itemsChanged || lookupsChanged) {
        reload();
    } else if (!shownStateChanges.isEmpty()) {
        // Cells paint the selection and the check marks: a repaint of their rows shows them.
        if (checkedChanged)
            m_model->refreshHeader();
        updateRowsOf(m_table, m_content.rowIds, shownStateChanges);
    }
    mirrorBoundSelection();
}

void ProductionItemsTableView::reload()
{
    ++m_reloadCount;
    m_delegate->invalidateRows();
    m_content.lookups.noCategoryText =
        localizedAppString(QStringLiteral("production.sin.categoria"));
    const int scroll = m_table->verticalScrollBar()->value();
    m_isUpdatingProgrammatically = true;
    m_model->reload();
    m_isUpdatingProgrammatically = false;
    m_table->verticalScrollBar()->setValue(scroll);
    m_model->refreshHeader();
}

void ProductionItemsTableView::mirrorBoundSelection()
{
    // The bound selection always wins: the table reports the user's changes as they happen, so
    // a host that narrows the selection (a move to the next row, a deletion) is never undone.
    QList<int> desired;
    for (int row = 0; row < m_content.rowIds.size(); ++row) {
        if (m_content.selectedItemIds.contains(m_content.rowIds[row]))
            desired.append(row);
    }
    if (m_table->selectedRowNumbers() == desired)
        return;
    selectRowsProgrammatically(desired, true);
}

void ProductionItemsTableView::selectRowsProgrammatically(const QList<int>& rows,
                                                          bool scrollToFirst)
{
    QItemSelection selection;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_model->index(rows[i], 0),
                         m_model->index(rows[j], kProductionItemsColumnCount - 1));
        i = j + 1;
    }
    m_isUpdatingProgrammatically = true;
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        m_table->selectionModel()->setCurrentIndex(m_model->index(rows.first(), 0),
                                                   QItemSelectionModel::NoUpdate);
    m_isUpdatingProgrammatically = false;
    if (scrollToFirst && !rows.isEmpty())
        m_table->scrollTo(m_model->index(rows.first(), 0));
}

void ProductionItemsTableView::reportTableSelection()
{
    // The view repaints the rows whose selection changed; the cells paint the host's.
    if (m_isUpdatingProgrammatically)
        return;
    QSet<QUuid> ids;
    std::optional<QUuid> topmost;
    for (const int row : m_table->selectedRowNumbers()) {
        if (row < m_content.rowIds.size()) {
            ids.insert(m_content.rowIds[row]);
            if (!topmost)
                topmost = m_content.rowIds[row];
        }
    }
    beginChoiceReport(topmost);
    if (m_callbacks.onSelectionChanged)
        callHost(m_callbacks.onSelectionChanged, ids);
    if (topmost && m_callbacks.onSelect)
        callHost(m_callbacks.onSelect, *topmost);
}

void ProductionItemsTableView::beginChoiceReport(const std::optional<QUuid>& item)
{
    // A double click goes with the press before it: the choice that press's selection made is
    // the one the double click tells of again.
    const quint64 press = m_table->pressInHand();
    if (press == 0 || press != m_choicePress)
        ++m_reportedChoice;
    m_choicePress = press;
    m_reportedChoiceItem = item;
}

void ProductionItemsTableView::clearSelection()
{
    m_isUpdatingProgrammatically = true;
    m_table->selectionModel()->clearSelection();
    m_isUpdatingProgrammatically = false;
    m_reportedChoiceItem.reset();
    if (m_callbacks.onSelectionChanged)
        callHost(m_callbacks.onSelectionChanged, QSet<QUuid>{});
}

void ProductionItemsTableView::handleDoubleClick(int row)
{
    if (row < 0 || row >= m_content.rowIds.size())
        row = m_table->lastSelectedRow();
    if (row < 0 || row >= m_content.rowIds.size())
        return;
    const QUuid id = m_content.rowIds[row];
    beginChoiceReport(id);
    if (m_content.selectedItemIds != QSet<QUuid>{id}) {
        selectRowsProgrammatically({row}, false);
        m_content.selectedItemIds = {id};
        if (m_callbacks.onSelectionChanged)
            callHost(m_callbacks.onSelectionChanged, QSet<QUuid>{id});
    }
    if (m_callbacks.onDoubleClick)
        callHost(m_callbacks.onDoubleClick, id);
}

// --- Focus -------------------------------------------------------------------------------------

void ProductionItemsTableView::requestInitialFocus()
{
    if (m_table->isVisible()) {
        m_table->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (++m_initialFocusAttempts >= kInitialFocusAttempts)
        return;
    QPointer<ProductionItemsTableView> self(this);
    QTimer::singleShot(kInitialFocusRetryMs, this, [self] {
        if (self)
            self->requestInitialFocus();
    });
}

// --- Columns -----------------------------------------------------------------------------------

void ProductionItemsTableView::restoreColumnState()
{
    QHeaderView* header = m_table->horizontalHeader();
    if (!restoreHeaderState(header, m_defaults, columnsAutosaveKey))
        return;
    // A saved state may hold any sizes: the minimums and the fixed check column still hold.
    for (int section = 0; section < kProductionItemsColumnCount; ++section) {
        if (section == 0 || header->sectionSize(section) < kItemsColumnSizes[section].minimumWidth)
            header->resizeSection(section, kItemsColumnSizes[section].width);
        header->setSectionResizeMode(section,
                                     section == 0 ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    m_sortSection = header->sortIndicatorSection() < kProductionItemsColumnCount
                        ? header->sortIndicatorSection()
                        : -1;
    m_sortOrder = header->sortIndicatorOrder();
}

bool ProductionItemsTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumnsToWidth();
    return QWidget::eventFilter(watched, event);
}

void ProductionItemsTableView::noteColumnResize(int section, int size)
{
    QHeaderView* header = m_table->horizontalHeader();
    // The last column's width is the room the others leave it.
    if (m_fittingColumns || section < 0 || section >= m_givenColumnWidths.size() ||
        header->visualIndex(section) == header->count() - 1)
        return;
    m_givenColumnWidths[section] = size;
}

void ProductionItemsTableView::fitColumnsToWidth()
{
    QHeaderView* header = m_table->horizontalHeader();
    QList<int> minimums;
    QList<int> ways;
    for (int section = 0; section < kProductionItemsColumnCount; ++section) {
        minimums.append(kItemsColumnSizes[section].minimumWidth);
        ways.append(givingWay(ProductionItemsColumn(section)));
    }
    const QList<int> fitted =
        columnWidthsWithin(m_givenColumnWidths, minimums, ways, m_table->viewport()->width());
    const QScopedValueRollback<bool> fitting(m_fittingColumns, true);
    for (int section = 0; section < kProductionItemsColumnCount; ++section) {
        if (header->sectionSize(section) != fitted[section])
            header->resizeSection(section, fitted[section]);
    }
}

void ProductionItemsTableView::saveColumnState()
{
    saveHeaderState(m_table->horizontalHeader(), m_defaults, columnsAutosaveKey);
}

void ProductionItemsTableView::keepCheckColumnFirst()
{
    QHeaderView* header = m_table->horizontalHeader();
    const int visual = header->visualIndex(int(ProductionItemsColumn::check));
    if (visual > 0) {
        const QSignalBlocker blocker(header);
        header->moveSection(visual, 0);
    }
}

void ProductionItemsTableView::handleHeaderClick(int section)
{
    QHeaderView* header = m_table->horizontalHeader();
    if (!isSortable(section)) {
        header->setSortIndicator(m_sortSection, m_sortOrder);
        return;
    }
    m_sortOrder = toggledSortOrder(m_sortSection, m_sortOrder, section);
    m_sortSection = section;
    header->setSortIndicator(section, m_sortOrder);
    saveColumnState();
    // A sort reorders the list once, through the host; the rows stay until it answers.
    if (!m_content.interactionMode.allowsDragging() || !m_content.listId)
        return;
    const QList<QUuid> ids = itemIdsSortedByColumn(
        m_content.items, productionItemsColumnIdentifier(ProductionItemsColumn(section)),
        m_sortOrder == Qt::AscendingOrder, m_content.lookups);
    if (m_callbacks.onSortItems)
        callHost(m_callbacks.onSortItems, *m_content.listId, ids);
}
