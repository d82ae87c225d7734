#include "editor/EditorTimeline.h"

#include "model/JsonCoding.h"
#include "platform/LocalizedFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

qint64 editorClampedMs(qint64 ms)
{
    return std::clamp(ms, -kEditorTimeLimitMs, kEditorTimeLimitMs);
}

qint64 editorSumMs(qint64 a, qint64 b)
{
    return editorClampedMs(editorClampedMs(a) + editorClampedMs(b));
}

qint64 clipSpanMs(const EditorClip& clip)
{
    return editorSumMs(clip.tOutMs, -editorClampedMs(clip.tInMs));
}

qint64 clipEndMs(const EditorClip& clip)
{
    return editorSumMs(clip.positionMs, clipSpanMs(clip));
}

void sortClipsByPosition(QList<EditorClip>& clips)
{
    std::stable_sort(clips.begin(), clips.end(), [](const EditorClip& a, const EditorClip& b) {
        return a.positionMs < b.positionMs;
    });
}

QList<EditorClip> sortedByPosition(QList<EditorClip> clips)
{
    sortClipsByPosition(clips);
    return clips;
}

QList<EditorClip> timelineVideoClips(const EditorProjectSnapshot& project)
{
    QList<EditorClip> clips;
    for (const EditorTrack& track : project.videoTracks)
        clips.append(track.clips);
    sortClipsByPosition(clips);
    return clips;
}

namespace {

std::optional<qint64> largestEnd(const QList<EditorTrack>& tracks)
{
    std::optional<qint64> end;
    for (const EditorTrack& track : tracks)
        for (const EditorClip& clip : track.clips)
            end = std::max(end.value_or(std::numeric_limits<qint64>::min()), clipEndMs(clip));
    return end;
}

} // namespace

qint64 projectDurationMs(const EditorProjectSnapshot& project)
{
    const std::optional<qint64> video = largestEnd(project.videoTracks);
    const std::optional<qint64> audio = largestEnd(project.audioTracks);
    if (!video && !audio)
        return 0;
    const qint64 none = std::numeric_limits<qint64>::min();
    return std::max(video.value_or(none), audio.value_or(none));
}

qint64 videoTimelineEndMs(const EditorProjectSnapshot& project)
{
    return largestEnd(project.videoTracks).value_or(0);
}

QList<EditorTrack> displayedVideoTracks(const EditorProjectSnapshot& project)
{
    if (!project.videoTracks.isEmpty())
        return project.videoTracks;
    EditorTrack placeholder;
    placeholder.id = QUuid::createUuid();
    placeholder.kind = EditorTrackKind::video;
    return {placeholder};
}

double pixelsPerSecond(double zoom)
{
    return zoom * 50;
}

double timelineContentWidth(const EditorProjectSnapshot& project, double zoom)
{
    const bool hasClips = std::any_of(project.videoTracks.begin(), project.videoTracks.end(),
                                      [](const EditorTrack& t) { return !t.clips.isEmpty(); }) ||
                          std::any_of(project.audioTracks.begin(), project.audioTracks.end(),
                                      [](const EditorTrack& t) { return !t.clips.isEmpty(); });
    if (!hasClips)
        return 1000;
    return std::max(1000.0, double(projectDurationMs(project)) / 1000 * pixelsPerSecond(zoom) + 100);
}

double zoomedIn(double zoom)
{
    return std::min(zoom + kEditorZoomStep, kEditorMaxZoom);
}

double zoomedOut(double zoom)
{
    return std::max(zoom - kEditorZoomStep, kEditorMinZoom);
}

int zoomPercent(double zoom)
{
    return int(std::floor(zoom * 100 + 1e-9));
}

QString editorClockText(double ms)
{
    const qint64 whole = std::isfinite(ms) && ms > 0 ? qint64(std::min(ms, 1e15)) : 0;
    return QString::asprintf("%02lld:%02lld", whole / 60000, (whole / 1000) % 60);
}

double rulerTickIntervalSeconds(qint64 durationMs)
{
    const double seconds = durationMs > 0 ? double(durationMs) / 1000 : 0;
    if (seconds <= 30)
        return 1;
    if (seconds <= 120)
        return 5;
    if (seconds <= 600)
        return 10;
    return 30;
}

