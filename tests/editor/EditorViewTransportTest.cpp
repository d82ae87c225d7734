#include "EditorFixture.h"

#include "ui/KeyEventInfo.h"

#include <QFile>

// The transport over scripted players: shuttle speeds and badges, frame steps, jumps, previous
// and next clip, the follower, mute and the key map.

namespace {

class EditorTransport : public EditorFixture {
protected:
    // Three clips of a 30 s video at `fps`: x (0–2000, in 0), y (2000–4000, in 10,000) and z
    // (4000–5000, in 20,000).
    void makeThree(double fps = 30)
    {
        video = editorTestMedia(QStringLiteral("v.mp4"), fps);
        x = editorTestClip(video, 0, 0, 2000);
        y = editorTestClip(video, 2000, 10000, 12000);
        z = editorTestClip(video, 4000, 20000, 21000);
        makeEditor({editorTestTrack({x, y, z})}, {video});
    }
    void preview(const EditorClip& clip)
    {
        editor->selectClipForPreview(clip);
        settle();
    }
    static KeyEventInfo key(PlatformKeyCode code)
    {
        KeyEventInfo info;
        info.keyCode = int(code);
        return info;
    }
    Media video;
    EditorClip x;
    EditorClip y;
    EditorClip z;
};

} // namespace

TEST_F(EditorTransport, ShuttleSpeedsAndBadges)
{
    makeThree();
    preview(x);
    const struct {
        double rate;
        const char* badge;
    } forward[] = {{2, "×2"},   {3, "×3"},   {4, "×4"}, {5, "×5"},
                   {10, "×10"}, {15, "×15"}, {1, "×1"}, {2, "×2"}};
    for (const auto& step : forward) {
        editor->stepSpeedForward();
        EXPECT_EQ(player().rate(), step.rate);
        EXPECT_EQ(editor->forwardSpeedBadge(), QString::fromUtf8(step.badge));
        EXPECT_EQ(editor->reverseSpeedBadge(), QStringLiteral("×1"));
        EXPECT_TRUE(editor->isPlaying());
    }
    editor->stepSpeedReverse();
    EXPECT_EQ(player().rate(), 1);
    EXPECT_EQ(editor->speedMode(), EditorSpeedMode::normal());
    EXPECT_EQ(editor->forwardSpeedBadge(), QStringLiteral("×1"));

    const double reverse[] = {-2, -3, -4, -5, -10, -15, -1, -2};
    for (const double rate : reverse) {
        editor->stepSpeedReverse();
        EXPECT_EQ(player().rate(), rate);
    }
    EXPECT_EQ(editor->reverseSpeedBadge(), QStringLiteral("×2"));
    editor->stepSpeedForward();
    EXPECT_EQ(player().rate(), 1);
    EXPECT_EQ(editor->speedMode(), EditorSpeedMode::normal());

    player().reversible = false;
    editor->stepSpeedReverse();
    EXPECT_EQ(player().rate(), 1) << "an item that cannot play backwards plays forwards";
    EXPECT_EQ(editor->speedMode(), EditorSpeedMode::normal());
}

TEST_F(EditorTransport, FrameStepsByTheClipsFrameRate)
{
    // A rate the media does not record (an analysis the store has not read whole) is the one
    // the player read from the file.
    const struct {
        double fps;
        double playerFps;
        std::optional<double> step;
    } rows[] = {{30, 25, 1.0 / 30}, {25, 50, 1.0 / 25},   {0, 50, 1.0 / 50},
                {-5, 50, 1.0 / 50}, {0, 0, std::nullopt}, {-5, 0, std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.fps << " recorded, " << row.playerFps << " read");
        makeThree(row.fps);
        preview(x);
        player().frameRate = row.playerFps;
        editor->stepSpeedForward();
        editor->stepSpeedForward(); // ×3, then a step pauses first
        player().time = 1.0;
        const qsizetype seeks = player().seeks.size();
        editor->stepForwardFrame();
        EXPECT_EQ(player().rate(), 0);
        EXPECT_FALSE(editor->isPlaying());
        EXPECT_EQ(editor->speedMode(), EditorSpeedMode::normal());
        if (!row.step) {
            EXPECT_EQ(player().seeks.size(), seeks) << "no rate known only pauses";
            continue;
        }
        EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 1.0 + *row.step);
        EXPECT_EQ(player().seeks.last().toleranceAfter, 0);
        player().time = 1.0;
        editor->stepBackwardFrame();
        EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 1.0 - *row.step);
        player().time = *row.step / 2;
        editor->stepBackwardFrame();
        EXPECT_EQ(player().seeks.last().seconds, 0);
    }
}

