// A clip chosen in the projection's list through the real table, on fake players whose seeks land
// when the test says: the table tells of one choice more than once (the selection and its
// select, a double click and the click that selected the row), and the choice plays its clip from
// the start once its seek lands, from rest and while another clip plays, in the same file and in
// another; a command given before the landing wins over that play; the current clip chosen again
// still pauses on its start; rows selected together are one choice of the topmost of them, and
// stay selected for the row menu.

#include "ProjectionTestSupport.h"

#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionItemsTableModel.h"
#include "production/tables/ProductionItemsTableView.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionView.h"
#include "ui/UnifiedTimelineBar.h"

#include <QDir>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// How the coach chooses a row. The second press of a real double click comes as a double click
// event only, after the first press and its release.
enum class Choice { click, doubleClick, clickThenReturn };

const struct {
    const char* name;
    Choice choice;
} choices[] = {
    {"a click", Choice::click},
    {"a double click", Choice::doubleClick},
    {"a click, then Return", Choice::clickThenReturn},
};

} // namespace

class ProjectionClipChoice : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        players.seeksLandAtOnce = false;
        // Clip 2 is of another file.
        Media other = media;
        other.id = QUuid::createUuid();
        other.videoPath = QUrl::fromLocalFile(QDir(root).filePath("videos/Segunda.mp4"));
        inputs.mediaItems.append(other);
        for (Mark& mark : inputs.marks)
            if (mark.id == list.items[2].markId)
                mark.mediaId = other.id;
    }

    void TearDown() override
    {
        view.reset();
        ProjectionTest::TearDown();
    }

    // The screen open on the first clip, its seek landed.
    ProjectionViewController& openScreen()
    {
        view = std::make_unique<ProjectionView>(inputs, services);
        view->resize(1280, 800);
        view->show();
        QCoreApplication::processEvents();
        player()->finishAllSeeks();
        QCoreApplication::processEvents();
        return view->controller();
    }

    FakeAppStatePlayer* player() const
    {
        return dynamic_cast<FakeAppStatePlayer*>(view->controller().player());
    }

    // Lands every seek of every player made, as mpv would, and what the landings start.
    void landSeeks()
    {
        for (const auto& made : players.made)
            made->finishAllSeeks();
        QCoreApplication::processEvents();
    }

    DeselectableTableView* table() const
    {
        return view->findChild<ProjectionClipListPane*>()->table()->table();
    }

    QPoint rowPoint(int row) const
    {
        return table()
            ->visualRect(table()->model()->index(row, int(ProductionItemsColumn::categoria)))
            .center();
    }

    void clickRow(int row)
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rowPoint(row));
    }

    void choose(Choice choice, int row)
    {
        clickRow(row);
        switch (choice) {
        case Choice::click:
            break;
        case Choice::doubleClick:
            QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, rowPoint(row));
            QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, rowPoint(row));
            break;
        case Choice::clickThenReturn:
            QTest::keyClick(table(), Qt::Key_Return);
            break;
        }
        QCoreApplication::processEvents();
    }

    double clipStartSeconds(int index) const
    {
        for (const Mark& mark : inputs.marks)
            if (mark.id == list.items[index].markId)
                return double(mark.tInMs) / 1000.0;
        return std::nan("");
    }

    std::unique_ptr<ProjectionView> view;
};

TEST_F(ProjectionClipChoice, OneChoiceOfARowPlaysItsClipFromTheStartHoweverOftenTheTableTellsOfIt)
{
    const struct {
        const char* name;
        double rate; // 0: at rest
    } starts[] = {{"from rest", 0.0}, {"while playing at ×1", 1.0}, {"while playing at ×2", 2.0}};
    const struct {
        const char* name;
        int row;
    } targets[] = {{"a clip of the same file", 1}, {"a clip of another file", 2}};
    for (const auto& choice : choices) {
        for (const auto& start : starts) {
            for (const auto& target : targets) {
                SCOPED_TRACE(testing::Message()
                             << choice.name << " on " << target.name << ", " << start.name);
                ProjectionViewController& p = openScreen();
                if (start.rate > 0) {
                    p.setPlaybackRate(start.rate);
                    ASSERT_TRUE(p.isPlayingClip());
                }
                choose(choice.choice, target.row);
                ASSERT_EQ(p.currentClipItemId(), list.items[target.row].id);
                landSeeks();
                EXPECT_TRUE(p.isPlayingClip());
                EXPECT_FALSE(p.isSeeking());
                EXPECT_EQ(player()->rate(), start.rate > 0 ? start.rate : 1.0);
                // Exactly at its start: the same clip chosen again would have sought there with
                // the player's own tolerances.
                ASSERT_FALSE(player()->seeks.isEmpty());
                EXPECT_DOUBLE_EQ(player()->seeks.last().seconds, clipStartSeconds(target.row));
                EXPECT_EQ(player()->seeks.last().toleranceBefore, 0.0);
                EXPECT_EQ(p.selectedClipIds(), QSet<QUuid>{list.items[target.row].id});
                view.reset();
            }
        }
    }
}

