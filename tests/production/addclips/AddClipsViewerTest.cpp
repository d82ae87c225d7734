#include "production/addclips/AddClipsTestSupport.h"

#include "platform/Localization.h"
#include "production/addclips/ProductionAddClipsViewerView.h"
#include "state/MediaAppStatePlayer.h"
#include "support/FakeAppStatePlayer.h"
#include "support/TestVideos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using SpeedMode = ProductionAddClipsViewerController::SpeedMode;

class FakePlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& url) override
    {
        auto player = std::make_shared<FakeAppStatePlayer>();
        player->status = AppStatePlayer::ItemStatus::readyToPlay;
        player->reversible = reversible;
        urls.append(url);
        made.append(player);
        return player;
    }
    bool reversible = false;
    QList<QUrl> urls;
    QList<std::weak_ptr<FakeAppStatePlayer>> made;
};

KeyEventInfo key(const char* characters, PlatformKeyCode code, bool repeat = false)
{
    KeyEventInfo info;
    info.charactersIgnoringModifiers = QString::fromLatin1(characters);
    info.keyCode = int(code);
    info.isARepeat = repeat;
    return info;
}

// The viewer over the store's production with a scripted player: the video file "exists"
// unless a test says otherwise.
class AddClipsViewer : public AddClipsStoreTest {
protected:
    void SetUp() override
    {
        AddClipsStoreTest::SetUp();
        session = std::make_unique<ProductionAddClipsSession>(
            requestWithRelinking(), [](const QList<QUuid>&) {}, [] {},
            std::make_unique<ManualAddClipsDebounce>());
        ProductionAddClipsViewerServices services;
        services.store = state.get();
        services.playerFactory = &players;
        services.fileExists = [this](const QString& path) { return !missing.contains(path); };
        services.bringViewerForward = [this] { ++broughtForward; };
        viewer = std::make_unique<ProductionAddClipsViewerView>(*session, services);
        viewer->show();
    }

    void TearDown() override
    {
        viewer.reset();
        session.reset();
        AddClipsStoreTest::TearDown();
    }

    ProductionAddClipsRequest requestWithRelinking()
    {
        ProductionAddClipsRequest request = requestFromStore();
        request.onVideoNeedsRelinking = [this](const QUuid& id, const QString& name,
                                               const std::optional<QString>& path) {
            relinks.append({id, name, path});
        };
        return request;
    }

    Mark& markIn(ProductionAddClipsRequest& request, int number)
    {
        for (Mark& mark : request.marks) {
            if (mark.id == analysis.marks[number].id)
                return mark;
        }
        ADD_FAILURE() << "no mark " << number;
        return request.marks.first();
    }

    // The viewer made again over `request`, its players from `factory`.
    void reopen(const ProductionAddClipsRequest& request, AppStatePlayerFactory& factory)
    {
        viewer.reset();
        session = std::make_unique<ProductionAddClipsSession>(
            request, [](const QList<QUuid>&) {}, [] {});
        ProductionAddClipsViewerServices services;
        services.store = state.get();
        services.playerFactory = &factory;
        services.fileExists = [this](const QString& path) { return !missing.contains(path); };
        viewer = std::make_unique<ProductionAddClipsViewerView>(*session, services);
    }

    // Another video's analysis, open in the store at 25 frames a second.
    void openAnotherAnalysis()
    {
        Media other = makeMedia(QStringLiteral("Otro.mp4"), QDir(root).filePath("videos"));
        other.fps = 25.0;
        state->setCurrentMedia(other);
    }

    ProductionAddClipsViewerController& viewerController() { return viewer->controller(); }
    FakeAppStatePlayer* player()
    {
        return static_cast<FakeAppStatePlayer*>(viewerController().player());
    }
    void preview(int number) { session->setPreviewMarkId(analysis.marks[number].id); }
    // Previews a mark and lets its first seek land.
    void play(int number)
    {
        preview(number);
        ASSERT_TRUE(player());
        player()->finishSeeks();
    }
    bool press(const KeyEventInfo& info, bool typing = false)
    {
        return viewerController().handleKey(info, typing);
    }
    double lastSeek() { return player()->seeks.last().seconds; }

