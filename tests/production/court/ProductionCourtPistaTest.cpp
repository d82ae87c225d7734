#include "CourtPistaStoreFixture.h"
#include "ReadyPlayers.h"
#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartFilterState.h"
#include "court/CourtPistaChartColumn.h"
#include "platform/Localization.h"
#include "production/ProductionScreenSheetPresenters.h"
#include "production/ProductionSheetTestPresenters.h"
#include "production/court/ProductionCourtPistaController.h"
#include "production/court/ProductionCourtPistaPanel.h"
#include "production/court/ProductionCourtPistaVideoSidebar.h"
#include "production/court/ProductionPistaWindowCloseGuard.h"
#include "production/preview/DazudadurePreviewController.h"
#include "production/preview/DazudadurePreviewView.h"
#include "state/MediaAppStatePlayer.h"
#include "state/ProductionListsFixture.h"
#include "support/FakeAppStatePlayer.h"
#include "support/TestVideos.h"
#include "ui/UiWidgets.h"
#include "ui/UnifiedTimelineBar.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

KeyEventInfo key(std::optional<PlatformKeyCode> code, const QString& characters = {},
                 bool repeat = false)
{
    KeyEventInfo info;
    if (code)
        info.keyCode = int(*code);
    info.charactersIgnoringModifiers = characters;
    info.isARepeat = repeat;
    return info;
}

// The court view over a production of one video whose file exists: `shots` marks placed on the
// court (2 s apart, 1.5 s long) and then `unplaced` marks without a court position; the seeded
// list holds a clip of each.
class CourtPistaTest : public CourtPistaStoreTest {
protected:
    // `videoSource`: a real video to copy in, played by real players; else an empty file.
    void open(int shots, int unplaced = 0, const QString& videoSource = {})
    {
        playerFactory =
            videoSource.isEmpty() ? static_cast<AppStatePlayerFactory*>(&players) : &realPlayers;
        QList<CourtPistaTestMark> marks;
        for (int i = 0; i < shots + unplaced; ++i)
            marks.append({2000 * i, 2000 * i + 1500, i < shots,
                          i == 0 ? QStringLiteral("Bloqueo directo") : QString()});
        openCourtView(marks, videoSource);
        if (!controller)
            return;
        controller->setOnVideoNeedsRelinking(
            [this](const QUuid& id, const QString& name, const std::optional<QString>&) {
                relinks.append({id, name});
            });
    }
    FakeAppStatePlayer& player() { return *players.made.last(); }
    QUuid markId(int index) const { return analysis.marks[index].id; }
    // The play a finished seek asks for comes on a later turn.
    static void deliver() { QCoreApplication::processEvents(); }

    ReadyPlayers players;
    MediaAppStatePlayerFactory realPlayers;
    QList<std::pair<QUuid, QString>> relinks;
};

// --- Derived values ---------------------------------------------------------------------------

TEST_F(CourtPistaTest, SearchNarrowsTheFilteredMarksAndTheCacheFollowsItsInputs)
{
    open(3, 1);
    struct Case {
        QString search;
        int expected;
    };
    const QList<Case> cases = {
        {QString(), 4},
        {QStringLiteral("   "), 4},
        {QStringLiteral("Partido.mp4"), 4}, // the video's file name is in every mark's text
        {QStringLiteral("bloqueo"), 1},     // the note, folded
        {QStringLiteral("ataque directo"), 1},
        {QStringLiteral("zzz"), 0},
    };
    for (const Case& c : cases) {
        controller->filters()->setSearchText(c.search);
        EXPECT_EQ(controller->filteredPistaMarks().size(), c.expected) << c.search.toStdString();
    }
    controller->filters()->setSearchText({});
    EXPECT_EQ(controller->playableFilteredMarkIds(),
              (QList<QUuid>{markId(0), markId(1), markId(2)}));
    const int builds = controller->derivedBuilds();
    for (int i = 0; i < 5; ++i)
        controller->filteredPistaMarkIds();
    EXPECT_EQ(controller->derivedBuilds(), builds);
    controller->filters()->setCategoryFilter({QUuid::createUuid()});
    EXPECT_TRUE(controller->filteredPistaMarks().isEmpty());
    EXPECT_EQ(controller->derivedBuilds(), builds + 1);
}

TEST_F(CourtPistaTest, TitleIsTheVideoNameWithoutExtension)
{
    open(1);
    EXPECT_EQ(controller->pistaTitle(), QStringLiteral("Partido"));
}

