#include "EditorFixture.h"

#include "editor/EditorTimeline.h"

#include <limits>

// The editor's time rules, geometry and clip operations on project values.

namespace {

EditorProjectSnapshot projectOf(QList<EditorTrack> video, QList<EditorTrack> audio = {})
{
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.videoTracks = std::move(video);
    project.audioTracks = std::move(audio);
    return project;
}

const Media kMedia = editorTestMedia(QStringLiteral("a.mp4"));

} // namespace

TEST(EditorTimeline, ClockTexts)
{
    const std::pair<double, const char*> rows[] = {
        {0, "00:00"},       {125000, "02:05"},         {6000000, "100:00"},
        {999, "00:00"},     {-5000, "00:00"},          {std::nan(""), "00:00"},
        {59999.9, "00:59"}, {1e300, "16666666666:40"}, // held at 10^15 ms
    };
    for (const auto& [ms, text] : rows)
        EXPECT_EQ(editorClockText(ms), QString::fromUtf8(text)) << ms;
}

TEST(EditorTimeline, ContentWidthAndZoomBounds)
{
    const EditorProjectSnapshot empty = projectOf({editorTestTrack({})});
    EXPECT_EQ(timelineContentWidth(empty, 4.0), 1000);
    const EditorProjectSnapshot project =
        projectOf({editorTestTrack({editorTestClip(kMedia, 25000, 0, 5000)})});
    EXPECT_EQ(timelineContentWidth(project, 1.0), 1600);
    EXPECT_EQ(timelineContentWidth(project, 0.5), 1000);
    EXPECT_EQ(timelineContentWidth(project, 4.0), 6100);
    // An audio clip counts for the width too.
    const EditorProjectSnapshot audioOnly =
        projectOf({}, {editorTestTrack({editorTestClip(kMedia, 0, 0, 30000)})});
    EXPECT_EQ(timelineContentWidth(audioOnly, 1.0), 1600);
    EXPECT_EQ(videoTimelineEndMs(audioOnly), 0);

    EXPECT_EQ(zoomedOut(0.5), 0.5);
    EXPECT_EQ(zoomedIn(4.0), 4.0);
    EXPECT_EQ(zoomedIn(1.0), 1.25);
    EXPECT_EQ(zoomPercent(0.5), 50);
    EXPECT_EQ(zoomPercent(4.0), 400);
    EXPECT_EQ(zoomPercent(1.25), 125);
}

TEST(EditorTimeline, HugeAndBackwardClipsSaturate)
{
    EditorClip huge = editorTestClip(kMedia, std::numeric_limits<qint64>::max(),
                                     std::numeric_limits<qint64>::min(),
                                     std::numeric_limits<qint64>::max());
    EXPECT_EQ(clipEndMs(huge), kEditorTimeLimitMs);
    EditorClip backward = editorTestClip(kMedia, 1000, 5000, 2000);
    EXPECT_EQ(clipEndMs(backward), -2000);
    EXPECT_EQ(clipBlockWidth(backward, 50), 60);
    const EditorProjectSnapshot project = projectOf({editorTestTrack({huge, backward})});
    EXPECT_EQ(projectDurationMs(project), kEditorTimeLimitMs);
    EXPECT_TRUE(std::isfinite(timelineContentWidth(project, 4.0)));
}

