#include "editor/EditorView.h"

#include "state/FrameStepRate.h"
#include "ui/KeyEventInfo.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <limits>

// The transport: shuttle speeds, frame steps, jumps, previous and next clip, mute, and the
// follower that walks the clips while the preview plays.

namespace {

int wrappedLevel(int level)
{
    const int count = int(EditorView::speedSteps().size());
    return ((level % count) + count) % count;
}

float stepRate(int level)
{
    return EditorView::speedSteps()[wrappedLevel(level)];
}

QString badge(int level)
{
    return QStringLiteral("×") + QString::number(int(stepRate(level)));
}

// Player times are seconds as doubles: source times this near count as one.
constexpr double kTimeSlackMs = 0.5;

} // namespace

QString EditorView::reverseSpeedBadge() const
{
    return badge(m_speedMode.kind == EditorSpeedMode::Kind::reverse ? m_speedMode.level : 0);
}

QString EditorView::forwardSpeedBadge() const
{
    return badge(m_speedMode.kind == EditorSpeedMode::Kind::forward ? m_speedMode.level : 0);
}

void EditorView::stepSpeedReverse()
{
    if (!m_previewPlayer)
        return;
    m_reachedBackwardsClipId.reset(); // as Play does
    switch (m_speedMode.kind) {
    case EditorSpeedMode::Kind::forward:
        playImmediately(1.0);
        m_isPlaying = true;
        setSpeedMode(EditorSpeedMode::normal());
        return;
    case EditorSpeedMode::Kind::reverse:
        applySpeedMode(EditorSpeedMode::reverse(wrappedLevel(m_speedMode.level + 1)));
        return;
    case EditorSpeedMode::Kind::normal:
        applySpeedMode(EditorSpeedMode::reverse(1));
        return;
    }
}

void EditorView::stepSpeedForward()
{
    if (!m_previewPlayer)
        return;
    m_reachedBackwardsClipId.reset(); // as Play does
    switch (m_speedMode.kind) {
    case EditorSpeedMode::Kind::forward: {
        const int next = wrappedLevel(m_speedMode.level + 1);
        playImmediately(stepRate(next));
        m_isPlaying = true;
        setSpeedMode(EditorSpeedMode::forward(next));
        return;
    }
    case EditorSpeedMode::Kind::reverse:
        playImmediately(1.0);
        m_isPlaying = true;
        setSpeedMode(EditorSpeedMode::normal());
        return;
    case EditorSpeedMode::Kind::normal:
        playImmediately(stepRate(1));
        m_isPlaying = true;
        setSpeedMode(EditorSpeedMode::forward(1));
        return;
    }
}

void EditorView::applySpeedMode(const EditorSpeedMode& mode)
{
    if (!m_previewPlayer)
        return;
    double rate = 1.0;
    if (mode.kind == EditorSpeedMode::Kind::forward)
        rate = stepRate(mode.level);
    if (mode.kind == EditorSpeedMode::Kind::reverse) {
        if (m_previewPlayer->hasCurrentItem() && !m_previewPlayer->canPlayReverse()) {
            playImmediately(1.0);
            m_isPlaying = true;
            setSpeedMode(EditorSpeedMode::normal());
            return;
        }
        rate = -stepRate(mode.level);
    }
    playImmediately(rate);
    m_isPlaying = true;
    setSpeedMode(mode);
}

void EditorView::stepFrame(int direction)
{
    if (!m_previewPlayer)
        return;
    pausePreview();
    double fps = 30;
    if (m_selectedEditorClip) {
        if (const std::optional<Media> media = mediaFor(*m_selectedEditorClip)) {
            // The media of an analysis not read whole records no rate: the player's, read from
            // the file, is the video's own.
            const std::optional<double> rate =
                frameStepRate(media->fps, showsVideoOf(*media) ? m_previewPlayer.get() : nullptr);
            if (!rate)
                return; // no frame length to step by: it only pauses
            fps = *rate;
        }
    }
    const std::optional<double> now = previewSourceSeconds();
    if (!now)
        return;
    moveAlongClips(*now + direction / fps, direction, false);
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
    const std::optional<double> now = previewSourceSeconds();
    if (!now)
        return;
    moveAlongClips(*now + double(deltaMs) / 1000, deltaMs < 0 ? -1 : 1, true);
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
    // truncated): nearer the out point than this, the frame at the out point may show.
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
    // Passed over as playback passes them, and said so.
    for (int i = index + direction; i >= 0 && i < clips.size(); i += direction) {
        if (!startsPastVideoEnd(clips[i]))
            return clips[i];
        notePastVideoEnd(clips[i]);
    }
    return std::nullopt;
}

