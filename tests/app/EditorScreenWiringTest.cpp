#include "ShellFixture.h"

#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "model/JsonCoding.h"
#include "platform/media/MediaPlayer.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QToolButton>

// The editor screen as the window builds it, on the real store in a temporary folder with real
// players: opened from a stored project, edited, left through its back button.

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

class EditorWiring : public ShellFixture {
protected:
    void SetUp() override
    {
        setUpShell(true);
        EditorScreenServices editorServices;
        editorServices.playerFactory = playerFactory.get();
        screens.setEditorServices(editorServices);
    }
    void TearDown() override
    {
        screens.setEditorServices({});
        ShellFixture::TearDown();
    }

    // A 30 s, 30 fps counter video with its analysis stored, and a project whose one video
    // track holds A (position 0, in 10,000, out 15,000) and B (position 5,000, in 0, out 3,000).
    EditorProjectSnapshot storeProject()
    {
        const QString video = TestVideos::path({320, 240, 30, 30.0});
        EXPECT_FALSE(video.isEmpty());
        AnalysisSnapshot analysis;
        analysis.media.id = QUuid::createUuid();
        analysis.id = analysis.media.id;
        analysis.media.videoFilename = QFileInfo(video).fileName();
        analysis.media.videoPath = QUrl::fromLocalFile(video);
        analysis.media.fps = 30;
        analysis.media.durationMs = 30000;
        persistence->saveAnalysis(analysis, std::nullopt);
        store->upsertAnalysisSnapshot(analysis);

        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Montaje final");
        EditorTrack track;
        track.id = QUuid::createUuid();
        for (const auto& [position, in, out] : {std::tuple<qint64, qint64, qint64>{0, 10000, 15000},
                                                 {5000, 0, 3000}}) {
            EditorClip clip;
            clip.id = QUuid::createUuid();
            clip.mediaId = analysis.media.id;
            clip.positionMs = position;
            clip.tInMs = in;
            clip.tOutMs = out;
            track.clips.append(clip);
        }
        project.videoTracks.append(track);
        persistence->saveEditorProject(project);
        return project;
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
    editor.seekTimeline(5000);
    ASSERT_TRUE(waitFor([&] { return frameShown() == 450; })) << frameShown();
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
    EXPECT_EQ(failure()->title, QStringLiteral("No se pudo guardar el proyecto de editor"));
    EXPECT_EQ(controller().selectedEditorProject()->videoTracks[0].clips[0].positionMs, 700);
}
