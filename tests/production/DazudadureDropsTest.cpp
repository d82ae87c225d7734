// Drops on the production screen's tables, with the screen built by the application's own
// factory over the real store. A drop reports to the store, whose answer reloads the screen (and
// hands the tables new callbacks) while the table's report is still running.

#include "DazudadureTestSupport.h"

#include "app/AppProductionScreen.h"
#include "model/JsonCoding.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ListsListView.h"
#include "support/ScopedFileSizeLimit.h"
#include "ui/FileChooser.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <memory>

namespace {

// No open panel is answered: drops never ask for a file.
class NoFiles : public FileChooser {
public:
    std::optional<QString> chooseToOpen(const OpenPanelRequest&) override { return std::nullopt; }
    std::optional<QString> chooseToSave(const SavePanelRequest&) override { return std::nullopt; }
};

// The screen as the application makes it: its factory, with the application's sheets.
class ProductionDrops : public DazudadureScreenTest {
protected:
    void makeScreen() override
    {
        factory =
            std::make_unique<AppScreenFactory>(std::make_shared<AppProductionScreenPresenters>(
                *state, *store, *defaults, chooser, [this] { return screen.get(); }, nullptr));
        ProductionScreenContext context;
        context.store = state.get();
        context.persistence = store.get();
        context.defaults = defaults.get();
        screen.reset(
            qobject_cast<DazudadureView*>(factory->makeProductionScreen(context, nullptr)));
        ASSERT_TRUE(screen);
        screen->resize(1200, 800);
        screen->show();
        QCoreApplication::processEvents();
    }

    DeselectableTableView* clipsTable() const { return screen->itemsTable()->table(); }
    DeselectableTableView* listsTable() const { return screen->listsView()->tableView()->table(); }

    // The clips table's own drag data for rows of the list it shows.
    std::unique_ptr<QMimeData> dragOfRows(const QList<int>& rows) const
    {
        QModelIndexList indexes;
        for (const int row : rows)
            indexes.append(screen->itemsTable()->model()->index(row, 0));
        return std::unique_ptr<QMimeData>(screen->itemsTable()->model()->mimeData(indexes));
    }

    // A point in the clips table's gap before `row` (the row count for the end).
    QPoint gapPoint(int row) const
    {
        DeselectableTableView* table = clipsTable();
        const int rows = table->model()->rowCount();
        if (row >= rows)
            return QPoint(200,
                          table->rowViewportPosition(rows - 1) + table->rowHeight(rows - 1) - 2);
        return QPoint(200, table->rowViewportPosition(row) + 2);
    }

    // The middle of the lists table's row of a list.
    QPoint listRowPoint(const QUuid& id) const
    {
        const qsizetype row = indexOfList(id);
        EXPECT_GE(row, 0);
        return listsTable()->visualRect(listsTable()->model()->index(int(row), 0)).center();
    }

    qsizetype indexOfList(const QUuid& id) const
    {
        for (qsizetype i = 0; i < screen->currentLists().size(); ++i) {
            if (screen->currentLists()[i].id == id)
                return i;
        }
        return -1;
    }