// --- Target list and list actions --------------------------------------------------------------

TEST_F(CourtPistaTest, NewListFromTheFilterBecomesTargetAndActiveWithItsBanner)
{
    open(3);
    ASSERT_TRUE(controller->selectedTargetListId().has_value());
    controller->beginNewListFromPista();
    EXPECT_TRUE(controller->showingNewListSheet());
    EXPECT_EQ(controller->newListName(), QStringLiteral("Lista desde pista"));
    ASSERT_TRUE(controller->createListFromFilter());
    EXPECT_FALSE(controller->showingNewListSheet());
    EXPECT_EQ(controller->selectedTargetListId(), state->activeProductionListId());
    EXPECT_EQ(controller->selectedTargetListName(), QStringLiteral("Lista desde pista"));
    EXPECT_EQ(controller->listActionBanner(),
              QStringLiteral("Lista «Lista desde pista» creada con 3 marcas"));
    const ProductionList* made = listNamed(state->productionLists(), "Lista desde pista");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->items.size(), 3);

    // The same name again: the store refuses, the sheet stays with the typed name.
    controller->beginNewListFromPista();
    EXPECT_FALSE(controller->createListFromFilter());
    EXPECT_TRUE(controller->showingNewListSheet());
}

TEST_F(CourtPistaTest, AppendingMarksAlreadyInTheListSaysSo)
{
    open(3);
    const QString name = *controller->selectedTargetListName();
    controller->requestAppendFilteredMarks(); // three placed marks: no confirmation
    EXPECT_FALSE(controller->pendingAppendConfirmation());
    EXPECT_EQ(controller->listActionBanner(),
              QStringLiteral("Las marcas del filtro ya están en «") + name + QStringLiteral("»"));
}

TEST_F(CourtPistaTest, AppendAsksFirstForMarksWithoutPositionAndAppendsWhatTheFilterHoldsThen)
{
    open(2, 1);
    controller->beginNewListFromPista();
    controller->filters()->setSearchText(QStringLiteral("bloqueo"));
    ASSERT_TRUE(controller->createListFromFilter());
    controller->filters()->setSearchText({});
    controller->requestAppendFilteredMarks();
    ASSERT_TRUE(controller->pendingAppendConfirmation());
    EXPECT_EQ(controller->pendingAppendConfirmation()->summary.withoutCourtCoordinateCount, 1);
    EXPECT_EQ(controller->pendingAppendConfirmation()->summary.newToListCount, 2);
    controller->cancelAppendConfirmation();
    EXPECT_EQ(itemsOf(*controller->selectedTargetListId()).size(), 1);

    controller->requestAppendFilteredMarks();
    controller->filters()->setSearchText(QStringLiteral("Partido"));
    controller->confirmAppend();
    EXPECT_FALSE(controller->pendingAppendConfirmation());
    EXPECT_EQ(itemsOf(*controller->selectedTargetListId()).size(), 3);
    EXPECT_EQ(controller->listActionBanner(),
              QStringLiteral("2 marcas añadidas a «Lista desde pista»"));
}

TEST_F(CourtPistaTest, MoreThanTwentyMarksAskFirstTwentyDoNot)
{
    for (const auto& [count, asks] : {std::pair{20, false}, std::pair{21, true}}) {
        SetUp();
        open(count);
        controller->requestAppendFilteredMarks();
        EXPECT_EQ(controller->pendingAppendConfirmation().has_value(), asks) << count;
        TearDown();
    }
}

TEST_F(CourtPistaTest, TargetFollowsTheStoreAndDeletedListsFallBack)
{
    open(1);
    controller->beginNewListFromPista();
    ASSERT_TRUE(controller->createListFromFilter());
    const QUuid made = *controller->selectedTargetListId();
    const QUuid seeded = state->productionLists().first().id == made
                             ? state->productionLists().last().id
                             : state->productionLists().first().id;
    controller->chooseTargetList(seeded);
    EXPECT_EQ(controller->selectedTargetListId(), seeded);
    EXPECT_EQ(state->activeProductionListId(), seeded);
    EXPECT_TRUE(controller->listActionBanner()->startsWith(QStringLiteral("Destino: «")));

    controller->selectActiveListAsTarget(QUuid::createUuid()); // unknown: nothing changes
    EXPECT_EQ(controller->selectedTargetListId(), seeded);
    state->listEditor().deleteProductionList(seeded);
    EXPECT_FALSE(controller->selectedTargetListName());
    EXPECT_EQ(controller->targetListMenuTitle(), localizedAppString("production.listas"));
    controller->syncSelectedTargetList();
    EXPECT_TRUE(controller->selectedTargetListName().has_value());
}