QList<RulerTick> rulerTicks(qint64 durationMs, double pixelsPerSecond, double width,
                            double fromX, double toX)
{
    QList<RulerTick> ticks;
    if (durationMs < 1 || !(pixelsPerSecond > 0))
        return ticks;
    const double seconds = double(durationMs) / 1000;
    const double interval = rulerTickIntervalSeconds(durationMs);
    // Counted in steps, so that no sum of fractions drifts past the last tick.
    const double stepWidth = pixelsPerSecond * interval;
    const qint64 firstStep = qint64(std::clamp(std::floor(fromX / stepWidth), 0.0, 1e15));
    for (qint64 step = firstStep;; ++step) {
        const double t = double(step) * interval;
        if (t > seconds + 0.0001)
            break;
        const double x = pixelsPerSecond * t;
        if (x > width || x > toX)
            break;
        const qint64 ms = std::max<qint64>(0, qint64(t * 1000));
        ticks.append({x, std::min(x + 2, width - 36),
                      QString::asprintf("%lld:%02lld", ms / 60000, (ms / 1000) % 60)});
    }
    return ticks;
}

double clipBlockWidth(const EditorClip& clip, double pixelsPerSecond)
{
    const qint64 span = clipSpanMs(clip);
    if (span < 1)
        return 60;
    return std::max(60.0, double(span) / 1000 * pixelsPerSecond);
}

QString clipDurationLabel(const EditorClip& clip)
{
    const double seconds = double(clipSpanMs(clip)) / 1000;
    if (seconds < 60)
        return QString::asprintf("%.1fs", seconds);
    const qint64 whole = qint64(seconds);
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

QString clipSpeedLabel(double speed)
{
    if (!std::isfinite(speed) || std::abs(speed) == 1)
        return {};
    const double magnitude = std::min(std::abs(speed), 1e9);
    return (speed < 0 ? QStringLiteral("R×") : QStringLiteral("×")) +
           QString::number(qint64(magnitude));
}

bool isFastClip(double speed)
{
    return std::abs(speed) > 1;
}

qint64 trimDeltaMs(double translationPoints, double pixelsPerSecond)
{
    if (!std::isfinite(translationPoints) || !(pixelsPerSecond > 0))
        return 0;
    const double ms = std::trunc(translationPoints * 1000 / pixelsPerSecond);
    return qint64(std::clamp(ms, double(-kEditorTimeLimitMs), double(kEditorTimeLimitMs)));
}

qint64 trimmedStartMs(const EditorClip& atPress, qint64 deltaMs)
{
    const qint64 latest = editorSumMs(atPress.tOutMs, -kEditorMinimumClipMs);
    return std::max<qint64>(std::min(latest, editorSumMs(atPress.tInMs, deltaMs)), 0);
}

qint64 snappedTrimEndMs(const EditorClip& clip, qint64 candidateOutMs,
                        const QList<EditorClip>& sortedTrackClips)
{
    const qint64 endPosition =
        editorSumMs(clip.positionMs, editorSumMs(candidateOutMs, -editorClampedMs(clip.tInMs)));
    qint64 result = candidateOutMs;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const EditorClip& other : sortedTrackClips) {
        if (other.id == clip.id)
            continue;
        for (const qint64 edge : {editorClampedMs(other.positionMs), clipEndMs(other)}) {
            const qint64 distance = std::abs(editorSumMs(endPosition, -edge));
            if (distance >= kEditorSnapThresholdMs || distance >= best)
                continue;
            best = distance;
            const qint64 offset = editorSumMs(edge, -editorClampedMs(clip.positionMs));
            if (offset >= 1)
                result = std::max(editorSumMs(clip.tInMs, offset),
                                  editorSumMs(clip.tInMs, kEditorMinimumClipMs));
        }
    }
    return result;
}

qint64 trimmedEndMs(const EditorClip& atPress, qint64 deltaMs,
                    const QList<EditorClip>& sortedTrackClips)
{
    const qint64 candidate = std::max(editorSumMs(atPress.tInMs, kEditorMinimumClipMs),
                                      editorSumMs(atPress.tOutMs, deltaMs));
    return snappedTrimEndMs(atPress, candidate, sortedTrackClips);
}

qint64 dropPositionMs(double x, double zoom)
{
    const double pps = pixelsPerSecond(zoom);
    if (!std::isfinite(x) || !(pps > 0))
        return 0;
    const double ms = std::floor(x / pps * 1000);
    return qint64(std::clamp(ms, 0.0, double(kEditorTimeLimitMs)));
}

std::optional<QUuid> droppedClipId(const QString& text)
{
    // A megabyte of text is no id: only the exact 36-character form is parsed.
    if (text.size() != 36)
        return std::nullopt;
    return parseUuidString(text);
}

std::optional<EditorClipPlace> findVideoClip(const EditorProjectSnapshot& project,
                                             const QUuid& clipId)
{
    for (int t = 0; t < project.videoTracks.size(); ++t) {
        const QList<EditorClip>& clips = project.videoTracks[t].clips;
        for (int i = 0; i < clips.size(); ++i)
            if (clips[i].id == clipId)
                return EditorClipPlace{t, i};
    }
    return std::nullopt;
}

