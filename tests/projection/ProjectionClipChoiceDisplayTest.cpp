// The projection screen as the application builds it, over drawing players on counter videos (one
// at 50 fps, another at 25 fps), every picture each player hands its surfaces recorded, chosen in
// with the coach's own hands (xdotool's clicks and keys through the X server, at the row's place
// on the screen): a click, a double click, and a click followed by Return on a row play the chosen
// clip from its first frame, from rest and while another clip plays at ×1 and ×2, in the same
// file and in the other; a click followed at once by Space, by the bar's play/pause button, or by
// Space and a click on the bar rests paused in the chosen clip; a Shift-click or a Ctrl-click
// over several rows is one choice of the topmost of them, the same in every round, and the rows
// stay selected for the row menu's hide.

#include "ProjectionRealScreenSupport.h"

#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionItemsTableModel.h"
#include "production/tables/ProductionItemsTableView.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/ShownFrames.h"
#include "support/XTestInput.h"
#include "ui/UnifiedTimelineBar.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double choiceFirstFps = 50.0;
constexpr double choiceOtherFps = 25.0;

const struct {
    const char* name;
    double rate; // 0: at rest
} choiceStarts[] = {{"from rest", 0.0}, {"while playing at ×1", 1.0}, {"while playing at ×2", 2.0}};

const struct {
    const char* name;
    int row;
} choiceTargets[] = {{"a clip of the same file", 1}, {"a clip of the other file", 2}};

QString number(int value)
{
    return QString::number(value);
}

// The application's drawing players, each one's pictures recorded from the moment it is made: a
// screen that keeps the player it left and takes it back shows the recording of the one it shows.
class ChoiceRecordingPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        std::shared_ptr<AppStatePlayer> player = m_players.makePlayer(videoUrl);
        MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
        m_made.push_back({media, std::make_unique<ShownFrames>(media)});
        return player;
    }
    void prepareToMakePlayer() override { m_players.prepareToMakePlayer(); }

    int madeCount() const { return int(m_made.size()); }
    void clearAll()
    {
        for (Made& made : m_made)
            made.shown->clear();
    }
    // The pictures of the player, or of none.
    const ShownFrames& shownBy(const AppStatePlayer* player) const
    {
        static const ShownFrames none(nullptr);
        const MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
        for (const Made& made : m_made)
            if (made.player && made.player == media)
                return *made.shown;
        return none;
    }

private:
    struct Made {
        QPointer<MediaPlayer> player;
        std::unique_ptr<ShownFrames> shown;
    };
    MediaAppStatePlayerFactory m_players{MpvCoreSettings{true, false}};
    std::vector<Made> m_made;
};

} // namespace

class ProjectionClipChoiceDisplay : public ProjectionRealScreen {
protected:
    void SetUp() override
    {
        clipCount = 4;
        videoSpec.fps = choiceFirstFps;
        videoSpec.durationSeconds = 8.0;
        ProjectionRealScreen::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        services.playerFactory = &recorder;
        Media first = media;
        first.fps = choiceFirstFps;
        Media other = media;
        other.id = QUuid::createUuid();
        other.videoFilename = QStringLiteral("Segunda parte.mp4");
        other.videoPath =
            QUrl::fromLocalFile(TestVideos::path({320, 240, choiceOtherFps, 4.0, false}));
        other.fps = choiceOtherFps;
        inputs.mediaItems = {first, other};
        inputs.marks = analysis.marks;
        for (Mark& mark : inputs.marks)
            mark.mediaId = mark.id == list.items[2].markId ? other.id : first.id;
        setItem(0, 500, 3500);
        setItem(1, 4200, 6200);
        setItem(2, 400, 2400);
        setItem(3, 6400, 7600);
    }
    // The screen goes first: its players' going is told to the recordings.
    void TearDown() override
    {
        view.reset();
        ProjectionRealScreen::TearDown();
    }

    ProjectionViewController& open()
    {
        ProjectionViewController& p = openScreen();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return p;
    }

    // The first clip current and shown (chosen once more when current already, it rests on its
    // start): resting in it, or playing on at the rate.
    bool startIn(ProjectionViewController& p, double rate)
    {
        p.playClip(0);
        if (!waitFor([&] { return !p.isSeeking(); }))
            return false;
        if (rate > 0) {
            p.setPlaybackRate(rate);
            return waitFor([&] {
                return p.isPlayingClip() && screenFrame() >= clips[0].first + 3 &&
                       clips[0].contains(screenFrame());
            });
        }
        p.setPlaybackRate(1.0); // the rate a choice from rest plays at
        p.togglePlayPause();
        return waitUntilSteady([&] { return stopped(p) && clips[0].contains(screenFrame()); },
                               20000, 150);
    }

