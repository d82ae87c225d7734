#include "ShellFixture.h"

#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "model/JsonCoding.h"
#include "platform/media/MediaPlayer.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>

// The editor screen as the window builds it, on the real store in a temporary folder with real
// players: opened from a stored project, edited, left through its back button.

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return waitUntilSeen(condition, timeoutMs);
}

class EditorWiring : public ShellFixture {
protected:
    void SetUp() override
    {
        setUpShell(true);
        EditorScreenServices editorServices;
        editorServices.playerFactory = playerFactory.get();
        screens->setEditorServices(editorServices);
    }
    void TearDown() override
    {
        screens->setEditorServices({});
        ShellFixture::TearDown();
    }

    // A counter video with its analysis stored.
    Media storeVideo(const TestVideoSpec& spec)
    {
        const QString video = TestVideos::path(spec);
        EXPECT_FALSE(video.isEmpty());
        AnalysisSnapshot analysis;
        analysis.media.id = QUuid::createUuid();
        analysis.id = analysis.media.id;
        analysis.media.videoFilename = QFileInfo(video).fileName();
        analysis.media.videoPath = QUrl::fromLocalFile(video);
        analysis.media.fps = spec.fps;
        analysis.media.durationMs = qint64(spec.durationSeconds * 1000);
        persistence->saveAnalysis(analysis, std::nullopt);
        store->upsertAnalysisSnapshot(analysis);
        return analysis.media;
    }

    struct Placed {
        Media media;
        qint64 positionMs;
        qint64 inMs;
        qint64 outMs;
    };
    // A stored project whose one video track holds the clips.
    EditorProjectSnapshot storeProject(const QList<Placed>& clips)
    {
        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Montaje final");
        EditorTrack track;
        track.id = QUuid::createUuid();
        for (const Placed& placed : clips) {
            EditorClip clip;
            clip.id = QUuid::createUuid();
            clip.mediaId = placed.media.id;
            clip.positionMs = placed.positionMs;
            clip.tInMs = placed.inMs;
            clip.tOutMs = placed.outMs;
            track.clips.append(clip);
        }
        project.videoTracks.append(track);
        persistence->saveEditorProject(project);
        return project;
    }
    // A 30 s, 30 fps counter video, and a project whose one video track holds A (position 0,
    // in 10,000, out 15,000) and B (position 5,000, in 0, out 3,000).
    EditorProjectSnapshot storeProject()
    {
        const Media video = storeVideo({320, 240, 30, 30.0});
        return storeProject({{video, 0, 10000, 15000}, {video, 5000, 0, 3000}});
    }
    EditorScreen* editorScreen() const { return view->findChild<EditorScreen*>(); }
    int frameShown() const
    {
        AppStatePlayer* player = editorScreen()->editor().previewPlayer();
        if (!player || !player->mediaPlayer())
            return -1;
        return TestVideos::frameNumberInImage(player->mediaPlayer()->videoFrameImage());
    }
    void closeSheets()
    {
        while (QWidget* sheet = QApplication::activeModalWidget()) {
            sheet->close();
            settle();
        }
    }
};

} // namespace