TEST_F(ProjectionClipChoice, ACommandGivenBeforeTheChoicesSeekLandsWinsOverItsPlay)
{
    const struct {
        const char* name;
        std::function<void()> give;
        int playingRow; // -1: the chosen clip rests paused
    } commands[] = {
        {"the play/pause button",
         [this] {
             view->findChild<ProjectionPlaybackControls*>()
                 ->button(QStringLiteral("playPause"))
                 ->click();
         },
         -1},
        {"Space",
         [this] {
             QTest::keyClick(table(), Qt::Key_Space);
             QCoreApplication::processEvents();
         },
         -1},
        {"a click on the bar",
         [this] {
             UnifiedTimelineBar* bar = view->findChild<ProjectionPlaybackControls*>()->timeline();
             const QRectF track = bar->trackRect();
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               QPoint(int(std::lround(track.left() + bar->usableWidth() / 2)),
                                      int(std::lround(track.center().y()))));
         },
         -1},
        {"a click on another row", [this] { clickRow(3); }, 3},
    };
    for (const auto& choice : choices) {
        for (const auto& command : commands) {
            SCOPED_TRACE(testing::Message() << choice.name << ", then " << command.name);
            ProjectionViewController& p = openScreen();
            p.setPlaybackRate(1.0);
            choose(choice.choice, 2);
            ASSERT_TRUE(p.isSeeking());
            command.give();
            landSeeks();
            const int row = command.playingRow >= 0 ? command.playingRow : 2;
            EXPECT_EQ(p.currentClipItemId(), list.items[row].id);
            EXPECT_EQ(p.isPlayingClip(), command.playingRow >= 0);
            EXPECT_EQ(player()->rate(), command.playingRow >= 0 ? 1.0 : 0.0);
            EXPECT_FALSE(p.isSeeking());
            view.reset();
        }
    }
}

// The coach's second choice of the clip already current is the same clip chosen again: a click
// on its row plays or pauses it, a double click rests paused on its start.
TEST_F(ProjectionClipChoice, TheCurrentClipChosenAgainPausesOrRestsOnItsStart)
{
    ProjectionViewController& p = openScreen();
    clickRow(1);
    landSeeks();
    ASSERT_TRUE(p.isPlayingClip());
    player()->tick(clipStartSeconds(1) + 1.0);

    clickRow(1);
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_EQ(player()->rate(), 0.0);
    clickRow(1);
    EXPECT_TRUE(p.isPlayingClip());

    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, rowPoint(1));
    landSeeks();
    EXPECT_EQ(p.currentClipItemId(), list.items[1].id);
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_EQ(player()->rate(), 0.0);
    EXPECT_DOUBLE_EQ(player()->seeks.last().seconds, clipStartSeconds(1));
    EXPECT_DOUBLE_EQ(p.currentTime(), clipStartSeconds(1));
}