    bool stopped(ProjectionViewController& p) const
    {
        return !p.isPlayingClip() && !p.isSeeking() && p.player() && p.player()->rate() == 0;
    }

    // Where a row of the clips list is on the screen.
    QString rowOnScreen(int row) const
    {
        DeselectableTableView* table = clipList()->table()->table();
        const QRect cell =
            table->visualRect(table->model()->index(row, int(ProductionItemsColumn::categoria)));
        const QPoint at = table->viewport()->mapToGlobal(cell.center());
        return number(at.x()) + ' ' + number(at.y());
    }
    static QString onScreen(const QWidget* widget, QPoint at)
    {
        const QPoint global = widget->mapToGlobal(at);
        return number(global.x()) + ' ' + number(global.y());
    }
    QString playPauseButtonOnScreen() const
    {
        const QWidget* button = controls()->button(QStringLiteral("playPause"));
        return onScreen(button, button->rect().center());
    }
    QString barMiddleOnScreen() const
    {
        const UnifiedTimelineBar* bar = controls()->timeline();
        const QRectF track = bar->trackRect();
        return onScreen(bar, QPoint(int(std::lround(track.left() + bar->usableWidth() / 2)),
                                    int(std::lround(track.center().y()))));
    }

    // One xdotool run: the X server has every input of it before the screen handles the first.
    static void hands(const QString& script) { xdotool(script.split(' ', Qt::SkipEmptyParts)); }

    // The pictures a choice's player showed since the choice (those of the clip the screen was in
    // before it left out): the chosen clip's first frame, then its frames in order. "" when so.
    static std::string fromItsFirstFrameFault(const ShownFrames& shown, const ClipFrames& clip)
    {
        const QList<int>& frames = shown.frames();
        const qsizetype at = frames.indexOf(clip.first);
        if (at < 0)
            return "the clip's first frame never shown: " + shown.text();
        for (qsizetype i = 0; i < at; ++i)
            if (clip.contains(frames[i]))
                return "frame " + std::to_string(frames[i]) + " before the first: " + shown.text();
        for (qsizetype i = at + 1; i < frames.size(); ++i)
            if (frames[i] < frames[i - 1] || !clip.contains(frames[i]))
                return "frame " + std::to_string(frames[i]) + " after " +
                       std::to_string(frames[i - 1]) + ": " + shown.text();
        return {};
    }

    ChoiceRecordingPlayers recorder;
    const ClipFrames clips[4] = {
        ClipFrames::of(0.5, 3.5, choiceFirstFps), ClipFrames::of(4.2, 6.2, choiceFirstFps),
        ClipFrames::of(0.4, 2.4, choiceOtherFps), ClipFrames::of(6.4, 7.6, choiceFirstFps)};
};

TEST_F(ProjectionClipChoiceDisplay, AClickADoubleClickAndReturnOnARowPlayTheChosenClip)
{
    const struct {
        const char* name;
        const char* script; // %1: the row's place
    } choices[] = {
        {"a click", "mousemove %1 click 1"},
        {"a double click", "mousemove %1 click --repeat 2 --delay 60 1"},
        {"a click, then Return", "mousemove %1 click 1 key Return"},
    };
    ProjectionViewController& p = open();
    for (const auto& choice : choices) {
        for (const auto& start : choiceStarts) {
            for (const auto& target : choiceTargets) {
                SCOPED_TRACE(testing::Message()
                             << choice.name << " on " << target.name << ", " << start.name);
                ASSERT_TRUE(startIn(p, start.rate)) << "frame shown " << screenFrame();
                recorder.clearAll();
                hands(QString::fromLatin1(choice.script).arg(rowOnScreen(target.row)));
                const ClipFrames& clip = clips[target.row];
                const bool plays = waitFor([&] {
                    return p.currentClipItemId() == list.items[target.row].id && !p.isSeeking() &&
                           p.isPlayingClip() && p.player()->rate() > 0 &&
                           screenFrame() >= clip.first + 3 && clip.contains(screenFrame());
                });
                ASSERT_TRUE(plays) << "frame shown " << screenFrame() << ", "
                                   << (p.isPlayingClip() ? "playing" : "paused");
                EXPECT_DOUBLE_EQ(p.player()->rate(), start.rate > 0 ? start.rate : 1.0);
                EXPECT_EQ(fromItsFirstFrameFault(recorder.shownBy(p.player()), clip), "");
                p.togglePlayPause();
            }
        }
    }
}