// Steps and jumps, paused, never leave the clips: across an out point they go on with the next
// clip's first frame, across an in point back into the previous clip (its last frame, or as far
// before its out point as a jump has left), and the time follows each. The player keeps to the
// clip shown, from its in point to its out point.
TEST_F(EditorTransport, StepsAndJumpsGoOnAcrossClipsAndTheTimeFollows)
{
    // a and b of one 50 fps video, c of another file; a starts past 0 in its video.
    const Media one = editorTestMedia(QStringLiteral("one.mp4"), 50, 60000);
    const Media two = editorTestMedia(QStringLiteral("two.mp4"), 25, 10000);
    const EditorClip a = editorTestClip(one, 0, 1260, 3460);
    const EditorClip b = editorTestClip(one, 2200, 10000, 22000);
    const EditorClip c = editorTestClip(two, 14200, 0, 4000);
    const EditorClip* clips[] = {&a, &b, &c};
    using K = PlatformKeyCode;
    const struct {
        const char* name;
        K key;
        int from; // index into clips
        double fromMs;
        int to;
        double toMs; // source time
        double timelineMs;
    } rows[] = {
        {"M within a", K::m, 0, 2000, 0, 2020, 760},
        {"M on a's last frame: b's first", K::m, 0, 3440, 1, 10000, 2200},
        {"N on b's first frame: a's last", K::n, 1, 10000, 0, 3440, 2180},
        {"N on the first clip's first frame stays", K::n, 0, 1260, 0, 1260, 0},
        {"M on b's last frame: c's first, another file", K::m, 1, 21980, 2, 0, 14200},
        {"N on c's first frame: b's last, in its own file", K::n, 2, 0, 1, 21980, 14180},
        {"M on the last clip's last frame stays", K::m, 2, 3960, 2, 3960, 18160},
        {"M at the project's end stays", K::m, 2, 4000, 2, 4000, 18200},
        {"N at the project's end: the frame before the last", K::n, 2, 4000, 2, 3920, 18120},
        {"Right within b", K::rightArrow, 1, 12000, 1, 17000, 9200},
        {"Up past b's out point: c's first frame", K::upArrow, 1, 15000, 2, 0, 14200},
        {"Left past b's in point: into a by what is left", K::leftArrow, 1, 14000, 0, 2460, 1200},
        {"Down past a's in point as well: a's in point", K::downArrow, 1, 14000, 0, 1260, 0},
        {"Left before the first clip: its in point", K::leftArrow, 0, 3000, 0, 1260, 0},
        {"Down in c: into b, another file", K::downArrow, 2, 3000, 1, 15000, 7200},
        {"Right past the last clip: its last frame", K::rightArrow, 2, 1000, 2, 3998, 18198},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        factory.made.clear();
        makeEditor({editorTestTrack({a, b, c})}, {one, two});
        preview(*clips[row.from]);
        editor->pausePreview();
        player().time = row.fromMs / 1000;
        player().tick(player().time); // paused there, the time following
        settle();
        const FakeAppStatePlayer* before = &player();
        const qsizetype seeksBefore = player().seeks.size();
        ASSERT_TRUE(editor->handleEditorKeyDown(key(row.key), false));
        settle();
        ASSERT_EQ(editor->selectedEditorClip()->id, clips[row.to]->id);
        const bool otherPlayer = &player() != before;
        EXPECT_EQ(otherPlayer, row.from / 2 != row.to / 2) << "one player a file";
        EXPECT_NEAR(player().time, row.toMs / 1000, 1e-9) << "where the picture is";
        for (qsizetype i = otherPlayer ? 0 : seeksBefore; i < player().seeks.size(); ++i)
            EXPECT_EQ(player().seeks[i].toleranceAfter, 0) << "exact";
        EXPECT_NEAR(editor->currentTime(), row.timelineMs, 1e-6);
        EXPECT_EQ(player().rate(), 0) << "still paused";
        EXPECT_FALSE(editor->isPlaying());
        const EditorClip& to = *clips[row.to];
        EXPECT_EQ(player().window, std::pair(to.tInMs / 1000.0, to.tOutMs / 1000.0));
    }
}

