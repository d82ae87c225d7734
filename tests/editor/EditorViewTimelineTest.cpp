#include "EditorFixture.h"

#include "support/TestVideos.h"

#include <QTest>

// The timeline's edits through the screen's state: each one saves at once, the selection and the
// preview follow the trimmed clip, duplicates are previewed.

namespace {

class EditorTimelineEdits : public EditorFixture {};

} // namespace

TEST_F(EditorTimelineEdits, EveryEditSavesAtOnce)
{
    const Media video = editorTestMedia(QStringLiteral("v.mp4"));
    const EditorClip clip = editorTestClip(video, 0, 2000, 6000);
    const EditorClip sound = editorTestClip(video, 0, 0, 1000);
    makeEditor({editorTestTrack({clip})}, {video},
               {editorTestTrack({sound}, EditorTrackKind::audio)});
    editor->moveClip(clip.id, -250, 0);
    editor->trimClipStart(clip.id, 7000);
    editor->trimClipEnd(clip.id, 2050);
    editor->trimClipEnd(sound.id, 9000); // an audio clip is never found, but the project saves
    editor->moveClip(QUuid::createUuid(), 10, 0);
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[1].videoTracks[0].clips[0].tInMs, 5900);
    EXPECT_EQ(saved[2].videoTracks[0].clips[0].tOutMs, 6000) << "in 5900: out at least 6000";
    EXPECT_EQ(saved[3].audioTracks[0].clips[0].tOutMs, 1000);
    EXPECT_TRUE(saved.last().videoTracks[0].toJson() == editor->currentProject().videoTracks[0].toJson());
    editor->duplicateClip(QUuid::createUuid());
    EXPECT_EQ(saved.size(), 5) << "a duplicate of nothing saves nothing";
}

TEST_F(EditorTimelineEdits, AnOutPointStaysWithinTheVideo)
{
    const Media video = editorTestMedia(QStringLiteral("v.mp4"), 30, 20000);
    const EditorClip clip = editorTestClip(video, 0, 2000, 6000);
    makeEditor({editorTestTrack({clip})}, {video});
    editor->trimClipEnd(clip.id, 25000);
    EXPECT_EQ(clipAt(0, 0).tOutMs, 20000);
}

// A media that records no length (an analysis the store has only listed): the length is the
// one its file says, else the one the preview's player read; unknown, the out point is left be.
TEST_F(EditorTimelineEdits, AnOutPointStaysWithinTheVideoWhoseLengthTheMediaDoesNotRecord)
{
    TestVideoSpec spec;
    spec.durationSeconds = 3.0;
    const QString file = TestVideos::path(spec);
    ASSERT_FALSE(file.isEmpty());
    const struct {
        const char* name;
        bool realFile;
        bool previewed;
        qint64 out;
    } rows[] = {{"its file", true, false, 3000},
                {"the player", false, true, 12000},
                {"neither", false, false, 25000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Media video = editorTestMedia(QStringLiteral("v.mp4"), 0, 0);
        if (row.realFile)
            video.videoPath = QUrl::fromLocalFile(file);
        const EditorClip clip = editorTestClip(video, 0, 1000, 2000);
        makeEditor({editorTestTrack({clip})}, {video});
        if (row.previewed) {
            editor->selectClipForPreview(clip);
            settle();
            player().duration = 12.0;
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                editor->trimClipEnd(clip.id, 25000);
                return clipAt(0, 0).tOutMs == row.out;
            },
            10000))
            << clipAt(0, 0).tOutMs;
    }
}

TEST_F(EditorTimelineEdits, TrimmingTheSelectedClipMovesThePreviewToItsInPoint)
{
    const Media video = editorTestMedia(QStringLiteral("v.mp4"));
    const EditorClip clip = editorTestClip(video, 3000, 2000, 6000);
    const EditorClip other = editorTestClip(video, 9000, 0, 1000);
    makeEditor({editorTestTrack({clip, other})}, {video});
    editor->selectClipForPreview(clip);
    settle();
    editor->pausePreview();
    editor->trimClipEnd(clip.id, 8000);
    EXPECT_EQ(editor->selectedEditorClip()->tOutMs, 8000);
    EXPECT_EQ(player().seeks.last().seconds, 2.0);
    EXPECT_EQ(editor->currentTime(), 3000);
    const qsizetype seeks = player().seeks.size();
    editor->trimClipStart(other.id, 500);
    EXPECT_EQ(player().seeks.size(), seeks) << "another clip leaves the preview alone";
    editor->moveClip(clip.id, 100, 0);
    EXPECT_EQ(editor->selectedEditorClip()->positionMs, 100) << "the selection follows";
}

TEST_F(EditorTimelineEdits, DuplicatesArePreviewedAndPushTheRest)
{
    const Media video = editorTestMedia(QStringLiteral("v.mp4"));
    const EditorClip a = editorTestClip(video, 0, 1000, 4000);
    const EditorClip b = editorTestClip(video, 3000, 0, 1000);
    const EditorClip c = editorTestClip(video, 5000, 0, 1000);
    makeEditor({editorTestTrack({a, b, c})}, {video});
    editor->duplicateClip(a.id);
    settle();
    ASSERT_EQ(saved.size(), 1);
    const QList<EditorClip>& clips = editor->currentProject().videoTracks[0].clips;
    ASSERT_EQ(clips.size(), 4);
    EXPECT_EQ(clips[1].positionMs, 3000);
    EXPECT_EQ(clips[2].positionMs, 6000);
    EXPECT_EQ(clips[3].positionMs, 6000);
    EXPECT_EQ(editor->selectedEditorClip()->id, clips[1].id);
    EXPECT_EQ(factory.made.size(), 1);
}

TEST_F(EditorTimelineEdits, ZoomAndAPlaceholderRow)
{
    makeEditor({});
    for (int i = 0; i < 20; ++i)
        editor->zoomIn();
    EXPECT_EQ(editor->timelineZoom(), 4.0);
    for (int i = 0; i < 20; ++i)
        editor->zoomOut();
    EXPECT_EQ(editor->timelineZoom(), 0.5);
    EXPECT_EQ(editor->displayedVideoTracks().size(), 1);
    EXPECT_EQ(editor->timelineContentWidth(), 1000);
    EXPECT_FALSE(editor->canExport());

    // A clip moved onto the placeholder row makes the first video track: here, from an audio
    // track of a project without video tracks, nothing is found and nothing is made.
    editor->moveClip(QUuid::createUuid(), 0, 0);
    EXPECT_TRUE(editor->currentProject().videoTracks.isEmpty());
}
