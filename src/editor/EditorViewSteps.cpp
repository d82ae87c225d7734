#include "editor/EditorView.h"

#include "state/FrameStepRate.h"

#include <algorithm>
#include <cmath>

// Frame steps and the arrow keys' jumps: moves from where the picture is, or is on its way to,
// that stay within the clips and go on into the next or previous clip as playback does.

namespace {

// Player times are seconds as doubles: source times this near count as one.
constexpr double kTimeSlackMs = 0.5;

} // namespace

void EditorView::stepFrame(int direction)
{
    if (!m_previewPlayer)
        return;
    pausePreview();
    if (!m_selectedEditorClip) {
        if (const std::optional<double> now = previewSourceSeconds())
            seekExactly(std::max(*now + direction / 30.0, 0.0));
        return;
    }
    const EditorClip clip = *m_selectedEditorClip;
    if (startsPastVideoEnd(clip) || !hasVideo(clip)) {
        stepOffClipWithoutFrames(clip, direction);
        return;
    }
    const std::optional<double> fps = stepRateOf(clip);
    if (!fps)
        return; // no frame length to step by: it only pauses
    const std::optional<double> now = previewSourceSeconds();
    if (!now)
        return;
    // Whole frames of the clip's own video, from the frame shown: none skipped or shown twice
    // where frames last a fraction of a millisecond more than the milliseconds of a clip's ends.
    // At (or just before) the out point the player keeps to the clip's last frame.
    const qint64 lastFrame = frameAtMs(lastFrameMs(clip), *fps);
    const qint64 shown = std::min(frameAtMs(*now * 1000, *fps), lastFrame);
    const qint64 target = shown + direction;
    if (direction > 0 && target > lastFrame) {
        // Past the out point: the next clip's first frame, as playback goes on there. After
        // the last clip's last frame there is none: the picture and the time stay.
        stepOffClipWithoutFrames(clip, direction);
        return;
    }
    if (direction < 0 && target < frameAtMs(double(clip.tInMs), *fps)) {
        if (const std::optional<EditorClip> previous = neighbourClipWithFrames(clip, -1))
            showClipAt(*previous, lastFrameStartMs(*previous));
        else
            showClipAt(clip, double(clip.tInMs));
        return;
    }
    showClipAt(clip, std::max(double(target) * 1000 / *fps, double(clip.tInMs)));
}

void EditorView::stepOffClipWithoutFrames(const EditorClip& clip, int direction)
{
    if (direction > 0) {
        if (const std::optional<EditorClip> next = neighbourClipWithFrames(clip, 1))
            showClipAt(*next, double(next->tInMs));
    } else if (const std::optional<EditorClip> previous = neighbourClipWithFrames(clip, -1)) {
        showClipAt(*previous, lastFrameStartMs(*previous));
    }
}

std::optional<double> EditorView::stepRateOf(const EditorClip& clip) const
{
    const std::optional<Media> media = mediaFor(clip);
    if (!media)
        return 30.0;
    // The media of an analysis not read whole records no rate: the player's, read from the
    // file, is the video's own.
    return frameStepRate(media->fps, showsVideoOf(*media) ? m_previewPlayer.get() : nullptr);
}

qint64 EditorView::frameAtMs(double sourceMs, double fps)
{
    // The last frame that starts at most a millisecond after the time, as the player shows it.
    return qint64(std::floor((sourceMs + 1) * fps / 1000 + 1e-9));
}

double EditorView::lastFrameStartMs(const EditorClip& clip) const
{
    const double lastMs = lastFrameMs(clip);
    const std::optional<double> fps = stepRateOf(clip);
    if (!fps)
        return lastMs;
    return std::clamp(double(frameAtMs(lastMs, *fps)) * 1000 / *fps, double(clip.tInMs), lastMs);
}

void EditorView::stepBackwardFrame()
{
    stepFrame(-1);
}

void EditorView::stepForwardFrame()
{
    stepFrame(1);
}

void EditorView::jumpBy(qint64 deltaMs)
{
    if (!m_previewPlayer)
        return;
    // From a clip that lost its video the jump counts from its in point.
    const std::optional<double> now =
        selectedClipLacksVideo() ? std::optional(double(m_selectedEditorClip->tInMs) / 1000)
                                 : previewSourceSeconds();
    if (!now)
        return;
    moveAlongClips(*now + double(deltaMs) / 1000, deltaMs < 0 ? -1 : 1);
}