TEST_F(EditorTransport, JumpsKeepPlaybackGoingAndNeedATime)
{
    makeThree();
    preview(y);
    ASSERT_TRUE(editor->isPlaying());
    player().time = 10.5;
    editor->jumpBy(1000);
    EXPECT_EQ(player().seeks.last().seconds, 11.5);
    EXPECT_EQ(editor->currentTime(), 3500);
    editor->jumpBy(5000); // past y's out point
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_EQ(player().seeks.last().seconds, 20);
    EXPECT_EQ(player().rate(), 1);
    EXPECT_TRUE(editor->isPlaying());
    player().time = std::nan("");
    const qsizetype seeks = player().seeks.size();
    editor->jumpBy(5000);
    EXPECT_EQ(player().seeks.size(), seeks) << "no time, no seek";
}

// A held key: the steps asked while the earlier ones are under way go on from them, and the
// time shows where the last one lands, also when the landing's tick came before the seek was
// done.
TEST_F(EditorTransport, HeldStepsWalkOnWhileTheirSeeksAreUnderWay)
{
    makeThree(50);
    preview(y);
    editor->pausePreview();
    player().completeSeeksAtOnce = false;
    player().time = 10.0;
    for (int i = 0; i < 3; ++i)
        editor->stepForwardFrame();
    ASSERT_GE(player().seeks.size(), 3);
    EXPECT_NEAR(player().seeks[player().seeks.size() - 3].seconds, 10.02, 1e-9);
    EXPECT_NEAR(player().seeks.last().seconds, 10.06, 1e-9);
    EXPECT_NEAR(editor->currentTime(), 2060, 1e-6);
    // The landing ticks before the seek is counted done; the time stays with the picture.
    player().tick(10.06);
    player().finishSeeks();
    settle();
    EXPECT_NEAR(editor->currentTime(), 2060, 1e-6);
    editor->stepBackwardFrame();
    EXPECT_NEAR(player().seeks.last().seconds, 10.04, 1e-9);
}

TEST_F(EditorTransport, PreviousAndNextClip)
{
    makeThree();
    EXPECT_FALSE(editor->hasPreviousClip());
    EXPECT_FALSE(editor->hasNextClip());
    preview(x);
    EXPECT_FALSE(editor->hasPreviousClip());
    EXPECT_TRUE(editor->hasNextClip());
    editor->goToNextClip();
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    editor->goToNextClip();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_FALSE(editor->hasNextClip());
    editor->goToNextClip();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    editor->goToPreviousClip();
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    EXPECT_EQ(factory.made.size(), 1);
}

TEST_F(EditorTransport, TheFollowerChainsClipsAndStopsAtTheLast)
{
    makeThree();
    preview(x);
    ASSERT_TRUE(editor->isPlaying());
    player().tick(1.0);
    settle();
    EXPECT_EQ(editor->currentTime(), 1000);
    player().tick(2.0); // x's out point
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    EXPECT_EQ(player().seeks.last().seconds, 10.0);
    EXPECT_EQ(player().rate(), 1);
    player().tick(11.5);
    settle();
    EXPECT_EQ(editor->currentTime(), 3500);
    player().tick(12.0);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    player().tick(21.0);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(player().rate(), 0);
    EXPECT_EQ(editor->speedMode(), EditorSpeedMode::normal());
}