    struct Relink {
        QUuid id;
        QString name;
        std::optional<QString> path;
    };
    FakePlayers players;
    QSet<QString> missing;
    QList<Relink> relinks;
    int broughtForward = 0;
    std::unique_ptr<ProductionAddClipsSession> session;
    std::unique_ptr<ProductionAddClipsViewerView> viewer;
};

TEST_F(AddClipsViewer, APickedMarkPlaysOnceFromItsInAndStopsAtItsOut)
{
    EXPECT_FALSE(viewer->showsPlayerPage());
    preview(1); // 5 ... 8 s
    ASSERT_TRUE(player());
    EXPECT_TRUE(player()->muted);
    EXPECT_EQ(player()->seeks.size(), 1);
    EXPECT_DOUBLE_EQ(lastSeek(), 5.0);
    EXPECT_EQ(player()->seeks.last().toleranceBefore, 0.0);
    EXPECT_FALSE(session->isPreviewPlaying()) << "waiting for the seek";
    player()->finishSeeks();
    EXPECT_TRUE(session->isPreviewPlaying());
    EXPECT_EQ(player()->rate(), 1.0);
    // The player stops at the mark's out by itself; backwards nothing stops it at the in.
    EXPECT_EQ(player()->window, std::make_pair(0.0, 8.0));
    EXPECT_TRUE(viewerController().observesMarkEdges());
    EXPECT_TRUE(viewer->showsPlayerPage());
    EXPECT_EQ(viewer->captionLabel()->text(), QStringLiteral("Tiro · Partido 7.mp4 · 00:05–00:08"));

    // The player stops on the mark's last frame by itself and says so.
    player()->time = 8.0;
    player()->setRate(0.0);
    player()->playToEnd();
    EXPECT_FALSE(session->isPreviewPlaying());
    EXPECT_EQ(player()->rate(), 0.0);
    EXPECT_EQ(players.made.size(), 1);
}

