#include "MarkingPanelsFixture.h"
#include "RecordingWindowManager.h"
#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartFilterState.h"
#include "court/CourtPistaChartColumn.h"
#include "court/CourtPistaKeyboardMonitorView.h"
#include "marking/MarkingCourtPanelVideoSidebar.h"
#include "marking/MarkingCourtShotChartPanel.h"
#include "marking/MarkingTransportGlyphButton.h"
#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/CoachView.h"
#include "ui/UnifiedTimelineBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class MarkingCourtPanelTest : public MarkingPanelsFixture {
protected:
    void SetUp() override
    {
        MarkingPanelsFixture::SetUp();
        session->setWindowManager(&windows);
    }

    void TearDown() override
    {
        panel.reset();
        MarkingPanelsFixture::TearDown();
    }

    // Shots at 10, 30 and 50 s; an action at 70 s without a court position.
    void makeShots()
    {
        for (const double seconds : {10.0, 30.0, 50.0})
            shots.append(tag(seconds, seconds + 2, "Tiro", {"Metido"}));
        plain = tag(70, 72, "Rebote");
        for (int i = 0; i < shots.size(); ++i)
            store->setMarkCourtPosition(shots[i], 0.2 + 0.2 * i, 0.5);
    }

    MarkingCourtShotChartPanel& makePanel()
    {
        panel = std::make_unique<MarkingCourtShotChartPanel>(*session, model, *store);
        panel->resize(1500, 900);
        panel->show();
        QApplication::setActiveWindow(panel.get());
        processEventsFor(5);
        return *panel;
    }

    void key(Qt::Key which, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, which, Qt::NoModifier,
                        QKeySequence(which).toString().toLower(), repeat);
        // The court window's monitor looks at the presses its window receives.
        QCoreApplication::sendEvent(panel->windowHandle(), &event);
    }

    Mark markOf(const QUuid& id) { return *store->markWithId(id); }

    RecordingWindowManager windows;
    std::unique_ptr<MarkingCourtShotChartPanel> panel;
    QList<QUuid> shots;
    QUuid plain;
};

} // namespace

TEST_F(MarkingCourtPanelTest, ShotsCountAndCacheTheirLists)
{
    makeShots();
    makePanel();
    EXPECT_EQ(panel->shotCount(), 3);
    EXPECT_EQ(panel->countLabel()->text(),
              formatLocalized(localizedAppString("court.n.tiros.paren.fmt"), {3}));
    EXPECT_EQ(panel->chartShotMarkIds(), shots);
    EXPECT_EQ(panel->currentMediaMarks().size(), 4);
    EXPECT_EQ(panel->chart()->chartSnapshot().marksWithCoordsSorted.size(), 3);
    // Playback ticks and redraws read the kept lists.
    const int builds = panel->derivedListBuilds();
    for (int i = 0; i < 20; ++i) {
        session->setTimelineProgressValue(i / 20.0);
        panel->chartShotMarkIds();
        panel->repaint();
    }
    EXPECT_EQ(panel->derivedListBuilds(), builds);
    // A filter or the marks' revision makes them anew.
    panel->filters()->setCategoryFilter({QUuid::createUuid()});
    EXPECT_EQ(panel->shotCount(), 0);
    EXPECT_GT(panel->derivedListBuilds(), builds);
    panel->filters()->setCategoryFilter({});
    store->setMarkCourtPosition(plain, 0.9, 0.9);
    EXPECT_EQ(panel->shotCount(), 4);
}

TEST_F(MarkingCourtPanelTest, OneShotIsCountedInTheSingular)
{
    shots.append(tag(10, 12, "Tiro", {"Metido"}));
    store->setMarkCourtPosition(shots[0], 0.4, 0.5);
    makePanel();
    ASSERT_EQ(panel->shotCount(), 1);
    EXPECT_EQ(panel->countLabel()->text(), "(1 tiro)");
}

TEST_F(MarkingCourtPanelTest, AShotClickStartsThePlaylistAfterTheDelay)
{
    makeShots();
    makePanel();
    fake().setRate(1.0);
    panel->chart()->scheduleMarkPlay(markOf(shots[1]));
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !session->courtShotPlaylistMarkIds().isEmpty(); }, 2000));
    EXPECT_EQ(session->courtShotPlaylistMarkIds(), shots);
    EXPECT_EQ(session->courtShotPlaylistCursor(), 1);
    EXPECT_EQ(model.selectedActionIndex(), indexOfAction(shots[1]));
    EXPECT_EQ(fake().seeks.last().seconds, 30.0);
    EXPECT_EQ(session->speedMode(), MarkingSpeedMode::normal());
    // The sidebar's buttons step through the playlist.
    auto* transport = panel->sidebar()->transportBar();
    EXPECT_TRUE(transport->previousButton()->isEnabled());
    transport->nextButton()->click();
    EXPECT_EQ(session->courtShotPlaylistCursor(), 2);
    EXPECT_EQ(model.selectedActionIndex(), indexOfAction(shots[2]));
    EXPECT_FALSE(transport->nextButton()->isEnabled());
}

