#pragma once

#include "production/tables/ProductionItemsTableModel.h"
#include "production/tables/ProductionTableDragAndDrop.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DeselectableTableView;
class ProductionItemsTableDelegate;
class QAction;
class QMenu;
class UserDefaults;

// What the clips table reports. Every user action ends in one of these; an absent callback
// makes its action do nothing. Where an action can apply to several items there is a callback
// for one id and one for several.
struct ProductionItemsTableCallbacks {
    std::function<void(const QSet<QUuid>&)> onSelectionChanged;
    std::function<void(const QSet<QUuid>&)> onCheckedChanged;
    std::function<void(const QUuid&)> onSelect;
    // A click on the only selected row; without it that click clears the selection.
    std::function<void(const QUuid&)> onRepeatSelect;
    std::function<void(const QUuid&)> onDoubleClick;
    std::function<void(const QUuid&)> onEditItem;
    std::function<void(const QList<QUuid>&)> onEditItems;
    std::function<void(const QUuid&)> onDuplicateItem;
    std::function<void(const QList<QUuid>&)> onDuplicateItems;
    std::function<void(const QList<QUuid>&)> onCopyItems;
    std::function<void(const QUuid& listId)> onPasteItems;
    std::function<void(const QUuid& sourceListId, const QUuid& itemId, const QUuid& targetListId)>
        onCopyItemToList;
    std::function<void(const QUuid&)> onDeleteItem;
    std::function<void(const QList<QUuid>&)> onDeleteItems;
    // One row dragged to an index of the list with it taken out.
    std::function<void(const QUuid& itemId, int index)> onReorderItem;
    // Every item id of the list in a new order: several rows dragged, or a header sort.
    std::function<void(const QUuid& listId, const QList<QUuid>& itemIds)> onSortItems;
    std::function<void()> onSelectPreviousItem;
    std::function<void()> onSelectNextItem;
    std::function<void(const QSet<QUuid>&)> onOpenDiagram;
    std::function<void(const QSet<QUuid>&, const std::optional<QString>& hex)>
        onSetProjectionRowColor;
    std::function<void(const QSet<QUuid>&, bool hidden)> onSetHiddenInProjection;
};

// Everything the host hands the clips table, on construction and on every change.
struct ProductionItemsTableInputs {
    // The shown list's items in display order, and its id.
    QList<ProductionItem> items;
    std::optional<QUuid> listId;
    // The store's marks by id (AppState::markWithId) and its marks revision.
    MarkLookup markLookup;
    qint64 marksRevision = 0;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Media> mediaItems;
    qint64 videoResolutionRevision = 0;
    // The store's production-lists revision: any change of any list's items raises it.
    qint64 listsRevision = 0;
    ProductionItemsTableInteractionMode interactionMode;
    // Owned by the host; the table reports changes and gets them back here.
    QSet<QUuid> selectedItemIds;
    QSet<QUuid> checkedItemIds;
    // The play linked to a clip (ProductionListEditor::linkedPlayReferenceForProductionItem).
    std::function<std::optional<std::pair<QUuid, QUuid>>(const ProductionItem&)>
        diagramLinkProvider;
    // The name of a diagram slide's play (diagramItemTableTitle).
    std::function<std::optional<QString>(const ProductionItem&)> diagramTitleProvider;
    bool autoFocusOnAppear = false;
    // Each change asks the table to take the keyboard focus again.
    int focusNonce = 0;
    ProductionItemsTableCallbacks callbacks;
};

// The clips table: the items of one production list in nine columns, over a model that paints
// through a delegate (no widget per cell). It changes no production: it reports through its
// callbacks and shows what the host hands back through setInputs. Column order and widths live
// in the user defaults under "quillmere.production.items.columns.v2", with "check" always first.
// Drag and drop, the context menu's editing commands and the editing keys follow the current
// interaction mode. Main thread only.
class ProductionItemsTableView : public QWidget {
    Q_OBJECT
public:
    static const QString columnsAutosaveKey;

    ProductionItemsTableView(const ProductionItemsTableInputs& inputs, UserDefaults& defaults,
                             QWidget* parent = nullptr);
    ~ProductionItemsTableView() override;

    // The host's new inputs: reloads only when the items (ids, positions), the selection, the
    // checked set or a revision changed, then shows the bound selection (which always wins).
    void setInputs(const ProductionItemsTableInputs& inputs);