void EditorView::moveAlongClips(double targetSeconds, int direction, bool carryOver)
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
    const bool noFrames = startsPastVideoEnd(clip);
    if (direction > 0 && (noFrames || targetMs > lastMs + kTimeSlackMs)) {
        // Past the out point: the next clip's first frame, as playback goes on there.
        if (const std::optional<EditorClip> next = neighbourClipWithFrames(clip, 1))
            showClipAt(*next, double(next->tInMs));
        else if (!noFrames)
            showClipAt(clip, lastMs);
        return;
    }
    if (direction < 0 && (noFrames || targetMs < startMs - kTimeSlackMs)) {
        // Before the in point: the previous clip's last frame, or as far before its out point
        // as a jump has left to go.
        if (const std::optional<EditorClip> previous = neighbourClipWithFrames(clip, -1)) {
            const double beyondMs = carryOver ? startMs - targetMs : 0;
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
        const std::optional<Media> media = mediaFor(clip);
        if (!media || !media->videoPath)
            return;
        if (!showsVideoOf(*media)) {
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
        watchOutPoint();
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

std::optional<int> EditorView::indexOfSelectedClip(const QList<EditorClip>& clips) const
{
    if (!m_selectedEditorClip)
        return std::nullopt;
    for (int i = 0; i < clips.size(); ++i)
        if (clips[i].id == m_selectedEditorClip->id)
            return i;
    return std::nullopt;
}

bool EditorView::hasPreviousClip() const
{
    const std::optional<int> index = indexOfSelectedClip(timelineVideoClips());
    return index && *index > 0;
}

bool EditorView::hasNextClip() const
{
    const QList<EditorClip> clips = timelineVideoClips();
    const std::optional<int> index = indexOfSelectedClip(clips);
    return index && *index < clips.size() - 1;
}

void EditorView::goToPreviousClip()
{
    const QList<EditorClip> clips = timelineVideoClips();
    const std::optional<int> index = indexOfSelectedClip(clips);
    if (!index || *index == 0)
        return;
    selectClipForPreview(clips[*index - 1]);
    if (m_isPlaying)
        m_reachedBackwardsClipId = clips[*index - 1].id;
}

void EditorView::goToNextClip()
{
    const QList<EditorClip> clips = timelineVideoClips();
    const std::optional<int> index = indexOfSelectedClip(clips);
    if (index && *index < clips.size() - 1)
        selectClipForPreview(clips[*index + 1]);
}

void EditorView::toggleMute()
{
    if (!m_previewPlayer)
        return;
    m_previewPlayer->setMuted(!m_previewPlayer->isMuted());
    m_isMuted = m_previewPlayer->isMuted();
    emit playbackChanged();
}

void EditorView::seekPreviewToClipStart(const EditorClip& clip)
{
    if (!m_previewPlayer)
        return;
    seekExactly(double(clip.tInMs) / 1000);
    setCurrentTime(double(clip.positionMs));
    watchOutPoint();
}

void EditorView::applyClipPlaybackRate()
{
    if (!m_previewPlayer || !m_selectedEditorClip ||
        m_speedMode.kind != EditorSpeedMode::Kind::normal)
        return;
    const double speed = m_selectedEditorClip->speed;
    const float rate = float(speed);
    if (std::isfinite(rate))
        m_previewPlayer->setRate(rate);
    if (speed < 0) {
        m_previewPlayer->pause();
        setPlaying(false);
        return;
    }
    setPlaying(m_previewPlayer->rate() > 0);
}

void EditorView::installPlaybackObserver()
{
    if (!m_previewPlayer)
        return;
    m_playbackObserver.reset();
    m_endObserver.reset();
    std::weak_ptr<AppStatePlayer> weak = m_previewPlayer;
    m_playbackObserver =
        m_previewPlayer->addPeriodicTimeObserver(0.1, [this, weak](double seconds) {
            if (!weak.expired())
                queueFollowerStep(weak, seconds, &EditorView::handlePlaybackTick);
        });
    // The end of the file is the out point of a clip that reaches it: the player stops on its
    // last frame, whose time is short of the file's length. It is the end of the clip shown as
    // it came (a tick at the same end may have moved on already), and playback that went on up
    // to it goes on, whatever the stopped player's ticks said meanwhile.
    m_endObserver = m_previewPlayer->observePlayToEnd([this, weak] {
        if (!m_selectedEditorClip)
            return;
        const QUuid clipId = m_selectedEditorClip->id;
        const bool playing = m_isPlaying;
        QMetaObject::invokeMethod(
            this,
            [this, weak, clipId, playing] {
                const auto player = weak.lock();
                if (!player || player != m_previewPlayer || !m_selectedEditorClip ||
                    m_selectedEditorClip->id != clipId)
                    return;
                m_isPlaying = m_isPlaying || playing;
                reachOutPoint(*m_selectedEditorClip, player.get());
            },
            Qt::QueuedConnection);
    });
    watchOutPoint();
}

void EditorView::queueFollowerStep(std::weak_ptr<AppStatePlayer> weak, double seconds,
                                   void (EditorView::*step)(AppStatePlayer*, double))
{
    QMetaObject::invokeMethod(
        this,
        [this, weak, seconds, step] {
            if (const auto player = weak.lock())
                (this->*step)(player.get(), seconds);
        },
        Qt::QueuedConnection);
}

void EditorView::watchOutPoint()
{
    m_outPointObserver.reset();
    if (!m_previewPlayer || !m_selectedEditorClip || !m_playbackObserver)
        return;
    const double outMs = outPointMs(*m_selectedEditorClip);
    if (!std::isfinite(outMs) || outMs <= double(m_selectedEditorClip->tInMs))
        return;
    std::weak_ptr<AppStatePlayer> weak = m_previewPlayer;
    const QUuid clipId = m_selectedEditorClip->id;
    m_outPointObserver = m_previewPlayer->addBoundaryTimeObserver(
        {outMs / 1000}, [this, weak, clipId](double seconds) {
            // Queued like the follower's ticks: moving on may replace the player.
            QMetaObject::invokeMethod(
                this,
                [this, weak, clipId, seconds] {
                    if (const auto player = weak.lock())
                        handleOutPointCrossed(player.get(), clipId, seconds);
                },
                Qt::QueuedConnection);
        });
}

double EditorView::outPointMs(const EditorClip& clip) const
{
    double end = double(clip.tInMs) + double(clipSpanMs(clip));
    if (const std::optional<double> length = videoLengthMs(clip))
        end = std::min(end, *length);
    return end;
}

void EditorView::handleOutPointCrossed(AppStatePlayer* player, const QUuid& clipId, double seconds)
{
    if (!player || player != m_previewPlayer.get() || !m_selectedEditorClip ||
        m_selectedEditorClip->id != clipId || m_seeksInFlight > 0 || !(player->rate() > 0))
        return;
    const EditorClip clip = *m_selectedEditorClip;
    // Within a millisecond: player times are seconds as doubles.
    if (!std::isfinite(seconds) || seconds * 1000 + 1 < outPointMs(clip))
        return;
    setCurrentTime(double(clip.positionMs) + (outPointMs(clip) - double(clip.tInMs)));
    reachOutPoint(clip, player);
}

std::optional<EditorClip> EditorView::nextTimelineVideoClip(const EditorClip& clip) const
{
    const QList<EditorClip> clips = timelineVideoClips();
    for (int i = 0; i < clips.size(); ++i)
        if (clips[i].id == clip.id)
            return i + 1 < clips.size() ? std::optional<EditorClip>(clips[i + 1]) : std::nullopt;
    return std::nullopt;
}

std::optional<EditorClip> EditorView::previousTimelineVideoClip(const EditorClip& clip) const
{
    const QList<EditorClip> clips = timelineVideoClips();
    for (int i = 0; i < clips.size(); ++i)
        if (clips[i].id == clip.id)
            return i > 0 ? std::optional<EditorClip>(clips[i - 1]) : std::nullopt;
    return std::nullopt;
}

void EditorView::endPlayback(AppStatePlayer* player)
{
    if (player)
        player->pause();
    m_speedMode = EditorSpeedMode::normal();
    setPlaying(false);
}

void EditorView::handlePlaybackTick(AppStatePlayer* player, double seconds)
{
    // A tick of a player replaced meanwhile says nothing of the preview.
    if (!player || player != m_previewPlayer.get() || !m_selectedEditorClip)
        return;
    const EditorClip clip = *m_selectedEditorClip;
    const bool wasPlaying = m_isPlaying;
    setPlaying(player->rate() != 0);
    // Until the seeks asked for have landed, the time reported is the one before them.
    if (m_seeksInFlight > 0 || !std::isfinite(seconds))
        return;
    const double tm = seconds * 1000;
    const double start = double(clip.tInMs);
    const double end = outPointMs(clip);
    showSourceTime(clip, tm);
    if (m_speedMode.kind == EditorSpeedMode::Kind::reverse && player->rate() < 0 &&
        tm <= start + 100) {
        endPlayback(player);
        return;
    }
    if (tm < end)
        return;
    // A player that stopped at the end of its file was playing up to this out point.
    m_isPlaying = m_isPlaying || wasPlaying;
    reachOutPoint(clip, player);
}

void EditorView::showSourceTime(const EditorClip& clip, double sourceMs)
{
    const double start = double(clip.tInMs);
    if (start <= sourceMs && sourceMs <= outPointMs(clip))
        setCurrentTime(double(clip.positionMs) + (sourceMs - start));
}

void EditorView::followLandedSeek(AppStatePlayer* player, double seconds)
{
    if (!player || player != m_previewPlayer.get() || m_seeksInFlight > 0 || !m_selectedEditorClip)
        return;
    // Playing, this is the tick the landing made, which came while the seek still counted.
    if (player->rate() != 0) {
        handlePlaybackTick(player, seconds);
        return;
    }
    // Paused, no tick comes after it: the time shows where the picture stopped.
    if (std::isfinite(seconds))
        showSourceTime(*m_selectedEditorClip, seconds * 1000);
}

void EditorView::reachOutPoint(const EditorClip& clip, AppStatePlayer* player)
{
    notePastVideoEnd(clip); // said when it is skipped for starting past its video's end
    // Skipped the way the previous-clip button came to it, else towards the timeline's end.
    const bool backwards = m_reachedBackwardsClipId == clip.id && startsPastVideoEnd(clip);
    const std::optional<EditorClip> next =
        backwards ? previousTimelineVideoClip(clip) : nextTimelineVideoClip(clip);
    if (!next) {
        endPlayback(player);
        return;
    }
    m_selectedEditorClip = next;
    emit selectionChanged();
    showClip(*next);
    if (backwards)
        m_reachedBackwardsClipId = next->id;
    if (m_isPlaying)
        resumePlayback();
}

void EditorView::resumePlayback()
{
    if (!m_previewPlayer)
        return;
    // A shuttle speed goes on at the rate its badge reads; plain playback at rate 1.
    if (m_speedMode.kind == EditorSpeedMode::Kind::normal)
        playImmediately(1.0);
    else
        applySpeedMode(m_speedMode);
}

bool EditorView::handleEditorKeyDown(const KeyEventInfo& key, bool textInputFocused)
{
    if (key.command || key.option || key.control || textInputFocused || !key.keyCode)
        return false;
    switch (PlatformKeyCode(*key.keyCode)) {
    case PlatformKeyCode::l:
        stepSpeedForward();
        return true;
    case PlatformKeyCode::j:
        stepSpeedReverse();
        return true;
    case PlatformKeyCode::k:
    case PlatformKeyCode::space:
        togglePlayPause();
        return true;
    case PlatformKeyCode::n:
        stepBackwardFrame();
        return true;
    case PlatformKeyCode::m:
        stepForwardFrame();
        return true;
    case PlatformKeyCode::leftArrow:
        jumpBy(-5000);
        return true;
    case PlatformKeyCode::rightArrow:
        jumpBy(5000);
        return true;
    case PlatformKeyCode::downArrow:
        jumpBy(-10000);
        return true;
    case PlatformKeyCode::upArrow:
        jumpBy(10000);
        return true;
    default:
        return false;
    }
}