TEST(EditorTimeline, RulerTicks)
{
    struct Row {
        qint64 durationMs;
        double interval;
        int ticks;
        const char* lastLabel;
    };
    const Row rows[] = {
        {0, 1, 0, ""},          {1, 1, 1, "0:00"},      {10000, 1, 11, "0:10"},
        {30000, 1, 31, "0:30"}, {30001, 5, 7, "0:30"},  {120000, 5, 25, "2:00"},
        {120001, 10, 13, "2:00"}, {600000, 10, 61, "10:00"}, {600001, 30, 21, "10:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.durationMs);
        if (row.durationMs > 0) {
            EXPECT_EQ(rulerTickIntervalSeconds(row.durationMs), row.interval);
        }
        const QList<RulerTick> ticks = rulerTicks(row.durationMs, 1, 1e9);
        ASSERT_EQ(ticks.size(), row.ticks);
        if (!ticks.isEmpty()) {
            EXPECT_EQ(ticks.last().label, QString::fromUtf8(row.lastLabel));
        }
    }
    // 10 s at 50 points a second in 400 points: the tick at 8 s is the last that fits, and the
    // labels near the end are pulled in to width − 36.
    const QList<RulerTick> ticks = rulerTicks(10000, 50, 400);
    ASSERT_EQ(ticks.size(), 9);
    EXPECT_EQ(ticks[8].x, 400);
    EXPECT_EQ(ticks[8].labelX, 364);
    EXPECT_EQ(ticks[7].labelX, 352);
    EXPECT_EQ(ticks[0].labelX, 2);
}

TEST(EditorTimeline, BlockWidthsAndLabels)
{
    EXPECT_EQ(clipBlockWidth(editorTestClip(kMedia, 0, 0, 100), 50), 60);
    EXPECT_EQ(clipBlockWidth(editorTestClip(kMedia, 0, 500, 500), 50), 60);
    EXPECT_EQ(clipBlockWidth(editorTestClip(kMedia, 0, 0, 3000), 50), 150);
    const std::pair<qint64, const char*> durations[] = {
        {59960, "60.0s"}, {60000, "1:00"}, {125700, "2:05"}, {12500, "12.5s"}, {720000, "12:00"}};
    for (const auto& [ms, text] : durations)
        EXPECT_EQ(clipDurationLabel(editorTestClip(kMedia, 0, 0, ms)), QString::fromUtf8(text));
    const std::pair<double, const char*> speeds[] = {
        {1, ""}, {-1, ""}, {2, "×2"}, {10.5, "×10"}, {-3, "R×3"}, {std::nan(""), ""}};
    for (const auto& [speed, text] : speeds)
        EXPECT_EQ(clipSpeedLabel(speed), QString::fromUtf8(text)) << speed;
    EXPECT_FALSE(isFastClip(-1));
    EXPECT_TRUE(isFastClip(-3));
}

TEST(EditorTimeline, TrimsFromThePressAndSnapping)
{
    const EditorClip clip = editorTestClip(kMedia, 0, 2000, 6000);
    EXPECT_EQ(trimmedStartMs(clip, 5000), 5900);
    EXPECT_EQ(trimmedStartMs(clip, -2300), 0);
    EXPECT_EQ(trimmedStartMs(clip, 0), 2000);
    EXPECT_EQ(trimmedEndMs(clip, -3950, {clip}), 2100);
    EXPECT_EQ(trimDeltaMs(50, 50), 1000);
    EXPECT_EQ(trimDeltaMs(-0.9, 50), -18);
    EXPECT_EQ(trimDeltaMs(std::nan(""), 50), 0);

    const EditorClip block = editorTestClip(kMedia, 4000, 0, 5000);
    const EditorClip other = editorTestClip(kMedia, 10000, 0, 1000);
    const QList<EditorClip> track{block, other};
    EXPECT_EQ(snappedTrimEndMs(block, 5990, track), 6000);
    EXPECT_EQ(snappedTrimEndMs(block, 5980, track), 5980); // 20 away: not below the threshold
    EXPECT_EQ(snappedTrimEndMs(block, 7010, track), 7000); // the other clip's end at 11000
    EXPECT_EQ(snappedTrimEndMs(block, 5990, {block}), 5990);
}

TEST(EditorTimeline, Drops)
{
    EXPECT_EQ(dropPositionMs(125, 1), 2500);
    EXPECT_EQ(dropPositionMs(125, 2), 1250);
    EXPECT_EQ(dropPositionMs(0, 1), 0);
    EXPECT_EQ(dropPositionMs(-40, 1), 0);
    EXPECT_EQ(dropPositionMs(1e300, 1), kEditorTimeLimitMs);
    const QUuid id = QUuid::createUuid();
    const QString upper = id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(droppedClipId(upper), id);
    EXPECT_FALSE(droppedClipId(QStringLiteral("hello")));
    EXPECT_FALSE(droppedClipId(id.toString())); // with braces
    EXPECT_FALSE(droppedClipId(QString(1 << 20, QLatin1Char('A'))));
    EXPECT_FALSE(droppedClipId(QString(36, QLatin1Char('x'))));
}

TEST(EditorTimeline, Moves)
{
    const EditorClip a = editorTestClip(kMedia, 0, 0, 1000);
    const EditorClip b = editorTestClip(kMedia, 5000, 0, 1000);
    const EditorClip moved = editorTestClip(kMedia, 9000, 0, 1000);
    EditorProjectSnapshot project =
        projectOf({editorTestTrack({a, b}), editorTestTrack({moved})});

    // Onto a track at a position already taken: after the clip there.
    ASSERT_TRUE(moveClipInProject(project, moved.id, 5000, 0));
    EXPECT_EQ(project.videoTracks[0].clips.size(), 3);
    EXPECT_EQ(project.videoTracks[0].clips[2].id, moved.id);
    EXPECT_TRUE(project.videoTracks[1].clips.isEmpty()) << "the emptied track stays";
    // Below 0.
    ASSERT_TRUE(moveClipInProject(project, moved.id, -250, 0));
    EXPECT_EQ(project.videoTracks[0].clips[1].id, moved.id) << "after the clip already at 0";
    EXPECT_EQ(project.videoTracks[0].clips[1].positionMs, 0);
    // At the track count: a new last track; far past it, too (the clip is never lost).
    ASSERT_TRUE(moveClipInProject(project, moved.id, 100, 2));
    ASSERT_EQ(project.videoTracks.size(), 3);
    EXPECT_EQ(project.videoTracks[2].clips[0].id, moved.id);
    ASSERT_TRUE(moveClipInProject(project, moved.id, 100, 57));
    ASSERT_EQ(project.videoTracks.size(), 4);
    EXPECT_EQ(project.videoTracks[3].clips[0].id, moved.id);
    // An audio clip or an unknown id is never found.
    const EditorClip sound = editorTestClip(kMedia, 0, 0, 1000);
    project.audioTracks.append(editorTestTrack({sound}, EditorTrackKind::audio));
    EXPECT_FALSE(moveClipInProject(project, sound.id, 100, 0));
    EXPECT_FALSE(moveClipInProject(project, QUuid::createUuid(), 100, 0));
}

TEST(EditorTimeline, TrimsAndDuplicates)
{
    const EditorClip clip = editorTestClip(kMedia, 0, 2000, 6000);
    EditorProjectSnapshot project = projectOf({editorTestTrack({clip})});
    const struct {
        bool end;
        qint64 ask;
        qint64 mediaMs;
        qint64 in;
        qint64 out;
    } rows[] = {
        {false, 7000, 0, 5900, 6000}, {false, -300, 0, 0, 6000},    {false, 2000, 0, 2000, 6000},
        {true, 2050, 0, 2000, 2100},  {true, 50000, 30000, 2000, 30000},
        {true, 40000, 0, 2000, 40000}, {true, std::numeric_limits<qint64>::max(), 0, 2000,
                                        kEditorTimeLimitMs},
    };
    for (const auto& row : rows) {
        project.videoTracks[0].clips[0] = clip;
        const auto trimmed = row.end ? trimClipEndInProject(project, clip.id, row.ask, row.mediaMs)
                                     : trimClipStartInProject(project, clip.id, row.ask);
        ASSERT_TRUE(trimmed);
        EXPECT_EQ(trimmed->tInMs, row.in) << row.ask;
        EXPECT_EQ(trimmed->tOutMs, row.out) << row.ask;
    }

    const EditorClip a = editorTestClip(kMedia, 0, 1000, 4000);
    const EditorClip b = editorTestClip(kMedia, 3000, 0, 1000);
    const EditorClip c = editorTestClip(kMedia, 5000, 0, 1000);
    const EditorClip d = editorTestClip(kMedia, 8000, 0, 1000);
    EditorProjectSnapshot dup = projectOf({editorTestTrack({a, b, c, d})});
    const auto copy = duplicateClipInProject(dup, a.id);
    ASSERT_TRUE(copy);
    const QList<EditorClip>& clips = dup.videoTracks[0].clips;
    ASSERT_EQ(clips.size(), 5);
    EXPECT_EQ(clips[1].id, copy->id);
    EXPECT_EQ(copy->positionMs, 3000);
    EXPECT_EQ(copy->tInMs, 1000);
    EXPECT_EQ(clips[2].positionMs, 6000);
    EXPECT_EQ(clips[3].positionMs, 6000);
    EXPECT_EQ(clips[4].positionMs, 8000);
    EXPECT_FALSE(duplicateClipInProject(dup, QUuid::createUuid()));
}

TEST(EditorTimeline, PlayingOrderAndPlaceholderTrack)
{
    const EditorClip first = editorTestClip(kMedia, 0, 0, 1000);
    const EditorClip firstTrackAt5 = editorTestClip(kMedia, 5000, 0, 1000);
    const EditorClip secondTrackAt5 = editorTestClip(kMedia, 5000, 0, 1000);
    const EditorProjectSnapshot project =
        projectOf({editorTestTrack({firstTrackAt5, first}), editorTestTrack({secondTrackAt5})});
    const QList<EditorClip> order = timelineVideoClips(project);
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[0].id, first.id);
    EXPECT_EQ(order[1].id, firstTrackAt5.id);
    EXPECT_EQ(order[2].id, secondTrackAt5.id);

    const EditorProjectSnapshot none = projectOf({});
    const QList<EditorTrack> shown = displayedVideoTracks(none);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].clips.isEmpty());
    EXPECT_NE(shown[0].id, displayedVideoTracks(none)[0].id) << "made anew each time";
}
