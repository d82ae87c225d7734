#include "editor/EditorView.h"

#include "editor/EditorVideoFile.h"
#include "platform/LocalizedFormat.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

// The preview: one player at a time for the file of the clip shown, timeline times mapped to
// clips, play and pause.

QList<EditorClip> EditorView::timelineVideoClips() const
{
    return ::timelineVideoClips(m_currentProject);
}

bool EditorView::hasVideo(const EditorClip& clip) const
{
    const std::optional<Media> media = mediaFor(clip);
    return media && videoFileOpens(*media);
}

std::optional<EditorVideoFileState> EditorView::videoFileStateNow(const Media& media) const
{
    if (!media.videoPath || !media.videoPath->isLocalFile())
        return std::nullopt;
    if (const auto known = m_videoFileStates.constFind(*media.videoPath);
        known != m_videoFileStates.constEnd())
        return *known;
    if (m_videoFileStates.isEmpty()) {
        // Asked again on the next turn: a file moved away, back or written meanwhile is seen.
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            const_cast<EditorView*>(this),
            [this, alive] {
                if (!alive.expired())
                    m_videoFileStates.clear();
            },
            Qt::QueuedConnection);
    }
    const std::optional<EditorVideoFileState> state =
        editorVideoFileState(media.videoPath->toLocalFile());
    m_videoFileStates.insert(*media.videoPath, state);
    return state;
}

bool EditorView::videoFileOpens(const Media& media) const
{
    const std::optional<EditorVideoFileState> state = videoFileStateNow(media);
    if (!state)
        return false;
    if (const auto known = m_videoFileOpens.constFind(*media.videoPath);
        known != m_videoFileOpens.constEnd() && known->state == *state)
        return known->opens;
    // Changed since it was read, or the read made ahead has not answered yet: what it holds now
    // decides before its clip is shown.
    const bool opens = readVideoFile(media.videoPath->toLocalFile()).opens();
    m_videoFileOpens.insert(*media.videoPath, {*state, opens});
    return opens;
}

EditorVideoFileRead EditorView::readVideoFile(const QString& path) const
{
    return m_inputs.readVideoFile ? m_inputs.readVideoFile(path) : editorReadVideoFile(path);
}

bool EditorView::selectedClipLacksVideo() const
{
    return m_selectedEditorClip && !hasVideo(*m_selectedEditorClip);
}

QList<EditorClip> EditorView::clipsWithVideo() const
{
    QList<EditorClip> clips = timelineVideoClips();
    clips.removeIf([this](const EditorClip& clip) { return !hasVideo(clip); });
    return clips;
}

std::optional<EditorClip> EditorView::neighbourClipWithVideo(const EditorClip& clip,
                                                             int direction) const
{
    const QList<EditorClip> clips = timelineVideoClips();
    for (int i = 0; i < clips.size(); ++i) {
        if (clips[i].id != clip.id)
            continue;
        for (int j = i + direction; j >= 0 && j < clips.size(); j += direction)
            if (hasVideo(clips[j]))
                return clips[j];
        return std::nullopt;
    }
    return std::nullopt;
}

double EditorView::playbackDurationMs() const
{
    return double(::projectDurationMs(m_currentProject));
}

double EditorView::playbackProgress() const
{
    const double duration = playbackDurationMs();
    if (duration <= 0)
        return 0;
    return std::clamp(m_currentTime / duration, 0.0, 1.0);
}

QString EditorView::currentTimeText() const
{
    return editorClockText(m_currentTime);
}

QString EditorView::durationText() const
{
    return editorClockText(playbackDurationMs());
}

void EditorView::selectClipForPreview(const EditorClip& clip)
{
    clearPreviewNotice();
    showClip(clip);
}

void EditorView::showClip(const EditorClip& clip, bool seeksToStart)
{
    m_reachedBackwardsClipId.reset();
    if (!hasVideo(clip))
        return;
    const Media media = *mediaFor(clip);
    if (showsVideoOf(media)) {
        m_selectedEditorClip = clip;
        emit selectionChanged();
        if (seeksToStart)
            seekPreviewToClipStart(clip);
        else
            keepPlayerToSelectedClip(WindowChange::aSeekFollows);
    } else {
        loadClipIntoNewPlayer(clip, *media.videoPath);
    }
    notePastVideoEnd(clip);
}