TEST_F(MarkingCourtPanelTest, ADoubleClickOpensTheTrimEditor)
{
    makeShots();
    makePanel();
    session->setCourtShotPlaylistMarkIds(shots);
    session->setCourtShotPlaylistCursor(0);
    panel->chart()->handleMarkDoubleClick(markOf(shots[2]));
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
    EXPECT_TRUE(session->showingTrimEditor());
    EXPECT_EQ(model.selectedActionIndex(), indexOfAction(shots[2]));
    EXPECT_TRUE(model.isEditingAction());
    EXPECT_EQ(fake().seeks.last().seconds, 50.0);

    // With the trim editor open, its own player is sought, twice.
    auto trim = std::make_shared<FakeAppStatePlayer>();
    session->attachTrimEditorPlayer(trim, *store);
    panel->openMarkInTrimEditor(markOf(shots[0]));
    ASSERT_EQ(trim->seeks.size(), 2);
    EXPECT_EQ(trim->seeks[0].seconds, 10.0);
    EXPECT_EQ(trim->seeks[1].seconds, 10.0);
    session->detachTrimEditorPlayer();
}

TEST_F(MarkingCourtPanelTest, ADoubleClickOnAnUneditableActionOnlyMovesTheVideo)
{
    makeShots();
    model.updateActionCuration(indexOfAction(shots[0]), std::nullopt, {}, QString());
    makePanel();
    panel->openMarkInTrimEditor(markOf(shots[0]));
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_EQ(fake().seeks.last().seconds, 10.0);
}

TEST_F(MarkingCourtPanelTest, GAndHWalkTheShots)
{
    makeShots();
    makePanel();
    key(Qt::Key_H); // no playlist: the first shot
    EXPECT_EQ(session->courtShotPlaylistCursor(), 0);
    EXPECT_EQ(model.selectedActionIndex(), indexOfAction(shots[0]));
    key(Qt::Key_H);
    key(Qt::Key_H);
    EXPECT_EQ(session->courtShotPlaylistCursor(), 2);
    key(Qt::Key_H, true); // a held key moves once
    EXPECT_EQ(session->courtShotPlaylistCursor(), 2);
    key(Qt::Key_H); // past the last: the playlist starts again at the first
    EXPECT_EQ(session->courtShotPlaylistCursor(), 0);
    session->clearCourtShotPlaylist();
    key(Qt::Key_G); // no playlist: the last shot
    EXPECT_EQ(session->courtShotPlaylistCursor(), 2);
    EXPECT_EQ(fake().seeks.last().seconds, 50.0);

    // N and M step frames, on every repeat.
    fake().frameSteps.clear();
    key(Qt::Key_M);
    key(Qt::Key_M, true);
    key(Qt::Key_N);
    EXPECT_EQ(fake().frameSteps, QList<int>({1, 1, -1}));
}

TEST_F(MarkingCourtPanelTest, WithoutShotsGAndHMoveTheActions)
{
    makeShots();
    makePanel();
    panel->filters()->setCategoryFilter({QUuid::createUuid()});
    model.selectAction(1);
    key(Qt::Key_H);
    EXPECT_EQ(model.selectedActionIndex(), 2);
    EXPECT_EQ(fake().seeks.last().seconds, 50.0);
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
}

TEST_F(MarkingCourtPanelTest, SidebarTextsAndScrubBar)
{
    makeShots();
    model.selectAction(indexOfAction(shots[0]));
    model.updateSelectedActionNote("   ");
    makePanel();
    MarkingCourtPanelVideoSidebar* sidebar = panel->sidebar();
    EXPECT_EQ(sidebar->categoryLabel()->text(), "Tiro");
    EXPECT_EQ(sidebar->descriptorsLabel()->text(), "Metido");
    EXPECT_FALSE(sidebar->noteLabel()->isVisible());
    EXPECT_TRUE(sidebar->timelinePane()->isVisible());
    model.clearEditingState();
    EXPECT_EQ(sidebar->categoryLabel()->text(), dash);
    EXPECT_EQ(sidebar->descriptorsLabel()->text(), dash);
    EXPECT_FALSE(sidebar->transportBar()->previousButton()->isEnabled());
    EXPECT_FALSE(sidebar->transportBar()->nextButton()->isEnabled());

    // Releasing the bar scrubs there and plays on at 1x.
    UnifiedTimelineBar* bar = sidebar->timelineBar();
    const QRectF track = bar->trackRect();
    QTest::mouseClick(bar, Qt::LeftButton, {}, track.center().toPoint());
    fake().finishSeeks();
    EXPECT_NEAR(session->timelineProgressValue(), 0.5, 0.02);
    EXPECT_EQ(fake().rate(), 1.0);
}