// At an out point the player's ticks come late: one that tells of the pause before the play
// asked after it does not undo that play, and a pause asked after the end was heard, before the
// transport went on, rests at the next clip.
TEST_F(EditorTransport, APlayOrAPauseAskedAtAnOutPointIsTheLastWord)
{
    makeThree();
    preview(x);
    ASSERT_TRUE(editor->isPlaying());
    player().tick(2.0 - 0.001);
    settle();
    editor->togglePlayPause(); // K as the picture reaches the out point
    // The stopped player's tick, heard after the Space below: its time is the sound's, a hair
    // short of the out point.
    player().tick(2.0 - 0.0005);
    editor->togglePlayPause(); // Space
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    EXPECT_TRUE(editor->isPlaying());
    EXPECT_EQ(player().rate(), 1);

    player().tick(12.0 - 0.001);
    settle();
    player().playToEnd();      // y's end, heard
    editor->togglePlayPause(); // K before the transport went on
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(player().rate(), 0);
    EXPECT_EQ(player().seeks.last().seconds, 20.0);
}

// Shuttling forwards at ×4 into the next clip, or seeking while it goes on, keeps the rate that
// the badge reads, whether the next clip is of the same file or needs a new player.
TEST_F(EditorTransport, ShuttlingKeepsItsRateIntoTheNextClipAndThroughSeeks)
{
    enum class Move { outPoint, endOfFile, seek };
    const struct {
        const char* name;
        bool otherFile;
        Move move;
    } cases[] = {
        {"out point, same file", false, Move::outPoint},
        {"out point, other file", true, Move::outPoint},
        {"end of the file, other file", true, Move::endOfFile},
        {"seek, same file", false, Move::seek},
        {"seek, other file", true, Move::seek},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        factory.made.clear();
        const Media first = editorTestMedia(QStringLiteral("one.mp4"), 30, 2000);
        const Media second = editorTestMedia(QStringLiteral("two.mp4"));
        const EditorClip p = editorTestClip(first, 0, 0, 2000);
        const EditorClip q = editorTestClip(c.otherFile ? second : first, 2000, 0, 1000);
        makeEditor({editorTestTrack({p, q})}, {first, second});
        editor->selectClipForPreview(p);
        settle();
        for (int i = 0; i < 3; ++i)
            editor->stepSpeedForward();
        ASSERT_EQ(player().rate(), 4);
        switch (c.move) {
        case Move::outPoint:
            player().tick(2.0);
            break;
        case Move::endOfFile:
            player().playToEnd();
            break;
        case Move::seek:
            editor->seekTimeline(2500);
            break;
        }
        settle();
        ASSERT_EQ(editor->selectedEditorClip()->id, q.id);
        EXPECT_EQ(factory.made.size(), c.otherFile ? 2 : 1);
        EXPECT_EQ(player().rate(), 4);
        EXPECT_TRUE(editor->isPlaying());
        EXPECT_EQ(editor->speedMode(), EditorSpeedMode::forward(3));
        EXPECT_EQ(editor->forwardSpeedBadge(), QStringLiteral("×4"));
    }
}

