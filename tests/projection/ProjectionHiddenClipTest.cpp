// Rows hidden from the projection, clicked on the real screen while real players play: the click
// only selects the row, the players never show the hidden clip, the playing clip still ends at its
// own out point, and the controls bar keeps describing the clip that is loaded.

#include "ProjectionRealPlayerSupport.h"

#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionItemsTableModel.h"
#include "production/tables/ProductionItemsTableView.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionView.h"
#include "state/ProductionListEditor.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ProjectionHiddenClips : public ProjectionRealPlayers {
protected:
    void TearDown() override
    {
        view.reset();
        ProjectionRealPlayers::TearDown();
    }

    // Clip 0 of 2-4 s, then clips of 6-8, 10-12 and 14-16 s; the listed ones hidden.
    void hide(std::initializer_list<int> indexes)
    {
        setItem(0, 2000, 4000);
        setItem(1, 6000, 8000);
        setItem(2, 10000, 12000);
        setItem(3, 14000, 16000);
        QSet<QUuid> ids;
        for (const int index : indexes)
            ids.insert(list.items[index].id);
        state->listEditor().setProductionItemHiddenInProjection(ids, true);
        inputs.productionList = *state->activeProductionList();
        inputs.productionLists = state->productionLists();
    }

    ProjectionViewController& openScreen()
    {
        view = std::make_unique<ProjectionView>(inputs, services);
        view->resize(1280, 800);
        view->show();
        ProjectionViewController& c = view->controller();
        EXPECT_TRUE(waitFor([&] { return c.player() && !c.isSeeking() && screenFrame() >= 0; }));
        return c;
    }

    int screenFrame() const { return view ? frameShownBy(view->controller()) : -1; }

    ProjectionPlaybackControls* controls() const
    {
        return view->findChild<ProjectionPlaybackControls*>();
    }

    void clickRow(const QUuid& id)
    {
        ProductionItemsTableView* table =
            view->findChild<ProjectionClipListPane*>()->table();
        const QList<ProductionItem>& rows = view->controller().tableItems();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const ProductionItem& item) { return item.id == id; });
        ASSERT_NE(row, rows.end());
        const QModelIndex index =
            table->model()->index(int(row - rows.begin()), int(ProductionItemsColumn::categoria));
        QTest::mouseClick(table->table()->viewport(), Qt::LeftButton, {},
                          table->table()->visualRect(index).center());
    }

    void pressPlay() { controls()->button(QStringLiteral("playPause"))->click(); }

    // Follows playback until `done`, keeping the latest player time and every frame the players
    // showed before then.
    bool follow(const std::function<bool()>& done, int timeoutMs = 12000)
    {
        ProjectionViewController& c = view->controller();
        return waitFor(
            [&] {
                if (done())
                    return true;
                if (c.player())
                    latestTime = std::max(latestTime, c.player()->currentTimeSeconds());
                if (const int frame = screenFrame(); frame >= 0)
                    framesShown.insert(frame);
                return false;
            },
            timeoutMs);
    }

    bool showedFramesBetween(int first, int last) const
    {
        return std::any_of(framesShown.begin(), framesShown.end(),
                           [&](int frame) { return frame >= first && frame <= last; });
    }

    std::unique_ptr<ProjectionView> view;
    double latestTime = 0;
    QSet<int> framesShown;
};

} // namespace

TEST_F(ProjectionHiddenClips, ClickedWhileAnotherPlaysItIsOnlySelected)
{
    hide({1});
    ProjectionViewController& c = openScreen();
    ASSERT_EQ(c.currentClipItemId(), list.items[0].id);
    const QString loadedTitle = c.clipDisplayTitle(c.filteredItems()[0]);
    pressPlay();
    ASSERT_TRUE(waitFor([&] { return c.isPlayingClip() && c.currentTime() >= 2.4; }));
    const int players = c.playersMade();

    clickRow(list.items[1].id);
    EXPECT_EQ(c.selectedClipIds(), QSet<QUuid>{list.items[1].id});
    EXPECT_EQ(c.currentClipItemId(), list.items[0].id);
    EXPECT_TRUE(c.isPlayingClip());
    // The bar under the video still describes the clip that plays.
    const ProjectionPlaybackControls::State& bar = controls()->state();
    EXPECT_EQ(bar.clipTitle, loadedTitle);
    EXPECT_EQ(bar.clipTIn, 2000);
    EXPECT_EQ(bar.clipTOut, 4000);

    // The clip stops at its own out point, and the next visible clip follows.
    ASSERT_TRUE(follow([&] { return c.currentClipItemId() == list.items[2].id; })) << latestTime;
    EXPECT_LE(latestTime, 4.05);
    EXPECT_FALSE(showedFramesBetween(125, 299)) << "frames past the clip's end reached the players";
    EXPECT_EQ(c.playersMade(), players);
}

TEST_F(ProjectionHiddenClips, ClickedAtTheEndOfTheLastVisibleClipNothingLoads)
{
    hide({1, 2, 3});
    ProjectionViewController& c = openScreen();
    pressPlay();
    // The last visible clip ends and stays paused on its out point.
    ASSERT_TRUE(waitFor([&] { return c.currentTime() >= 3.9 && !c.isPlayingClip() && !c.isSeeking(); }));
    clickRow(list.items[1].id);
    EXPECT_EQ(c.selectedClipIds(), QSet<QUuid>{list.items[1].id});
    EXPECT_EQ(c.currentClipItemId(), list.items[0].id);
    // Play on the ended clip ends it again at once: nothing runs on into the hidden one.
    pressPlay();
    follow([] { return false; }, 1500);
    EXPECT_LE(latestTime, 4.05);
    EXPECT_FALSE(showedFramesBetween(125, 299));
    EXPECT_FALSE(c.isPlayingClip());
    EXPECT_EQ(controls()->state().clipTOut, 4000);
}

TEST_F(ProjectionHiddenClips, AHiddenFirstRowIsNeverLoadedAndAllHiddenShowsNoClip)
{
    hide({0});
    ProjectionViewController& c = openScreen();
    // The screen opens on the first visible clip, at its own in point.
    EXPECT_EQ(c.currentClipItemId(), list.items[1].id);
    EXPECT_GE(screenFrame(), 180);
    EXPECT_LE(screenFrame(), 182);

    // Every row hidden from the toolbar: no clip is current, so the bar names none.
    ProjectionClipListPane* pane = view->findChild<ProjectionClipListPane*>();
    c.checkAllTableItems();
    pane->hideShowButton()->click();
    EXPECT_FALSE(c.currentVisibleItem().has_value());
    const ProjectionPlaybackControls::State& bar = controls()->state();
    EXPECT_TRUE(bar.clipTitle.isEmpty());
    EXPECT_EQ(bar.clipTIn, 0);
    EXPECT_EQ(bar.clipTOut, 0);
}