TEST_F(MarkingCourtPanelTest, SidebarWithoutADurationHasNoScrubBar)
{
    fake().duration.reset();
    Media media = *store->currentMedia();
    media.durationMs = 0;
    store->setCurrentMedia(media);
    makePanel();
    EXPECT_FALSE(panel->sidebar()->timelinePane()->isVisible());
    media.durationMs = 60000;
    store->setCurrentMedia(media);
    EXPECT_TRUE(panel->sidebar()->timelinePane()->isVisible());
}

TEST_F(MarkingCourtPanelTest, MuteTwiceRestoresTheSound)
{
    makePanel();
    fake().muted = false;
    panel->sidebar()->toggleMute();
    EXPECT_TRUE(fake().muted);
    EXPECT_TRUE(session->isMuted());
    panel->sidebar()->toggleMute();
    EXPECT_FALSE(fake().muted);
    EXPECT_FALSE(session->isMuted());
}

TEST_F(MarkingCourtPanelTest, ClosingDropsTheCallbackAndThePlaylist)
{
    makeShots();
    makePanel();
    ASSERT_TRUE(session->courtShotPlaylistOnMarkFocused);
    session->courtShotPlaylistOnMarkFocused(shots[1]);
    EXPECT_EQ(model.selectedActionIndex(), indexOfAction(shots[1]));
    session->setCourtShotPlaylistMarkIds(shots);
    session->setCourtShotPlaylistCursor(1);
    fake().setRate(1.0);
    panel->hide();
    EXPECT_FALSE(session->courtShotPlaylistOnMarkFocused);
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
    EXPECT_FALSE(session->courtShotPlaylistCursor());
    EXPECT_EQ(fake().rate(), 0.0);
}

TEST_F(MarkingCourtPanelTest, TypedLettersAreNotTransport)
{
    makePanel();
    auto* field = new QLineEdit(panel.get());
    field->show();
    field->setFocus();
    fake().setRate(0.0);
    QTest::keyClicks(field, "k");
    EXPECT_EQ(field->text(), "k");
    EXPECT_EQ(fake().rate(), 0.0);
}

// The court window as it opens on a laptop's 1366 x 768 screen, on a 1920 x 1080 one, and at its
// smallest: the chart scrolls to its whole height and no control of the sidebar lies over
// another; the mute button keeps its place at the end of the transport row.
TEST_F(MarkingCourtPanelTest, TheWindowShowsEveryControlAndTheWholeChartAtEachSize)
{
    makeShots();
    makePanel();
    for (const QSize size : {QSize(1336, 655), QSize(1478, 666), QSize(1440, 560)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        panel->resize(size);
        processEventsFor(20);
        for (const QStringList& faults :
             {CoachView::siblingControlsLaidOver(*panel), CoachView::sectionsLaidOver(*panel),
              CoachView::unreachableContents(*panel)})
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        MarkingTrimEditorStyleTransportBar* bar = panel->sidebar()->transportBar();
        EXPECT_LE(std::abs(bar->muteButton()->geometry().center().y() -
                           bar->nextButton()->geometry().center().y()),
                  1);
        EXPECT_GE(bar->width(), bar->minimumSizeHint().width());
    }
}

// A host narrower than the row with the mute button over it (the play diagram's marking column)
// gets the button on a line of its own under the row, never over a button of the row.
TEST_F(MarkingCourtPanelTest, ATransportBarWithoutRoomPutsTheMuteButtonUnderItsRow)
{
    // A column of a set width in a window: it gives the bar what it has.
    QWidget window;
    window.resize(600, 200);
    auto* host = new QWidget(&window);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new MarkingTrimEditorStyleTransportBar(*session, model, *store, {}, false, host);
    column->addWidget(bar);
    column->addStretch(1);
    window.show();
    const int overRow = bar->minimumSizeHint().width();
    for (const int width : {300, overRow - 1, overRow, 536}) {
        SCOPED_TRACE(width);
        host->setGeometry(0, 0, width, 200);
        processEventsFor(5);
        const QStringList faults = CoachView::siblingControlsLaidOver(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QRect mute = bar->muteButton()->geometry();
        const QRect next = bar->nextButton()->geometry();
        if (width >= overRow) {
            EXPECT_LE(std::abs(mute.center().y() - next.center().y()), 1);
            EXPECT_GE(mute.left() - next.right(), 16);
        } else {
            EXPECT_GT(mute.top(), next.bottom());
        }
        EXPECT_EQ(mute.right(), bar->width() - 9);
    }
}