// Play (or L) once a mark ended goes on from where it stopped: a mark played to its out plays on
// into the video after it, free of the mark; one shorter than half a second, which played on to
// half a second after its in, plays again from its out to there.
TEST_F(AddClipsViewer, PlayAfterAMarksEndGoesOnFromItsOut)
{
    const struct {
        const char* name;
        qint64 inMs;
        qint64 outMs;
        KeyEventInfo key;
        double rate;
        std::optional<double> seek;                      // where the play head is brought first
        std::optional<std::pair<double, double>> window; // none: the player is free
    } cases[] = {
        {"K at the out", 5000, 8000, key("k", PlatformKeyCode::k), 1.0, std::nullopt, std::nullopt},
        {"L at the out", 5000, 8000, key("l", PlatformKeyCode::l), 2.0, std::nullopt, std::nullopt},
        {"K after a short mark", 5000, 5200, key("k", PlatformKeyCode::k), 1.0, 5.2,
         std::make_pair(0.0, 5.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductionAddClipsRequest request = requestWithRelinking();
        markIn(request, 1).tInMs = c.inMs;
        markIn(request, 1).tOutMs = c.outMs;
        reopen(request, players);
        play(1);
        const double end = std::max(c.inMs + 500, c.outMs) / 1000.0;
        ASSERT_EQ(player()->window, std::make_pair(0.0, end));
        player()->time = end;
        player()->setRate(0.0);
        player()->playToEnd();
        ASSERT_FALSE(session->isPreviewPlaying());
        const qsizetype seeks = player()->seeks.size();

        EXPECT_TRUE(press(c.key));
        EXPECT_TRUE(session->isPreviewPlaying());
        EXPECT_EQ(player()->rate(), c.rate);
        EXPECT_EQ(player()->window, c.window);
        if (c.seek) {
            ASSERT_EQ(player()->seeks.size(), seeks + 1);
            EXPECT_DOUBLE_EQ(lastSeek(), *c.seek);
        } else {
            EXPECT_EQ(player()->seeks.size(), seeks) << "it plays on from its out";
        }
        // A frame step brings the play head back into the mark, which the player keeps to again.
        player()->time = end + 2.0;
        EXPECT_TRUE(press(key("m", PlatformKeyCode::m)));
        EXPECT_DOUBLE_EQ(lastSeek(), c.outMs / 1000.0);
        EXPECT_EQ(player()->window, std::make_pair(0.0, end));
    }
}

TEST_F(AddClipsViewer, MarksOfOneVideoShareAPlayerAndALateSeekStartsNothing)
{
    preview(0);
    preview(2); // before the first seek landed
    ASSERT_EQ(players.made.size(), 1);
    player()->finishSeeks(); // the first seek overtaken, the second lands
    EXPECT_TRUE(session->isPreviewPlaying());
    EXPECT_EQ(player()->endObserverCount(), 1);
    EXPECT_EQ(player()->window, std::make_pair(0.0, 12.0));
    // The same id again reloads nothing.
    const auto seeks = player()->seeks.size();
    preview(2);
    EXPECT_EQ(player()->seeks.size(), seeks);
    // A short or negative mark: from 0, at least half a second.
    ProductionAddClipsRequest request = requestWithRelinking();
    Mark& early = markIn(request, 0);
    early.tInMs = -400;
    early.tOutMs = -100;
    session = std::make_unique<ProductionAddClipsSession>(
        request, [](const QList<QUuid>&) {}, [] {});
    ProductionAddClipsViewerServices services;
    services.store = state.get();
    services.playerFactory = &players;
    services.fileExists = [](const QString&) { return true; };
    viewer = std::make_unique<ProductionAddClipsViewerView>(*session, services);
    play(0);
    EXPECT_DOUBLE_EQ(player()->seeks.first().seconds, 0.0);
    EXPECT_EQ(player()->window, std::make_pair(0.0, 0.5));
}

TEST_F(AddClipsViewer, ShuttleKeysStepThroughTheRatesAndReverseIsSimulated)
{
    play(2); // 9 ... 12 s
    const struct {
        KeyEventInfo key;
        SpeedMode mode;
        std::optional<QString> badge;
    } steps[] = {
        {key("l", PlatformKeyCode::l), SpeedMode::forward(1), QStringLiteral("×2")},
        {key("l", PlatformKeyCode::l), SpeedMode::forward(2), QStringLiteral("×3")},
        {key("j", PlatformKeyCode::j), SpeedMode::normal(), std::nullopt},
        {key("j", PlatformKeyCode::j), SpeedMode::reverse(1), QStringLiteral("← ×2")},
        {key("j", PlatformKeyCode::j), SpeedMode::reverse(2), QStringLiteral("← ×3")},
        {key("l", PlatformKeyCode::l), SpeedMode::normal(), std::nullopt},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(press(step.key));
        EXPECT_EQ(viewerController().speedMode(), step.mode)
            << step.key.charactersIgnoringModifiers.toStdString();
        EXPECT_EQ(viewerController().speedBadgeText(), step.badge);
    }
    // Seven presses of L from normal come back to level 0: 1×, no badge.
    for (int i = 0; i < 6; ++i)
        press(key("l", PlatformKeyCode::l));
    EXPECT_EQ(viewerController().speedBadgeText(), QStringLiteral("×15"));
    press(key("l", PlatformKeyCode::l));
    EXPECT_EQ(viewerController().speedMode(), SpeedMode::forward(0));
    EXPECT_FALSE(viewerController().speedBadgeText());

    // Simulated reverse: the player pauses and steps back by rate / 30 s until the in.
    press(key("j", PlatformKeyCode::j)); // forward → 1× forward
    player()->time = 9.1;
    press(key("j", PlatformKeyCode::j));
    EXPECT_TRUE(viewerController().isReverseTimerRunning());
    EXPECT_EQ(player()->rate(), 0.0);
    EXPECT_TRUE(session->isPreviewPlaying());
    viewerController().stepReverse();
    EXPECT_NEAR(lastSeek(), 9.1 - 2.0 / 30, 1e-9);
    player()->time = 9.03;
    viewerController().stepReverse();
    EXPECT_DOUBLE_EQ(lastSeek(), 9.0);
    EXPECT_FALSE(viewerController().isReverseTimerRunning());
    EXPECT_FALSE(session->isPreviewPlaying());
    EXPECT_EQ(viewerController().speedMode(), SpeedMode::normal());
}

TEST_F(AddClipsViewer, NativeReversePlaysAtANegativeRate)
{
    players.reversible = true;
    play(2);
    press(key("j", PlatformKeyCode::j));
    EXPECT_EQ(player()->rate(), -2.0);
    EXPECT_FALSE(viewerController().isReverseTimerRunning());
    EXPECT_EQ(viewerController().speedBadgeText(), QStringLiteral("← ×2"));
    // Backwards it runs on past the mark's in, as far as the video's start.
    EXPECT_EQ(player()->window, std::make_pair(0.0, 12.0));
    player()->time = 8.0;
    EXPECT_TRUE(session->isPreviewPlaying());
    EXPECT_EQ(player()->rate(), -2.0);
    player()->time = 0.0;
    player()->setRate(0.0);
    player()->playBackToStart();
    EXPECT_FALSE(session->isPreviewPlaying());
    EXPECT_EQ(viewerController().speedMode(), SpeedMode::normal());
    EXPECT_FALSE(viewerController().speedBadgeText());
}

TEST_F(AddClipsViewer, FrameStepsAndArrowsPauseAndStayInsideTheMark)
{
    play(2); // 9 ... 12 s, 25 fps
    const struct {
        KeyEventInfo key;
        double from;
        double to;
    } cases[] = {
        {key("m", PlatformKeyCode::m), 10.0, 10.04},
        {key("n", PlatformKeyCode::n), 10.0, 9.96},
        {key("n", PlatformKeyCode::n), 9.0, 9.0},
        {key("m", PlatformKeyCode::m), 12.0, 12.0},
        {key("", PlatformKeyCode::rightArrow), 10.0, 12.0},
        {key("", PlatformKeyCode::leftArrow), 11.0, 9.0},
        {key("", PlatformKeyCode::upArrow), 9.5, 12.0},
        {key("", PlatformKeyCode::downArrow), 11.5, 9.0},
    };
    for (const auto& c : cases) {
        player()->setRate(1.0);
        session->setPreviewPlaying(true);
        player()->time = c.from;
        EXPECT_TRUE(press(c.key));
        EXPECT_NEAR(lastSeek(), c.to, 1e-9) << c.from;
        EXPECT_FALSE(session->isPreviewPlaying());
        EXPECT_EQ(player()->rate(), 0.0);
    }
    // Resting on the mark's end its last frame shows (11.96 to 12 s), though the time reads the
    // end: N shows the frame before it.
    player()->time = 12.0;
    EXPECT_TRUE(press(key("n", PlatformKeyCode::n)));
    EXPECT_GE(lastSeek(), 11.92);
    EXPECT_LT(lastSeek(), 11.96);
    // Holding N keeps stepping; holding L or G acts once; holding K toggles every time.
    EXPECT_TRUE(press(key("n", PlatformKeyCode::n, true)));
    EXPECT_FALSE(press(key("l", PlatformKeyCode::l, true)));
    EXPECT_FALSE(press(key("g", PlatformKeyCode::g, true)));
    EXPECT_TRUE(press(key("k", PlatformKeyCode::k, true)));
    EXPECT_TRUE(press(key(" ", PlatformKeyCode::space, true)));
}

// A frame step moves one frame of the mark's own video, not of the analysis open in the store
// (another video's, at 25 fps): the rate its media records, else the one its player read from
// the file, else 25.
TEST_F(AddClipsViewer, AFrameStepMovesOneFrameOfTheMarksOwnVideo)
{
    const struct {
        const char* name;
        double recordedFps;
        bool itsAnalysisOpen; // at 50 fps
        double playerFps;
        double stepSeconds;
    } cases[] = {
        {"recorded", 50.0, false, 30.0, 0.02},
        {"its own analysis open", 0.0, true, 30.0, 0.02},
        {"read by its player", 0.0, false, 50.0, 0.02},
        {"read by its player, NTSC", 0.0, false, 30000.0 / 1001.0, 1001.0 / 30000.0},
        {"known to none", 0.0, false, 0.0, 0.04},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        openAnotherAnalysis();
        if (row.itsAnalysisOpen) {
            Media own = media;
            own.fps = 50.0;
            state->setCurrentMedia(own);
        }
        ProductionAddClipsRequest request = requestWithRelinking();
        request.mediaItems.first().fps = row.recordedFps;
        reopen(request, players);
        play(2); // 9 ... 12 s
        player()->frameRate = row.playerFps;
        player()->time = 10.0;
        EXPECT_TRUE(press(key("m", PlatformKeyCode::m)));
        EXPECT_NEAR(lastSeek(), 10.0 + row.stepSeconds, 1e-9);
        player()->time = 10.0;
        EXPECT_TRUE(press(key("n", PlatformKeyCode::n)));
        EXPECT_NEAR(lastSeek(), 10.0 - row.stepSeconds, 1e-9);
    }
}

TEST_F(AddClipsViewer, KeysNeedAMarkAPlayerNoCommandModifierAndNoTyping)
{
    EXPECT_FALSE(press(key("k", PlatformKeyCode::k))) << "nothing previewed";
    EXPECT_TRUE(press(key("h", PlatformKeyCode::h))) << "G and H work without a player";
    play(1);
    KeyEventInfo commandJ = key("j", PlatformKeyCode::j);
    commandJ.command = true;
    KeyEventInfo optionL = key("l", PlatformKeyCode::l);
    optionL.option = true;
    KeyEventInfo shiftJ = key("J", PlatformKeyCode::j);
    shiftJ.shift = true;
    EXPECT_FALSE(press(commandJ));
    EXPECT_FALSE(press(optionL));
    EXPECT_FALSE(press(key("j", PlatformKeyCode::j), true)) << "typing in the search field";
    EXPECT_FALSE(press(key("x", PlatformKeyCode::x)));
    EXPECT_TRUE(press(shiftJ));
}

TEST_F(AddClipsViewer, GAndHWalkTheFilteredMarksWithoutWrapping)
{
    session->toggleCategoryFilter(QStringLiteral("rebote")); // marks 0, 2, 4
    EXPECT_TRUE(press(key("g", PlatformKeyCode::g)));
    EXPECT_EQ(session->previewMarkId(), analysis.marks[4].id) << "G with none previewed: the last";
    EXPECT_EQ(broughtForward, 1);
    press(key("h", PlatformKeyCode::h));
    EXPECT_EQ(session->previewMarkId(), analysis.marks[4].id) << "no wrap past the last";
    press(key("g", PlatformKeyCode::g));
    press(key("g", PlatformKeyCode::g));
    EXPECT_EQ(session->previewMarkId(), analysis.marks[0].id);
    press(key("g", PlatformKeyCode::g));
    EXPECT_EQ(session->previewMarkId(), analysis.marks[0].id);
    // A previewed mark that the filters hide: H starts from the first.
    session->setPreviewMarkId(analysis.marks[1].id);
    press(key("h", PlatformKeyCode::h));
    EXPECT_EQ(session->previewMarkId(), analysis.marks[0].id);
}

TEST_F(AddClipsViewer, AMissingVideoAsksForRelinkingAndKeepsThePlayingMark)
{
    play(0);
    FakeAppStatePlayer* playing = player();
    const QString path = media.videoPath->toLocalFile();
    missing.insert(path);
    preview(1);
    ASSERT_EQ(relinks.size(), 1);
    EXPECT_EQ(relinks.first().id, media.id);
    EXPECT_EQ(relinks.first().path, path);
    const auto filenames = state->productionMediaIdToFilename();
    const QString expectedName =
        AppState::valueForMediaIdKey(media.id, filenames).value_or(media.videoFilename);
    EXPECT_EQ(relinks.first().name, expectedName);
    EXPECT_EQ(player(), playing);
    EXPECT_EQ(viewerController().loadedMarkId(), analysis.marks[0].id);

    // The production's resolved path wins over the media's own.
    MediaIdTextMap resolved;
    resolved.insert(media.id.toString(QUuid::WithoutBraces).toUpper(),
                    QStringLiteral("/elsewhere/p7.mp4"));
    state->setProductionMediaResolvedPaths(resolved);
    preview(2);
    EXPECT_EQ(players.urls.last(), QUrl::fromLocalFile(QStringLiteral("/elsewhere/p7.mp4")));
}

TEST_F(AddClipsViewer, ClosingTheViewerDropsThePlayerAndTheKeyHandler)
{
    EXPECT_TRUE(session->viewerKeyboardHandler());
    play(0);
    std::weak_ptr<FakeAppStatePlayer> made = players.made.first();
    viewer.reset();
    EXPECT_TRUE(made.expired());
    EXPECT_FALSE(session->viewerKeyboardHandler());
    EXPECT_FALSE(session->isPreviewPlaying());
}

// --- Once on a real player ----------------------------------------------------------------

TEST_F(AddClipsViewer, ARealPlayerPlaysTheMarkAndStopsAtItsOut)
{
    TestVideoSpec spec;
    spec.durationSeconds = 4.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    ProductionAddClipsRequest request = requestWithRelinking();
    request.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
    Mark& first = markIn(request, 0);
    first.tInMs = 1000;
    first.tOutMs = 1600;
    viewer.reset();
    session = std::make_unique<ProductionAddClipsSession>(
        request, [](const QList<QUuid>&) {}, [] {});
    MediaAppStatePlayerFactory realPlayers;
    ProductionAddClipsViewerServices services;
    services.store = state.get();
    services.playerFactory = &realPlayers;
    viewer = std::make_unique<ProductionAddClipsViewerView>(*session, services);

    preview(0);
    AppStatePlayer* real = viewerController().player();
    ASSERT_TRUE(real);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isPreviewPlaying(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isPreviewPlaying(); }, 20000));
    EXPECT_EQ(real->rate(), 0.0);
    EXPECT_NEAR(real->currentTimeSeconds(), 1.6, 0.15);
    // N steps one frame back (25 fps) and stays paused.
    const double before = real->currentTimeSeconds();
    EXPECT_TRUE(press(key("n", PlatformKeyCode::n)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::fabs(real->currentTimeSeconds() - (before - 0.04)) < 0.02; }, 20000))
        << real->currentTimeSeconds();
    EXPECT_FALSE(session->isPreviewPlaying());
    viewer.reset();
}

