#pragma once

#include "diagram/mode/PlayDiagramLibrarySidebar.h"
#include "playbook/PlayLibraryTable.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>

#include <optional>

class ModalSheet;
struct PlayLibraryColumnSpec;
class PlayLibraryMetadataManagerSheet;
class PlayLibraryMetadataMenuPicker;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

// The rows of the library table: season, group, team and play name, an em dash for an empty
// value.
class PlayLibraryTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<PlayLibraryEntry> rows);
    const QList<PlayLibraryEntry>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<PlayLibraryEntry> m_rows;
};

// The library pane of the diagram screen: header with the count, selection bar, the filter bar
// in the order of the visible columns, and a sortable table with several rows selectable.
class PlayLibrarySidebarView final : public PlayDiagramLibrarySidebar {
    Q_OBJECT
public:
    explicit PlayLibrarySidebarView(PlayDiagramLibrarySidebarConfig config,
                                    QWidget* parent = nullptr);

    void setEntries(const QList<PlayLibraryEntry>& entries) override;
    void setSelectedEntryId(const std::optional<QString>& entryId) override;
    void refreshFilters() override;

    QList<PlayLibraryEntry> displayedRows() const { return m_model->rows(); }
    QList<PlayLibraryEntry> selectedEntries() const;
    const QSet<QString>& tableSelection() const { return m_tableSelection; }
    // Replaces the selection as the table does when the user selects rows.
    void setTableSelection(const QSet<QString>& selection);
    QList<PlayLibrarySortKey> sortOrder() const { return m_sortOrder; }
    QList<PlayLibraryTableColumnKind> filterOrder() const { return m_filterOrder; }
    // The row menu of a row (by its identity); the caller owns it.
    QMenu* makeContextMenu(const PlayLibraryEntry& row, QWidget* parent);

    QTableView* table() const { return m_table; }
    QLabel* countLabel() const { return m_count; }
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* selectionBar() const { return m_selectionBar; }
    QLabel* selectionBadge() const { return m_badge; }
    QWidget* filterBar() const { return m_filterBar; }
    QLineEdit* nameField() const { return m_name; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* manageButton() const { return m_manage; }
    QToolButton* deselectButton() const { return m_deselect; }
    QToolButton* shareButton() const { return m_share; }
    QToolButton* sendButton() const { return m_send; }
    QToolButton* deleteButton() const { return m_delete; }
    ModalSheet* presentedSheet() const;
    // What the create sheet of a filter picker does with its value.
    void registerCreatedValue(const QString& value, PlayLibraryMetadataCatalog::Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlayLibrarySidebarFilters filters() const;
    QWidget* makeHeader();
    QWidget* makeSelectionBar();
    void rebuildFilterBar();
    QWidget* makeNameField(QWidget* parent);
    void rebuildRows();
    void showSelectionInTable();
    void readTableSelection();
    void selectionChanged();
    void showCounts();
    void sortByColumn(int section);
    void showSortIndicator();
    void restoreColumnCustomization();
    void columnsChanged();
    void keepColumnWidth(int logical, int newSize);
    // The column's widths, raised to what its title needs to show whole.
    PlayLibraryColumnSpec shownColumnSpec(int logical) const;
    void showHeaderMenu(const QPoint& at);
    void openManager(PlayLibraryMetadataCatalog::Kind kind);
    void openCreate(PlayLibraryMetadataCatalog::Kind kind);

    PlayDiagramLibrarySidebarConfig m_config;
    PlayLibraryTableModel* m_model = nullptr;
    QSet<QString> m_tableSelection;
    QList<PlayLibrarySortKey> m_sortOrder{{PlayLibraryTableColumnKind::playName, Qt::AscendingOrder}};
    QList<PlayLibraryTableColumnKind> m_filterOrder = allPlayLibraryTableColumnKinds();
    std::optional<PlayLibraryColumnCustomization> m_customization;
    PlayLibraryFilterPickers m_pickers;
    QPointer<PlayLibraryMetadataManagerSheet> m_manager;
    QPointer<ModalSheet> m_createSheet;
    PlayLibrarySidebarFilters m_shownFilters;
    PlayLibraryCollationKeys m_collationKeys;
    // All entries in the table's order, kept while the entries and the order stay: filtering
    // keeps the relative order of a stable sort, so a keystroke only filters this list.
    struct SortedEntries {
        QList<PlayLibraryEntry> entries;
        QList<PlayLibrarySortKey> order;
        QList<PlayLibraryEntry> sorted;
    };
    std::optional<SortedEntries> m_sortedEntries;
    bool m_updating = false;
    bool m_restoring = false;
    Qt::KeyboardModifiers m_pressModifiers;

    QLabel* m_count = nullptr;
    QToolButton* m_manage = nullptr;
    QToolButton* m_refresh = nullptr;
    QWidget* m_selectionBar = nullptr;
    QLabel* m_badge = nullptr;
    QToolButton* m_deselect = nullptr;
    QToolButton* m_share = nullptr;
    QToolButton* m_send = nullptr;
    QToolButton* m_delete = nullptr;
    QWidget* m_filterBar = nullptr;
    QWidget* m_filterDivider = nullptr;
    QHBoxLayout* m_filterRow = nullptr;
    QLineEdit* m_name = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_empty = nullptr;
};

// Makes the play library's own table for the diagram screen.
class PlayLibrarySidebarViewFactory final : public PlayDiagramLibrarySidebarFactory {
public:
    PlayDiagramLibrarySidebar* makeSidebar(PlayDiagramLibrarySidebarConfig config,
                                           QWidget* parent) override;
};