std::optional<double> EditorView::previewSourceSeconds() const
{
    if (!m_previewPlayer)
        return std::nullopt;
    // A new player whose queued steps have not run lands where they take it.
    if (m_stepsPendingFor == m_previewPlayer.get()) {
        if (m_pendingLanding)
            return m_pendingLanding->sourceSeconds;
        if (m_selectedEditorClip)
            return double(m_selectedEditorClip->tInMs) / 1000;
        return std::nullopt;
    }
    // The player tells its time once its seeks land: steps asked meanwhile go on from the last
    // one, so a held key walks on frame after frame.
    if (m_seeksInFlight > 0 && m_seekTargetSeconds)
        return *m_seekTargetSeconds;
    const double now = m_previewPlayer->currentTimeSeconds();
    return std::isfinite(now) ? std::optional<double>(now) : std::nullopt;
}

double EditorView::lastFrameMs(const EditorClip& clip) const
{
    // A frame counts as shown from 1 ms before its own time (marks store whole milliseconds,
    // truncated): nearer the out point than this, the frame at the out point would count. The
    // out point is the end of the video's picture where that comes first.
    constexpr double outPointFrameMarginMs = 2;
    return std::max(double(clip.tInMs), outPointMs(clip) - outPointFrameMarginMs);
}

std::optional<EditorClip> EditorView::neighbourClipWithFrames(const EditorClip& clip, int direction)
{
    const QList<EditorClip> clips = timelineVideoClips();
    int index = -1;
    for (int i = 0; i < clips.size() && index < 0; ++i)
        if (clips[i].id == clip.id)
            index = i;
    if (index < 0)
        return std::nullopt;
    // Passed over as playback passes them, and said so; a clip without its video shows nothing.
    for (int i = index + direction; i >= 0 && i < clips.size(); i += direction) {
        if (!hasVideo(clips[i]))
            continue;
        if (!startsPastVideoEnd(clips[i]))
            return clips[i];
        notePastVideoEnd(clips[i]);
    }
    return std::nullopt;
}

void EditorView::moveAlongClips(double targetSeconds, int direction)
{
    if (!std::isfinite(targetSeconds))
        return;
    if (!m_selectedEditorClip) {
        seekExactly(std::max(targetSeconds, 0.0));
        return;
    }
    const EditorClip clip = *m_selectedEditorClip;
    const double targetMs = targetSeconds * 1000;
    const double startMs = double(clip.tInMs);
    const double lastMs = lastFrameMs(clip);
    const bool noFrames = startsPastVideoEnd(clip) || !hasVideo(clip);
    if (direction > 0 && (noFrames || targetMs > lastMs + kTimeSlackMs)) {
        // Past the out point: the next clip's first frame, as playback goes on there.
        if (const std::optional<EditorClip> next = neighbourClipWithFrames(clip, 1))
            showClipAt(*next, double(next->tInMs));
        else if (!noFrames)
            showClipAt(clip, lastMs);
        return;
    }
    if (direction < 0 && (noFrames || targetMs < startMs - kTimeSlackMs)) {
        // Before the in point: as far before the previous clip's out point as the jump has left
        // to go.
        if (const std::optional<EditorClip> previous = neighbourClipWithFrames(clip, -1)) {
            const double beyondMs = startMs - targetMs;
            showClipAt(*previous, std::clamp(outPointMs(*previous) - beyondMs,
                                             double(previous->tInMs), lastFrameMs(*previous)));
        } else if (!noFrames) {
            showClipAt(clip, startMs);
        }
        return;
    }
    showClipAt(clip, std::clamp(targetMs, startMs, lastMs));
}

void EditorView::showClipAt(const EditorClip& clip, double sourceMs)
{
    const double timelineMs = double(clip.positionMs) + (sourceMs - double(clip.tInMs));
    const double sourceSeconds = sourceMs / 1000;
    const bool selected = m_selectedEditorClip && m_selectedEditorClip->id == clip.id;
    if (!selected) {
        if (!hasVideo(clip))
            return;
        if (!showsVideoOf(*mediaFor(clip))) {
            // A player of the clip's file, made now, lands there, playing only if the preview
            // was.
            const bool play = m_isPlaying;
            showClip(clip);
            landNewPlayer(qint64(std::llround(timelineMs)), sourceSeconds, play);
            return;
        }
        m_reachedBackwardsClipId.reset();
        m_selectedEditorClip = clip;
        emit selectionChanged();
        // Not selected before, the clip is sought below (or by the new player's steps).
        keepPlayerToSelectedClip(WindowChange::aSeekFollows);
    }
    if (landNewPlayer(qint64(std::llround(timelineMs)), sourceSeconds, m_isPlaying))
        return;
    // Already there (a held key at the first or the last frame of the clips): no seek, which
    // would decode the frame again from its key frame.
    const std::optional<double> now = previewSourceSeconds();
    if (!selected || !now || std::abs(*now - sourceSeconds) * 1000 >= kTimeSlackMs)
        seekExactly(sourceSeconds);
    setCurrentTime(timelineMs);
}