TEST_F(CourtPistaTest, ANewerBannerReplacesTheOldAndStaysItsFullTime)
{
    open(1);
    controller->setBannerDurationMs(1000);
    controller->showListActionBanner(QStringLiteral("uno"));
    QTest::qWait(300);
    const int leftOfTheFirst = controller->bannerTimer().remainingTime();
    controller->showListActionBanner(QStringLiteral("production.volver"));
    EXPECT_EQ(controller->shownBannerText(), localizedAppString("production.volver"));
    // The time starts again: more is left than the first banner had.
    EXPECT_GT(controller->bannerTimer().remainingTime(), leftOfTheFirst);
    controller->setBannerDurationMs(20);
    controller->showListActionBanner(QStringLiteral("dos"));
    EXPECT_EQ(controller->shownBannerText(), QStringLiteral("dos"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->listActionBanner(); }, 2000));
}

// --- Playback, playlist and keys --------------------------------------------------------------

TEST_F(CourtPistaTest, GAndHWalkThePlayableMarksWithoutWrapping)
{
    open(3, 1);
    controller->playlistPrevious();
    EXPECT_EQ(controller->playlistMarkIds().size(), 3);
    EXPECT_EQ(controller->playlistCursor(), 2);
    deliver();
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 4.0);
    EXPECT_EQ(player().seeks.last().toleranceBefore, 0.0);
    EXPECT_EQ(player().rate(), 1.0);
    controller->playlistPrevious();
    controller->playlistPrevious();
    EXPECT_EQ(controller->playlistCursor(), 0);
    controller->playlistPrevious();
    EXPECT_EQ(controller->playlistCursor(), 0);
    controller->navigatePlaylist(-1);
    EXPECT_EQ(controller->playlistCursor(), 0);
    controller->playlistNext();
    EXPECT_EQ(controller->playlistCursor(), 1);

    // A click on a shot outside the chart's ids: no cursor, and G/H wait for a new playlist.
    controller->playChartMark(analysis.marks[3], {markId(0)});
    EXPECT_FALSE(controller->playlistCursor());
    controller->playlistNext();
    EXPECT_FALSE(controller->playlistCursor());
    controller->clearPlaylist();
    controller->filters()->setSearchText(QStringLiteral("zzz"));
    controller->playlistNext();
    EXPECT_TRUE(controller->playlistMarkIds().isEmpty());
}