TEST_F(ProjectionClipChoiceDisplay, AClickFollowedAtOnceByAPauseOrABarClickRestsInTheChosenClip)
{
    const struct {
        const char* name;
        bool byButton; // the bar's play/pause button, else Space
        bool onTheBar; // then a click on the bar's middle, where the clip rests
    } commands[] = {{"Space", false, false},
                    {"the play/pause button", true, false},
                    {"Space and a click on the bar", false, true}};
    ProjectionViewController& p = open();
    int buttonClicks = 0;
    QObject::connect(controls()->button(QStringLiteral("playPause")), &QAbstractButton::clicked,
                     view.get(), [&] { ++buttonClicks; });
    for (const auto& command : commands) {
        for (const auto& start : {choiceStarts[0], choiceStarts[2]}) {
            for (const auto& target : choiceTargets) {
                SCOPED_TRACE(testing::Message() << "a click on " << target.name << ", then "
                                                << command.name << ", " << start.name);
                ASSERT_TRUE(startIn(p, start.rate)) << "frame shown " << screenFrame();
                recorder.clearAll();
                hands(QStringLiteral("mousemove %1 click 1").arg(rowOnScreen(target.row)));
                // Each input follows as soon as the screen has taken the one before, as a fast
                // hand's does: the choice's seek is then mostly still on its way.
                ASSERT_TRUE(waitUntilSeen(
                    [&] { return p.currentClipItemId() == list.items[target.row].id; }, 10000, 1));
                const int pausesBefore = playPauses + buttonClicks;
                hands(command.byButton
                          ? QStringLiteral("mousemove %1 click 1").arg(playPauseButtonOnScreen())
                          : QStringLiteral("key space"));
                ASSERT_TRUE(waitUntilSeen([&] { return playPauses + buttonClicks > pausesBefore; },
                                          10000, 1));
                if (command.onTheBar)
                    hands(QStringLiteral("mousemove %1 click 1").arg(barMiddleOnScreen()));
                const ClipFrames& clip = clips[target.row];
                const int half = (clip.first + clip.last + 1) / 2;
                // Where the bar was clicked, or early in the clip (the pause came before it
                // played far, if it played at all), not at its end.
                const auto restsWhereAsked = [&] {
                    const int frame = screenFrame();
                    return command.onTheBar ? std::abs(frame - half) <= 2
                                            : frame >= clip.first && frame < half;
                };
                ASSERT_TRUE(waitUntilSteady(
                    [&] {
                        return stopped(p) && p.currentClipItemId() == list.items[target.row].id &&
                               restsWhereAsked();
                    },
                    20000, 400))
                    << "frame shown " << screenFrame() << " of clip " << p.currentClipIndex()
                    << ", " << (p.isPlayingClip() ? "playing" : "paused");
                const ShownFrames& shown = recorder.shownBy(p.player());
                EXPECT_EQ(clip.shownOutsideFromItsFirstFrame(shown), QList<int>{}) << shown.text();
            }
        }
    }
}

