// Drag and drop of the production tables as pure functions: the drag-clip text, what a hovering
// drag is offered and what a drop reports, on worked examples.

#include "production/tables/ProductionTableDragAndDrop.h"
#include "ProductionTablesTestSupport.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = ProductionItemsTableInteractionMode;

struct Rows {
    QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid(),
                     QUuid::createUuid(), QUuid::createUuid()};
    QUuid list = QUuid::createUuid();

    // Entries as this table writes them for the rows (A = 0 ... E = 4).
    QList<DragEntry> dragged(const QList<int>& rows) const
    {
        QList<DragEntry> entries;
        for (const int row : rows)
            entries.append({uuidText(ids[row]), dragClipText(ids[row], list)});
        return entries;
    }
    QList<QUuid> order(const QList<int>& rows) const
    {
        QList<QUuid> result;
        for (const int row : rows)
            result.append(ids[row]);
        return result;
    }
};

TEST(DragClipText, IsTheItemATabAndTheList)
{
    const QUuid item = QUuid::createUuid();
    const QUuid list = QUuid::createUuid();
    const QString text = dragClipText(item, list);
    EXPECT_EQ(text.size(), 73);
    EXPECT_EQ(text, uuidText(item) + "\t" + uuidText(list));
    EXPECT_EQ(parseDragClipText(text.toLower()), std::make_pair(item, list));
    EXPECT_FALSE(parseDragClipText(text + "\textra"));
    EXPECT_FALSE(parseDragClipText(uuidText(item)));
    EXPECT_FALSE(parseDragClipText("x\t" + uuidText(list)));
}

TEST(DragMimeData, CarriesEveryRowInOneObject)
{
    const Rows rows;
    const std::unique_ptr<QMimeData> data(makeDragMimeData(rows.dragged({1, 3})));
    EXPECT_EQ(data->text(), uuidText(rows.ids[1]) + "\n" + uuidText(rows.ids[3]));
    const QList<DragEntry> entries = dragEntriesFromMimeData(data.get());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].plainText, uuidText(rows.ids[3]));
    EXPECT_EQ(entries[1].dragClipText, dragClipText(rows.ids[3], rows.list));
    // A list row carries plain text only.
    const std::unique_ptr<QMimeData> list(makeDragMimeData({{uuidText(rows.list), std::nullopt}}));
    EXPECT_FALSE(list->hasFormat(dragClipPasteboardType()));
    EXPECT_FALSE(dragEntriesFromMimeData(list.get()).first().dragClipText);
}

TEST(ItemsDrop, ReordersAsTheExamplesSay)
{
    const Rows rows;
    const struct {
        QList<int> dragged;
        int gap;
        std::optional<int> singleIndex;
        QList<int> order;
    } cases[] = {
        {{2}, 4, 3, {}}, // C at row 4: A B D C E
        {{2}, 0, 0, {}}, // C at row 0
        {{2}, 2, 2, {}}, // back onto its own gap: still reported
        {{0, 1}, 4, {}, {2, 3, 0, 1, 4}},
        {{1, 3}, 0, {}, {1, 3, 0, 2, 4}},
        {{1, 3}, 3, {}, {0, 2, 1, 3, 4}},
        {{0, 1}, 5, {}, {2, 3, 4, 0, 1}},
        {{0, 1}, 0, {}, {0, 1, 2, 3, 4}}, // the same order is still reported
    };
    for (const auto& c : cases) {
        const ItemsDropOutcome outcome = acceptItemsDrop(rows.dragged(c.dragged), c.gap, rows.ids,
                                                         rows.list, Mode::production());
        ASSERT_TRUE(outcome.accepted);
        EXPECT_TRUE(outcome.copies.isEmpty());
        if (c.singleIndex) {
            ASSERT_TRUE(outcome.reorderedItem);
            EXPECT_EQ(outcome.reorderedItem->first, rows.ids[c.dragged.first()]);
            EXPECT_EQ(outcome.reorderedItem->second, *c.singleIndex);
        } else {
            ASSERT_TRUE(outcome.sortedItemIds);
            EXPECT_EQ(*outcome.sortedItemIds, rows.order(c.order));
        }
    }
}

