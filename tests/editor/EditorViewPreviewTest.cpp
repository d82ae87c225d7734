#include "EditorFixture.h"

#include <QDateTime>
#include <QTest>

// The preview over scripted players: one player per file, timeline seeks, play and pause.

namespace {

class EditorPreview : public EditorFixture {
protected:
    // Clip A (position 0, in 10,000, out 15,000) and clip B (position 5,000, in 0, out 3,000)
    // of one 30 s video.
    void makeAB()
    {
        video = editorTestMedia(QStringLiteral("counter.mp4"));
        a = editorTestClip(video, 0, 10000, 15000);
        b = editorTestClip(video, 5000, 0, 3000);
        makeEditor({editorTestTrack({a, b})}, {video});
    }
    Media video;
    EditorClip a;
    EditorClip b;
};

} // namespace

TEST_F(EditorPreview, SeekTimelineMapsTimesToClips)
{
    makeAB();
    struct Row {
        qint64 t;
        const EditorClip* selected;
        double sourceSeconds;
        double currentTime;
    };
    const Row rows[] = {
        {5000, &b, 0.0, 5000}, // where A ends B starts: its first frame, none past A's
        {6000, &b, 1.0, 6000},
        {9000, &b, 3.0, 8000}, // after the end: B's out point
        {0, &a, 10.0, 0},
        {-40, &a, 10.0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        editor->seekTimeline(row.t);
        settle();
        ASSERT_TRUE(editor->selectedEditorClip());
        EXPECT_EQ(editor->selectedEditorClip()->id, row.selected->id);
        EXPECT_EQ(player().seeks.last().seconds, row.sourceSeconds);
        EXPECT_EQ(player().seeks.last().toleranceBefore, 0);
        EXPECT_EQ(editor->currentTime(), row.currentTime);
        EXPECT_FALSE(editor->isPlaying()) << "a seek keeps the preview paused";
        EXPECT_EQ(player().rate(), 0);
    }
    EXPECT_EQ(factory.made.size(), 1) << "clips of one file keep one player";
}

TEST_F(EditorPreview, GapsAndTimesBeforeTheFirstClip)
{
    const Media video = editorTestMedia(QStringLiteral("v.mp4"));
    const EditorClip early = editorTestClip(video, 2000, 0, 2000);
    const EditorClip late = editorTestClip(video, 6000, 0, 3000);
    makeEditor({editorTestTrack({early, late})}, {video});
    editor->seekTimeline(500);
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, early.id);
    EXPECT_EQ(editor->currentTime(), 2000);
    editor->seekTimeline(4500); // between 4000 and 6000
    settle();
    EXPECT_EQ(editor->selectedEditorClip()->id, early.id);
    EXPECT_EQ(editor->currentTime(), 2000);
}

TEST_F(EditorPreview, AProjectWithoutClips)
{
    makeEditor({editorTestTrack({})});
    EXPECT_EQ(editor->playbackProgress(), 0);
    EXPECT_EQ(editor->currentTimeText(), QStringLiteral("00:00"));
    EXPECT_EQ(editor->durationText(), QStringLiteral("00:00"));
    editor->scrubToProgress(0.5);
    editor->togglePlayPause();
    settle();
    EXPECT_TRUE(factory.made.isEmpty());
    EXPECT_FALSE(editor->selectedEditorClip());
}