// The coach's rows selected together with Shift or Ctrl held (a real key held down around a real
// click) are one choice of the topmost of them, the same in every round: the clip already current
// so chosen rests on its first frame, another plays from its first frame, and the rows stay
// selected; the row menu's hide then hides the three and playback goes on to the next clip.
TEST_F(ProjectionClipChoiceDisplay, RowsSelectedTogetherAreOneChoiceOfTheTopmostEveryRound)
{
    const struct {
        const char* name;
        int current; // the row playing before, chosen by a click
        const char* key;
        int clicked;
        QList<int> rows;
        int chosen;
    } gestures[] = {
        {"a Shift-click on the third row, the first clip playing", 0, "shift", 2, {0, 1, 2}, 0},
        {"a Ctrl-click on the third row, the first clip playing", 0, "ctrl", 2, {0, 2}, 0},
        {"a Shift-click on the first row, the second clip playing", 1, "shift", 0, {0, 1}, 0},
        {"a Ctrl-click on the first row, the fourth clip playing", 3, "ctrl", 0, {0, 3}, 0},
    };
    ProjectionViewController& p = open();
    DeselectableTableView* table = clipList()->table()->table();
    const auto idsOf = [&](const QList<int>& rows) {
        QSet<QUuid> ids;
        for (const int row : rows)
            ids.insert(list.items[row].id);
        return ids;
    };
    constexpr int rounds = 6;
    for (int round = 1; round <= rounds; ++round) {
        for (const auto& gesture : gestures) {
            SCOPED_TRACE(testing::Message() << gesture.name << ", round " << round);
            // The current clip chosen by a click on its row (which Shift extends from), then
            // playing at ×1.
            const ClipFrames& current = clips[gesture.current];
            hands(QStringLiteral("mousemove %1 click 1").arg(rowOnScreen(gesture.current)));
            ASSERT_TRUE(waitUntilSteady(
                [&] {
                    return p.currentClipItemId() == list.items[gesture.current].id &&
                           p.selectedClipIds() == idsOf({gesture.current}) && !p.isSeeking();
                },
                20000, 150));
            p.setPlaybackRate(1.0);
            const bool playing = waitFor([&] {
                return p.isPlayingClip() && screenFrame() >= current.first + 3 &&
                       current.contains(screenFrame());
            });
            ASSERT_TRUE(playing) << "frame shown " << screenFrame();
            recorder.clearAll();

            hands(QStringLiteral("keydown %1 mousemove %2 click 1 keyup %1")
                      .arg(QLatin1String(gesture.key), rowOnScreen(gesture.clicked)));
            const ClipFrames& chosen = clips[gesture.chosen];
            const bool again = gesture.chosen == gesture.current;
            const bool settled = waitUntilSteady(
                [&] {
                    if (table->selectedRowNumbers() != gesture.rows ||
                        p.selectedClipIds() != idsOf(gesture.rows) ||
                        p.currentClipItemId() != list.items[gesture.chosen].id || p.isSeeking())
                        return false;
                    const int frame = screenFrame();
                    return again ? stopped(p) && frame == chosen.first
                                 : p.isPlayingClip() && frame >= chosen.first + 3 &&
                                       chosen.contains(frame);
                },
                20000, again ? 400 : 100);
            ASSERT_TRUE(settled) << "rows " << testing::PrintToString(table->selectedRowNumbers())
                                 << ", clip " << p.currentClipIndex() << ", frame shown "
                                 << screenFrame() << ", "
                                 << (p.isPlayingClip() ? "playing" : "paused");
            const ShownFrames& shown = recorder.shownBy(p.player());
            if (again)
                EXPECT_EQ(current.shownOutsideFromItsFirstFrame(shown), QList<int>{})
                    << shown.text();
            else
                EXPECT_EQ(fromItsFirstFrameFault(shown, chosen), "");
        }
    }

    // The row menu over one of three rows selected together hides the three.
    hands(QStringLiteral("mousemove %1 click 1").arg(rowOnScreen(0)));
    hands(QStringLiteral("keydown shift mousemove %1 click 1 keyup shift").arg(rowOnScreen(2)));
    const QSet<QUuid> three = idsOf({0, 1, 2});
    ASSERT_TRUE(waitUntilSteady([&] { return p.selectedClipIds() == three && !p.isSeeking(); },
                                20000, 150));
    QMenu* menu = clipList()->table()->contextMenu();
    hands(QStringLiteral("mousemove %1 click 3").arg(rowOnScreen(1)));
    ASSERT_TRUE(waitUntilSeen([&] { return menu->isVisible(); }, 10000));
    QAction* hide = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toString() == QLatin1String("production.ocultar.en.proyeccion"))
            hide = action;
    ASSERT_NE(hide, nullptr);
    ASSERT_TRUE(hide->isVisible());
    hands(QStringLiteral("mousemove %1 click 1")
              .arg(onScreen(menu, menu->actionGeometry(hide).center())));
    const ClipFrames& next = clips[3];
    const bool playsOn = waitFor([&] {
        return p.currentClipItemId() == list.items[3].id && p.isPlayingClip() &&
               next.contains(screenFrame());
    });
    ASSERT_TRUE(playsOn) << "clip " << p.currentClipIndex() << ", frame shown " << screenFrame();
    for (const ProductionItem& item : p.tableItems())
        EXPECT_EQ(item.isHiddenInProjection, item.id != list.items[3].id);
    EXPECT_EQ(p.selectedClipIds(), idsOf({3}));
}

