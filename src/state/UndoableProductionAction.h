#pragma once

#include "model/ProductionItem.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

// The one-step undo record of production-list edits. Each case keeps just enough to put its own
// change back on the lists as they are when the user undoes, so edits made after it survive:
// deleted items return at their old indexes, a previous order is applied to the ids still there.
struct UndoableProductionAction {
    // The order of a list's items before a reorder.
    struct ReorderItems {
        QUuid listId;
        QList<QUuid> previousItemIds;
    };
    // The order of the manual lists before a reorder or a move.
    struct ReorderLists {
        QList<QUuid> previousListIds;
    };
    // Items taken out of a list, each with its index in the list before the deletion, in
    // ascending index order.
    struct DeleteItems {
        struct Entry {
            ProductionItem item;
            qsizetype index = 0;
        };
        QUuid listId;
        QList<Entry> entries;
    };
    // A manual list taken out, with its index among the manual lists before the deletion.
    struct DeleteList {
        ProductionList list;
        qsizetype index = 0;
        bool wasActive = false;
    };
    // An automatic list hidden under its stable key ("category:<UUID>", "descriptor:<UUID>").
    struct HideAutoList {
        QString stableKey;
    };

    std::variant<ReorderItems, ReorderLists, DeleteItems, DeleteList, HideAutoList> change;
};
