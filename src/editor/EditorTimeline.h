#pragma once

#include "model/EditorProjectSnapshot.h"
#include "model/Mark.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <limits>
#include <optional>

// The editor's time rules and clip operations on project values, without any widget: a clip
// covers the timeline from `positionMs` to `positionMs` + `tOutMs` − `tInMs` (speed changes no
// length). Stored values are taken as read (clips may end before they start, positions may be
// huge), so every sum saturates instead of overflowing.

// Bounds every timeline time is kept within: far beyond any real video, far from overflow.
inline constexpr qint64 kEditorTimeLimitMs = qint64(1) << 52;

qint64 editorClampedMs(qint64 ms);
qint64 editorSumMs(qint64 a, qint64 b);
// `tOutMs` − `tInMs`, saturated (negative for clips that end before they start).
qint64 clipSpanMs(const EditorClip& clip);
qint64 clipEndMs(const EditorClip& clip);

// Orders clips by `positionMs`, smallest first; equal positions keep their order.
void sortClipsByPosition(QList<EditorClip>& clips);
QList<EditorClip> sortedByPosition(QList<EditorClip> clips);

// The clips of every video track, track after track, in timeline order.
QList<EditorClip> timelineVideoClips(const EditorProjectSnapshot& project);
// The largest clip end over the video and audio tracks; 0 without clips.
qint64 projectDurationMs(const EditorProjectSnapshot& project);
// The largest clip end over the video tracks; 0 without clips.
qint64 videoTimelineEndMs(const EditorProjectSnapshot& project);
// The project's video tracks, or one fresh empty video track for display when it has none.
QList<EditorTrack> displayedVideoTracks(const EditorProjectSnapshot& project);

// Timeline geometry, in points.
inline constexpr double kEditorTrackLabelWidth = 80;
inline constexpr double kEditorRulerHeight = 28;
inline constexpr double kEditorVideoRowHeight = 60;
inline constexpr double kEditorAudioRowHeight = 40;
inline constexpr double kEditorHandleWidth = 8;
inline constexpr double kEditorMinZoom = 0.5;
inline constexpr double kEditorMaxZoom = 4.0;
inline constexpr double kEditorZoomStep = 0.25;
inline constexpr int kEditorSnapThresholdMs = 20;
inline constexpr qint64 kEditorMinimumClipMs = 100;

double pixelsPerSecond(double zoom);
double timelineContentWidth(const EditorProjectSnapshot& project, double zoom);
double zoomedIn(double zoom);
double zoomedOut(double zoom);
// The whole percentage shown beside the zoom buttons.
int zoomPercent(double zoom);

// "%02d:%02d" of whole minutes (not wrapped at 60) and seconds; negative times count as 0.
QString editorClockText(double ms);

// Ruler: the tick step for a duration and the ticks that fit the width.
double rulerTickIntervalSeconds(qint64 durationMs);
struct RulerTick {
    double x = 0;      // of the line
    double labelX = 0; // left edge of the label, pulled in from the right end
    QString label;     // "m:ss"
};
// Only the ticks whose line lies within [fromX, toX] are made, so a huge duration costs nothing.
QList<RulerTick> rulerTicks(qint64 durationMs, double pixelsPerSecond, double width,
                            double fromX = 0, double toX = std::numeric_limits<double>::max());

// Clip block: width, labels and colour rule.
double clipBlockWidth(const EditorClip& clip, double pixelsPerSecond);
QString clipDurationLabel(const EditorClip& clip);
// Empty when |speed| is 1 (no label shown).
QString clipSpeedLabel(double speed);
bool isFastClip(double speed);

// Trims: the in or out point a handle drag asks for, from the clip as it was at the press.
qint64 trimDeltaMs(double translationPoints, double pixelsPerSecond);
qint64 trimmedStartMs(const EditorClip& atPress, qint64 deltaMs);
// `sortedTrackClips`: every clip of the clip's track, by position (the clip itself included).
qint64 snappedTrimEndMs(const EditorClip& clip, qint64 candidateOutMs,
                        const QList<EditorClip>& sortedTrackClips);
qint64 trimmedEndMs(const EditorClip& atPress, qint64 deltaMs,
                    const QList<EditorClip>& sortedTrackClips);

// The timeline position of a drop at x points into the track area.
qint64 dropPositionMs(double x, double zoom);
// The clip id carried by dropped text: the 36-character UUID form, nothing else.
std::optional<QUuid> droppedClipId(const QString& text);

// Clip operations on a project value (clips looked up in the video tracks only, first match).
struct EditorClipPlace {
    int track = -1;
    int index = -1;
};
std::optional<EditorClipPlace> findVideoClip(const EditorProjectSnapshot& project,
                                             const QUuid& clipId);
// Moves the clip to `positionMs` (at least 0) on video track `trackIndex`; an index at or above
// the number of video tracks appends a new last video track holding it. Returns false when the
// clip is not on a video track (nothing changes).
bool moveClipInProject(EditorProjectSnapshot& project, const QUuid& clipId, qint64 positionMs,
                       int trackIndex);
// In point at most 100 ms before the out point and at least 0. Returns the trimmed clip.
std::optional<EditorClip> trimClipStartInProject(EditorProjectSnapshot& project,
                                                 const QUuid& clipId, qint64 inMs);
// Out point at least 100 ms after the in point and, when the media's length is known
// (`mediaDurationMs` > 0), not past the end of its video.
std::optional<EditorClip> trimClipEndInProject(EditorProjectSnapshot& project, const QUuid& clipId,
                                               qint64 outMs, qint64 mediaDurationMs);
// Inserts a copy right after the clip and pushes the later clips of its track that start
// before the copy's end to that end. Returns the copy.
std::optional<EditorClip> duplicateClipInProject(EditorProjectSnapshot& project,
                                                 const QUuid& clipId);

// Puts the clip on the first video track (made when there is none) in position order.
void appendToFirstVideoTrack(EditorProjectSnapshot& project, const EditorClip& clip);

// A clip as the preview's notice and the movie's result name it: its number in timeline order
// and its video's file name, quoted.
QString editorClipName(int number, const std::optional<Media>& media);

// The first media of the two lists with the id.
std::optional<Media> editorMediaFor(const QUuid& mediaId, const QList<Media>& mediaItems,
                                    const QList<Media>& importedMediaItems);
