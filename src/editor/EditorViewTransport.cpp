#include "editor/EditorView.h"

#include "ui/KeyEventInfo.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <limits>

// The transport: shuttle speeds, previous and next clip, mute, the key map, and the follower
// that walks the clips while the preview plays. Frame steps and jumps: EditorViewSteps.cpp.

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

bool EditorView::hasPreviousClip() const
{
    return m_selectedEditorClip && previousTimelineVideoClip(*m_selectedEditorClip);
}

bool EditorView::hasNextClip() const
{
    return m_selectedEditorClip && nextTimelineVideoClip(*m_selectedEditorClip);
}

void EditorView::goToPreviousClip()
{
    if (!m_selectedEditorClip)
        return;
    const std::optional<EditorClip> previous = previousTimelineVideoClip(*m_selectedEditorClip);
    if (!previous)
        return;
    selectClipForPreview(*previous);
    if (m_isPlaying)
        m_reachedBackwardsClipId = previous->id;
}

void EditorView::goToNextClip()
{
    if (!m_selectedEditorClip)
        return;
    if (const std::optional<EditorClip> next = nextTimelineVideoClip(*m_selectedEditorClip))
        selectClipForPreview(*next);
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
    keepPlayerToSelectedClip(WindowChange::aSeekFollows);
    seekExactly(double(clip.tInMs) / 1000);
    setCurrentTime(double(clip.positionMs));
}

void EditorView::applyClipPlaybackRate()
{
    if (!m_previewPlayer || !m_selectedEditorClip ||
        m_speedMode.kind != EditorSpeedMode::Kind::normal)
        return;
    const double speed = m_selectedEditorClip->speed;
    const float rate = float(speed);
    if (openFailed() || selectedClipLacksVideo()) {
        // The clip has no video to play: playback goes on past it as it would have begun here.
        if (speed > 0) {
            m_isPlaying = true;
            moveOnIfPlayRefused();
        }
        return;
    }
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
    m_startObserver.reset();
    std::weak_ptr<AppStatePlayer> weak = m_previewPlayer;
    m_playbackObserver =
        m_previewPlayer->addPeriodicTimeObserver(0.1, [this, weak](double seconds) {
            if (!weak.expired())
                queueFollowerStep(weak, seconds, FollowerStep::tick);
        });
    // The player stops on the clip's last frame by itself, at the out point (the end of the
    // window it keeps to) or at the end of its file. It is the end of the clip shown as it came
    // (a tick at the same end may have moved on already), and playback that went on up to it
    // goes on, whatever the stopped player's ticks said meanwhile.
    m_endObserver = m_previewPlayer->observePlayToEnd([this, weak] {
        if (!m_selectedEditorClip)
            return;
        const QUuid clipId = m_selectedEditorClip->id;
        const bool playing = m_isPlaying;
        const int pauses = m_pausesAsked;
        QMetaObject::invokeMethod(
            this,
            [this, weak, clipId, playing, pauses] {
                const auto player = weak.lock();
                // Reverse play asked since leaves the end.
                if (!player || player != m_previewPlayer || !m_selectedEditorClip ||
                    m_selectedEditorClip->id != clipId || player->rate() < 0)
                    return;
                // A pause asked since stops it at the next clip.
                m_isPlaying = m_isPlaying || (playing && pauses == m_pausesAsked);
                reachOutPoint(*m_selectedEditorClip, player.get());
            },
            Qt::QueuedConnection);
    });
    // Reverse play stops on the in point's frame by the player's own means, however late this
    // thread hears of it.
    m_startObserver = m_previewPlayer->observePlayBackToStart([this, weak] {
        if (!m_selectedEditorClip)
            return;
        const QUuid clipId = m_selectedEditorClip->id;
        QMetaObject::invokeMethod(
            this,
            [this, weak, clipId] {
                if (const auto player = weak.lock())
                    stopAtInPoint(player.get(), clipId);
            },
            Qt::QueuedConnection);
    });
    keepPlayerToSelectedClip();
}

void EditorView::queueFollowerStep(std::weak_ptr<AppStatePlayer> weak, double seconds,
                                   FollowerStep step)
{
    // A named step, not a member function pointer: a sanitized GCC 12 build miscalls those
    // (see EditorPlaybackBar).
    QMetaObject::invokeMethod(
        this,
        [this, weak, seconds, step] {
            const auto player = weak.lock();
            if (!player)
                return;
            if (step == FollowerStep::tick)
                handlePlaybackTick(player.get(), seconds);
            else
                followLandedSeek(player.get(), seconds);
        },
        Qt::QueuedConnection);
}

void EditorView::keepPlayerToSelectedClip(WindowChange change)
{
    if (!m_previewPlayer || !m_selectedEditorClip)
        return;
    const EditorClip& clip = *m_selectedEditorClip;
    const std::optional<Media> media = mediaFor(clip);
    if (!media || !showsVideoOf(*media))
        return; // the clip's file is not loaded: its player gets the window as it is made
    // A clip without frames (it starts at or after its video's end) makes an empty window, which
    // leaves the player free.
    const double start = double(clip.tInMs) / 1000;
    const double end = outPointMs(clip) / 1000;
    if (change == WindowChange::aSeekFollows)
        m_previewPlayer->movePlaybackWindow(start, end);
    else
        m_previewPlayer->setPlaybackWindow(start, end);
}

double EditorView::outPointMs(const EditorClip& clip) const
{
    double end = double(clip.tInMs) + double(clipSpanMs(clip));
    if (const std::optional<double> length = videoLengthMs(clip))
        end = std::min(end, *length);
    return end;
}

std::optional<EditorClip> EditorView::nextTimelineVideoClip(const EditorClip& clip) const
{
    return neighbourClipWithVideo(clip, 1);
}

std::optional<EditorClip> EditorView::previousTimelineVideoClip(const EditorClip& clip) const
{
    return neighbourClipWithVideo(clip, -1);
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
    showSourceTime(clip, tm);
    // Reverse play ends at the in point by the player's own stop (stopAtInPoint); from the out
    // point (the project's end, a step onto it) it leaves the out point, it never reaches it.
    if (tm < outPointMs(clip) || player->rate() < 0)
        return;
    // Paused, the player moved the picture onto the out point by itself: its window came to end
    // under the picture once where the video's picture ends was read. Nothing played up to it;
    // the preview rests on the clip's last frame.
    if (!wasPlaying && player->rate() == 0)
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
        landOnOutPoint(clip);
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

void EditorView::landOnOutPoint(const EditorClip& clip)
{
    // The player stopped on the clip's last frame by itself; the playhead stops at the out point.
    if (!m_previewPlayer || !m_selectedEditorClip || m_selectedEditorClip->id != clip.id)
        return;
    setCurrentTime(double(clip.positionMs) + (outPointMs(clip) - double(clip.tInMs)));
}

void EditorView::stopAtInPoint(AppStatePlayer* player, const QUuid& clipId)
{
    // Playback asked for since, or another clip, is no stop of this one.
    if (!player || player != m_previewPlayer.get() || !m_selectedEditorClip ||
        m_selectedEditorClip->id != clipId || player->rate() != 0)
        return;
    endPlayback(player);
    setCurrentTime(double(m_selectedEditorClip->positionMs));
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
