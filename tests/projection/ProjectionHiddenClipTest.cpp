// Rows hidden from the projection, clicked on the real screen while real players play: the click
// only selects the row, the players never show the hidden clip, the playing clip still ends at its
// own out point, and the controls bar keeps describing the clip that is loaded. With every row
// hidden, the players' window shows no clip, slide or linked play of one, and nothing plays
// until a row is shown again.

#include "ProjectionRealScreenSupport.h"

#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionItemsTableModel.h"
#include "production/tables/ProductionItemsTableView.h"
#include "projection/ProjectionPlaybackArea.h"
#include "state/ProductionListEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ProjectionHiddenClips : public ProjectionRealScreen {
protected:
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

    void clickRow(const QUuid& id)
    {
        ProductionItemsTableView* table = clipList()->table();
        const QList<ProductionItem>& rows = view->controller().tableItems();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const ProductionItem& item) { return item.id == id; });
        ASSERT_NE(row, rows.end());
        const QModelIndex index =
            table->model()->index(int(row - rows.begin()), int(ProductionItemsColumn::categoria));
        QTest::mouseClick(table->table()->viewport(), Qt::LeftButton, {},
                          table->table()->visualRect(index).center());
    }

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
    c.checkAllTableItems();
    clipList()->hideShowButton()->click();
    EXPECT_FALSE(c.currentVisibleItem().has_value());
    const ProjectionPlaybackControls::State& bar = controls()->state();
    EXPECT_TRUE(bar.clipTitle.isEmpty());
    EXPECT_EQ(bar.clipTIn, 0);
    EXPECT_EQ(bar.clipTOut, 0);
}

// --- Every row hidden ----------------------------------------------------------------------------

namespace {

using Input = ProjectionRealScreen::PlayPauseInput;

const QList<std::pair<Input, const char*>>& playPauseInputs()
{
    static const QList<std::pair<Input, const char*>> inputs{
        {Input::space, "Space"}, {Input::k, "K"}, {Input::playersClick, "a click on the players"}};
    return inputs;
}

class ProjectionEveryRowHidden : public ProjectionHiddenClips {
protected:
    // What the players' window and the screen show while no row is shown: no clip, no slide,
    // no linked play, and nothing plays.
    void expectNothingShown(const std::string& after)
    {
        SCOPED_TRACE(after);
        ProjectionViewController& c = view->controller();
        EXPECT_FALSE(c.isPlayingClip());
        EXPECT_EQ(c.outputModel().player(), nullptr);
        EXPECT_FALSE(c.outputModel().staticSlideItem().has_value());
        EXPECT_FALSE(c.outputModel().diagramPlay().has_value());
        EXPECT_EQ(playersView().content(), ProjectionOutputView::Content::noVideo);
        EXPECT_EQ(playersView().slideView(), nullptr);
        // The players read that there is no video, light on their black window.
        auto* note = playersView().findChild<QLabel*>(QStringLiteral("projectionOutputNoVideo"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_GT(note->palette().color(QPalette::WindowText).lightnessF(), 0.5);
        EXPECT_EQ(view->playbackPages()->content(), ProjectionPlaybackContent::empty);
        EXPECT_EQ(view->diagramView(), nullptr);
    }

    // Space, K and a click on the players' video, each met with nothing shown.
    void expectNoInputPlays()
    {
        for (const auto& [input, name] : playPauseInputs()) {
            playPause(input);
            expectNothingShown(std::string("after ") + name);
        }
    }

    // The linked clip 0 playing beside its play on the players' window, the other rows hidden.
    ProjectionViewController& playTheLastShownLinkedClip()
    {
        linkPlayToItems({0});
        hide({1, 2, 3});
        ProjectionViewController& c = openScreen();
        c.setShowLinkedDiagram(true);
        openPlayersWindow();
        c.setOutputLayoutMode(OutputLayoutMode::videoAndDiagram);
        EXPECT_EQ(playersView().content(), ProjectionOutputView::Content::videoAndDiagram);
        pressPlay();
        EXPECT_TRUE(waitFor([&] { return c.isPlayingClip() && c.currentTime() >= 2.3; }));
        return c;
    }
};

} // namespace

TEST_F(ProjectionEveryRowHidden, HidingTheShownClipThatPlaysLeavesThePlayersNothingUntilOneIsShown)
{
    ProjectionViewController& c = playTheLastShownLinkedClip();
    ASSERT_EQ(c.selectedClipIds(), QSet<QUuid>{list.items[0].id});
    clipList()->hideShowButton()->click();
    expectNothingShown("hiding the clip that played");
    expectNoInputPlays();

    // A row checked and shown again is loaded on its in point, and Play plays it.
    c.setCheckedClipIds({list.items[2].id});
    clipList()->hideShowButton()->click();
    EXPECT_EQ(c.currentClipItemId(), list.items[2].id);
    ASSERT_TRUE(waitFor([&] { return !c.isSeeking() && screenFrame() == 300; })) << screenFrame();
    EXPECT_EQ(playersView().content(), ProjectionOutputView::Content::video);
    pressPlay();
    ASSERT_TRUE(waitFor([&] { return c.isPlayingClip() && screenFrame() >= 306; }))
        << screenFrame();
}

TEST_F(ProjectionEveryRowHidden, AHiddenTitleCardFirstInTheListNeverReachesThePlayers)
{
    ProductionTitleCardConfig config;
    config.title = QStringLiteral("Segunda parte");
    const std::optional<QUuid> card =
        state->listEditor().appendTitleCard(list.id, config, 3000, {});
    ASSERT_TRUE(card.has_value());
    state->listEditor().reorderProductionItem(list.id, *card, 0);
    state->listEditor().setProductionItemHiddenInProjection({*card}, true);
    hide({0, 1, 2, 3});
    ProjectionViewController& c = openScreen(false);
    ASSERT_EQ(c.currentClipItemId(), card);
    openPlayersWindow();
    expectNothingShown("opening the players' window");
    expectNoInputPlays();
    EXPECT_FALSE(c.outputModel().staticSlideIsPlaying());
}

// The hidden current row kept through a change of order, as the screen keeps its current row:
// neither its video nor its linked play goes back to the players.
TEST_F(ProjectionEveryRowHidden, ARestoredHiddenCurrentRowReachesNoPlayer)
{
    ProjectionViewController& c = playTheLastShownLinkedClip();
    clipList()->hideShowButton()->click();
    auto* order = view->findChild<QComboBox*>(QStringLiteral("projectionSortOrder"));
    ASSERT_NE(order, nullptr);
    const int byTime = order->findData(sortOrderRawValue(SortOrder::time));
    order->setCurrentIndex(byTime);
    emit order->activated(byTime);
    ASSERT_EQ(c.sortOrder(), SortOrder::time);
    EXPECT_EQ(c.currentClipItemId(), list.items[0].id);
    c.setOutputLayoutMode(OutputLayoutMode::diagram);
    expectNothingShown("the change of order");
    expectNoInputPlays();
}