TEST_F(EditorWiring, AStoredProjectIsEditedThroughTheScreenAndSavedOnTheWayBack)
{
    const EditorProjectSnapshot project = storeProject();
    const QString file = persistence->editorProjectFileURL(project);
    showView();
    controller().openEditorProject(file);
    settle();
    QPointer<EditorScreen> screen = editorScreen();
    ASSERT_TRUE(screen);
    closeSheets(); // no production file: the selector opened at once
    EditorView& editor = screen->editor();
    const QUuid a = project.videoTracks[0].clips[0].id;
    const QUuid b = project.videoTracks[0].clips[1].id;

    editor.seekTimeline(6000);
    ASSERT_TRUE(waitFor([&] { return frameShown() == 30; })) << frameShown();
    EXPECT_FALSE(editor.isPlaying());
    EXPECT_EQ(editor.currentTime(), 6000);
    editor.seekTimeline(5000); // where a ends and b starts: b's first frame
    ASSERT_TRUE(waitFor([&] { return frameShown() == 0; })) << frameShown();
    EXPECT_EQ(editor.selectedEditorClip()->id, b);
    editor.seekTimeline(9000);
    EXPECT_EQ(editor.selectedEditorClip()->id, b);
    EXPECT_EQ(editor.currentTime(), 8000);

    // A's end handle, 50 points right in ten moves at zoom 1.
    QWidget* lane = screen->timeline()->viewport();
    const QRectF block = *screen->timeline()->blockRect(a);
    const QPoint start(int(block.right() - 3), int(block.center().y()));
    QTest::mousePress(lane, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 10; ++i) {
        const QPointF at = start + QPoint(5 * i, 0);
        QMouseEvent move(QEvent::MouseMove, at, lane->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lane, &move);
    }
    QTest::mouseRelease(lane, Qt::LeftButton, Qt::NoModifier, start + QPoint(50, 0));
    EXPECT_EQ(editor.currentProject().videoTracks[0].clips[0].tOutMs, 16000);

    editor.seekTimeline(6000); // within b: at the project's end there is nothing to play
    screen->timeline()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(screen->timeline(), Qt::Key_L);
    ASSERT_TRUE(editor.previewPlayer());
    EXPECT_EQ(editor.previewPlayer()->rate(), 4);
    EXPECT_EQ(editor.forwardSpeedBadge(), QStringLiteral("×4"));
    EXPECT_EQ(screen->findChild<QToolButton*>(QStringLiteral("editorForward"))->text(),
              QStringLiteral("×4"));

    settle();
    EXPECT_EQ(editorScreen(), screen.data()) << "the edits built no new screen";
    EXPECT_EQ(view->findChildren<EditorScreen*>().size(), 1);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("editorBackButton")),
                      Qt::LeftButton);
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    const EditorProjectSnapshot written =
        EditorProjectSnapshot::fromJson(parseJsonDocument(readFile(file)));
    EXPECT_EQ(written.videoTracks[0].clips[0].tOutMs, 16000);
    EXPECT_GT(written.updatedAt, project.updatedAt);
}

TEST_F(EditorWiring, EditsReachTheFileBeforeTheProjectIsListedAgain)
{
    const EditorProjectSnapshot project = storeProject();
    const QString file = persistence->editorProjectFileURL(project);
    showView();
    controller().openEditorProject(file);
    settle();
    closeSheets();
    EditorView& editor = editorScreen()->editor();
    const QUuid a = project.videoTracks[0].clips[0].id;
    for (int i = 1; i <= 40; ++i)
        editor.moveClip(a, 100 * i, 0);
    const auto positionOfA = [a](const EditorProjectSnapshot& p) {
        for (const EditorClip& clip : p.videoTracks[0].clips)
            if (clip.id == a)
                return clip.positionMs;
        return qint64(-1);
    };
    // The window keeps the latest project; leaving waits for the writes.
    EXPECT_EQ(positionOfA(*controller().selectedEditorProject()), 4000);
    controller().leaveEditor();
    const EditorProjectSnapshot written =
        EditorProjectSnapshot::fromJson(parseJsonDocument(readFile(file)));
    EXPECT_EQ(positionOfA(written), 4000);
    controller().openEditorProject(file);
    settle();
    closeSheets();
    EXPECT_EQ(positionOfA(editorScreen()->editor().currentProject()), 4000);
}

TEST_F(EditorWiring, AFailedWriteKeepsTheFailureAlertAndTheProject)
{
    const EditorProjectSnapshot project = storeProject();
    const QString file = persistence->editorProjectFileURL(project);
    showView();
    controller().openEditorProject(file);
    settle();
    closeSheets();
    // The folder goes and a plain file takes its name: no write can succeed.
    QDir(root + "/internal/Editor").removeRecursively();
    writeFile(root + "/internal/Editor", "not a folder");
    editorScreen()->editor().moveClip(project.videoTracks[0].clips[0].id, 700, 0);
    controller().waitForEditorSaves();
    ASSERT_TRUE(waitFor([&] { return failure().has_value(); }, 5000));
    // The store's title is shown in the interface's language (English here).
    EXPECT_EQ(failure()->title, QStringLiteral("editor.no.se.pudo.guardar.el.proyecto"));
    auto* box = qobject_cast<QMessageBox*>(view->presentedDialog(ContentView::Piece::failureAlert));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Could not save the editor project"));
    EXPECT_EQ(controller().selectedEditorProject()->videoTracks[0].clips[0].positionMs, 700);
}