// Clips whose video the editor does not have (a media in neither list, one without its file)
// have nothing to show, and the player of the clip before never stands for them: playback, steps,
// jumps and the clip buttons pass over them, and a time in one is passed by as a gap is.
TEST_F(EditorTransport, ClipsWithoutTheirVideoArePassedOver)
{
    video = editorTestMedia(QStringLiteral("v.mp4"), 30);
    Media fileless = editorTestMedia(QStringLiteral("gone.mp4"));
    fileless.videoPath.reset();
    x = editorTestClip(video, 0, 0, 2000);
    const EditorClip unlisted =
        editorTestClip(editorTestMedia(QStringLiteral("x.mp4")), 2000, 0, 1000);
    const EditorClip withoutFile = editorTestClip(fileless, 3000, 0, 1000);
    z = editorTestClip(video, 4000, 20000, 21000);
    makeEditor({editorTestTrack({x, unlisted, withoutFile, z})}, {video, fileless});

    preview(x);
    ASSERT_TRUE(editor->isPlaying());
    player().tick(2.0); // x's out point
    settle();
    ASSERT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_EQ(player().seeks.last().seconds, 20.0);
    EXPECT_EQ(player().rate(), 1);

    editor->pausePreview();
    EXPECT_TRUE(editor->hasPreviousClip());
    EXPECT_FALSE(editor->hasNextClip());
    const qsizetype seeks = player().seeks.size();
    for (const qint64 t : {2500, 3500}) {
        editor->seekTimeline(t);
        settle();
        EXPECT_EQ(editor->selectedEditorClip()->id, z.id) << t;
        EXPECT_EQ(editor->currentTime(), 4000) << t;
        EXPECT_EQ(player().seeks.size(), seeks) << t;
    }
    editor->goToPreviousClip();
    EXPECT_EQ(editor->selectedEditorClip()->id, x.id);
    EXPECT_TRUE(editor->hasNextClip());
    editor->goToNextClip();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_EQ(factory.made.size(), 1);

    editor->pausePreview();
    player().time = 20.0;
    editor->stepBackwardFrame(); // z's first frame: x's last
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, x.id);
    EXPECT_NEAR(player().time, 59 / 30.0, 1e-9);
    editor->stepForwardFrame();
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    editor->jumpBy(-5000);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, x.id);

    // Nothing after the clip has its video: playback ends on its last frame.
    makeEditor({editorTestTrack({x, unlisted})}, {video});
    preview(x);
    player().tick(2.0);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, x.id);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(editor->currentTime(), 2000);
}

// A clip whose file is moved away is one without its video from the moment it is reached, and
// one with it again once the file is back. A player that cannot open its file never counts as
// playing: playback goes on past its clip.
TEST_F(EditorTransport, ClipsWhoseFileGoesOrComesBackAreFollowed)
{
    makeThree();
    const QString file = editorTestVideoFile(QStringLiteral("w.mp4"));
    const Media other = editorTestMedia(QStringLiteral("w.mp4"));
    const EditorClip w = editorTestClip(other, 2000, 0, 2000);
    y.positionMs = 6000;
    makeEditor({editorTestTrack({x, w, z, y})}, {video, other});
    preview(x);
    ASSERT_TRUE(editor->isPlaying());
    ASSERT_TRUE(QFile::rename(file, file + ".moved"));
    settle();
    player().tick(2.0); // x's out point
    settle();
    ASSERT_EQ(editor->selectedEditorClip()->id, z.id) << "w is passed over";
    EXPECT_EQ(factory.made.size(), 1);
    EXPECT_EQ(player().rate(), 1);
    editor->pausePreview();
    editor->selectClipForPreview(w);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id) << "a click on w changes nothing";
    EXPECT_EQ(factory.made.size(), 1);

    ASSERT_TRUE(QFile::rename(file + ".moved", file));
    settle();
    editor->selectClipForPreview(w);
    settle();
    ASSERT_EQ(editor->selectedEditorClip()->id, w.id);
    ASSERT_EQ(factory.made.size(), 2);
    EXPECT_EQ(player().url, *other.videoPath);
    ASSERT_TRUE(editor->isPlaying());

    // It cannot be opened after all: it stops, and playback goes on with z.
    player().fail(QStringLiteral("gone"));
    settle();
    EXPECT_EQ(factory.made[1]->rate(), 0);
    ASSERT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_EQ(factory.made.size(), 3);
    EXPECT_EQ(player().rate(), 1);
    EXPECT_TRUE(editor->isPlaying());

    // Failed before its steps ran, at the end of the timeline: nothing plays, nor says so.
    editor->pausePreview();
    makeEditor({editorTestTrack({x, w})}, {video, other});
    editor->selectClipForPreview(w);
    player().fail(QStringLiteral("gone"));
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, w.id);
    EXPECT_EQ(player().rate(), 0);
    EXPECT_FALSE(editor->isPlaying());
    for (const auto play : {&EditorView::togglePlayPause, &EditorView::stepSpeedForward,
                            &EditorView::stepSpeedReverse}) {
        (editor.get()->*play)();
        settle();
        EXPECT_EQ(player().rate(), 0);
        EXPECT_FALSE(editor->isPlaying());
    }
}

