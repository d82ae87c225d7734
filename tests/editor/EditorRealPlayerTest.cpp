#include "EditorFixture.h"
#include "EditorRealPlayerFixture.h"

#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestVideos.h"
#include "ui/UnifiedTimelineBar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// The preview over real players on generated counter videos (no picture output, frames read
// back): exact seeks show the source frame, one player per file, play-through over two files.

using namespace editor_real_player;

namespace {

// Counts the players it made and keeps the last one's observer count visible.
class CountingFactory : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& url) override
    {
        ++made;
        return real.makePlayer(url);
    }
    MediaAppStatePlayerFactory real{MpvCoreSettings{false, false}};
    int made = 0;
};

class EditorRealPlayer : public ::testing::Test {
protected:
    Media mediaOf(const QString& path, double fps, qint64 durationMs)
    {
        Media media = editorTestMedia(QFileInfo(path).fileName(), fps, durationMs);
        media.videoPath = QUrl::fromLocalFile(path);
        return media;
    }
    void makeEditor(const QList<EditorClip>& clips, const QList<Media>& media)
    {
        EditorViewInputs inputs;
        inputs.project.id = QUuid::createUuid();
        inputs.project.videoTracks = {editorTestTrack(clips)};
        inputs.mediaItems = media;
        editor = std::make_unique<EditorView>(inputs, &factory);
    }
    int frameShown() const
    {
        AppStatePlayer* player = editor->previewPlayer();
        if (!player || !player->mediaPlayer() ||
            player->currentItemStatus() != AppStatePlayer::ItemStatus::readyToPlay)
            return -1;
        return TestVideos::frameNumberInImage(player->mediaPlayer()->videoFrameImage());
    }
    bool shows(int frame)
    {
        return waitFor([&] { return frameShown() == frame; });
    }

    CountingFactory factory;
    std::unique_ptr<EditorView> editor;
};

} // namespace