// Reverse play keeps to the chosen clip: ◀◀ (or J) given with the click on its row, or once the
// clip plays well into it, through its slow-motion part and past a freeze frame, in its replays
// before and after, at −2 and −4, plays back to its first frame and rests there, no frame before
// it shown; a click on another row then plays that clip forwards from its first frame.
TEST_F(ProjectionClipChoiceDisplay, ReversePlayEndsOnTheClipsFirstFrameAndTheNextChoicePlaysOn)
{
    DetailedEditConfig slowWithFreeze = slowHalf(1000, 2000);
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 1500; // in the slow part: the frame at 1.5 s
    freeze.durationMs = 300;
    slowWithFreeze.freezeFrames = {freeze};
    DetailedEditConfig replayAfter = slowHalf(1000, 2000);
    replayAfter.slowMotion->repeatNormalAfter = true;
    const DetailedEditConfig replayBefore = slowHalf(1000, 2000, true);
    const struct {
        const char* name;
        std::optional<DetailedEditConfig> edit; // of the first row's clip, frames 25-174
        int from;                               // the row at rest before the choice
        int row;                                // the row chosen
        int next;                               // the row chosen after
        int playedTo;     // the frame the clip plays to before the reverse; 0: at once
        bool inReplay;    // ... in its replay after
        bool byButton;    // ◀◀ clicked, else J
        int reverseSteps; // 1: −2, 3: −4
    } cases[] = {
        {"◀◀ at once, −2", std::nullopt, 0, 1, 2, 0, false, true, 1},
        {"J at once, −4", std::nullopt, 0, 1, 2, 0, false, false, 3},
        {"◀◀ 1.2 s into play, −2", std::nullopt, 0, 1, 0, 270, false, true, 1},
        {"J 1.2 s into play, −4", std::nullopt, 2, 1, 2, 270, false, false, 3},
        {"◀◀ past the slow part and a freeze frame, −2", slowWithFreeze, 1, 0, 1, 125, false, true,
         1},
        {"J in the replay after, −4", replayAfter, 2, 0, 1, 85, true, false, 3},
        {"◀◀ in the replay before, −2", replayBefore, 1, 0, 2, 85, false, true, 1},
    };
    services.freezeHoldIntervalMs = [](qint64 durationMs) { return int(durationMs); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setItem(0, 500, 3500, c.edit);
        view.reset();
        ProjectionViewController& p = open();
        const QString reverse =
            c.byButton
                ? QStringLiteral("mousemove %1 click --repeat %2 --delay 40 1")
                      .arg(onScreen(
                          controls()->button(QStringLiteral("speedReverse")),
                          controls()->button(QStringLiteral("speedReverse"))->rect().center()))
                      .arg(c.reverseSteps)
                : QStringLiteral("key --delay 40") + QStringLiteral(" j").repeated(c.reverseSteps);
        p.playClip(c.from);
        ASSERT_TRUE(waitFor([&] { return !p.isSeeking(); }));
        if (p.isPlayingClip())
            p.togglePlayPause();
        ASSERT_TRUE(waitUntilSteady(
            [&] { return stopped(p) && clips[c.from].contains(screenFrame()); }, 20000, 150));
        const ClipFrames& clip = clips[c.row];
        recorder.clearAll();
        if (c.playedTo == 0) {
            hands(QStringLiteral("mousemove %1 click 1 ").arg(rowOnScreen(c.row)) + reverse);
        } else {
            hands(QStringLiteral("mousemove %1 click 1").arg(rowOnScreen(c.row)));
            ASSERT_TRUE(waitFor([&] {
                return p.isPlayingClip() && p.currentClipItemId() == list.items[c.row].id &&
                       (!c.inReplay || p.clipPhase() == ProjectionClipPhase::repeatAfter) &&
                       screenFrame() >= c.playedTo && clip.contains(screenFrame());
            })) << "frame shown "
                << screenFrame();
            hands(reverse);
        }
        ASSERT_TRUE(waitFor([&] { return p.playbackRate() == -1.0 - c.reverseSteps; }));
        const ShownFrames& shown = recorder.shownBy(p.player());
        ASSERT_TRUE(comesToRestOn(shown, clip.first, [&] {
            return stopped(p) && p.currentClipItemId() == list.items[c.row].id;
        })) << shown.text();
        EXPECT_EQ(clip.shownOutsideFromItsFirstFrame(shown), QList<int>{}) << shown.text();
        EXPECT_NEAR(p.currentTime(), clip.first / choiceFirstFps, 0.02);

        recorder.clearAll();
        hands(QStringLiteral("mousemove %1 click 1").arg(rowOnScreen(c.next)));
        const ClipFrames& next = clips[c.next];
        ASSERT_TRUE(waitFor([&] {
            return p.currentClipItemId() == list.items[c.next].id && p.isPlayingClip() &&
                   p.player()->rate() > 0 && screenFrame() >= next.first + 3 &&
                   next.contains(screenFrame());
        })) << "frame shown "
            << screenFrame() << ", rate " << p.player()->rate();
        EXPECT_DOUBLE_EQ(p.playbackRate(), 1.0);
        EXPECT_EQ(fromItsFirstFrameFault(recorder.shownBy(p.player()), next), "");
        p.togglePlayPause();
    }
}