// Reverse play from the last clip's out point (the project's end) leaves it: the tick there and
// an end heard late are no end of playback.
TEST_F(EditorTransport, ReversePlayFromTheEndPlaysBack)
{
    makeThree();
    preview(x);
    editor->pausePreview();
    editor->scrubToProgress(1.0);
    settle();
    ASSERT_EQ(editor->selectedEditorClip()->id, z.id);
    ASSERT_EQ(editor->currentTime(), 5000);
    player().playToEnd(); // the window's end, heard as the picture got there
    editor->stepSpeedReverse();
    player().tick(21.0);
    settle();
    EXPECT_TRUE(editor->isPlaying());
    EXPECT_EQ(player().rate(), -2);
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    player().tick(20.5);
    settle();
    EXPECT_TRUE(editor->isPlaying());
    EXPECT_EQ(editor->currentTime(), 4500);
}

// Paused, a picture the player moved onto the out point by itself (its window came to end under
// it) stays there: nothing played up to the next clip. Play goes on into it.
TEST_F(EditorTransport, APausedPictureMovedOntoTheOutPointRestsThere)
{
    makeThree();
    preview(x);
    editor->pausePreview();
    player().tick(2.0);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, x.id);
    EXPECT_EQ(editor->currentTime(), 2000);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(player().rate(), 0);
    editor->togglePlayPause();
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    EXPECT_TRUE(editor->isPlaying());
}

TEST_F(EditorTransport, TicksBeforeASeekHasLandedAreNoOutPoint)
{
    makeThree();
    preview(x);
    player().completeSeeksAtOnce = false;
    player().tick(2.0);
    settle();
    ASSERT_EQ(editor->selectedEditorClip()->id, y.id);
    // The seek to y's in point is under way: the time still reads x's out point.
    player().tick(2.05);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    player().finishSeeks();
    player().tick(10.1);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    EXPECT_EQ(editor->currentTime(), 2100);
}

TEST_F(EditorTransport, TheEndOfTheFileIsTheOutPoint)
{
    const Media shortVideo = editorTestMedia(QStringLiteral("short.mp4"), 30, 3000);
    const EditorClip past = editorTestClip(shortVideo, 0, 1000, 9000); // stored past the end
    const EditorClip next = editorTestClip(shortVideo, 9000, 0, 1000);
    makeEditor({editorTestTrack({past, next})}, {shortVideo});
    editor->selectClipForPreview(past);
    settle();
    player().tick(3.0); // the length of the file
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, next.id);
    // And when the player stops on its last frame, short of the length.
    editor->selectClipForPreview(past);
    settle();
    player().tick(2.967);
    settle();
    ASSERT_EQ(editor->selectedEditorClip()->id, past.id);
    player().playToEnd();
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, next.id);
}

// The player stops reverse play on the in point's frame by itself: the transport follows, with
// no seek of its own.
TEST_F(EditorTransport, ReversePlayStopsWhereThePlayerStopsAtTheInPoint)
{
    makeThree();
    preview(y);
    editor->stepSpeedReverse();
    ASSERT_EQ(player().rate(), -2);
    player().tick(10.08);
    settle();
    EXPECT_TRUE(editor->isPlaying()) << "on to the in point";
    const qsizetype seeks = player().seeks.size();
    player().setRate(0);
    player().time = 10.0;
    player().playBackToStart();
    settle();
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(player().rate(), 0);
    EXPECT_EQ(editor->speedMode(), EditorSpeedMode::normal());
    EXPECT_EQ(editor->currentTime(), 2000);
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id) << "not back to the previous clip";
    EXPECT_EQ(player().seeks.size(), seeks);

    // Played again before the stop was heard of: it plays on.
    editor->stepSpeedReverse();
    player().setRate(0);
    player().playBackToStart();
    editor->stepSpeedForward();
    settle();
    EXPECT_TRUE(editor->isPlaying());
    EXPECT_EQ(player().rate(), 1);
}

