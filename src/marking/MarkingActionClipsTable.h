#pragma once

#include "marking/MarkingPanelSupport.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTableView>

#include <functional>

class MarkingViewModel;

// The marked actions of the view model as table rows: one row per shown action index, in the
// host's order. Row numbers come from a map built once per change of the rows, never from a
// search per cell; cells read the view model as they are drawn.
class MarkingActionClipsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Column { number, summary, note, category, start, end };
    // The action index of a row.
    static constexpr int actionIndexRole = Qt::UserRole + 1;

    MarkingActionClipsTableModel(MarkingViewModel& viewModel, MarkingActionClipsTableKind kind,
                                 QObject* parent = nullptr);

    // The action indices to show; those outside the view model's actions are left out.
    void setRowIndices(const QList<qsizetype>& rowIndices);
    // One more row at the end, for an action index: the rows before stay as they are.
    void appendRowIndex(qsizetype actionIndex);
    const QList<qsizetype>& rowIndices() const { return m_rowIndices; }
    const QList<qsizetype>& validRowIndices() const { return m_valid; }
    // The first row of an action index, -1 when it is not shown.
    int rowOfAction(qsizetype actionIndex) const;
    // Whether no action index is shown twice.
    bool rowsAreDistinct() const { return m_distinct; }
    qsizetype actionIndexOfRow(int row) const;

    MarkingActionClipsTableKind kind() const { return m_kind; }
    const QList<Column>& columns() const { return m_columns; }

    // Texts of the cells, as the table shows them.
    QString rowNumberText(qsizetype actionIndex) const;
    QString summaryText(qsizetype actionIndex) const;
    QString noteText(qsizetype actionIndex) const;
    QString categoryText(qsizetype actionIndex) const;
    QString startText(qsizetype actionIndex) const;
    QString endText(qsizetype actionIndex) const;
    // "%02d:%02d" of a time in milliseconds; "—" without one or for a negative one.
    static QString timeText(std::optional<qint64> ms);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<qsizetype> validIndices() const;
    void rebuild();
    void takeRow(int row);
    void takeActionsChange();
    QString cellText(Column column, qsizetype actionIndex) const;

    MarkingViewModel& m_viewModel;
    MarkingActionClipsTableKind m_kind;
    QList<Column> m_columns;
    QList<qsizetype> m_rowIndices;
    QList<qsizetype> m_valid;
    // Rows by action index; while row i shows action i for every row, none is kept.
    QHash<qsizetype, int> m_firstRow;
    bool m_rowsInOrder = true;
    bool m_distinct = true;
};

// The table of marked actions of the action panel and of the trim editor: several rows may be
// selected; a double click and a row menu act on a row when the host gives them an action.
// The selection is a set of action indices that the host owns: it sets it, and hears every
// change the user makes through selectionEdited.
class MarkingActionClipsTable : public QTableView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(qsizetype actionIndex)> onRowDoubleClick;
        std::function<void(qsizetype actionIndex)> onOpenDiagram;
    };

    MarkingActionClipsTable(MarkingViewModel& viewModel, MarkingActionClipsTableKind kind,
                            Actions actions, QWidget* parent = nullptr);

    MarkingActionClipsTableModel* tableModel() const { return m_model; }
    void setRowIndices(const QList<qsizetype>& rowIndices);

    QSet<qsizetype> selectedActionIndices() const { return m_selection; }
    // Selects exactly the rows of these action indices; announces nothing.
    void setSelectedActionIndices(const QSet<qsizetype>& selection);

    // The rows a row menu opened at a row applies to: the whole selection when that row is
    // selected, else the row alone; none for no row.
    QSet<qsizetype> menuTargets(int row) const;
    // The menu of a row, empty when the table has no double-click action.
    QMenu* makeRowMenu(int row, QWidget* parent);
    // Runs the double-click action on a row.
    void activateRow(int row);

signals:
    void selectionEdited(const QSet<qsizetype>& selection);

private:
    void applySelectionToView();
    void readSelectionFromView();
    void configureColumns();
    static qsizetype oneOf(const QSet<qsizetype>& targets, qsizetype preferred);

    MarkingActionClipsTableModel* m_model;
    Actions m_actions;
    QSet<qsizetype> m_selection;
    bool m_applying = false;
};
