#include "marking/MarkingActionClipsTable.h"

#include "court/CourtChartSearch.h"
#include "marking/MarkingViewModel.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>

namespace {

const QString noValueText = QString(QChar(0x2014));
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
    connect(&m_viewModel, &MarkingViewModel::actionsChanged, this, [this] {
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
    });
}

void MarkingActionClipsTableModel::setRowIndices(const QList<qsizetype>& rowIndices)
{
    beginResetModel();
    m_rowIndices = rowIndices;
    rebuild();
    endResetModel();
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
    m_firstRow.reserve(m_valid.size());
    for (int row = 0; row < m_valid.size(); ++row)
        if (!m_firstRow.contains(m_valid[row])) // an index shown twice keeps its first row
            m_firstRow.insert(m_valid[row], row);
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
    const QList<QString>& actions = m_viewModel.actions();
    if (actionIndex < 0 || actionIndex >= actions.size())
        return {};
    const QString& line = actions[actionIndex];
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
    if (rowIndices == m_model->rowIndices())
        return;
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
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_selection.contains(m_model->actionIndexOfRow(row)))
            rows.select(m_model->index(row, 0), m_model->index(row, lastColumn));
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