TEST_F(EditorTransport, TicksOfAReplacedPlayerDoNothing)
{
    const Media first = editorTestMedia(QStringLiteral("one.mp4"));
    const Media second = editorTestMedia(QStringLiteral("two.mp4"));
    const EditorClip p = editorTestClip(first, 0, 0, 1000);
    const EditorClip q = editorTestClip(second, 1000, 0, 1000);
    makeEditor({editorTestTrack({p, q})}, {first, second});
    preview(p);
    std::shared_ptr<FakeAppStatePlayer> old = factory.made.first();
    old->tick(0.5);
    preview(q);
    settle();
    EXPECT_EQ(editor->currentTime(), 1000);
    EXPECT_EQ(editor->selectedEditorClip()->id, q.id);
}

TEST_F(EditorTransport, Mute)
{
    makeThree();
    editor->toggleMute();
    EXPECT_FALSE(editor->isMuted());
    preview(x);
    editor->toggleMute();
    EXPECT_TRUE(editor->isMuted());
    EXPECT_TRUE(player().muted);
    // A new player takes the muted state.
    editor->teardownPreviewPlayer();
    preview(x);
    EXPECT_TRUE(player().muted);
}

TEST_F(EditorTransport, TheKeyMap)
{
    makeThree();
    // Without a player every key of the map is consumed and does nothing.
    for (PlatformKeyCode code :
         {PlatformKeyCode::l, PlatformKeyCode::j, PlatformKeyCode::k, PlatformKeyCode::space,
          PlatformKeyCode::n, PlatformKeyCode::m, PlatformKeyCode::leftArrow,
          PlatformKeyCode::rightArrow, PlatformKeyCode::downArrow, PlatformKeyCode::upArrow})
        EXPECT_TRUE(editor->handleEditorKeyDown(key(code), false)) << int(code);
    EXPECT_FALSE(editor->handleEditorKeyDown(key(PlatformKeyCode::a), false));
    EXPECT_FALSE(editor->handleEditorKeyDown(KeyEventInfo{}, false));

    preview(x);
    editor->pausePreview();
    KeyEventInfo l = key(PlatformKeyCode::l);
    EXPECT_FALSE(editor->handleEditorKeyDown(l, true)) << "a focused text field keeps its keys";
    for (bool KeyEventInfo::*modifier :
         {&KeyEventInfo::command, &KeyEventInfo::option, &KeyEventInfo::control}) {
        KeyEventInfo held = l;
        held.*modifier = true;
        EXPECT_FALSE(editor->handleEditorKeyDown(held, false));
    }
    EXPECT_EQ(player().rate(), 0);
    KeyEventInfo shifted = l;
    shifted.shift = true;
    shifted.isARepeat = true;
    EXPECT_TRUE(editor->handleEditorKeyDown(shifted, false));
    EXPECT_EQ(player().rate(), 2);
    EXPECT_TRUE(editor->handleEditorKeyDown(l, false));
    EXPECT_TRUE(editor->handleEditorKeyDown(l, false));
    EXPECT_EQ(player().rate(), 4);
    EXPECT_EQ(editor->forwardSpeedBadge(), QStringLiteral("×4"));
    EXPECT_TRUE(editor->handleEditorKeyDown(key(PlatformKeyCode::space), false));
    EXPECT_EQ(player().rate(), 0);
    player().time = 1.5;
    EXPECT_TRUE(editor->handleEditorKeyDown(key(PlatformKeyCode::downArrow), false));
    EXPECT_EQ(player().seeks.last().seconds, 0) << "x's in point";
    player().time = 1.5;
    EXPECT_TRUE(editor->handleEditorKeyDown(key(PlatformKeyCode::upArrow), false));
    EXPECT_EQ(player().seeks.last().seconds, 10) << "past x's out point: y's in point";
}

