#include "marking/MarkingActionClipsTable.h"

#include "court/CourtChartSearch.h"
#include "marking/MarkingNoValueText.h"
#include "marking/MarkingViewModel.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>

#include <algorithm>

namespace {

const QString summarySeparator = QStringLiteral(" ") + QChar(0x2013) + QStringLiteral(" ");

struct ColumnSpec {
    MarkingActionClipsTableModel::Column column;
    const char* title; // a key, or the text itself for "#"
    int minimumWidth;
    int idealWidth;
};

const QList<ColumnSpec>& columnSpecs()
{
    using C = MarkingActionClipsTableModel::Column;
    static const QList<ColumnSpec> specs{
        {C::number, "#", 36, 44},
        {C::summary, "marking.marca", 100, 220},
        {C::note, "marking.nota", 72, 180},
        {C::category, "marking.2.categoria", 80, 160},
        {C::start, "marking.col.inicio", 52, 64},
        {C::end, "marking.col.fin", 52, 64},
    };
    return specs;
}

const ColumnSpec& specOf(MarkingActionClipsTableModel::Column column)
{
    for (const ColumnSpec& spec : columnSpecs()) {
        if (spec.column == column)
            return spec;
    }
    return columnSpecs().first();
}

} // namespace

// --- Model ----------------------------------------------------------------------------------

MarkingActionClipsTableModel::MarkingActionClipsTableModel(MarkingViewModel& viewModel,
                                                           MarkingActionClipsTableKind kind,
                                                           QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_kind(kind)
{
    using C = Column;
    if (kind == MarkingActionClipsTableKind::actionPanel)
        m_columns = {C::number, C::summary, C::note, C::start, C::end};
    else
        m_columns = {C::number, C::category, C::start, C::end};
    // Lines and records change in place (a rename, a new time): redraw; the rows themselves
    // follow the host's indices, checked again against the new count.
    connect(&m_viewModel, &MarkingViewModel::actionsChanged, this,
            &MarkingActionClipsTableModel::takeActionsChange);
}

void MarkingActionClipsTableModel::takeActionsChange()
{
    using Kind = MarkingViewModel::ActionsChange::Kind;
    const MarkingViewModel::ActionsChange& change = m_viewModel.lastActionsChange();
    const bool allShownValid = m_valid.size() == m_rowIndices.size();
    // A new line at the end is not one of the rows shown (they were all valid before it): the
    // host adds its row. A rewritten line redraws its row alone.
    if (change.kind == Kind::appended && allShownValid)
        return;
    if (change.kind == Kind::replaced && allShownValid && m_distinct) {
        const int row = rowOfAction(change.index);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        return;
    }
    if (validIndices() == m_valid) {
        // Same rows: redraw them, keeping the view's selection and scroll position.
        if (!m_valid.isEmpty())
            emit dataChanged(index(0, 0),
                             index(int(m_valid.size()) - 1, int(m_columns.size()) - 1));
        return;
    }
    beginResetModel();
    rebuild();
    endResetModel();
}

void MarkingActionClipsTableModel::setRowIndices(const QList<qsizetype>& rowIndices)
{
    beginResetModel();
    m_rowIndices = rowIndices;
    rebuild();
    endResetModel();
}

void MarkingActionClipsTableModel::appendRowIndex(qsizetype actionIndex)
{
    if (actionIndex < 0 || actionIndex >= m_viewModel.actions().size()) {
        m_rowIndices.append(actionIndex); // kept for when it names an action
        return;
    }
    const int row = int(m_valid.size());
    beginInsertRows({}, row, row);
    m_rowIndices.append(actionIndex);
    m_valid.append(actionIndex);
    takeRow(row);
    endInsertRows();
}

int MarkingActionClipsTableModel::rowOfAction(qsizetype actionIndex) const
{
    if (m_rowsInOrder)
        return actionIndex >= 0 && actionIndex < m_valid.size() ? int(actionIndex) : -1;
    return m_firstRow.value(actionIndex, -1);
}

QList<qsizetype> MarkingActionClipsTableModel::validIndices() const
{
    const qsizetype count = m_viewModel.actions().size();
    QList<qsizetype> valid;
    valid.reserve(m_rowIndices.size());
    for (const qsizetype index : std::as_const(m_rowIndices)) {
        if (index >= 0 && index < count)
            valid.append(index);
    }
    return valid;
}

void MarkingActionClipsTableModel::rebuild()
{
    m_valid = validIndices();
    m_firstRow.clear();
    m_rowsInOrder = true;
    m_distinct = true;
    for (int row = 0; row < m_valid.size(); ++row)
        takeRow(row);
}

void MarkingActionClipsTableModel::takeRow(int row)
{
    const qsizetype actionIndex = m_valid[row];
    if (m_rowsInOrder && actionIndex == row)
        return;
    if (m_rowsInOrder) {
        // The rows leave the plain order: the map takes the rows before this one.
        m_rowsInOrder = false;
        m_firstRow.reserve(m_valid.size());
        for (int before = 0; before < row; ++before)
            m_firstRow.insert(m_valid[before], before);
    }
    if (m_firstRow.contains(actionIndex)) {
        m_distinct = false; // an index shown twice keeps its first row
        return;
    }
    m_firstRow.insert(actionIndex, row);
}

qsizetype MarkingActionClipsTableModel::actionIndexOfRow(int row) const
{
    return row >= 0 && row < m_valid.size() ? m_valid[row] : -1;
}

QString MarkingActionClipsTableModel::timeText(std::optional<qint64> ms)
{
    if (!ms || *ms < 0)
        return noValueText;
    return courtClockText(*ms);
}

QString MarkingActionClipsTableModel::rowNumberText(qsizetype actionIndex) const
{
    const int row = rowOfAction(actionIndex);
    return QString::number(row < 0 ? 1 : row + 1);
}

QString MarkingActionClipsTableModel::summaryText(qsizetype actionIndex) const
{
    if (actionIndex < 0 || actionIndex >= m_viewModel.actions().size())
        return {};
    const QString line = m_viewModel.shownActionLine(actionIndex);
    const qsizetype at = line.indexOf(summarySeparator);
    if (at < 0)
        return line;
    return line.mid(at + summarySeparator.size()).trimmed();
}

QString MarkingActionClipsTableModel::noteText(qsizetype actionIndex) const
{
    const auto& records = m_viewModel.metadata();
    if (actionIndex < 0 || actionIndex >= records.size())
        return {};
    return records[actionIndex].note.value_or(QString());
}

QString MarkingActionClipsTableModel::categoryText(qsizetype actionIndex) const
{
    return m_viewModel.actionCategoryText(actionIndex);
}

QString MarkingActionClipsTableModel::startText(qsizetype actionIndex) const
{
    return timeText(m_viewModel.actionStartMs(actionIndex));
}

QString MarkingActionClipsTableModel::endText(qsizetype actionIndex) const
{
    return timeText(m_viewModel.actionEndMs(actionIndex));
}

QString MarkingActionClipsTableModel::cellText(Column column, qsizetype actionIndex) const
{
    switch (column) {
    case Column::number:
        return rowNumberText(actionIndex);
    case Column::summary:
        return summaryText(actionIndex);
    case Column::note:
        return noteText(actionIndex);
    case Column::category:
        return categoryText(actionIndex);
    case Column::start:
        return startText(actionIndex);
    case Column::end:
        break;
    }
    return endText(actionIndex);
}

int MarkingActionClipsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_valid.size());
}

int MarkingActionClipsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MarkingActionClipsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_valid.size() || index.column() >= m_columns.size())
        return {};
    const qsizetype actionIndex = m_valid[index.row()];
    const Column column = m_columns[index.column()];
    const bool digits =
        column == Column::number || column == Column::start || column == Column::end;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (role == Qt::ToolTipRole && digits)
            return {};
        return cellText(column, actionIndex);
    case Qt::FontRole:
        return digits ? QVariant(uiFont(UiTextStyle::body, true)) : QVariant();
    case Qt::ForegroundRole:
        return column == Column::note ? QVariant(uiColor(UiColor::secondary)) : QVariant();
    case Qt::TextAlignmentRole:
        return digits ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                      : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case actionIndexRole:
        return qlonglong(actionIndex);
    default:
        return {};
    }
}

QVariant MarkingActionClipsTableModel::headerData(int section, Qt::Orientation orientation,
                                                  int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size())
        return {};
    const ColumnSpec& spec = specOf(m_columns[section]);
    const QString title = QString::fromLatin1(spec.title);
    return spec.column == Column::number ? title : localizedAppString(title);
}

// --- View -----------------------------------------------------------------------------------

MarkingActionClipsTable::MarkingActionClipsTable(MarkingViewModel& viewModel,
                                                 MarkingActionClipsTableKind kind, Actions actions,
                                                 QWidget* parent)
    : QTableView(parent), m_model(new MarkingActionClipsTableModel(viewModel, kind, this)),
      m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("markingActionClipsTable"));
    setAccessibleName(localizedAppString(QStringLiteral("marking.acciones")));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    // Two lines of text at most.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().lineSpacing() * 2 + 8);
    configureColumns();

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MarkingActionClipsTable::readSelectionFromView);
    connect(m_model, &QAbstractItemModel::modelReset, this,
            &MarkingActionClipsTable::applySelectionToView);

    if (m_actions.onRowDoubleClick) {
        connect(this, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { activateRow(index.row()); });
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            const int row = indexAt(at).row();
            if (QMenu* menu = makeRowMenu(row, this)) {
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(viewport()->mapToGlobal(at));
            }
        });
    }
}