TEST_F(EditorRealPlayer, SeeksShowTheExactSourceFrameWithOnePlayerPerFile)
{
    const QString path = TestVideos::path({320, 240, 30, 30.0});
    const QString other = TestVideos::path({320, 240, 25, 4.0});
    ASSERT_FALSE(path.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    const Media video = mediaOf(path, 30, 30000);
    const Media second = mediaOf(other, 25, 4000);
    const EditorClip a = editorTestClip(video, 0, 10000, 15000);
    const EditorClip b = editorTestClip(video, 5000, 0, 3000);
    const EditorClip c = editorTestClip(second, 8000, 2000, 3000);
    makeEditor({a, b, c}, {video, second});

    editor->seekTimeline(6000);
    ASSERT_TRUE(shows(30)) << "frame shown " << frameShown();
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(editor->currentTime(), 6000);
    editor->seekTimeline(5000); // where a ends and b starts: b's first frame
    ASSERT_TRUE(shows(0)) << "frame shown " << frameShown();
    editor->seekTimeline(7000);
    ASSERT_TRUE(shows(60)) << "frame shown " << frameShown();
    EXPECT_EQ(factory.made, 1);

    editor->seekTimeline(8500); // in c, of the other file: 2.5 s at 25 fps
    ASSERT_TRUE(shows(62)) << "frame shown " << frameShown();
    EXPECT_EQ(factory.made, 2);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(editor->currentTime(), 8500);
}

TEST_F(EditorRealPlayer, PlayingThroughTwoFilesShowsEachInPoint)
{
    const QString first = TestVideos::path({320, 240, 30, 3.0});
    const QString second = TestVideos::path({320, 240, 25, 3.0});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    const Media one = mediaOf(first, 30, 3000);
    const Media two = mediaOf(second, 25, 3000);
    const EditorClip x = editorTestClip(one, 0, 1000, 1400);
    const EditorClip y = editorTestClip(two, 400, 2000, 2400);
    makeEditor({x, y}, {one, two});
    editor->selectClipForPreview(x);
    ASSERT_TRUE(waitFor([&] { return frameShown() >= 30; })) << frameShown();
    EXPECT_LT(frameShown(), 42);
    ASSERT_TRUE(waitFor([&] { return editor->selectedEditorClip()->id == y.id; }));
    ASSERT_TRUE(waitFor([&] { return frameShown() >= 50; })) << frameShown();
    EXPECT_LT(frameShown(), 60) << "y starts at its in point";
    ASSERT_TRUE(waitFor([&] { return !editor->isPlaying(); }));
    EXPECT_EQ(editor->selectedEditorClip()->id, y.id);
    EXPECT_EQ(factory.made, 2);
}

// A clip whose out point lies past the end of its video: a seek to the end of the project lands
// on the video's end, and the time shows where the picture is, not where the seek aimed.
TEST_F(EditorRealPlayer, TheTimeShowsWhereASeekLanded)
{
    const QString path = TestVideos::path({320, 240, 25, 2.0});
    ASSERT_FALSE(path.isEmpty());
    const Media video = mediaOf(path, 25, 2000);
    const EditorClip clip = editorTestClip(video, 500, 1000, 5000);
    makeEditor({clip}, {video});
    editor->seekTimeline(600);
    ASSERT_TRUE(shows(27)) << "frame shown " << frameShown();
    EXPECT_EQ(editor->currentTime(), 600);
    editor->seekTimeline(9000); // past the end
    ASSERT_TRUE(shows(49)) << "frame shown " << frameShown();
    const std::optional<double> length = editor->previewPlayer()->currentItemDurationSeconds();
    ASSERT_TRUE(length.has_value());
    EXPECT_TRUE(waitFor([&] {
        return std::abs(editor->currentTime() - (500 + *length * 1000 - 1000)) < 1;
    })) << "time "
        << editor->currentTime() << ", video " << *length << " s";
    EXPECT_FALSE(editor->isPlaying());
}

// A file that is there but holds no video the player opens: its clip is never shown, and no
// player is made for it. A time within it shows the next clip, from which play goes on; with
// none nothing is shown nor plays.
TEST_F(EditorRealPlayer, AClipOfAFileThatDoesNotOpenIsPassedOver)
{
    const QString path = TestVideos::path({320, 240, 25, 2.0});
    ASSERT_FALSE(path.isEmpty());
    Media broken = editorTestMedia(QStringLiteral("not-a-video.mp4"));
    {
        QFile file(broken.videoPath->toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const Media video = mediaOf(path, 25, 2000);
    const EditorClip clip = editorTestClip(broken, 0, 0, 2000);
    const EditorClip after = editorTestClip(video, 2000, 0, 1600);
    for (const bool last : {true, false}) {
        SCOPED_TRACE(last ? "the last clip" : "a clip before another");
        makeEditor(last ? QList<EditorClip>{clip} : QList<EditorClip>{clip, after},
                   last ? QList<Media>{broken} : QList<Media>{broken, video});
        editor->seekTimeline(1000);
        if (last) {
            editor->togglePlayPause();
            editor->stepForwardFrame();
            editor->jumpBy(5000);
            EXPECT_TRUE(waitUntilSteady(
                [&] {
                    return !editor->previewPlayer() && !editor->selectedEditorClip() &&
                           !editor->isPlaying();
                },
                2000, 300));
            continue;
        }
        ASSERT_TRUE(waitFor([&] {
            return editor->selectedEditorClip() && editor->selectedEditorClip()->id == after.id &&
                   frameShown() == 0 && !editor->isPlaying();
        }));
        editor->togglePlayPause();
        ASSERT_TRUE(waitFor([&] {
            return editor->selectedEditorClip()->id == after.id && editor->isPlaying() &&
                   frameShown() > 3 && editor->currentTime() > after.positionMs;
        })) << frameShown();
        EXPECT_EQ(factory.made, 1) << "no player for the file that does not open";
    }
}

TEST_F(EditorScreenRealPlayer, AShuttleGoesOnAtItsRateIntoAClipOfAnotherFile)
{
    // a of one file, b and c of another: every move below needs a new player.
    const Media one = mediaOf({320, 240, 30, 30.0});
    const Media two = mediaOf({320, 240, 25, 30.0});
    const EditorClip a = editorTestClip(one, 0, 0, 20000);
    const EditorClip b = editorTestClip(two, 20000, 2000, 22000);
    const EditorClip c = editorTestClip(two, 40000, 8000, 28000);
    show({a, b, c}, {one, two});
    clickBlock(a); // a new player plays the clip at its own speed
    ASSERT_TRUE(waitFor([&] { return frameShown() >= 0; })) << frameShown();
    for (int i = 0; i < 3; ++i)
        click("editorForward");
    ASSERT_TRUE(playsAt(a, 4));

    const struct {
        const char* name;
        std::function<void()> move;
        EditorClip to;
        int inFrame;
    } moves[] = {
        {"the next-clip button", [&] { click("editorNextClip"); }, b, 50},
        {"the previous-clip button", [&] { click("editorPreviousClip"); }, a, 0},
        {"a click on a block", [&] { clickBlock(c); }, c, 200},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        const AppStatePlayer* before = editor().previewPlayer();
        m.move();
        ASSERT_TRUE(waitFor([&] { return playsAt(m.to, 4); }))
            << "rate " << (editor().previewPlayer() ? editor().previewPlayer()->rate() : -1);
        EXPECT_NE(editor().previewPlayer(), before);
        EXPECT_TRUE(editor().isPlaying());
        EXPECT_EQ(button("editorForward")->text(), QStringLiteral("×4"));
        // The picture runs on from the in point, about four frames a tick.
        EXPECT_TRUE(waitFor([&] { return frameShown() >= m.inFrame + 30; })) << frameShown();
    }
}

TEST_F(EditorScreenRealPlayer, PlaybackSaysAndSkipsClipsThatStartPastTheirVideosEnd)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    const Media one = mediaOf({320, 240, 30, 10.0});
    const Media two = mediaOf({320, 240, 25, 4.0});
    // p only ends past the end of its video and plays up to it, b of the same file follows; q
    // starts at that end, r 440 s past the end of the other video, t too, last.
    const EditorClip p = editorTestClip(one, 0, 8000, 14000);
    const EditorClip b = editorTestClip(one, 6000, 1000, 2000);
    const EditorClip q = editorTestClip(one, 7000, 10000, 13000);
    const EditorClip r = editorTestClip(two, 10000, 444000, 448000);
    const EditorClip s = editorTestClip(one, 14000, 3000, 4000);
    const EditorClip t = editorTestClip(two, 15000, 446000, 447000);
    show({p, b, q, r, s, t}, {one, two});
    const auto name = [](int number, const Media& media) {
        return "“Clip " + QString::number(number) + " (" + media.videoFilename + ")”";
    };
    // Playing the clip, a few frames past its in point (not the frame shown before it).
    const auto playsFrom = [&](const EditorClip& clip, int inFrame) {
        return waitFor([&] {
            const int frame = frameShown();
            return editor().selectedEditorClip()->id == clip.id && editor().isPlaying() &&
                   frame >= inFrame + 3 && frame < inFrame + 30;
        });
    };
    int lastFrameOfP = -1;
    QObject::connect(&editor(), &EditorView::selectionChanged, &editor(), [&] {
        if (lastFrameOfP < 0 && editor().selectedEditorClip()->id != p.id)
            lastFrameOfP = frameShown();
    });

    clickBlock(p); // plays at once, at the clip's speed
    ASSERT_TRUE(playsFrom(b, 30)) << frameShown();
    EXPECT_GE(lastFrameOfP, 285) << "p plays up to its video's end";
    const auto* notice = screen->findChild<QLabel*>(QStringLiteral("editorPreviewNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().isEmpty());
    ASSERT_TRUE(playsFrom(s, 90)) << frameShown();
    // t is skipped too, and playback ends with the Play button showing.
    ASSERT_TRUE(waitFor(
        [&] { return editor().selectedEditorClip()->id == t.id && !editor().isPlaying(); }));
    EXPECT_EQ(editor().previewPlayer()->rate(), 0);
    EXPECT_EQ(notice->text(), "3 clips start at or after the end of their video and are "
                              "skipped: " +
                                  name(3, one) + ", " + name(4, two) + ", " + name(6, two) + ".");
    EXPECT_TRUE(notice->isVisible());

    // Play on the last clip, which starts past its end: nothing to play, nothing stays on.
    click("editorPlay");
    ASSERT_TRUE(waitFor([&] { return !editor().isPlaying(); }));
    EXPECT_EQ(editor().previewPlayer()->rate(), 0);

    // Picking q says so at once; Play goes on past it and r into s.
    clickBlock(q);
    ASSERT_TRUE(waitFor([&] {
        return notice->text() == "1 clip starts at or after the end of its video and is "
                                 "skipped: " +
                                     name(3, one) + ".";
    })) << notice->text().toStdString();
    click("editorPlay");
    ASSERT_TRUE(playsFrom(s, 90)) << frameShown();

    // A clip picked by the user clears the notice.
    clickBlock(s);
    EXPECT_TRUE(notice->text().isEmpty());
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(EditorScreenRealPlayer, PreviousPassesAClipPastItsVideosEndOnBackwards)
{
    const Media one = mediaOf({320, 240, 30, 20.0});
    // b starts 10 s after the end of the 20 s video.
    const EditorClip a = editorTestClip(one, 0, 2000, 3000);
    const EditorClip b = editorTestClip(one, 1000, 30000, 40000);
    const EditorClip c = editorTestClip(one, 11000, 6000, 9000);
    show({a, b, c}, {one});
    const auto plays = [&](const EditorClip& clip, int inFrame) {
        return waitFor([&] {
            const int frame = frameShown();
            return playsAt(clip, 1) && editor().isPlaying() && frame >= inFrame + 3 &&
                   frame < inFrame + 30;
        });
    };
    clickBlock(c);
    ASSERT_TRUE(plays(c, 180)) << frameShown();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click("editorPreviousClip");
        ASSERT_TRUE(plays(a, 60)) << frameShown();
        // Nothing before the first clip: it plays on.
        EXPECT_FALSE(button("editorPreviousClip")->isEnabled());
        editor().goToPreviousClip();
        QCoreApplication::processEvents();
        EXPECT_TRUE(playsAt(a, 1));
        // Next passes b forwards again.
        click("editorNextClip");
        ASSERT_TRUE(plays(c, 180)) << frameShown();
    }
}

TEST_F(EditorScreenRealPlayer, PreviousOntoAFirstClipPastItsVideosEndStaysThereAndPlayGoesOn)
{
    const Media one = mediaOf({320, 240, 30, 20.0});
    const EditorClip b = editorTestClip(one, 0, 30000, 40000);
    const EditorClip a = editorTestClip(one, 10000, 2000, 8000);
    show({b, a}, {one});
    // a playing from its in point.
    const auto playsA = [&] {
        return waitFor([&] {
            const int frame = frameShown();
            return playsAt(a, 1) && editor().isPlaying() && frame >= 63 && frame < 90;
        });
    };
    clickBlock(a);
    ASSERT_TRUE(playsA()) << frameShown();
    click("editorPreviousClip");
    // Nothing lies before b: playback ends on it, and a does not start again.
    ASSERT_TRUE(waitFor([&] {
        return editor().selectedEditorClip()->id == b.id && !editor().isPlaying() &&
               editor().previewPlayer()->rate() == 0;
    })) << "on b: "
        << (editor().selectedEditorClip()->id == b.id) << ", frame " << frameShown();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor().selectedEditorClip()->id, b.id);
    EXPECT_FALSE(editor().isPlaying());
    // Play goes on forwards.
    click("editorPlay");
    ASSERT_TRUE(playsA()) << frameShown();
}

TEST_F(EditorScreenRealPlayer, AnImportedVideoKeepsThePlayStateAsItWas)
{
    const QString first = TestVideos::path({320, 240, 30, 10.0});
    const QString second = TestVideos::path({320, 240, 25, 10.0});
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        show({}, {});
        QString chosen;
        screen->setOpenPanel([&](QWidget*, auto done) { done(chosen); });
        // Imports through the library's button; true once the clip shows its first frame.
        const auto import = [&](const QString& path) {
            chosen = path;
            const qsizetype before = editor().importedMediaItems().size();
            button("editorImportVideoButton")->click();
            return waitFor([&] {
                return editor().importedMediaItems().size() == before + 1 &&
                       editor().currentMediaURL() == QUrl::fromLocalFile(path) && frameShown() >= 0;
            });
        };
        ASSERT_TRUE(import(first));
        EXPECT_FALSE(editor().isPlaying()) << "nothing played before the first import";
        EXPECT_EQ(editor().previewPlayer()->rate(), 0);
        if (playing) {
            click("editorPlay");
            ASSERT_TRUE(waitFor([&] { return frameShown() >= 5; })) << frameShown();
        }

        ASSERT_TRUE(import(second));
        const EditorClip clip = editor().currentProject().videoTracks[0].clips.last();
        EXPECT_EQ(editor().selectedEditorClip()->id, clip.id);
        if (playing) {
            // Playing on from the new clip's start.
            EXPECT_TRUE(waitFor([&] { return playsAt(clip, 1) && frameShown() >= 5; }))
                << frameShown();
        } else {
            // Paused on the new clip's first frame.
            EXPECT_TRUE(waitFor([&] { return frameShown() == 0; })) << frameShown();
            EXPECT_FALSE(editor().isPlaying());
            EXPECT_EQ(editor().previewPlayer()->rate(), 0);
            EXPECT_EQ(editor().currentTime(), double(clip.positionMs));
        }
    }
}

// Paused, through the screen's keys, buttons and scrub bar: a clip of frames 63 to 172 of a
// 50 fps video, then an outside video of 29.97 fps. Every step and jump shows a frame of the
// clips, and the time, the scrub bar and its clock show where that frame lies in the project.
TEST_F(EditorScreenRealPlayer, PausedTheTimeFollowsEveryStepAndJumpAcrossTwoFiles)
{
    const Media one = mediaOf({320, 240, 50, 6.0});
    const EditorClip a = editorTestClip(one, 0, 1260, 3460);
    show({a}, {one});
    const QString outside = TestVideos::path({320, 240, 29.97, 3.0});
    ASSERT_FALSE(outside.isEmpty());
    screen->setOpenPanel([&](QWidget*, auto done) { done(outside); });
    button("editorImportVideoButton")->click();
    ASSERT_TRUE(waitFor([&] {
        return editor().currentProject().videoTracks[0].clips.size() == 2 && frameShown() == 0;
    }));
    const EditorClip b = editor().currentProject().videoTracks[0].clips.last();
    ASSERT_EQ(b.positionMs, 2200);
    auto* bar = screen->findChild<UnifiedTimelineBar*>(QStringLiteral("editorScrubBar"));
    ASSERT_NE(bar, nullptr);
    const auto press = [&](Qt::Key key) { QTest::keyClick(window.get(), key); };

    // The clip and frame the time shown points at.
    const auto atTime = [&]() -> std::pair<QUuid, int> {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        if (!clip)
            return {};
        const double fps = clip->mediaId == one.id ? 50.0 : 30000.0 / 1001;
        const double sourceMs = double(clip->tInMs) + editor().currentTime() - clip->positionMs;
        // The frame shown at a time: the last that starts at most 1 ms after it.
        return {clip->id, int(std::floor((sourceMs + 1) * fps / 1000 + 1e-9))};
    };
    const auto lastFrameOf = [&](const EditorClip& clip) {
        const double fps = clip.mediaId == one.id ? 50.0 : 30000.0 / 1001;
        return int(std::ceil(double(clip.tOutMs) * fps / 1000 - 1e-9)) - 1;
    };
    // Paused on a frame of the clip, which the time points at, with the bar at that time.
    const auto pausedAt = [&](const EditorClip& clip, std::optional<int> frame = std::nullopt) {
        const int first = int(std::llround(
            double(clip.tInMs) * (clip.mediaId == one.id ? 50.0 : 30000.0 / 1001) / 1000));
        return waitFor([&] {
            const int shown = frameShown();
            return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                   atTime() == std::pair{clip.id, shown} && (!frame || shown == *frame) &&
                   shown >= first && shown <= lastFrameOf(clip) &&
                   bar->progress() == editor().currentTime() / editor().playbackDurationMs();
        });
    };
    const auto trace = [&] {
        const auto [clip, frame] = atTime();
        return testing::Message() << "shown " << frameShown() << ", time " << editor().currentTime()
                                  << " (frame " << frame << " of "
                                  << (clip == a.id   ? "a"
                                      : clip == b.id ? "b"
                                                     : "?")
                                  << ")";
    };

    clickBlock(a); // plays
    ASSERT_TRUE(waitFor([&] { return editor().isPlaying() && frameShown() >= 66; })) << trace();
    press(Qt::Key_K);
    press(Qt::Key_Left); // back past the in point of the first clip: its in point
    ASSERT_TRUE(pausedAt(a, 63)) << trace();
    EXPECT_EQ(editor().currentTime(), 0);
    for (int i = 1; i <= 25; ++i) {
        press(Qt::Key_M);
        ASSERT_TRUE(pausedAt(a, 63 + i)) << i << " steps: " << trace();
        EXPECT_NEAR(editor().currentTime(), 20.0 * i, 1e-6);
    }
    EXPECT_EQ(editor().currentTimeText(), QStringLiteral("00:00"));

    // Held: the presses come faster than the player lands them.
    for (int i = 0; i < 84; ++i)
        press(Qt::Key_M);
    ASSERT_TRUE(pausedAt(a, 172)) << trace();
    EXPECT_EQ(editor().currentTimeText(), QStringLiteral("00:02"));
    press(Qt::Key_M); // across the out point: the outside video's first frame
    ASSERT_TRUE(pausedAt(b, 0)) << trace();
    EXPECT_EQ(editor().currentTime(), 2200);
    press(Qt::Key_M);
    ASSERT_TRUE(pausedAt(b, 1)) << trace();
    press(Qt::Key_N);
    ASSERT_TRUE(pausedAt(b, 0)) << trace();
    press(Qt::Key_N); // back across the in point: the first clip's last frame
    ASSERT_TRUE(pausedAt(a, 172)) << trace();
    press(Qt::Key_N);
    ASSERT_TRUE(pausedAt(a, 171)) << trace();
    // Held across both ways.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_M);
    ASSERT_TRUE(pausedAt(b, 1)) << trace();
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_N);
    ASSERT_TRUE(pausedAt(a, 170)) << trace();

    // The jumps.
    press(Qt::Key_Right); // past a's out point: b's first frame
    ASSERT_TRUE(pausedAt(b, 0)) << trace();
    press(Qt::Key_Up); // past the last clip's end: its last frame
    ASSERT_TRUE(pausedAt(b, lastFrameOf(b))) << trace();
    press(Qt::Key_Left); // before b's in point: into a by what is left
    ASSERT_TRUE(pausedAt(a)) << trace();
    EXPECT_GT(frameShown(), 63);
    press(Qt::Key_Down); // before the first clip: its in point
    ASSERT_TRUE(pausedAt(a, 63)) << trace();
    for (const double progress : {0.75, 0.25, 0.999}) {
        SCOPED_TRACE(progress);
        const QRectF track = bar->trackRect();
        QTest::mouseClick(
            bar, Qt::LeftButton, Qt::NoModifier,
            QPointF(track.left() + progress * track.width(), track.center().y()).toPoint());
        ASSERT_TRUE(pausedAt(progress < 0.5 ? a : b)) << trace();
    }
    // The clip buttons start the clip of another file playing; paused again, all agree.
    for (const auto& [name, clip] : {std::pair{"editorPreviousClip", a}, {"editorNextClip", b}}) {
        SCOPED_TRACE(name);
        click(name);
        ASSERT_TRUE(waitFor([&] { return playsAt(clip, 1) && frameShown() >= 0; })) << trace();
        press(Qt::Key_K);
        ASSERT_TRUE(pausedAt(clip)) << trace();
    }
}