TEST_F(EditorTransport, NothingNonFiniteReachesThePlayer)
{
    const Media video = editorTestMedia(QStringLiteral("v.mp4"), std::nan(""));
    const EditorClip odd = editorTestClip(video, 0, 0, 2000, std::nan(""));
    const EditorClip huge =
        editorTestClip(video, 2000, 0, 2000, std::numeric_limits<double>::infinity());
    makeEditor({editorTestTrack({odd, huge})}, {video});
    editor->selectClipForPreview(odd);
    settle();
    editor->stepForwardFrame();
    editor->goToNextClip();
    editor->seekTimeline(std::numeric_limits<qint64>::max());
    editor->scrubToProgress(std::nan(""));
    editor->scrubDuringDrag(std::numeric_limits<double>::infinity());
    settle();
    for (const double rate : player().rates)
        EXPECT_TRUE(std::isfinite(rate)) << rate;
    for (const FakeAppStatePlayer::Seek& seek : player().seeks)
        EXPECT_TRUE(std::isfinite(seek.seconds)) << seek.seconds;
}

// The player keeps playback within the selected clip by itself: its window follows the clip
// shown and its trims, set before the seek that shows it, and the end of the window is the out
// point, where playback moves on at once or the project ends.
TEST_F(EditorTransport, ThePlayerKeepsToTheClipShownAndItsEndMovesOn)
{
    makeThree();
    preview(x);
    ASSERT_TRUE(editor->isPlaying());
    EXPECT_EQ(player().window, std::pair(0.0, 2.0));
    player().setRate(0);
    player().time = 2.0;
    player().playToEnd();
    settle();
    ASSERT_EQ(editor->selectedEditorClip()->id, y.id);
    EXPECT_EQ(player().window, std::pair(10.0, 12.0));
    EXPECT_EQ(player().seeks.last().seconds, 10.0);
    EXPECT_EQ(editor->currentTime(), 2000);
    EXPECT_EQ(player().rate(), 1);
    ASSERT_EQ(factory.made.size(), 1) << "one file, one player";

    editor->trimClipEnd(y.id, 11000);
    EXPECT_EQ(player().window, std::pair(10.0, 11.0));
    editor->trimClipStart(y.id, 10500);
    EXPECT_EQ(player().window, std::pair(10.5, 11.0));
    EXPECT_EQ(player().seeks.last().seconds, 10.5);
    editor->seekTimeline(4500);
    EXPECT_EQ(player().window, std::pair(20.0, 21.0));
    EXPECT_EQ(player().seeks.last().seconds, 20.5);

    // The last clip's end: the picture stays on its last frame, where the player stopped.
    const qsizetype seeks = player().seeks.size();
    player().setRate(0);
    player().time = 21.0;
    player().playToEnd();
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(editor->currentTime(), 5000);
    EXPECT_EQ(player().seeks.size(), seeks) << "no seek back";
    EXPECT_EQ(player().window, std::pair(20.0, 21.0));
}

// A clip ending past its video's end keeps to the video; one that starts there has no frames to
// keep to, and the player is left free.
TEST_F(EditorTransport, TheWindowEndsWhereTheVideoEnds)
{
    const Media shortVideo = editorTestMedia(QStringLiteral("short.mp4"), 30, 3000);
    const EditorClip past = editorTestClip(shortVideo, 0, 1000, 9000);
    const EditorClip none = editorTestClip(shortVideo, 9000, 4000, 5000);
    makeEditor({editorTestTrack({past, none})}, {shortVideo});
    preview(past);
    EXPECT_EQ(player().window, std::pair(1.0, 3.0));
    player().duration = 2.9; // the player's length of the file, once read
    editor->trimClipStart(past.id, 1200);
    EXPECT_EQ(player().window, std::pair(1.2, 2.9));
    editor->selectClipForPreview(none);
    settle();
    EXPECT_FALSE(player().window.has_value());
}