void EditorView::loadClipIntoNewPlayer(const EditorClip& clip, const QUrl& url)
{
    readClipVideos(); // a file that was not there at first may be back
    if (m_previewPlayer)
        m_previewPlayer->pause();
    m_playbackObserver.reset();
    m_endObserver.reset();
    m_startObserver.reset();
    m_statusObserver.reset();
    std::shared_ptr<AppStatePlayer> player =
        m_playerFactory ? m_playerFactory->makePlayer(url) : nullptr;
    retirePlayer(std::move(m_previewPlayer));
    // The player of the next file to show starts meanwhile, off the main thread.
    if (m_playerFactory)
        m_playerFactory->prepareToMakePlayer();
    if (player)
        player->setMuted(m_isMuted);
    m_previewPlayer = player;
    m_currentMediaURL = player ? std::optional<QUrl>(url) : std::nullopt;
    m_previewFileState = player ? editorVideoFileState(url.toLocalFile()) : std::nullopt;
    m_selectedEditorClip = clip;
    m_seeksInFlight = 0;
    m_seekTargetSeconds.reset();
    m_pendingLanding.reset();
    // At once, before the player has opened its file: its first picture is then the clip's.
    keepPlayerToSelectedClip();
    emit previewPlayerChanged();
    emit selectionChanged();
    if (!player)
        return;
    // Once the file is read its length is known: a clip past its end is said at once, and the
    // player keeps to the clip's frames up to that end.
    m_statusObserver = player->observeCurrentItemStatus([this](AppStatePlayer::ItemStatus status) {
        if (status == AppStatePlayer::ItemStatus::failed)
            leaveUnopenedFile();
        if (status != AppStatePlayer::ItemStatus::readyToPlay || !m_selectedEditorClip)
            return;
        notePastVideoEnd(*m_selectedEditorClip);
        keepPlayerToSelectedClip();
    });
    // One queued call: rate, the clip's start, the follower, in this order.
    std::weak_ptr<AppStatePlayer> weak = player;
    QMetaObject::invokeMethod(
        this, [this, weak, clip] { runStepsAfterNewPlayer(weak, clip); }, Qt::QueuedConnection);
    m_pendingLanding = std::nullopt;
    m_stepsPendingFor = player.get();
}

void EditorView::retirePlayer(std::shared_ptr<AppStatePlayer> player)
{
    // A player's going blocks this thread while its decoder and picture output shut down (tens,
    // under load hundreds of milliseconds): not while the next file's player starts or a drag goes
    // on, but once the preview rests. One is kept at most; an older one goes now.
    m_retiredPlayer = std::move(player);
    if (!m_retiredPlayer)
        return;
    if (!m_retiredPlayerTimer) {
        m_retiredPlayerTimer = new QTimer(this);
        m_retiredPlayerTimer->setSingleShot(true);
        m_retiredPlayerTimer->setInterval(retiredPlayerRestMs);
        connect(m_retiredPlayerTimer, &QTimer::timeout, this,
                &EditorView::releaseRetiredPlayerAfterRest);
    }
    m_retiredPlayerWaits = 0;
    m_retiredPlayerTimer->start();
}

void EditorView::releaseRetiredPlayerAfterRest()
{
    // The new player's first picture comes first, unless it takes far too long.
    constexpr int maxWaits = 10;
    if (m_seeksInFlight > 0 && ++m_retiredPlayerWaits < maxWaits) {
        m_retiredPlayerTimer->start();
        return;
    }
    m_retiredPlayer.reset();
}

