#pragma once

#include "diagram/mode/PlayDiagramLibrarySidebar.h"

#include <QHash>
#include <QPointer>

#include <utility>

class PlayLibraryMetadataManagerSheet;
class PlayLibraryMetadataMenuPicker;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The plain library table until the play library's own comes: the filter bar in the stored
// order, a refresh and a catalogue command, a sortable table of the rows that pass the filters
// and the row menu of one or several selected rows.
class PlayDiagramLibrarySidebarStandIn final : public PlayDiagramLibrarySidebar {
    Q_OBJECT
public:
    explicit PlayDiagramLibrarySidebarStandIn(PlayDiagramLibrarySidebarConfig config,
                                              QWidget* parent = nullptr);

    void setEntries(const QList<PlayLibraryEntry>& entries) override;
    void setSelectedEntryId(const std::optional<QString>& entryId) override;
    void refreshFilters() override;

    // The rows as shown, in table order.
    QList<PlayLibraryEntry> shownEntries() const;
    // The selected rows in table order.
    QList<PlayLibraryEntry> selectedEntries() const;
    // The row menu for the current selection; the caller owns it.
    QMenu* makeRowMenu(QWidget* parent);
    QTreeWidget* table() const { return m_table; }
    QLabel* emptyLabel() const { return m_empty; }
    QLineEdit* nameField() const { return m_name; }
    QList<PlayLibraryTableColumnKind> filterOrder() const { return m_filterOrder; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* manageButton() const { return m_manage; }

private:
    PlayLibrarySidebarFilters filters() const;
    QWidget* makeFilterBar();
    PlayLibraryMetadataMenuPicker* makeFilterPicker(PlayLibraryMetadataCatalog::Kind kind,
                                                    QWidget* parent);
    void rebuildRows();
    // Replaces the rows of the few entries that changed since `previous`, each moved to its
    // sorted place; false when the change asks for the rows to be built again.
    bool updateChangedRows(const QList<PlayLibraryEntry>& previous);
    void rememberCallerOrder();
    void showEmptyState(bool noneShown);
    void refreshPickerOptions();
    void showSelection();
    void handleSelectionChange();
    void openCatalogManager();
    void saveColumnCustomization();
    void restoreColumnCustomization();

    PlayDiagramLibrarySidebarConfig m_config;
    QList<PlayLibraryTableColumnKind> m_filterOrder;
    PlayLibraryFilterPickers m_pickers;
    QLineEdit* m_name = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_manage = nullptr;
    QTreeWidget* m_table = nullptr;
    QLabel* m_empty = nullptr;
    bool m_updating = false;
    // Each entry's place in the caller's list: rows whose sorted texts are equal keep that order.
    QHash<std::pair<QUuid, QUuid>, qsizetype> m_callerOrder;
    // The rows shown, by playbook and play.
    QHash<std::pair<QUuid, QUuid>, QTreeWidgetItem*> m_rows;
    int m_placeStamp = 0;
    // The filters the rows were last built for.
    PlayLibrarySidebarFilters m_shownFilters;
    // The catalogue sheet while it is open: it counts the plays of each value in the entries.
    QPointer<PlayLibraryMetadataManagerSheet> m_catalogManager;
};
