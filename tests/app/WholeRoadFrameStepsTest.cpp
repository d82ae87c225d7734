// Frame steps over the real parts, as the application wires them: each moves one frame of the
// clip's own video, whichever analysis of a video the store's list kept and whatever the store
// has read of it since the program started.

#include "WholeRoad.h"

#include "editor/EditorScreen.h"
#include "platform/media/MediaPlayer.h"

#include <QApplication>

#include <cmath>

namespace {

// 50 frames a second: neither the 25 nor the 30 a guess would step by.
QString fiftyFramesVideo(double durationSeconds)
{
    TestVideoSpec spec;
    spec.fps = 50.0;
    spec.durationSeconds = durationSeconds;
    return TestVideos::path(spec);
}

int frameShown(AppStatePlayer* player)
{
    if (!player || !player->mediaPlayer())
        return -1;
    return TestVideos::frameNumberInImage(player->mediaPlayer()->videoFrameImage());
}

// Lands the player exactly on the time.
bool seekExactly(AppStatePlayer& player, double seconds)
{
    bool landed = false;
    player.seek(seconds, 0.0, 0.0, [&](bool finished) { landed = finished; });
    return QTest::qWaitFor([&] { return landed; }, 20000);
}

bool landsAt(const AppStatePlayer& player, double seconds)
{
    return QTest::qWaitFor([&] { return std::abs(player.currentTimeSeconds() - seconds) < 0.002; },
                           20000);
}

} // namespace

// A match tagged here, its shots placed on the court, and another tool's XML of the same video
// with positions: the media list keeps one analysis per video name (the one with more actions),
// and the court view of either production, opened from home with no analysis open, steps one
// frame of the video's own rate.
TEST_F(WholeRoad, TheCourtViewStepsOneFrameOfTheVideoOfEitherOfTwoAnalysesOfIt)
{
    for (const auto& [tagged, imported] : {std::pair{3, 1}, std::pair{1, 3}}) {
        SCOPED_TRACE(testing::Message() << tagged << " tagged, " << imported << " imported");
        SetUp();
        videoPath = fiftyFramesVideo(8.0);
        ASSERT_FALSE(videoPath.isEmpty());
        services.importers = &realImporters;
        ASSERT_NO_FATAL_FAILURE(startAnAnalysisOfTheVideo());
        ASSERT_NO_FATAL_FAILURE(tag(tagged));
        for (const Mark& mark : store->marks()) // as the court chart places each shot
            store->setMarkCourtPosition(mark.id, 0.3, 0.6);
        ASSERT_NO_FATAL_FAILURE(makeProductionAndGoHome());

        ASSERT_NO_FATAL_FAILURE(importXmlAndStay(
            imported, QStringLiteral("Tiro"), QStringLiteral("<pos_x>5</pos_x><pos_y>7</pos_y>")));
        ASSERT_NO_FATAL_FAILURE(makeProductionAndGoHome());
        ASSERT_EQ(store->mediaItems().size(), 1) << "one analysis per video name";

        const QStringList productions = filesIn(persistence->productionFolder());
        ASSERT_EQ(productions.size(), 2);
        for (const QString& production : productions) {
            SCOPED_TRACE(production.toStdString());
            controller().openProductionFileFromHome(persistence->productionFolder() + "/" +
                                                    production);
            ASSERT_TRUE(reaches(ContentScreen::production));
            ASSERT_FALSE(store->currentMedia().has_value()) << "no analysis open";
            click(QStringLiteral("courtButton"));
            ASSERT_TRUE(waitUntil([&] {
                return store->player() && store->player()->currentItemStatus() ==
                                              AppStatePlayer::ItemStatus::readyToPlay;
            }));
            AppStatePlayer& player = *store->player();
            ASSERT_TRUE(seekExactly(player, 2.0));
            ASSERT_TRUE(waitUntil([&] { return frameShown(&player) == 100; }));

            QTest::keyClick(view->window()->windowHandle(), Qt::Key_M);
            EXPECT_TRUE(landsAt(player, 2.02)) << "at " << player.currentTimeSeconds() << " s";
            EXPECT_EQ(frameShown(&player), 101);
            QTest::keyClick(view->window()->windowHandle(), Qt::Key_N);
            EXPECT_TRUE(landsAt(player, 2.0)) << "at " << player.currentTimeSeconds() << " s";
            EXPECT_EQ(frameShown(&player), 100);

            click(QStringLiteral("pistaBack"));
            click(QStringLiteral("backButton"));
            ASSERT_TRUE(reaches(ContentScreen::start));
        }
    }
}