void EditorView::runStepsAfterNewPlayer(std::weak_ptr<AppStatePlayer> weak, EditorClip clip)
{
    const std::shared_ptr<AppStatePlayer> player = weak.lock();
    // A player replaced before its turn gets none of its steps.
    if (!player || player != m_previewPlayer)
        return;
    m_stepsPendingFor = nullptr;
    // Before the rate starts it: from the first frame on, the player keeps to the clip.
    keepPlayerToSelectedClip();
    if (const std::optional<Landing> landing = std::exchange(m_pendingLanding, std::nullopt)) {
        // A seek made this player: it shows the time asked for, playing only if it was, at the
        // shuttle speed if one goes on.
        if (landing->play && m_speedMode.kind == EditorSpeedMode::Kind::normal)
            applyClipPlaybackRate();
        else if (landing->play)
            applySpeedMode(m_speedMode);
        seekExactly(landing->sourceSeconds);
        setCurrentTime(double(landing->timelineMs));
    } else {
        // A shuttle goes on into the new file at the rate its badge reads (the next or previous
        // clip, a click on a block); plain playback takes the clip's own speed.
        if (m_speedMode.kind == EditorSpeedMode::Kind::normal)
            applyClipPlaybackRate();
        else
            applySpeedMode(m_speedMode);
        seekPreviewToClipStart(clip);
    }
    installPlaybackObserver();
}

void EditorView::seekExactly(double seconds)
{
    if (!m_previewPlayer || !std::isfinite(seconds))
        return;
    ++m_seeksInFlight;
    m_seekTargetSeconds = std::max(seconds, 0.0);
    std::weak_ptr<AppStatePlayer> weak = m_previewPlayer;
    std::weak_ptr<bool> alive = m_alive;
    m_previewPlayer->seek(*m_seekTargetSeconds, 0, 0, [this, weak, alive](bool finished) {
        const auto player = weak.lock();
        if (alive.expired() || !player || player != m_previewPlayer)
            return;
        m_seeksInFlight = std::max(0, m_seeksInFlight - 1);
        if (m_seeksInFlight > 0 || !finished)
            return;
        // The tick of the landing came while this seek still counted, so the follower let it
        // go; paused, no other comes. Queued as ticks are.
        queueFollowerStep(weak, player->currentTimeSeconds(), FollowerStep::landing);
    });
}

bool EditorView::landNewPlayer(qint64 timelineMs, double sourceSeconds, bool play)
{
    if (!m_previewPlayer || m_stepsPendingFor != m_previewPlayer.get())
        return false;
    // The new player's queued steps land it here instead of on the clip's in point.
    m_pendingLanding = Landing{timelineMs, sourceSeconds, play};
    setCurrentTime(double(timelineMs));
    return true;
}

void EditorView::seekTimeline(qint64 timelineMs)
{
    seekTimelineTo(timelineMs, false);
}

void EditorView::seekTimelineTo(qint64 timelineMs, bool dragging)
{
    // The player of the file shown before would stand for a clip without its video.
    const QList<EditorClip> clips = clipsWithVideo();
    if (clips.isEmpty())
        return;
    const qint64 t = editorClampedMs(timelineMs);
    const bool wasPlaying = m_isPlaying;
    clearPreviewNotice(); // a time the user picked
    if (m_retiredPlayer)
        m_retiredPlayerTimer->start(); // not at rest yet
    for (int i = 0; i < clips.size(); ++i) {
        const EditorClip& clip = clips[i];
        if (clip.positionMs > t || t > clipEndMs(clip))
            continue;
        // Where one clip ends and the next starts, the next one's first frame shows.
        if (t == clipEndMs(clip) && i + 1 < clips.size() && clips[i + 1].positionMs <= t)
            continue;
        if (!m_selectedEditorClip || m_selectedEditorClip->id != clip.id) {
            m_selectedEditorClip = clip;
            showClip(clip, false); // sought below
        } else {
            notePastVideoEnd(clip);
        }
        if (!m_previewPlayer)
            return;
        const double source =
            double(editorSumMs(clip.tInMs, editorSumMs(t, -clip.positionMs))) / 1000;
        if (landNewPlayer(t, source, wasPlaying))
            return;
        if (dragging && !wasPlaying)
            m_previewPlayer->scrub(source);
        else
            seekExactly(source);
        setCurrentTime(double(t));
        if (wasPlaying)
            resumePlayback();
        return;
    }
    const EditorClip& first = clips.first();
    const EditorClip& last = clips.last();
    if (t < first.positionMs) {
        m_selectedEditorClip = first;
        showClip(first);
        if (!landNewPlayer(first.positionMs, double(first.tInMs) / 1000, wasPlaying))
            setCurrentTime(double(first.positionMs));
        return;
    }
    if (t <= clipEndMs(last))
        return; // a gap between clips
    m_selectedEditorClip = last;
    showClip(last, false); // sought below
    // The last clip's last frame, the playhead at its out point (a clip without frames: its
    // own).
    const double outMs = startsPastVideoEnd(last) ? double(last.tOutMs) : outPointMs(last);
    const qint64 endMs = editorSumMs(last.positionMs, qint64(std::llround(outMs)) - last.tInMs);
    if (landNewPlayer(endMs, outMs / 1000, wasPlaying))
        return;
    seekExactly(outMs / 1000);
    setCurrentTime(double(last.positionMs) + (outMs - double(last.tInMs)));
}