TEST_F(EditorWiring, ShuttlingAtFourTimesGoesOnAtFourTimesIntoTheNextClips)
{
    // A and B of one file, C of another: the follower keeps the player into B and makes a new
    // one for C.
    const Media one = storeVideo({320, 240, 30, 30.0});
    const Media two = storeVideo({320, 240, 25, 4.0});
    const EditorProjectSnapshot project =
        storeProject({{one, 0, 10000, 12000}, {one, 2000, 0, 2000}, {two, 4000, 0, 3000}});
    showView();
    controller().openEditorProject(persistence->editorProjectFileURL(project));
    settle();
    QPointer<EditorScreen> screen = editorScreen();
    ASSERT_TRUE(screen);
    closeSheets();
    EditorView& editor = screen->editor();
    editor.seekTimeline(0);
    ASSERT_TRUE(waitFor([&] { return frameShown() == 300; })) << frameShown();

    // Every clip the follower goes to is kept: at four times a busy machine can go through B
    // between two looks at the selection.
    QList<QUuid> selected;
    QObject::connect(&editor, &EditorView::selectionChanged, &editor, [&] {
        if (const auto clip = editor.selectedEditorClip(); clip && !selected.contains(clip->id))
            selected.append(clip->id);
    });
    screen->timeline()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(screen->timeline(), Qt::Key_L);
    ASSERT_EQ(editor.previewPlayer()->rate(), 4);
    const auto* forward = screen->findChild<QToolButton*>(QStringLiteral("editorForward"));
    for (int next = 1; next <= 2; ++next) {
        SCOPED_TRACE(next);
        const QUuid id = project.videoTracks[0].clips[next].id;
        ASSERT_TRUE(waitFor([&] { return selected.contains(id); }));
        EXPECT_EQ(editor.previewPlayer()->rate(), 4);
        EXPECT_TRUE(editor.isPlaying());
        EXPECT_EQ(forward->text(), QStringLiteral("×4"));
    }
    // C plays on at four times, its frames (25 fps) counting up by about four a tick.
    ASSERT_TRUE(waitFor([&] { return frameShown() >= 20; })) << frameShown();
    EXPECT_EQ(editor.previewPlayer()->rate(), 4);
    ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); }));
    EXPECT_EQ(forward->text(), QStringLiteral("×1")) << "stopped at the last clip's out point";
}

// The library offers the marks of every stored analysis: the editor has the video of each, also of
// an analysis the store has not listed (written since) and of one that names its file only as the
// analysis's video address. A clip of such a video shows its own frames, never another file's.
TEST_F(EditorWiring, EveryStoredAnalysisVideoIsTheEditorsToShow)
{
    const Media listed = storeVideo({320, 240, 30, 30.0});
    const auto storedOnly = [&](double fps, bool addressOnly) {
        const QString video = TestVideos::path({320, 240, fps, 6.0});
        AnalysisSnapshot analysis;
        analysis.media.id = QUuid::createUuid();
        analysis.id = analysis.media.id;
        analysis.media.videoFilename = QFileInfo(video).fileName();
        if (addressOnly)
            analysis.videoURL = QUrl::fromLocalFile(video);
        else
            analysis.media.videoPath = QUrl::fromLocalFile(video);
        persistence->saveAnalysis(analysis, std::nullopt);
        return analysis.media;
    };
    const Media byAddress = storedOnly(50, true);
    store->reloadAnalysisStore(); // listed from its file, as at a start
    const Media unlisted = storedOnly(25, false);
    const EditorProjectSnapshot project = storeProject(
        {{listed, 0, 10000, 12000}, {unlisted, 2000, 1000, 3000}, {byAddress, 4000, 1000, 3000}});
    showView();
    controller().openEditorProject(persistence->editorProjectFileURL(project));
    settle();
    closeSheets();
    EditorView& editor = editorScreen()->editor();
    const struct {
        const char* what;
        qint64 timelineMs;
        int frame;
    } cases[] = {{"the listed analysis", 500, 315},
                 {"an analysis written since the listing", 2500, 37},
                 {"an analysis naming its video by address", 4500, 75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.seekTimeline(c.timelineMs);
        EXPECT_TRUE(waitFor([&] { return frameShown() == c.frame; })) << frameShown();
        ASSERT_TRUE(editor.selectedEditorClip());
        EXPECT_EQ(editor.selectedEditorClip()->positionMs, c.timelineMs - 500);
    }
}