// A 50 fps video tagged, the program started again, and an editor project with a clip of it:
// the new store has only listed the analysis, yet one frame forward moves 1/50 s and the time
// follows it, a step back stops at the clip's in point, and the clip's out point stops at the
// end of the video.
TEST_F(WholeRoad, AfterANewStartTheEditorStepsOneFrameOfTheClipsVideo)
{
    videoPath = fiftyFramesVideo(4.0);
    ASSERT_FALSE(videoPath.isEmpty());
    ASSERT_NO_FATAL_FAILURE(startAnAnalysisOfTheVideo());
    ASSERT_NO_FATAL_FAILURE(tag(2));
    const QUuid media = store->currentMedia()->id;
    click(QStringLiteral("markingHomeButton"));
    ASSERT_TRUE(reaches(ContentScreen::start));

    startAgain();
    ASSERT_TRUE(store->analysisSnapshotForMediaId(media).has_value());
    ASSERT_FALSE(store->hydratedAnalysisIds().contains(media)) << "only listed";
    EditorScreenServices editorServices;
    editorServices.playerFactory = playerFactory.get();
    editorServices.persistence = persistence.get();
    screens->setEditorServices(editorServices);

    // 2 to 3 s of the 4 s video.
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Tras reiniciar");
    EditorTrack track;
    track.id = QUuid::createUuid();
    EditorClip clip;
    clip.id = QUuid::createUuid();
    clip.mediaId = media;
    clip.tInMs = 2000;
    clip.tOutMs = 3000;
    track.clips.append(clip);
    project.videoTracks.append(track);
    EditorScreen* screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openEditor(project, screen));
    EditorView& editor = screen->editor();
    editor.seekTimeline(0);
    ASSERT_TRUE(waitUntil(
        [&] {
            const AppStatePlayer* shown = editor.previewPlayer();
            return shown && std::abs(shown->currentTimeSeconds() - 2.0) < 0.002;
        },
        20000));
    AppStatePlayer& player = *editor.previewPlayer();
    ASSERT_TRUE(waitUntil([&] { return frameShown(&player) == 100; }))
        << "frame " << frameShown(&player);

    QTest::keyClick(view->window()->windowHandle(), Qt::Key_M);
    EXPECT_TRUE(landsAt(player, 2.02)) << "at " << player.currentTimeSeconds() << " s";
    EXPECT_EQ(frameShown(&player), 101);
    EXPECT_TRUE(waitUntil([&] { return editor.currentTime() == 20; }))
        << "the time reads " << editor.currentTime();
    // Back to the in point, and no further: the clip is the first.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(view->window()->windowHandle(), Qt::Key_N);
    EXPECT_TRUE(landsAt(player, 2.0)) << "at " << player.currentTimeSeconds() << " s";
    EXPECT_TRUE(waitUntil([&] { return frameShown(&player) == 100; }))
        << "frame " << frameShown(&player);
    EXPECT_EQ(editor.currentTime(), 0);

    // Its end dragged past the end of the video stops there.
    editor.trimClipEnd(clip.id, 9000);
    const QList<EditorClip> clips = editor.timelineVideoClips();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].tOutMs, 4000);
    screens->setEditorServices({});
}