// The same on a real player: a 50 fps video whose listed analysis records no rate, while an
// analysis of another video at 25 fps is open; N steps back 1/50 s.
TEST_F(AddClipsViewer, ARealPlayerStepsOneFrameOfItsVideoWhileAnotherAnalysisIsOpen)
{
    TestVideoSpec spec;
    spec.fps = 50.0;
    spec.durationSeconds = 4.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    openAnotherAnalysis();
    ProductionAddClipsRequest request = requestWithRelinking();
    request.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
    request.mediaItems.first().fps = 0.0; // as a listing leaves it
    Mark& first = markIn(request, 0);
    first.tInMs = 1000;
    first.tOutMs = 2000;
    MediaAppStatePlayerFactory realPlayers;
    reopen(request, realPlayers);

    preview(0);
    AppStatePlayer* real = viewerController().player();
    ASSERT_TRUE(real);
    ASSERT_TRUE(QTest::qWaitFor([&] { return real->nominalFrameRate() > 0; }, 20000));
    // Paused as the user does once the mark plays: paused on the player alone before, the
    // viewer's own start could still come and play on from the seek below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isPreviewPlaying(); }, 20000));
    EXPECT_TRUE(press(key("k", PlatformKeyCode::k)));
    ASSERT_FALSE(session->isPreviewPlaying());
    bool landed = false;
    real->seek(1.5, 0.0, 0.0, [&](bool finished) { landed = finished; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return landed; }, 20000));
    EXPECT_TRUE(press(key("n", PlatformKeyCode::n)));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::fabs(real->currentTimeSeconds() - 1.48) < 0.002; }, 20000))
        << real->currentTimeSeconds();
    viewer.reset();
}

} // namespace

TEST(AddClipsViewerRates, FollowTheInterfaceLanguage)
{
    const struct {
        const char* language;
        double rate;
        const char* text;
    } rows[] = {
        {"spanish", 2.0, "2"},
        {"spanish", 0.5, "0,5"},
        {"english", 0.5, "0.5"},
        {"english", 1.5, "1.5"},
    };
    for (const auto& row : rows) {
        UserDefaults::standard().setString(kLanguagePreferenceKey,
                                           QString::fromLatin1(row.language));
        EXPECT_EQ(ProductionAddClipsViewerController::formatRate(row.rate),
                  QString::fromLatin1(row.text))
            << row.language << " " << row.rate;
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}
