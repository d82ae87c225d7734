#include "EditorFixture.h"

#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// The preview over real players on generated counter videos (no picture output, frames read
// back): exact seeks show the source frame, one player per file, play-through over two files.

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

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

// The editor screen over the same players, driven through its buttons and its timeline.
class EditorScreenRealPlayer : public ::testing::Test {
protected:
    Media mediaOf(const TestVideoSpec& spec)
    {
        const QString path = TestVideos::path(spec);
        EXPECT_FALSE(path.isEmpty());
        Media media = editorTestMedia(QFileInfo(path).fileName(), spec.fps,
                                      qint64(spec.durationSeconds * 1000));
        media.videoPath = QUrl::fromLocalFile(path);
        return media;
    }
    void show(const QList<EditorClip>& clips, const QList<Media>& media)
    {
        EditorViewInputs inputs;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Montaje");
        inputs.project.videoTracks = {editorTestTrack(clips)};
        inputs.mediaItems = media;
        inputs.productionLists.append(ProductionList{});
        EditorScreenServices services;
        services.playerFactory = &players;
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        screen = new EditorScreen(inputs, services, window.get());
        column->addWidget(screen);
        window->resize(1280, 900);
        window->show();
        QCoreApplication::processEvents();
    }
    EditorView& editor() const { return screen->editor(); }
    QToolButton* button(const char* name) const
    {
        return screen->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void clickBlock(const EditorClip& clip)
    {
        const QRectF block = *screen->timeline()->blockRect(clip.id);
        QTest::mouseClick(screen->timeline()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          block.center().toPoint());
    }
    int frameShown() const
    {
        AppStatePlayer* player = editor().previewPlayer();
        if (!player || !player->mediaPlayer() ||
            player->currentItemStatus() != AppStatePlayer::ItemStatus::readyToPlay)
            return -1;
        return TestVideos::frameNumberInImage(player->mediaPlayer()->videoFrameImage());
    }
    // The clip is previewed by a player of its own file that plays at the rate.
    bool playsAt(const EditorClip& clip, double rate) const
    {
        const AppStatePlayer* player = editor().previewPlayer();
        return editor().selectedEditorClip() && editor().selectedEditorClip()->id == clip.id &&
               player && player->rate() == rate;
    }

    MediaAppStatePlayerFactory players{MpvCoreSettings{false, false}};
    std::unique_ptr<QWidget> window;
    EditorScreen* screen = nullptr;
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
    editor->seekTimeline(5000);
    ASSERT_TRUE(shows(450)) << "frame shown " << frameShown();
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

TEST_F(EditorRealPlayer, AVideoThatDoesNotOpenStaysBlack)
{
    Media broken = editorTestMedia(QStringLiteral("missing.mp4"));
    broken.videoPath = QUrl::fromLocalFile(QStringLiteral("/nonexistent/missing.mp4"));
    const EditorClip clip = editorTestClip(broken, 0, 0, 2000);
    makeEditor({clip}, {broken});
    editor->seekTimeline(1000);
    ASSERT_TRUE(waitFor([&] {
        return editor->previewPlayer() &&
               editor->previewPlayer()->currentItemStatus() == AppStatePlayer::ItemStatus::failed;
    }));
    editor->togglePlayPause();
    editor->stepForwardFrame();
    editor->jumpBy(5000);
    EXPECT_EQ(frameShown(), -1);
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
    })) << "on b: " << (editor().selectedEditorClip()->id == b.id) << ", frame " << frameShown();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor().selectedEditorClip()->id, b.id);
    EXPECT_FALSE(editor().isPlaying());
    // Play goes on forwards.
    click("editorPlay");
    ASSERT_TRUE(playsA()) << frameShown();
}