void EditorView::scrubToProgress(double progress)
{
    if (!std::isfinite(progress))
        return;
    seekTimelineTo(qint64(std::floor(std::clamp(progress, 0.0, 1.0) * playbackDurationMs())),
                   false);
}

void EditorView::scrubDuringDrag(double progress)
{
    if (!std::isfinite(progress))
        return;
    seekTimelineTo(qint64(std::floor(std::clamp(progress, 0.0, 1.0) * playbackDurationMs())), true);
}

void EditorView::togglePlayPause()
{
    if (!m_previewPlayer)
        return;
    if (m_previewPlayer->rate() == 0) {
        // Play goes on forwards from a clip it cannot play, however that clip was reached.
        m_reachedBackwardsClipId.reset();
        playImmediately(1.0);
        m_isPlaying = true;
        setSpeedMode(EditorSpeedMode::normal());
        return;
    }
    pausePreview();
}

void EditorView::pausePreview()
{
    ++m_pausesAsked;
    if (!m_previewPlayer)
        return;
    m_reachedBackwardsClipId.reset();
    m_previewPlayer->setRate(0);
    m_previewPlayer->pause();
    m_speedMode = EditorSpeedMode::normal();
    setPlaying(false);
}

void EditorView::teardownPreviewPlayer()
{
    m_retiredPlayer.reset();
    if (m_retiredPlayerTimer)
        m_retiredPlayerTimer->stop();
    m_playbackObserver.reset();
    m_endObserver.reset();
    m_startObserver.reset();
    m_statusObserver.reset();
    if (m_previewPlayer)
        m_previewPlayer->pause();
    const bool had = bool(m_previewPlayer);
    m_previewPlayer.reset();
    m_currentMediaURL.reset();
    m_previewFileState.reset();
    m_stepsPendingFor = nullptr;
    m_pendingLanding.reset();
    m_seeksInFlight = 0;
    m_seekTargetSeconds.reset();
    if (had)
        emit previewPlayerChanged();
}

void EditorView::playImmediately(double rate)
{
    if (!m_previewPlayer || !std::isfinite(rate))
        return;
    if (rate != 0 && (openFailed() || selectedClipLacksVideo())) {
        // Nothing would move, or the picture of a file gone or broken since: the clip has no
        // video to play.
        moveOnIfPlayRefused();
        return;
    }
    if (rate > 0 && atOutPoint()) {
        // Played from here the player would show frames past the out point first.
        moveOnIfPlayRefused();
        return;
    }
    m_previewPlayer->setRate(rate);
    if (rate > 0 && m_previewPlayer->rate() == 0)
        moveOnIfPlayRefused();
}

bool EditorView::atOutPoint() const
{
    if (!m_selectedEditorClip)
        return false;
    const std::optional<double> now = previewSourceSeconds();
    // Within a millisecond: player times are seconds as doubles.
    return now && *now * 1000 + 1 >= outPointMs(*m_selectedEditorClip);
}