// Rows selected together by a Shift-click or a Ctrl-click are one choice of the topmost of them,
// as the list shows them: that clip is chosen once (the current clip so chosen rests on its
// start, another plays from its start) and the coach's rows stay selected.
TEST_F(ProjectionClipChoice, RowsSelectedTogetherAreOneChoiceOfTheTopmostAndStaySelected)
{
    const struct {
        int current; // the row playing before
        Qt::KeyboardModifier modifier;
        int clicked;
        QList<int> rows; // selected after
        int chosen;
        const char* name;
    } cases[] = {
        {0, Qt::ShiftModifier, 2, {0, 1, 2}, 0, "Shift on the third row, the first playing"},
        {0, Qt::ControlModifier, 2, {0, 2}, 0, "Ctrl on the third row, the first playing"},
        {1, Qt::ShiftModifier, 3, {1, 2, 3}, 1, "Shift on the fourth row, the second playing"},
        {2, Qt::ShiftModifier, 0, {0, 1, 2}, 0, "Shift on the first row, the third playing"},
        {3, Qt::ControlModifier, 0, {0, 3}, 0, "Ctrl on the first row, the fourth playing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectionViewController& p = openScreen();
        if (c.current == 0)
            p.setPlaybackRate(1.0);
        else
            clickRow(c.current);
        landSeeks();
        ASSERT_TRUE(p.isPlayingClip());
        ASSERT_EQ(p.currentClipItemId(), list.items[c.current].id);
        const auto seekCount = [this] {
            qsizetype count = 0;
            for (const auto& made : players.made)
                count += made->seeks.size();
            return count;
        };
        const qsizetype seeksBefore = seekCount();

        QTest::mouseClick(table()->viewport(), Qt::LeftButton, c.modifier, rowPoint(c.clicked));
        QCoreApplication::processEvents();
        landSeeks();
        QSet<QUuid> ids;
        for (const int row : c.rows)
            ids.insert(list.items[row].id);
        EXPECT_EQ(table()->selectedRowNumbers(), c.rows);
        EXPECT_EQ(p.selectedClipIds(), ids);
        EXPECT_EQ(p.currentClipItemId(), list.items[c.chosen].id);
        EXPECT_EQ(seekCount() - seeksBefore, 1) << "the clip chosen more than once";
        EXPECT_EQ(p.isPlayingClip(), c.chosen != c.current);
        EXPECT_DOUBLE_EQ(player()->seeks.last().seconds, clipStartSeconds(c.chosen));
        view.reset();
    }
}

// The row menu acts on the rows selected together: a colour leaves them selected, and hiding
// them moves playback to the next clip shown, whose row is then the one selected.
TEST_F(ProjectionClipChoice, TheRowMenuActsOnTheRowsSelectedTogether)
{
    ProjectionViewController& p = openScreen();
    p.setPlaybackRate(1.0);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(2));
    landSeeks();
    const QSet<QUuid> three{list.items[0].id, list.items[1].id, list.items[2].id};
    ASSERT_EQ(p.selectedClipIds(), three);

    ProductionItemsTableView* rows = view->findChild<ProjectionClipListPane*>()->table();
    const auto menuAction = [rows](QMenu* menu, const QString& data) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->data().toString() == data)
                return action;
        return nullptr;
    };
    rows->prepareContextMenu(1);
    QAction* colorAction =
        menuAction(rows->contextMenu(), QStringLiteral("production.color.de.fila"));
    ASSERT_NE(colorAction, nullptr);
    ASSERT_FALSE(colorAction->menu()->actions().isEmpty());
    colorAction->menu()->actions().first()->trigger();
    QCoreApplication::processEvents();
    for (const ProductionItem& item : p.tableItems())
        EXPECT_EQ(item.projectionRowColorHex.has_value(), three.contains(item.id));
    EXPECT_EQ(p.selectedClipIds(), three);
    EXPECT_EQ(table()->selectedRowNumbers(), (QList<int>{0, 1, 2}));

    rows->prepareContextMenu(1);
    QAction* hide =
        menuAction(rows->contextMenu(), QStringLiteral("production.ocultar.en.proyeccion"));
    ASSERT_NE(hide, nullptr);
    hide->trigger();
    QCoreApplication::processEvents();
    landSeeks();
    for (const ProductionItem& item : p.tableItems())
        EXPECT_EQ(item.isHiddenInProjection, three.contains(item.id));
    EXPECT_EQ(p.currentClipItemId(), list.items[3].id);
    EXPECT_TRUE(p.isPlayingClip());
    EXPECT_EQ(p.selectedClipIds(), QSet<QUuid>{list.items[3].id});
}

// A row hidden from the projection at the top of rows selected together is only selected, with
// the others: the clip playing goes on, and the rows stay selected for the toolbar's show.
TEST_F(ProjectionClipChoice, AHiddenTopmostRowOfRowsSelectedTogetherIsOnlySelected)
{
    ProjectionViewController& p = openScreen();
    p.setClipsHiddenInProjection({list.items[0].id}, true); // playback goes on to the second
    landSeeks();
    ASSERT_EQ(p.currentClipItemId(), list.items[1].id);
    ASSERT_TRUE(p.isPlayingClip());
    const qsizetype seeksBefore = player()->seeks.size();

    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(0));
    landSeeks();
    EXPECT_EQ(table()->selectedRowNumbers(), (QList<int>{0, 1}));
    EXPECT_EQ(p.selectedClipIds(), (QSet<QUuid>{list.items[0].id, list.items[1].id}));
    EXPECT_EQ(p.currentClipItemId(), list.items[1].id);
    EXPECT_TRUE(p.isPlayingClip());
    EXPECT_EQ(player()->seeks.size(), seeksBefore);
}