TEST(ItemsDrop, CopiesRowsOfAnotherListAndIgnoresForeignData)
{
    const Rows here;
    const Rows there;
    const QList<DragEntry> foreign = there.dragged({0, 4});
    EXPECT_EQ(validateItemsDrop(foreign, here.list, Mode::production()), DropOperation::copy);
    const ItemsDropOutcome copied =
        acceptItemsDrop(foreign, 1, here.ids, here.list, Mode::projection(true));
    ASSERT_TRUE(copied.accepted);
    ASSERT_EQ(copied.copies.size(), 2);
    EXPECT_EQ(copied.copies[1].itemId, there.ids[4]);
    EXPECT_EQ(copied.copies[1].sourceListId, there.list);
    EXPECT_EQ(copied.copies[1].targetListId, here.list);

    const struct {
        const char* name;
        QList<DragEntry> entries;
        std::optional<QUuid> listId;
        Mode mode;
        DropOperation offered;
        bool accepted;
    } rows[] = {
        {"own rows", here.dragged({1}), here.list, Mode::production(), DropOperation::move, true},
        {"a list row",
         {{uuidText(QUuid::createUuid()), std::nullopt}},
         here.list,
         Mode::production(),
         DropOperation::move,
         false},
        {"plain text of a row",
         {{uuidText(here.ids[2]), std::nullopt}},
         here.list,
         Mode::production(),
         DropOperation::move,
         true},
        {"unreadable",
         {{"hola", QStringLiteral("x\ty")}},
         here.list,
         Mode::production(),
         DropOperation::move,
         false},
        {"nothing", {}, here.list, Mode::production(), DropOperation::move, false},
        {"no list", foreign, std::nullopt, Mode::production(), DropOperation::move, false},
        {"projection in its order", foreign, here.list, Mode::projection(false),
         DropOperation::none, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(validateItemsDrop(row.entries, row.listId, row.mode), row.offered) << row.name;
        EXPECT_EQ(acceptItemsDrop(row.entries, 0, here.ids, row.listId, row.mode).accepted,
                  row.accepted)
            << row.name;
    }
}

TEST(ListsDrop, MovesListsIntoGapsAndCopiesClipsOntoRows)
{
    const Rows lists; // five lists
    const auto moveOf = [&](int from, int gap) {
        return acceptListsDrop({{uuidText(lists.ids[from]), std::nullopt}}, gap, lists.ids);
    };
    EXPECT_EQ(moveOf(0, 3).movedList->second, 2);
    EXPECT_EQ(moveOf(3, 1).movedList->second, 1);
    EXPECT_EQ(moveOf(2, 2).movedList->second, 2); // onto itself: still reported
    EXPECT_EQ(moveOf(2, 3).movedList->second, 2);
    EXPECT_FALSE(acceptListsDrop({{"no es un id", std::nullopt}}, 1, lists.ids).accepted);
    EXPECT_EQ(validateListsDrop({{"texto", std::nullopt}}, 9, 5).operation, DropOperation::move);

    // Clips below the last row go to the last list; clips of the target list are skipped.
    const Rows clips;
    QList<DragEntry> entries = {{uuidText(clips.ids[0]), dragClipText(clips.ids[0], lists.ids[4])},
                                {uuidText(clips.ids[1]), dragClipText(clips.ids[1], clips.list)}};
    const ListsDropTarget target = validateListsDrop(entries, 7, 5);
    EXPECT_EQ(target.operation, DropOperation::copy);
    EXPECT_EQ(target.row, 4);
    const ListsDropOutcome outcome = acceptListsDrop(entries, 7, lists.ids);
    ASSERT_TRUE(outcome.accepted);
    ASSERT_EQ(outcome.copies.size(), 1);
    EXPECT_EQ(outcome.copies[0].itemId, clips.ids[1]);
    EXPECT_EQ(outcome.copies[0].targetListId, lists.ids[4]);
    entries.removeLast();
    EXPECT_FALSE(acceptListsDrop(entries, 4, lists.ids).accepted);
    EXPECT_EQ(validateListsDrop(entries, 0, 0).operation, DropOperation::none);
    EXPECT_EQ(validateListsDrop({}, 0, 3).operation, DropOperation::none);
}

} // namespace