TEST_F(CourtPistaTest, KeysFollowTheirTable)
{
    open(2);
    FakeAppStatePlayer& p = player();
    struct Case {
        KeyEventInfo key;
        bool textFocus;
        bool taken;
    };
    KeyEventInfo commandJ = key(PlatformKeyCode::j, "j");
    commandJ.command = true;
    const QList<Case> cases = {
        {commandJ, false, false},
        {key(PlatformKeyCode::k, "k"), true, false},
        {key(PlatformKeyCode::l, "l", true), false, false},    // held L: only the first press
        {key(PlatformKeyCode::n, "n", true), false, true},     // held N steps on
        {key(PlatformKeyCode::space, " ", true), false, true}, // held space toggles
        {key(PlatformKeyCode::g, "g", true), false, false},
        {key(PlatformKeyCode::q, "q"), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controller->handlePistaKey(c.key, c.textFocus), c.taken)
            << c.key.charactersIgnoringModifiers.toStdString();

    EXPECT_TRUE(controller->handlePistaKey(key(PlatformKeyCode::l, "l"), false));
    EXPECT_EQ(controller->pistaSpeedMode().kind,
              CourtPistaPlayerTransport::SpeedMode::Kind::forward);
    p.time = 3.0;
    EXPECT_TRUE(controller->handlePistaKey(key(PlatformKeyCode::leftArrow), false));
    EXPECT_DOUBLE_EQ(p.seeks.last().seconds, 0.0);
    EXPECT_EQ(p.rate(), 0.0);
    EXPECT_EQ(controller->pistaSpeedMode().kind,
              CourtPistaPlayerTransport::SpeedMode::Kind::normal);
    p.time = 3.0;
    EXPECT_TRUE(controller->handlePistaKey(key(PlatformKeyCode::upArrow), false));
    EXPECT_DOUBLE_EQ(p.seeks.last().seconds, 13.0);
    EXPECT_TRUE(controller->handlePistaKey(key(PlatformKeyCode::h, "h"), false));
    EXPECT_EQ(controller->playlistCursor(), 0);
}

TEST_F(CourtPistaTest, AMarkWhoseVideoIsMissingPlaysNothingAndAsksForRelinking)
{
    open(2);
    FakeAppStatePlayer& p = player();
    const qsizetype seeks = p.seeks.size();
    p.setRate(1.0);
    ASSERT_TRUE(QFile::remove(QDir(root).filePath(QStringLiteral("videos/Partido.mp4"))));
    controller->playChartMark(analysis.marks[1], {markId(0), markId(1)});
    deliver();
    EXPECT_EQ(p.seeks.size(), seeks);
    EXPECT_EQ(p.rate(), 0.0);
    ASSERT_EQ(relinks.size(), 1);
    EXPECT_EQ(relinks[0].first, media.id);
    EXPECT_EQ(relinks[0].second, QStringLiteral("Partido.mp4"));
}

TEST_F(CourtPistaTest, APlayedMarkStopsAtItsOutAndPlaysAgainFromItsIn)
{
    // Marks of 1.5 s every 2 s: 0 ... 1.5, 2 ... 3.5, 4 ... 5.5.
    struct Case {
        const char* name;
        std::function<void(ProductionCourtPistaController&)> play;
        double inSeconds;
        double outSeconds;
    };
    const Case cases[] = {
        {"a click on a shot",
         [this](auto& c) {
             c.playChartMark(analysis.marks[1], {markId(0), markId(1)});
         },
         2.0, 3.5},
        {"H on an empty playlist", [](auto& c) { c.playlistNext(); }, 0.0, 1.5},
        {"the sidebar's next mark",
         [this](auto& c) {
             c.playChartMark(analysis.marks[1], {markId(0), markId(1), markId(2)});
             c.navigatePlaylist(+1);
         },
         4.0, 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(3);
        c.play(*controller);
        deliver();
        FakeAppStatePlayer& p = player();
        ASSERT_EQ(p.rate(), 1.0);
        // The player keeps to the mark by itself, in both directions.
        EXPECT_EQ(p.window, std::make_pair(c.inSeconds, c.outSeconds));
        p.tick(c.outSeconds - 0.2);
        EXPECT_EQ(p.rate(), 1.0);
        p.time = c.outSeconds;
        p.playToEnd();
        EXPECT_EQ(p.rate(), 0.0);
        EXPECT_EQ(controller->pistaSpeedMode(), CourtPistaPlayerTransport::SpeedMode::normal());
        // Space there plays the mark again, from its in point.
        // (The fake players name no file, so the store makes a new one for every play.)
        EXPECT_TRUE(controller->handlePistaKey(key(PlatformKeyCode::space, " "), false));
        EXPECT_DOUBLE_EQ(player().seeks.last().seconds, c.inSeconds);
        deliver();
        EXPECT_EQ(player().rate(), 1.0);
        EXPECT_EQ(player().window, std::make_pair(c.inSeconds, c.outSeconds));
        player().playToEnd();
        EXPECT_EQ(player().rate(), 0.0);
        controller.reset();
    }
}

TEST_F(CourtPistaTest, ARealPlayerStopsAClickedMarkAtItsOut)
{
    TestVideoSpec spec;
    spec.durationSeconds = 6.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    open(2, 0, video);
    controller->playChartMark(analysis.marks[1], {markId(0), markId(1)}); // 2 s ... 3.5 s
    const std::shared_ptr<AppStatePlayer> real = state->player();
    ASSERT_TRUE(real);
    ASSERT_TRUE(QTest::qWaitFor([&] { return real->rate() > 0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return real->rate() == 0; }, 20000));
    EXPECT_NEAR(real->currentTimeSeconds(), 3.5, 0.15);
    EXPECT_EQ(state->player(), real);
    controller.reset();
}

TEST_F(CourtPistaTest, TheUserTakingThePlayHeadEndsTheMarksPlay)
{
    open(2);
    controller->playChartMark(analysis.marks[1], {markId(0), markId(1)});
    deliver();
    FakeAppStatePlayer& p = player();
    // Backwards the player stops on the mark's in point, where the mark rests, still played.
    EXPECT_TRUE(controller->handlePistaKey(key(PlatformKeyCode::j, "j"), false));
    ASSERT_EQ(p.rate(), -2.0);
    EXPECT_EQ(p.window, std::make_pair(2.0, 3.5));
    p.time = 2.0;
    p.setRate(0.0);
    p.playBackToStart();
    EXPECT_EQ(controller->pistaSpeedMode(), CourtPistaPlayerTransport::SpeedMode::normal());
    EXPECT_TRUE(controller->playingMark());
    // A jump back before the mark shows the match there and keeps the mark to its out point.
    p.time = 2.5;
    EXPECT_TRUE(controller->handlePistaKey(key(PlatformKeyCode::downArrow), false));
    EXPECT_DOUBLE_EQ(p.seeks.last().seconds, 0.0);
    EXPECT_EQ(p.window, std::make_pair(0.0, 3.5));
    EXPECT_TRUE(controller->playingMark());
    // A drag of the sidebar's timeline leaves the play head, and the whole match, to the user.
    ProductionCourtPistaVideoSidebar sidebar(*controller, *defaults);
    sidebar.beginTimelineScrub();
    EXPECT_FALSE(controller->playingMark());
    EXPECT_FALSE(p.window.has_value());
    sidebar.togglePlayPause();
    ASSERT_EQ(p.rate(), 1.0);
    p.playToEnd(); // the end of the match
    EXPECT_EQ(p.rate(), 1.0);
}

// Leaving a mark on purpose plays the rest of the match: a jump or a frame step past its out
// point, L once it has ended, the court view going away.
TEST_F(CourtPistaTest, LeavingAMarkOnPurposeFreesThePlayer)
{
    struct Case {
        const char* name;
        std::function<void(FakeAppStatePlayer&)> leave;
        double rate;
    };
    const Case cases[] = {
        {"the right arrow",
         [this](FakeAppStatePlayer& p) {
             p.time = 2.5;
             controller->handlePistaKey(key(PlatformKeyCode::rightArrow), false);
             EXPECT_DOUBLE_EQ(p.seeks.last().seconds, 7.5);
         },
         0.0},
        {"L at the out point",
         [this](FakeAppStatePlayer& p) {
             p.time = 3.5;
             p.playToEnd();
             controller->handlePistaKey(key(PlatformKeyCode::l, "l"), false);
         },
         2.0},
        // Resting on the mark's end the picture is its last frame (3.48 to 3.52 s at 25 fps),
        // though the time reads the out point: M shows the frame after it.
        {"M at the out point",
         [this](FakeAppStatePlayer& p) {
             p.time = 3.5;
             p.playToEnd();
             controller->handlePistaKey(key(PlatformKeyCode::m), false);
             EXPECT_GE(p.seeks.last().seconds, 3.52);
             EXPECT_LT(p.seeks.last().seconds, 3.56);
         },
         0.0},
        {"M on the last frame",
         [this](FakeAppStatePlayer& p) {
             p.time = 3.49;
             controller->handlePistaKey(key(PlatformKeyCode::m), false);
             EXPECT_DOUBLE_EQ(p.seeks.last().seconds, 3.53);
         },
         0.0},
        {"the view going back", [this](FakeAppStatePlayer&) { controller->releasePlayer(); }, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(2);
        controller->playChartMark(analysis.marks[1], {markId(0), markId(1)});
        deliver();
        FakeAppStatePlayer& p = player();
        ASSERT_TRUE(p.window.has_value());
        c.leave(p);
        EXPECT_FALSE(controller->playingMark());
        EXPECT_FALSE(p.window.has_value());
        EXPECT_EQ(p.rate(), c.rate);
        controller.reset();
    }
}

// Frame steps within the played mark keep it: from its end N shows the frame before its last.
TEST_F(CourtPistaTest, FrameStepsWithinAMarkKeepIt)
{
    open(2);
    controller->playChartMark(analysis.marks[1], {markId(0), markId(1)}); // 2 s ... 3.5 s
    deliver();
    FakeAppStatePlayer& p = player();
    const struct {
        double from;
        PlatformKeyCode key;
        double low; // the frame landed on, at 25 fps
        double high;
    } steps[] = {{3.5, PlatformKeyCode::n, 3.44, 3.48},
                 {2.5, PlatformKeyCode::m, 2.54, 2.54},
                 {2.0, PlatformKeyCode::n, 1.96, 1.96}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        p.time = step.from;
        EXPECT_TRUE(controller->handlePistaKey(key(step.key), false));
        EXPECT_GE(p.seeks.last().seconds, step.low - 1e-9);
        EXPECT_LE(p.seeks.last().seconds, step.high + 1e-9);
        EXPECT_EQ(p.seeks.last().toleranceBefore, 0.0);
        EXPECT_EQ(p.rate(), 0.0);
        EXPECT_TRUE(controller->playingMark());
        // A step before the in point shows the match there; play from it goes on into the mark.
        ASSERT_TRUE(p.window.has_value());
        EXPECT_DOUBLE_EQ(p.window->first, std::min(2.0, p.seeks.last().seconds));
        EXPECT_DOUBLE_EQ(p.window->second, 3.5);
    }
}

TEST_F(CourtPistaTest, TheSidebarsPlayButtonPlaysAnEndedMarkAgain)
{
    open(2);
    controller->playChartMark(analysis.marks[1], {markId(0), markId(1)});
    deliver();
    FakeAppStatePlayer& p = player();
    p.time = 3.5;
    p.playToEnd();
    ASSERT_EQ(p.rate(), 0.0);
    ProductionCourtPistaVideoSidebar sidebar(*controller, *defaults);
    sidebar.togglePlayPause();
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 2.0);
    deliver();
    EXPECT_EQ(player().rate(), 1.0);
}

TEST_F(CourtPistaTest, DoubleClickOpensTheClipOrTheInOutSheet)
{
    open(2);
    controller->playChartMark(analysis.marks[0], {markId(0), markId(1)});
    controller->openMark(analysis.marks[0]);
    EXPECT_TRUE(controller->playlistMarkIds().isEmpty());
    ASSERT_TRUE(controller->previewContext());
    const auto found = state->listEditor().productionItemForMark(markId(0));
    EXPECT_EQ(controller->previewContext()->listId, found->first.id);
    EXPECT_EQ(controller->previewContext()->itemId, found->second.id);
    controller->closePreview();

    state->listEditor().deleteProductionItem(
        found->first.id, state->listEditor().productionItemForMark(markId(1))->second.id);
    controller->openMark(analysis.marks[1]);
    EXPECT_FALSE(controller->previewContext());
    ASSERT_TRUE(controller->markInOutSheetMark());
    EXPECT_EQ(controller->markInOutSheetMark()->id, markId(1));
}

// --- Sidebar ------------------------------------------------------------------------------------

TEST(CourtPistaSidebarTexts, LinesButtonsAndTimes)
{
    const Category category{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#F00")};
    const Descriptor kept{QUuid::createUuid(), QStringLiteral("Triple"), QStringLiteral("#0F0")};
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.categoryId = category.id;
    mark.descriptorIds = {QUuid::createUuid(), kept.id};
    mark.note = QStringLiteral("  \n ");
    const QList<QUuid> three = {mark.id, QUuid::createUuid(), QUuid::createUuid()};
    struct Case {
        QList<QUuid> playlist;
        std::optional<int> cursor;
        bool previous;
        bool next;
        QString category;
    };
    const QString dash(QChar(0x2014));
    const QList<Case> cases = {
        {three, 0, false, true, QStringLiteral("Ataque")},
        {three, 2, true, false, dash}, // a mark gone meanwhile
        {{mark.id}, 0, false, false, QStringLiteral("Ataque")},
        {three, std::nullopt, false, false, dash},
    };
    for (const Case& c : cases) {
        const auto texts = ProductionCourtPistaSidebarTexts::make(c.playlist, c.cursor, {mark},
                                                                  {category}, {kept});
        EXPECT_EQ(texts.previousEnabled, c.previous);
        EXPECT_EQ(texts.nextEnabled, c.next);
        EXPECT_EQ(texts.categoryLine, c.category);
    }
    const auto texts = ProductionCourtPistaSidebarTexts::make(three, 0, {mark}, {category}, {kept});
    EXPECT_EQ(texts.descriptorLine, QStringLiteral("Triple"));
    EXPECT_FALSE(texts.noteLine);
    EXPECT_EQ(ProductionCourtPistaSidebarTexts::currentTimeText(59.5), QStringLiteral("01:00"));
    EXPECT_EQ(ProductionCourtPistaSidebarTexts::currentTimeText(std::nan("")),
              QStringLiteral("00:00"));
    EXPECT_EQ(ProductionCourtPistaSidebarTexts::durationText(59999), QStringLiteral("00:59"));
    EXPECT_EQ(ProductionCourtPistaSidebarTexts::durationText(75 * 60000 + 3000),
              QStringLiteral("75:03"));
}

TEST_F(CourtPistaTest, SidebarTakesTheCourtVideosLengthNotTheCurrentMedias)
{
    open(2);
    Media other = makeMedia(QStringLiteral("Otro.mp4"), QDir(root).filePath("videos"));
    other.durationMs = 5000;
    state->setCurrentMedia(other);
    ASSERT_EQ(controller->pistaMediaId(), media.id);
    ProductionCourtPistaVideoSidebar sidebar(*controller, *defaults);
    EXPECT_EQ(sidebar.videoDurationMs(), 600000);
    EXPECT_TRUE(sidebar.isMuted()); // absent key: muted
    sidebar.toggleMute();
    EXPECT_FALSE(player().muted);
    EXPECT_FALSE(sidebar.isMuted());

    controller->playlistNext();
    player().time = 300.0;
    sidebar.refreshTimelineProgress();
    EXPECT_DOUBLE_EQ(sidebar.timelineProgress(), 0.5);
    sidebar.beginTimelineScrub();
    EXPECT_TRUE(controller->playlistMarkIds().isEmpty());
    sidebar.scrubTimeline(1.4);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 600.0);
    EXPECT_EQ(player().seeks.last().toleranceAfter, 0.0);
}

// --- Close guard and panel ----------------------------------------------------------------------

TEST(CourtPistaCloseGuard, TheUsersCloseGoesBackAndTheApplicationsClosePasses)
{
    QWidget window;
    auto* host = new QWidget(&window);
    int backs = 0;
    auto* guard = new ProductionPistaWindowCloseGuard([&] { ++backs; }, host);
    bool user = true;
    guard->setUserCloseTest([&](const QCloseEvent&) { return user; });
    window.show();
    ASSERT_EQ(guard->guardedWindow(), &window);
    window.close();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(window.isVisible());
    user = false; // quitting closes every window: never refused
    window.close();
    EXPECT_FALSE(window.isVisible());

    window.show();
    delete guard;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(backs, 1);
}

TEST_F(CourtPistaTest, PanelShowsHeaderActionsAndGoesBackOnTheUsersClose)
{
    open(3);
    controller.reset();
    QWidget window;
    int backs = 0;
    ProductionCourtPistaPanel::Services services;
    services.store = state.get();
    services.defaults = defaults.get();
    QList<QUuid> previewed;
    services.makeClipPreview = [&](const ProductionClipPreviewRequest& request, QWidget* parent) {
        previewed.append(request.initialItemId);
        return new QWidget(parent);
    };
    auto* panel = new ProductionCourtPistaPanel(
        services, [&] { ++backs; }, &window);
    panel->closeGuard()->setUserCloseTest([](const QCloseEvent&) { return true; });
    window.resize(1600, 900);
    window.show();
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Partido"));
    EXPECT_TRUE(panel->addMarksButton()->isEnabled());
    panel->rebuildTargetListMenu();
    EXPECT_EQ(panel->targetListMenu()->actions().size(), 2 + state->productionLists().size());
    panel->addMarksButton()->click();
    EXPECT_TRUE(panel->banner()->isVisible());
    EXPECT_GE(panel->chartColumn()->width(), 772);
    EXPECT_GE(panel->sidebar()->width(), 400);

    panel->chart()->handleMarkDoubleClick(analysis.marks[0]);
    EXPECT_EQ(previewed.size(), 1);
    EXPECT_TRUE(panel->previewOverlay()->isVisible());
    panel->controller().closePreview();
    EXPECT_FALSE(panel->previewOverlay()->isVisible());

    window.close();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(window.isVisible());
}

} // namespace

namespace {

// Runs the panel's running banner animation, if any, to its end.
void finishBannerAnimation(QWidget& panel)
{
    if (auto* animation =
            panel.findChild<QVariantAnimation*>(QStringLiteral("pistaBannerAnimation")))
        animation->setCurrentTime(animation->duration());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The banner slides in from above the top edge while it fades in, stands 20 points below the
// top, and slides and fades out again when its time is up; a newer text replaces it in place.
TEST_F(CourtPistaTest, TheBannerSlidesInAndOutFromTheTop)
{
    open(3);
    controller.reset();
    ProductionCourtPistaPanel::Services services;
    services.store = state.get();
    services.defaults = defaults.get();
    ProductionCourtPistaPanel panel(services, {});
    panel.resize(1400, 800);
    panel.show();
    auto* holder = panel.findChild<QWidget*>(QStringLiteral("pistaBannerHolder"));
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->isVisible());

    panel.controller().showListActionBanner(QStringLiteral("3 marcas añadidas"));
    ASSERT_TRUE(holder->isVisible());
    EXPECT_LT(holder->geometry().bottom(), 0); // starts above the top edge
    EXPECT_DOUBLE_EQ(panel.bannerOpacity(), 0);
    auto* animation = panel.findChild<QVariantAnimation*>(QStringLiteral("pistaBannerAnimation"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->duration(), 200);
    animation->setCurrentTime(100);
    EXPECT_GT(panel.bannerOpacity(), 0);
    EXPECT_LT(panel.bannerOpacity(), 1);
    finishBannerAnimation(panel);
    EXPECT_DOUBLE_EQ(panel.bannerOpacity(), 1);
    EXPECT_EQ(holder->mapTo(&panel, panel.banner()->geometry().topLeft()).y(), 20);
    EXPECT_EQ(holder->geometry().center().x(), panel.rect().center().x());

    panel.controller().showListActionBanner(QStringLiteral("production.volver"));
    EXPECT_FALSE(panel.findChild<QVariantAnimation*>(QStringLiteral("pistaBannerAnimation")));
    EXPECT_EQ(panel.banner()->text(), localizedAppString(QStringLiteral("production.volver")));

    panel.controller().setBannerDurationMs(10);
    panel.controller().showListActionBanner(QStringLiteral("dos"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.controller().listActionBanner(); }, 2000));
    EXPECT_TRUE(holder->isVisible()); // leaving
    finishBannerAnimation(panel);
    EXPECT_FALSE(holder->isVisible());
    EXPECT_DOUBLE_EQ(panel.bannerOpacity(), 0);
}

// The clip preview over the court view is the production screen's: several clips deleted in it
// go to the store in one step, which one undo brings back.
TEST_F(CourtPistaTest, PreviewDeletesSeveralClipsInOneUndoableStep)
{
    open(3);
    controller.reset();
    QWidget window;
    ProductionSheetTestPresenters presenters(*state, *store, *defaults, [&] { return &window; });
    ProductionCourtPistaPanel::Services services;
    services.store = state.get();
    services.defaults = defaults.get();
    services.makeClipPreview = [&](const ProductionClipPreviewRequest& request, QWidget* parent) {
        return presenters.makeClipPreview(request, parent);
    };
    auto* panel = new ProductionCourtPistaPanel(services, {}, &window);
    panel->controller().openMark(analysis.marks[0]);
    auto* preview = panel->previewOverlay()->findChild<DazudadurePreviewView*>();
    ASSERT_NE(preview, nullptr);
    const QUuid listId = panel->controller().previewContext()->listId;
    const QList<ProductionItem> before = itemsOf(listId);
    ASSERT_EQ(before.size(), 3);
    preview->controller().requestDeleteItems({before[0].id, before[1].id});
    preview->controller().confirmDeleteItems();
    EXPECT_EQ(itemsOf(listId).size(), 1);
    EXPECT_TRUE(state->listEditor().undoLastProductionAction());
    EXPECT_EQ(itemsOf(listId).size(), 3);
}

// Pictures of the view and the in/out sheet for a person to look at; only when asked
// (QM_SCREENSHOT_DIR names the folder).
TEST_F(CourtPistaTest, SavesPicturesWhenAsked)
{
    const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QM_SCREENSHOT_DIR not set";
    open(8, 1);
    controller.reset();
    ProductionCourtPistaPanel::Services services;
    services.store = state.get();
    services.defaults = defaults.get();
    ProductionCourtPistaPanel panel(services, {});
    panel.resize(1600, 900);
    panel.show();
    QCoreApplication::processEvents();
    panel.controller().playChartMark(analysis.marks[0], {markId(0), markId(1), markId(2)});
    panel.controller().requestAppendFilteredMarks();
    if (ModalSheet* sheet = panel.openSheet())
        sheet->dismiss();
    panel.controller().showListActionBanner(QStringLiteral("3 marcas añadidas a «Defensa»"));
    QTest::qWait(300); // the banner has slid in
    EXPECT_TRUE(panel.grab().save(QDir(folder).filePath("court-view.png")));

    const auto used = state->listEditor().productionItemForMark(markId(1));
    state->listEditor().deleteProductionItem(used->first.id, used->second.id);
    panel.controller().openMark(analysis.marks[1]);
    ASSERT_NE(panel.openSheet(), nullptr);
    QTest::qWait(200);
    EXPECT_TRUE(panel.openSheet()->grab().save(QDir(folder).filePath("mark-in-out-sheet.png")));
}