TEST_F(EditorPreview, OnePlayerPerFileAndTheOldObserverGoes)
{
    const Media first = editorTestMedia(QStringLiteral("one.mp4"));
    const Media second = editorTestMedia(QStringLiteral("two.mp4"));
    const EditorClip x = editorTestClip(first, 0, 0, 1000);
    const EditorClip y = editorTestClip(first, 1000, 2000, 3000);
    const EditorClip z = editorTestClip(second, 2000, 0, 1000);
    const EditorClip lost = editorTestClip(editorTestMedia(QStringLiteral("gone.mp4")), 3000, 0, 1);
    makeEditor({editorTestTrack({x, y, z, lost})}, {first, second});
    EXPECT_EQ(factory.prepared, 1) << "the first player starts with the screen";

    editor->selectClipForPreview(x);
    settle();
    ASSERT_EQ(factory.made.size(), 1);
    EXPECT_EQ(factory.prepared, 2) << "each new player readies the next file's";
    FakeAppStatePlayer& one = player();
    EXPECT_EQ(one.tickObserverCount(), 1);
    EXPECT_EQ(one.periodicIntervals, QList<double>{0.1});
    EXPECT_EQ(one.rates.last(), 1.0) << "a new clip of speed 1 starts playing";
    EXPECT_TRUE(editor->isPlaying());

    editor->selectClipForPreview(y);
    settle();
    EXPECT_EQ(factory.made.size(), 1);
    EXPECT_EQ(factory.prepared, 2);
    EXPECT_EQ(one.tickObserverCount(), 1);
    EXPECT_EQ(one.seeks.last().seconds, 2.0);
    EXPECT_EQ(editor->currentTime(), 1000);

    editor->selectClipForPreview(z);
    EXPECT_EQ(one.tickObserverCount(), 0) << "the old player's observer is removed first";
    settle();
    ASSERT_EQ(factory.made.size(), 2);
    EXPECT_EQ(player().url, *second.videoPath);
    EXPECT_EQ(editor->currentMediaURL(), *second.videoPath);

    // Media in neither list: nothing changes, not even the selection.
    editor->selectClipForPreview(lost);
    settle();
    EXPECT_EQ(factory.made.size(), 2);
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);

    editor->teardownPreviewPlayer();
    EXPECT_FALSE(editor->previewPlayer());
    EXPECT_FALSE(editor->currentMediaURL());
    EXPECT_EQ(editor->selectedEditorClip()->id, z.id);
}

TEST_F(EditorPreview, APlayerOfAnotherFileGoesOnceThePreviewRests)
{
    // Its going blocks the window, so not inside the change, nor while the user goes on or the
    // new player still lands; and at most one waits.
    const QList<Media> files{editorTestMedia(QStringLiteral("one.mp4")),
                             editorTestMedia(QStringLiteral("two.mp4")),
                             editorTestMedia(QStringLiteral("three.mp4"))};
    QList<EditorClip> clips;
    for (int i = 0; i < 3; ++i)
        clips.append(editorTestClip(files[i], 1000 * i, 0, 1000));
    makeEditor({editorTestTrack(clips)}, files);
    const auto madeLast = [&] {
        std::weak_ptr<FakeAppStatePlayer> made = factory.made.last();
        factory.made.clear();
        return made;
    };
    editor->selectClipForPreview(clips[0]);
    settle();
    const std::weak_ptr<FakeAppStatePlayer> one = madeLast();
    editor->scrubDuringDrag(0.5);
    const std::weak_ptr<FakeAppStatePlayer> two = madeLast();
    EXPECT_FALSE(one.expired()) << "kept while the next file's player starts";
    editor->scrubDuringDrag(0.9);
    const std::weak_ptr<FakeAppStatePlayer> three = madeLast();
    EXPECT_TRUE(one.expired()) << "one waits at most";
    EXPECT_FALSE(two.expired());

    three.lock()->completeSeeksAtOnce = false; // the new player has not landed yet
    settle();
    QTest::qWait(EditorView::retiredPlayerRestMs * 2);
    EXPECT_FALSE(two.expired()) << "the new player's first picture comes first";
    three.lock()->finishSeeks();
    QTest::qWait(EditorView::retiredPlayerRestMs * 2);
    EXPECT_TRUE(two.expired());

    editor->seekTimeline(0);
    settle();
    EXPECT_FALSE(three.expired());
    editor->teardownPreviewPlayer();
    EXPECT_TRUE(three.expired()) << "the screen going takes it at once";
}