void MarkingActionClipsTable::configureColumns()
{
    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setMinimumSectionSize(36);
    const auto& columns = m_model->columns();
    for (int section = 0; section < columns.size(); ++section) {
        const ColumnSpec& spec = specOf(columns[section]);
        const bool stretches = columns[section] == MarkingActionClipsTableModel::Column::summary ||
                               columns[section] == MarkingActionClipsTableModel::Column::category;
        header->setSectionResizeMode(section,
                                     stretches ? QHeaderView::Stretch : QHeaderView::Interactive);
        header->resizeSection(section, spec.idealWidth);
    }
}

void MarkingActionClipsTable::setRowIndices(const QList<qsizetype>& rowIndices)
{
    const QList<qsizetype>& shown = m_model->rowIndices();
    if (rowIndices == shown)
        return;
    // One action more at the end (a new action while every action is listed): one row more.
    if (rowIndices.size() == shown.size() + 1 &&
        std::equal(shown.cbegin(), shown.cend(), rowIndices.cbegin())) {
        m_model->appendRowIndex(rowIndices.last());
        return;
    }
    m_model->setRowIndices(rowIndices);
}

void MarkingActionClipsTable::setSelectedActionIndices(const QSet<qsizetype>& selection)
{
    m_selection = selection;
    applySelectionToView();
}

void MarkingActionClipsTable::applySelectionToView()
{
    m_applying = true;
    QItemSelection rows;
    const int lastColumn = m_model->columnCount() - 1;
    const auto selectRow = [&](int row) {
        rows.select(m_model->index(row, 0), m_model->index(row, lastColumn));
    };
    if (m_model->rowsAreDistinct()) {
        // Each selected action has one row at most: look those up, in row order.
        QList<int> selectedRows;
        for (const qsizetype actionIndex : std::as_const(m_selection)) {
            if (const int row = m_model->rowOfAction(actionIndex); row >= 0)
                selectedRows.append(row);
        }
        std::sort(selectedRows.begin(), selectedRows.end());
        for (const int row : std::as_const(selectedRows))
            selectRow(row);
    } else {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_selection.contains(m_model->actionIndexOfRow(row)))
                selectRow(row);
        }
    }
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    m_applying = false;
}

void MarkingActionClipsTable::readSelectionFromView()
{
    if (m_applying)
        return;
    QSet<qsizetype> selection;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selection.insert(m_model->actionIndexOfRow(index.row()));
    // Selected actions that are not shown stay out of the user's selection, as rows do.
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionEdited(m_selection);
}

QSet<qsizetype> MarkingActionClipsTable::menuTargets(int row) const
{
    const qsizetype actionIndex = m_model->actionIndexOfRow(row);
    if (actionIndex < 0)
        return {};
    if (m_selection.contains(actionIndex))
        return m_selection;
    return {actionIndex};
}

qsizetype MarkingActionClipsTable::oneOf(const QSet<qsizetype>& targets, qsizetype preferred)
{
    if (targets.contains(preferred))
        return preferred;
    return targets.isEmpty() ? -1 : *std::min_element(targets.cbegin(), targets.cend());
}

QMenu* MarkingActionClipsTable::makeRowMenu(int row, QWidget* parent)
{
    if (!m_actions.onRowDoubleClick)
        return nullptr;
    const QSet<qsizetype> targets = menuTargets(row);
    if (targets.isEmpty())
        return nullptr;
    const qsizetype target = oneOf(targets, m_model->actionIndexOfRow(row));
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("markingActionRowMenu"));
    QAction* edit = menu->addAction(localizedAppString(QStringLiteral("marking.editar.in.out")));
    edit->setObjectName(QStringLiteral("editInOut"));
    connect(edit, &QAction::triggered, this,
            [this, target] { m_actions.onRowDoubleClick(target); });
    if (m_actions.onOpenDiagram) {
        QAction* diagram = menu->addAction(localizedAppString(QStringLiteral("marking.diagrama")));
        diagram->setObjectName(QStringLiteral("openDiagram"));
        connect(diagram, &QAction::triggered, this,
                [this, target] { m_actions.onOpenDiagram(target); });
    }
    return menu;
}

void MarkingActionClipsTable::activateRow(int row)
{
    const qsizetype actionIndex = m_model->actionIndexOfRow(row);
    if (actionIndex < 0 || !m_actions.onRowDoubleClick)
        return;
    m_actions.onRowDoubleClick(actionIndex);
}