    // A drag entering the table's viewport, moving and released at the point, as the window
    // delivers them; whether the drop was taken.
    static bool drop(DeselectableTableView* table, const QMimeData& data, QPoint point)
    {
        QWidget* viewport = table->viewport();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent release(QPointF(point), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
        return release.isAccepted();
    }

    QList<QUuid> shownIds() const
    {
        QList<QUuid> ids;
        for (const ProductionItem& item : screen->currentItems())
            ids.append(item.id);
        return ids;
    }

    QList<QUuid> savedIds(const QUuid& id)
    {
        state->drainPendingSaves();
        settle();
        const auto saved = productionAt(state->activeProductionFileURL()->toLocalFile());
        QList<QUuid> ids;
        if (!saved)
            return ids;
        for (const ProductionList& candidate : saved->manualLists) {
            if (candidate.id == id) {
                QList<ProductionItem> items = candidate.items;
                sortProductionItemsByPosition(items);
                for (const ProductionItem& item : items)
                    ids.append(item.id);
            }
        }
        return ids;
    }

    QList<std::optional<QUuid>> markIdsOf(const QUuid& id) const
    {
        QList<std::optional<QUuid>> marks;
        for (const ProductionItem& item : itemsInListOrder(list(id)->items))
            marks.append(item.markId);
        return marks;
    }

    NoFiles chooser;
    std::unique_ptr<AppScreenFactory> factory;
};

// Rows of the list dragged into a gap of the same list: one row, the title card, several rows.
TEST_F(ProductionDrops, RowsDroppedInTheirOwnListReorderItThroughTheStore)
{
    struct Case {
        const char* name;
        QList<int> rows;
        int gap;
        QList<int> order; // the rows before the drop, in their new order
    };
    const Case cases[] = {
        {"a clip further down", {0}, 3, {1, 2, 0, 3, 4, 5}},
        {"a clip to the top", {4}, 0, {4, 0, 1, 2, 3, 5}},
        {"a clip to the end", {1}, 6, {0, 2, 3, 4, 5, 1}},
        {"the title card to the top", {5}, 0, {5, 0, 1, 2, 3, 4}},
        {"several clips", {0, 2}, 5, {1, 3, 4, 0, 2, 5}},
    };
    ASSERT_TRUE(state->listEditor().appendTitleCard(
        listId, ProductionTitleCardConfig::makeDefault(QStringLiteral("Portada"), std::nullopt),
        std::nullopt, std::nullopt));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QUuid> before = itemIds(listId);
        ASSERT_EQ(before.size(), 6);
        ASSERT_EQ(shownIds(), before);
        const std::unique_ptr<QMimeData> data = dragOfRows(c.rows);
        EXPECT_TRUE(drop(clipsTable(), *data, gapPoint(c.gap)));
        QList<QUuid> expected;
        for (const int row : c.order)
            expected.append(before[row]);
        EXPECT_EQ(itemIds(listId), expected);
        EXPECT_EQ(shownIds(), expected);
        EXPECT_EQ(screen->itemsTable()->model()->rowCount(), 6);
        EXPECT_EQ(savedIds(listId), expected);
    }
    EXPECT_TRUE(alerts.isEmpty());
}

// A clip of another list dropped on the clips table is copied into the list it shows.
TEST_F(ProductionDrops, AClipOfAnotherListDroppedOnTheClipsIsCopiedThere)
{
    state->selectActiveProductionList(otherListId);
    const std::unique_ptr<QMimeData> data = dragOfRows({0});
    const std::optional<QUuid> mark = markIdsOf(otherListId).first();
    state->selectActiveProductionList(listId);
    ASSERT_EQ(shownIds().size(), 5);
    EXPECT_TRUE(drop(clipsTable(), *data, gapPoint(2)));
    EXPECT_EQ(itemIds(listId).size(), 6);
    EXPECT_EQ(markIdsOf(listId).last(), mark);
    EXPECT_EQ(shownIds(), itemIds(listId));
    EXPECT_EQ(screen->itemsTable()->model()->rowCount(), 6);
    EXPECT_EQ(itemIds(otherListId).size(), 1);
}

// Clips dropped on another list's row are copied to it, whether that list is the one shown or
// not; one or several at once.
TEST_F(ProductionDrops, ClipsDroppedOnAnotherListAreCopiedToIt)
{
    struct Case {
        const char* name;
        QList<int> rows;
        bool showTarget; // the target list is the active one when the clips land
    };
    const Case cases[] = {
        {"one clip", {1}, false},
        {"several clips", {0, 2, 4}, false},
        {"one clip onto the shown list", {3}, true},
        {"several clips onto the shown list", {1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->selectActiveProductionList(listId);
        const std::unique_ptr<QMimeData> data = dragOfRows(c.rows);
        QList<std::optional<QUuid>> expected = markIdsOf(otherListId);
        const QList<std::optional<QUuid>> sourceMarks = markIdsOf(listId);
        for (const int row : c.rows)
            expected.append(sourceMarks[row]);
        if (c.showTarget)
            state->selectActiveProductionList(otherListId);
        EXPECT_TRUE(drop(listsTable(), *data, listRowPoint(otherListId)));
        EXPECT_EQ(markIdsOf(otherListId), expected);
        EXPECT_EQ(markIdsOf(listId), sourceMarks);
        if (c.showTarget) {
            EXPECT_EQ(shownIds(), itemIds(otherListId));
        }
        EXPECT_EQ(savedIds(otherListId), itemIds(otherListId));
    }
}

// A clip dropped on its own list's row changes nothing; a list row dragged to the top moves it.
TEST_F(ProductionDrops, AClipOnItsOwnListChangesNothingAndAListMovesWhereItIsDropped)
{
    const QList<ProductionList> before = state->productionLists();
    const std::unique_ptr<QMimeData> clip = dragOfRows({2});
    EXPECT_FALSE(drop(listsTable(), *clip, listRowPoint(listId)));
    EXPECT_EQ(state->productionLists(), before);

    const qsizetype from = indexOfList(otherListId);
    ASSERT_GT(from, 0);
    const std::unique_ptr<QMimeData> row(makeDragMimeData({{uuidText(otherListId), std::nullopt}}));
    const QPoint top(20, listsTable()->rowViewportPosition(0) + 2);
    EXPECT_TRUE(drop(listsTable(), *row, top));
    EXPECT_EQ(state->productionLists().first().id, otherListId);
    EXPECT_EQ(screen->currentLists().first().id, otherListId);
}

// A drop whose save fails, as on a full disk: the screen shows what the store holds, the failure
// is reported, and the next drop once there is room again saves both.
TEST_F(ProductionDrops, ADropWhoseSaveFailsIsReportedAndSavedByTheNextOne)
{
    const QList<QUuid> before = itemIds(listId);
    const QString file = state->activeProductionFileURL()->toLocalFile();
    const QByteArray saved = bytesOf(file);
    ASSERT_FALSE(saved.isEmpty());
    {
        const std::unique_ptr<QMimeData> data = dragOfRows({0});
        const ScopedFileSizeLimit limit(256);
        ASSERT_TRUE(limit.isActive());
        EXPECT_TRUE(drop(clipsTable(), *data, gapPoint(3)));
        state->drainPendingSaves();
        settle();
    }
    const QList<QUuid> moved{before[1], before[2], before[0], before[3], before[4]};
    EXPECT_EQ(itemIds(listId), moved);
    EXPECT_EQ(shownIds(), moved);
    EXPECT_FALSE(alerts.isEmpty());
    EXPECT_NE(bytesOf(file), QByteArray()); // the file on disk is never left cut short
    const auto kept = productionAt(file);
    ASSERT_TRUE(kept);

    const std::unique_ptr<QMimeData> data = dragOfRows({4});
    EXPECT_TRUE(drop(clipsTable(), *data, gapPoint(0)));
    const QList<QUuid> again{before[4], before[1], before[2], before[0], before[3]};
    EXPECT_EQ(shownIds(), again);
    EXPECT_EQ(savedIds(listId), again);
}

// Data that no production table wrote: nothing is copied, moved or lost, on either table.
TEST_F(ProductionDrops, ForeignDataDroppedOnEitherTableChangesNothing)
{
    const QString unknown = uuidText(QUuid::createUuid());
    const QString unknownClip = unknown + QLatin1Char('\t') + uuidText(QUuid::createUuid());
    const auto withClip = [](const QString& text, const QByteArray& clip) {
        auto* data = new QMimeData;
        data->setText(text);
        data->setData(dragClipPasteboardType(), clip);
        return data;
    };
    const auto textOnly = [](const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        return data;
    };
    const auto files = [this] {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QDir(root).filePath("videos/Partido 12.mp4"))});
        return data;
    };
    struct Case {
        const char* name;
        std::function<QMimeData*()> make;
    };
    const Case cases[] = {
        {"plain text", [&] { return textOnly(QStringLiteral("Hola")); }},
        {"an unknown id", [&] { return textOnly(unknown); }},
        {"many lines of text", [&] { return textOnly(QStringLiteral("a\nb\n\n") + unknown); }},
        {"an unreadable clip", [&] { return withClip(unknown, "abc\tdef"); }},
        {"a clip of no list", [&] { return withClip(unknown, unknownClip.toUtf8()); }},
        {"a clip with a second tab",
         [&] { return withClip(unknown, (unknownClip + QStringLiteral("\tx")).toUtf8()); }},
        {"binary bytes", [&] { return withClip(QString(), QByteArray("\x00\xff\xfe\t\x01", 5)); }},
        {"files", files},
        {"nothing", [] { return new QMimeData; }},
    };
    const QList<ProductionList> before = state->productionLists();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QMimeData> data(c.make());
        drop(clipsTable(), *data, gapPoint(1));
        drop(listsTable(), *data, listRowPoint(otherListId));
        drop(listsTable(), *data, QPoint(20, listsTable()->rowViewportPosition(0) + 2));
        EXPECT_EQ(state->productionLists(), before);
        EXPECT_EQ(shownIds(), itemIds(listId));
    }
}

} // namespace