void EditorView::moveOnIfPlayRefused()
{
    // Queued: the caller records the playback it asked for first. The ticks of the stopped
    // player that come meanwhile say it does not play; only a pause or another clip asked since
    // drops the play asked.
    std::weak_ptr<AppStatePlayer> weak = m_previewPlayer;
    const std::optional<QUuid> clipId =
        m_selectedEditorClip ? std::optional(m_selectedEditorClip->id) : std::nullopt;
    const int pauses = m_pausesAsked;
    QMetaObject::invokeMethod(
        this,
        [this, weak, clipId, pauses] {
            const auto player = weak.lock();
            if (!player || player != m_previewPlayer || !m_selectedEditorClip ||
                m_selectedEditorClip->id != clipId || player->rate() != 0 ||
                pauses != m_pausesAsked)
                return;
            m_isPlaying = true;
            // Reverse play keeps within its clip: it ends where it cannot go on.
            if (m_speedMode.kind == EditorSpeedMode::Kind::reverse)
                endPlayback(player.get());
            else
                reachOutPoint(*m_selectedEditorClip, player.get());
        },
        Qt::QueuedConnection);
}

bool EditorView::openFailed() const
{
    return m_previewPlayer &&
           m_previewPlayer->currentItemStatus() == AppStatePlayer::ItemStatus::failed;
}

void EditorView::leaveUnopenedFile()
{
    // The player could not open the clip's file (gone as it opened, or no video it reads): it
    // keeps the rate asked of it while nothing moves. Playback goes on past the clip.
    if (!m_previewPlayer)
        return;
    // As it was when the player was made: changed since, it is read again as it is reached.
    if (m_currentMediaURL && m_previewFileState)
        m_videoFileOpens.insert(*m_currentMediaURL, {*m_previewFileState, false});
    const bool playAsked = m_isPlaying || m_previewPlayer->rate() != 0;
    if (m_previewPlayer->rate() != 0)
        m_previewPlayer->setRate(0);
    if (playAsked)
        moveOnIfPlayRefused();
    emit playbackChanged();
}

QString EditorView::previewNotice() const
{
    if (m_pastVideoEnd.isEmpty())
        return {};
    return localizedAppFormat(
        QStringLiteral("editor.clip.fuera.del.video.fmt"),
        {qint64(m_pastVideoEnd.size()), m_pastVideoEnd.join(QStringLiteral(", "))});
}

std::optional<double> EditorView::videoLengthMs(const EditorClip& clip) const
{
    const std::optional<Media> media = mediaFor(clip);
    if (!media)
        return std::nullopt;
    if (const auto read = m_readVideos.constFind(media->id);
        read != m_readVideos.constEnd() && read->videoEndMs > 0)
        return read->videoEndMs;
    if (showsVideoOf(*media))
        if (const std::optional<double> seconds = m_previewPlayer->currentItemDurationSeconds();
            seconds && std::isfinite(*seconds) && *seconds > 0)
            return *seconds * 1000;
    if (media->durationMs > 0)
        return double(media->durationMs);
    return std::nullopt;
}

bool EditorView::showsVideoOf(const Media& media) const
{
    // A player that could not open the file shows nothing of it, and one that opened it before
    // it changed on disk shows what it was: the file may be back or mended since.
    return m_previewPlayer && media.videoPath && m_currentMediaURL == *media.videoPath &&
           m_previewPlayer->currentItemStatus() != AppStatePlayer::ItemStatus::failed &&
           m_previewFileState == videoFileStateNow(media);
}

bool EditorView::startsPastVideoEnd(const EditorClip& clip) const
{
    const std::optional<double> length = videoLengthMs(clip);
    return length && double(clip.tInMs) >= *length && clip.tOutMs > clip.tInMs;
}

void EditorView::notePastVideoEnd(const EditorClip& clip)
{
    if (!startsPastVideoEnd(clip))
        return;
    const QList<EditorClip> clips = timelineVideoClips();
    for (int i = 0; i < clips.size(); ++i) {
        if (clips[i].id != clip.id)
            continue;
        const QString name = editorClipName(i + 1, mediaFor(clip));
        if (m_pastVideoEnd.contains(name))
            return;
        m_pastVideoEnd.append(name);
        emit previewNoticeChanged();
        return;
    }
}

void EditorView::clearPreviewNotice()
{
    if (m_pastVideoEnd.isEmpty())
        return;
    m_pastVideoEnd.clear();
    emit previewNoticeChanged();
}