    DeselectableTableView* table() const { return m_table; }
    ProductionItemsTableModel* model() const { return m_model; }
    QMenu* contextMenu() const { return m_menu; }
    // Readies the menu as opening it over a row does (-1: away from the rows).
    void prepareContextMenu(int clickedRow);
    // How many times the rows were rebuilt: the update's reload rule, for tests and benchmarks.
    int reloadCount() const { return m_reloadCount; }
    // The coach's choice of rows that the selection report or double click now being made tells
    // of, numbered from 1. A selection change and its select are one choice, and so is a double
    // click with the click that selected its row; every other such report is a new one. A host
    // that acts on a choice through several of its reports acts on it once.
    quint64 reportedChoice() const { return m_reportedChoice; }
    // The row that report's choice names: the topmost selected row as the table shows it (the
    // one its select gets), or the double-clicked row; none while it reports no row selected.
    // Both reports of one choice name the same row.
    std::optional<QUuid> reportedChoiceItem() const { return m_reportedChoiceItem; }

    // Drag and drop as the table takes them; `gapRow` is the gap before which a drop falls.
    DropOperation dropOperationFor(const QMimeData* data) const;
    bool acceptDrop(const QMimeData* data, int gapRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTable();
    void buildContextMenu();
    void wireTable();
    void applyInputs(const ProductionItemsTableInputs& inputs);
    void applyInteractionMode();
    void mirrorBoundSelection();
    void reload();
    void selectRowsProgrammatically(const QList<int>& rows, bool scrollToFirst);

    // Reports and commands.
    void reportTableSelection();
    void beginChoiceReport(const std::optional<QUuid>& item);
    void clearSelection();
    void handleDoubleClick(int row);
    void handleCheckToggle(int row);
    void handleCheckHeaderClick();
    void handleDiagramCellClick(int row);
    void handleHeaderClick(int section);
    // Edit, duplicate and delete: the one-id or the several-ids callback for the action's rows.
    void performRowAction(int clickedRow, const std::function<void(const QUuid&)>& single,
                          const std::function<void(const QList<QUuid>&)>& plural);
    void performEdit(int clickedRow);
    void performDuplicate(int clickedRow);
    void performDelete(int clickedRow);
    void handleCopyItems();
    void handlePasteItems();
    void handleOpenDiagram();
    void handleSetRowColor(const std::optional<QString>& hex);
    void handleSetHidden(bool hidden);
    void updateContextMenu();

    // Mouse, drag and focus.
    bool handleMousePress(QMouseEvent* event);
    void handleMouseRelease(QMouseEvent* event, bool moved);
    void startRowDrag();
    void requestInitialFocus();

    // Column state.
    void restoreColumnState();
    void saveColumnState();
    void keepCheckColumnFirst();
    // The columns fitted to the table's width, from the widths the coach gave them.
    void fitColumnsToWidth();
    void noteColumnResize(int section, int size);

    UserDefaults& m_defaults;
    ProductionItemsTableContent m_content;
    ProductionItemsTableCallbacks m_callbacks;
    qint64 m_marksRevision = 0;
    qint64 m_videoResolutionRevision = 0;
    qint64 m_listsRevision = 0;
    bool m_autoFocusOnAppear = false;
    bool m_didRequestInitialFocus = false;
    int m_lastFocusNonce = 0;
    int m_initialFocusAttempts = 0;
    bool m_isUpdatingProgrammatically = false;
    int m_reloadCount = 0;
    quint64 m_reportedChoice = 0;
    std::optional<QUuid> m_reportedChoiceItem;
    quint64 m_choicePress = 0; // the table's press whose choice was reported last
    int m_pendingReclickRow = -1;
    int m_menuClickedRow = -1;
    int m_sortSection = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // The widths the columns were given (by default, by the stored state or by the coach),
    // which the fitted widths come from; true while the table fits them.
    QList<int> m_givenColumnWidths;
    bool m_fittingColumns = false;

    DeselectableTableView* m_table = nullptr;
    ProductionItemsTableModel* m_model = nullptr;
    ProductionItemsTableDelegate* m_delegate = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_colorMenu = nullptr;
    QList<QAction*> m_editingActions;
    QAction* m_editAction = nullptr;
    QAction* m_diagramAction = nullptr;
    QAction* m_colorMenuAction = nullptr;
    QAction* m_clearColorAction = nullptr;
    QAction* m_hideAction = nullptr;
    QAction* m_showAction = nullptr;
};
