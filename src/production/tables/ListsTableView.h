#pragma once

#include "production/tables/ListsTableModel.h"
#include "production/tables/ProductionTableDragAndDrop.h"

#include <QWidget>

#include <functional>
#include <optional>

class DeselectableTableView;
class QAction;
class QMenu;
class UserDefaults;

// What the lists table reports; an absent callback makes its action do nothing.
struct ListsTableCallbacks {
    std::function<void(const QUuid&)> onSelectList;
    std::function<void()> onDeselectList;
    std::function<void(const QUuid&)> onRequestRename;
    std::function<void(const QUuid&)> onRequestMerge;
    std::function<void(const QUuid&)> onDeleteList;
    std::function<void(const QUuid&)> onDuplicateList;
    std::function<void(const QUuid&)> onCopyList;
    std::function<bool()> onPasteList;
    std::function<bool(const QUuid&)> onPasteItemsIntoList;
    std::function<void(const QUuid& sourceListId, const QUuid& itemId, const QUuid& targetListId)>
        onCopyItemToList;
    // The list moved to its index among the lists with it taken out.
    std::function<void(const QUuid& listId, int index)> onReorderList;
    std::function<void(const QList<QUuid>& listIds)> onSortLists;
    std::function<void(const QSet<QUuid>& listIds, const std::optional<QString>& hex)>
        onSetListRowCurationColor;
};

struct ListsTableInputs {
    QList<ProductionList> lists;
    // The store's marks by id, for the durations, and its revisions.
    MarkLookup markLookup;
    qint64 marksRevision = 0;
    qint64 listsRevision = 0;
    std::optional<QUuid> activeListId;
    // Whether the items clipboard holds items to paste.
    bool hasCopiedItems = false;
    ListsTableCallbacks callbacks;
};

// The production's lists: name with its tint, total duration and number of items. It changes
// nothing itself: every action is reported, and the store's answer comes back through setInputs.
// Column order and widths live under "quillmere.production.lists.columns.v1". Main thread only.
class ListsTableView : public QWidget {
    Q_OBJECT
public:
    static const QString columnsAutosaveKey;

    ListsTableView(const ListsTableInputs& inputs, UserDefaults& defaults,
                   QWidget* parent = nullptr);

    // Reloads when the lists (ids, the lists revision) or the marks changed; keeps the active
    // list's row selected.
    void setInputs(const ListsTableInputs& inputs);

    DeselectableTableView* table() const { return m_table; }
    ListsTableModel* model() const { return m_model; }
    QMenu* contextMenu() const { return m_menu; }
    void prepareContextMenu(int clickedRow);
    int reloadCount() const { return m_reloadCount; }
    // The lists the colour commands and Delete act on.
    QSet<QUuid> targetListIds() const;

    ListsDropTarget dropTargetFor(const QMimeData* data, int proposedRow) const;
    bool acceptDrop(const QMimeData* data, int row);

private:
    void buildTable();
    void buildContextMenu();
    void wireTable();
    void applyInputs(const ListsTableInputs& inputs);
    void followActiveList();
    int clickedRow() const;

    void reportSelection();
    void deselect();
    void selectNeighbourList(int step);
    void handleRename();
    void handleDuplicate();
    void handleCopyList();
    void handlePasteList();
    void handleMergeLists();
    void handlePasteItemsIntoList();
    void handleDelete();
    void handleSetRowColor(const std::optional<QString>& hex);
    void updateContextMenu();
    void handleHeaderClick(int section);
    bool handleMousePress(QMouseEvent* event);
    void handleMouseRelease(bool moved);
    void startRowDrag();
    void saveColumnState();

    UserDefaults& m_defaults;
    ListsTableContent m_content;
    ListsTableCallbacks m_callbacks;
    qint64 m_marksRevision = 0;
    qint64 m_listsRevision = 0;
    bool m_hasCopiedItems = false;
    bool m_isUpdatingProgrammatically = false;
    int m_reloadCount = 0;
    int m_menuClickedRow = -1;
    int m_pendingReclickRow = -1;
    int m_sortSection = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    DeselectableTableView* m_table = nullptr;
    ListsTableModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_colorMenu = nullptr;
    QAction* m_pasteItemsAction = nullptr;
    QAction* m_colorMenuAction = nullptr;
    QAction* m_clearColorAction = nullptr;
};