bool moveClipInProject(EditorProjectSnapshot& project, const QUuid& clipId, qint64 positionMs,
                       int trackIndex)
{
    const std::optional<EditorClipPlace> place = findVideoClip(project, clipId);
    if (!place)
        return false;
    EditorClip clip = project.videoTracks[place->track].clips.takeAt(place->index);
    clip.positionMs = std::clamp<qint64>(positionMs, 0, kEditorTimeLimitMs);
    if (trackIndex >= 0 && trackIndex < project.videoTracks.size()) {
        QList<EditorClip>& clips = project.videoTracks[trackIndex].clips;
        clips.append(clip);
        sortClipsByPosition(clips);
        return true;
    }
    // At the track count, or past it (a drop on a low audio row): a new last video track, so
    // the clip is never lost. A negative index cannot come from a row; it too keeps the clip.
    EditorTrack track;
    track.id = QUuid::createUuid();
    track.kind = EditorTrackKind::video;
    track.clips.append(clip);
    project.videoTracks.append(track);
    return true;
}

std::optional<EditorClip> trimClipStartInProject(EditorProjectSnapshot& project,
                                                 const QUuid& clipId, qint64 inMs)
{
    const std::optional<EditorClipPlace> place = findVideoClip(project, clipId);
    if (!place)
        return std::nullopt;
    EditorClip& clip = project.videoTracks[place->track].clips[place->index];
    clip.tInMs = std::max<qint64>(
        std::min(editorClampedMs(inMs), editorSumMs(clip.tOutMs, -kEditorMinimumClipMs)), 0);
    return clip;
}

std::optional<EditorClip> trimClipEndInProject(EditorProjectSnapshot& project, const QUuid& clipId,
                                               qint64 outMs, qint64 mediaDurationMs)
{
    const std::optional<EditorClipPlace> place = findVideoClip(project, clipId);
    if (!place)
        return std::nullopt;
    EditorClip& clip = project.videoTracks[place->track].clips[place->index];
    qint64 out = editorClampedMs(outMs);
    // The picture ends with the file: an out point past it would wait for a time never reached.
    if (mediaDurationMs > 0)
        out = std::min(out, mediaDurationMs);
    clip.tOutMs = std::max(out, editorSumMs(clip.tInMs, kEditorMinimumClipMs));
    return clip;
}

std::optional<EditorClip> duplicateClipInProject(EditorProjectSnapshot& project,
                                                 const QUuid& clipId)
{
    const std::optional<EditorClipPlace> place = findVideoClip(project, clipId);
    if (!place)
        return std::nullopt;
    QList<EditorClip>& clips = project.videoTracks[place->track].clips;
    const EditorClip original = clips[place->index];
    const qint64 span = clipSpanMs(original);
    EditorClip copy = original;
    copy.id = QUuid::createUuid();
    copy.positionMs = editorSumMs(original.positionMs, span);
    clips.insert(place->index + 1, copy);
    const qint64 copyEnd = editorSumMs(copy.positionMs, span);
    for (int i = place->index + 2; i < clips.size(); ++i)
        if (clips[i].positionMs < copyEnd)
            clips[i].positionMs = copyEnd;
    return copy;
}

QString editorClipName(int number, const std::optional<Media>& media)
{
    QString file;
    if (media)
        file = !media->videoFilename.isEmpty() ? media->videoFilename
               : media->videoPath              ? media->videoPath->fileName()
                                               : QString();
    const QString name =
        localizedAppFormat(QStringLiteral("editor.clip.nombre.fmt"), {qint64(number), file});
    return localizedAppFormat(QStringLiteral("production.export.clip.citado.fmt"), {name});
}

std::optional<Media> editorMediaFor(const QUuid& mediaId, const QList<Media>& mediaItems,
                                    const QList<Media>& importedMediaItems)
{
    for (const QList<Media>* list : {&mediaItems, &importedMediaItems})
        for (const Media& media : *list)
            if (media.id == mediaId)
                return media;
    return std::nullopt;
}

void appendToFirstVideoTrack(EditorProjectSnapshot& project, const EditorClip& clip)
{
    if (project.videoTracks.isEmpty()) {
        EditorTrack track;
        track.id = QUuid::createUuid();
        track.kind = EditorTrackKind::video;
        project.videoTracks.append(track);
    }
    project.videoTracks.first().clips.append(clip);
    sortClipsByPosition(project.videoTracks.first().clips);
}
