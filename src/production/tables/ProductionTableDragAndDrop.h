#pragma once

#include "model/ProductionItem.h"
#include "production/tables/ProductionItemsTableInteractionMode.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class QMimeData;

// Drag and drop between the production tables. A drag carries one entry per dragged row: its
// plain text (an item's or a list's id) and, for a clip row, the drag-clip text "<item id>\t<list
// id>". One QMimeData holds every entry: the ids as text/plain lines and the drag-clip texts as
// lines under "com.quillmere.dragClip".

// "com.quillmere.dragClip".
const QString& dragClipPasteboardType();

struct DragEntry {
    QString plainText;
    std::optional<QString> dragClipText;
};

// Upper-case ids joined by a tab.
QString dragClipText(const QUuid& itemId, const QUuid& listId);
// Split at the first tab into exactly two UUID texts (either case): (item id, list id).
std::optional<std::pair<QUuid, QUuid>> parseDragClipText(const QString& text);

QMimeData* makeDragMimeData(const QList<DragEntry>& entries);
QList<DragEntry> dragEntriesFromMimeData(const QMimeData* data);

enum class DropOperation { none, copy, move };

// --- The clips table ------------------------------------------------------------------------

// Copy when the first entry is a clip of another list, else move; none where rows can't move.
DropOperation validateItemsDrop(const QList<DragEntry>& entries, const std::optional<QUuid>& listId,
                                ProductionItemsTableInteractionMode mode);

// What a drop before row `gapRow` (0...count) reports: copies of clips of other lists, or the
// move of one item to an index, or the whole new order after a move of several.
struct ItemsDropOutcome {
    bool accepted = false;
    struct Copy {
        QUuid sourceListId;
        QUuid itemId;
        QUuid targetListId;
    };
    QList<Copy> copies;
    std::optional<std::pair<QUuid, int>> reorderedItem;
    std::optional<QList<QUuid>> sortedItemIds;
};
ItemsDropOutcome acceptItemsDrop(const QList<DragEntry>& entries, int gapRow,
                                 const QList<QUuid>& rowItemIds, const std::optional<QUuid>& listId,
                                 ProductionItemsTableInteractionMode mode);

// --- The lists table ------------------------------------------------------------------------

// A drop on the lists table: clips are copied onto a list row, anything else moves a list into
// a gap. `row` is the list row for a copy or the gap for a move.
struct ListsDropTarget {
    DropOperation operation = DropOperation::none;
    int row = 0;
};
// The row under the pointer (a drop on a row goes above it) or the gap.
ListsDropTarget validateListsDrop(const QList<DragEntry>& entries, int proposedRow, int listCount);

struct ListsDropOutcome {
    bool accepted = false;
    std::optional<std::pair<QUuid, int>> movedList;
    QList<ItemsDropOutcome::Copy> copies;
};
ListsDropOutcome acceptListsDrop(const QList<DragEntry>& entries, int row,
                                 const QList<QUuid>& listIds);