TEST_F(EditorPreview, AScrubIntoAnotherFileLandsThereAndKeepsThePlayState)
{
    const Media first = editorTestMedia(QStringLiteral("one.mp4"));
    const Media second = editorTestMedia(QStringLiteral("two.mp4"));
    const EditorClip x = editorTestClip(first, 0, 0, 4000);
    const EditorClip y = editorTestClip(second, 4000, 1000, 9000);
    makeEditor({editorTestTrack({x, y})}, {first, second});
    editor->selectClipForPreview(x);
    settle();
    ASSERT_TRUE(editor->isPlaying());

    // The scrub bar pauses at its first move, then seeks into y's file.
    editor->pausePreview();
    editor->seekTimeline(6500);
    settle();
    ASSERT_EQ(factory.made.size(), 2);
    FakeAppStatePlayer& two = player();
    EXPECT_EQ(two.seeks.last().seconds, 3.5);
    EXPECT_EQ(editor->currentTime(), 6500);
    EXPECT_EQ(two.rate(), 0);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(two.tickObserverCount(), 1);

    // Seeking while it plays into the first file: it lands there and plays on.
    editor->togglePlayPause();
    ASSERT_TRUE(editor->isPlaying());
    editor->seekTimeline(1500);
    settle();
    ASSERT_EQ(factory.made.size(), 3);
    EXPECT_EQ(player().seeks.last().seconds, 1.5);
    EXPECT_EQ(editor->currentTime(), 1500);
    EXPECT_GT(player().rate(), 0);
}

TEST_F(EditorPreview, SeeksInOneScrubBeforeTheNewPlayerIsReadyLandOnTheLast)
{
    const Media first = editorTestMedia(QStringLiteral("one.mp4"));
    const EditorClip x = editorTestClip(first, 0, 0, 4000);
    makeEditor({editorTestTrack({x})}, {first});
    editor->seekTimeline(1000);
    editor->seekTimeline(3000);
    settle();
    ASSERT_EQ(factory.made.size(), 1);
    EXPECT_EQ(player().seeks.last().seconds, 3.0);
    EXPECT_EQ(editor->currentTime(), 3000);
}

TEST_F(EditorPreview, PlayAndPause)
{
    makeAB();
    editor->togglePlayPause();
    EXPECT_TRUE(factory.made.isEmpty()) << "nothing without a player";
    editor->selectClipForPreview(a);
    settle();
    editor->stepSpeedForward(); // ×2
    ASSERT_EQ(player().rate(), 2);
    editor->togglePlayPause();
    EXPECT_EQ(player().rate(), 0);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(editor->speedMode(), EditorSpeedMode::normal());
    editor->togglePlayPause();
    EXPECT_EQ(player().rate(), 1);
    EXPECT_TRUE(editor->isPlaying());
}

TEST_F(EditorPreview, AVideoWithoutPathOrFactoryShowsNothing)
{
    Media noPath = editorTestMedia(QStringLiteral("x.mp4"));
    noPath.videoPath.reset();
    const EditorClip clip = editorTestClip(noPath, 0, 0, 1000);
    makeEditor({editorTestTrack({clip})}, {noPath});
    editor->seekTimeline(500);
    settle();
    EXPECT_TRUE(factory.made.isEmpty());
    EXPECT_FALSE(editor->previewPlayer());
}

TEST_F(EditorPreview, SavingHelpers)
{
    makeAB();
    EXPECT_TRUE(editor->showingProductionSelector()) << "no saved production list";
    const Date before = editor->currentProject().updatedAt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    editor->saveAndGoBack();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(backs, 1);
    EXPECT_NEAR(saved[0].updatedAt.secondsSinceReferenceDate,
                Date::fromDateTime(now).secondsSinceReferenceDate, 5);
    EXPECT_EQ(editor->currentProject().updatedAt, before);
    EXPECT_EQ(editor->videoTimelineEndMs(), 8000);
    EXPECT_TRUE(editor->canExport());
}

TEST_F(EditorPreview, ADragShowsFramesAsTheyComeAndItsEndLandsExactly)
{
    makeAB();
    editor->seekTimeline(6000);
    settle();
    const qsizetype seeks = player().seeks.size();
    editor->scrubDuringDrag(6500.0 / 8000);
    ASSERT_EQ(player().seeks.size(), seeks + 1);
    EXPECT_TRUE(player().seeks.last().scrub);
    EXPECT_EQ(player().seeks.last().seconds, 1.5);
    EXPECT_EQ(editor->currentTime(), 6500);
    editor->scrubToProgress(7000.0 / 8000);
    EXPECT_FALSE(player().seeks.last().scrub);
    EXPECT_EQ(player().seeks.last().toleranceBefore, 0);
    EXPECT_EQ(player().seeks.last().seconds, 2.0);
}
