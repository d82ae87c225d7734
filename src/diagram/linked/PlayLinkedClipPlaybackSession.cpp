#include "diagram/linked/PlayLinkedClipPlaybackSession.h"

#include "state/MediaAppStatePlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The clean absolute path in one Unicode form, as the player names its file.
QString comparablePath(const QString& path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath())
        .normalized(QString::NormalizationForm_C);
}

// Keeps a player let go of until the event loop deletes the holder (never from inside the
// application's teardown, where freeing a player could not take its events off the queue).
class ReleasedPlayer final : public QObject {
public:
    explicit ReleasedPlayer(std::shared_ptr<AppStatePlayer> player) : m_player(std::move(player)) {}

private:
    std::shared_ptr<AppStatePlayer> m_player;
};

// A clip plays half a second at least: a shorter one plays on past its end to there.
qint64 playedEndMs(const PlayLinkedClip& clip)
{
    return std::max(clip.startMs + 500, clip.endMs);
}

// Width over height of the picture, 16/9 while unknown.
double aspectRatioOf(QSize size)
{
    if (size.width() > 0 && size.height() > 0)
        return std::max(double(size.width()) / double(size.height()), 0.01);
    return 16.0 / 9.0;
}

} // namespace

PlayLinkedClipPlaybackSession::PlayLinkedClipPlaybackSession(
    std::shared_ptr<AppStatePlayerFactory> factory, QObject* parent)
    : QObject(parent),
      m_factory(factory ? std::move(factory) : std::make_shared<MediaAppStatePlayerFactory>())
{
}

// Owners call stop; letting go of the player releases it without further callbacks.
PlayLinkedClipPlaybackSession::~PlayLinkedClipPlaybackSession()
{
    releasePlayer();
}

// Ends every observation and pauses. The player may be inside one of its own callbacks (a
// playlist moving on to another file at a clip's end), so it is freed after the current event.
void PlayLinkedClipPlaybackSession::releasePlayer()
{
    m_statusObservation.reset();
    removeTimeObservers();
    if (!m_player)
        return;
    m_player->pause();
    (new ReleasedPlayer(std::move(m_player)))->deleteLater();
    m_player.reset();
}

void PlayLinkedClipPlaybackSession::stop()
{
    ++m_loadGeneration;
    releasePlayer();
    m_isPlaying = false;
    m_activeIndex.reset();
    m_activeClip.reset();
    m_playlistActive = false;
    m_clipProgress = 0;
    m_speedMode = PlayLinkedClipSpeedMode::normal();
    m_isSeeking = false;
    m_isHandlingClipEnd = false;
    m_clips.clear();
    publish();
}

// --- Loading -----------------------------------------------------------------------------

void PlayLinkedClipPlaybackSession::loadClip(const PlayLinkedClip& clip, bool playlist,
                                             bool autoplay)
{
    if (!clip.videoURL)
        return;
    removeTimeObservers();
    m_statusObservation.reset();
    const quint64 generation = ++m_loadGeneration;
    // The new clip's first seek must not be dropped behind a seek of the clip before.
    if (m_isSeeking) {
        m_isSeeking = false;
        ++m_seekToken;
    }
    m_activeClip = clip;
    m_speedMode = PlayLinkedClipSpeedMode::normal();
    m_isPlaying = false;
    if (needsNewPlayer(*clip.videoURL)) {
        releasePlayer();
        m_player = m_factory->makePlayer(*clip.videoURL);
        if (m_player)
            m_player->setMuted(m_isMuted);
    } else {
        m_player->pause();
    }
    publish();
    if (!m_player)
        return;
    switch (m_player->currentItemStatus()) {
    case AppStatePlayer::ItemStatus::readyToPlay:
        loadVideoMetadata();
        handleItemReady(clip, playlist, autoplay);
        return;
    case AppStatePlayer::ItemStatus::failed:
        m_isPlaying = false;
        publish();
        return;
    case AppStatePlayer::ItemStatus::unknown:
        break;
    }
    QPointer<PlayLinkedClipPlaybackSession> self(this);
    m_statusObservation = m_player->observeCurrentItemStatus(
        [self, generation, clip, playlist, autoplay](AppStatePlayer::ItemStatus status) {
            if (self && self->m_loadGeneration == generation)
                self->handleItemStatusChange(status, clip, playlist, autoplay);
        });
}

bool PlayLinkedClipPlaybackSession::needsNewPlayer(const QUrl& url) const
{
    const QString path = m_player ? m_player->currentItemUrl().toLocalFile() : QString();
    if (path.isEmpty())
        return true;
    return comparablePath(path) != comparablePath(url.toLocalFile());
}

// The clip comes by value: it lives in the status observation, which the function lets go of.
void PlayLinkedClipPlaybackSession::handleItemStatusChange(AppStatePlayer::ItemStatus status,
                                                           PlayLinkedClip clip, bool playlist,
                                                           bool autoplay)
{
    if (status == AppStatePlayer::ItemStatus::unknown || !m_player)
        return;
    m_statusObservation.reset();
    if (status == AppStatePlayer::ItemStatus::failed) {
        m_isPlaying = false;
        publish();
        return;
    }
    loadVideoMetadata();
    handleItemReady(clip, playlist, autoplay);
}

void PlayLinkedClipPlaybackSession::handleItemReady(const PlayLinkedClip& clip, bool playlist,
                                                    bool autoplay)
{
    if (!m_player)
        return;
    // The player keeps to the clip by its own means: nothing past its end or before its start
    // shows, however late the main thread hears of them.
    m_player->seekIntoPlaybackWindow(
        double(clip.startMs) / 1000.0, double(playedEndMs(clip)) / 1000.0, [&] {
            seekToMs(clip.startMs,
                     [this, playlist, autoplay] { finishClipLoad(playlist, autoplay); });
        });
}

void PlayLinkedClipPlaybackSession::finishClipLoad(bool playlist, bool autoplay)
{
    installTimeObservers(playlist);
    updateClipProgress();
    if (autoplay)
        play();
}

void PlayLinkedClipPlaybackSession::loadVideoMetadata()
{
    m_videoAspectRatio = aspectRatioOf(m_player ? m_player->presentationSize() : QSize());
    // 30 while unknown.
    const double fps = m_player ? m_player->nominalFrameRate() : 0.0;
    m_cachedNominalFPS = std::isfinite(fps) && fps > 1.0 ? fps : 30.0;
    publish();
}

// --- Time observers ------------------------------------------------------------------------

void PlayLinkedClipPlaybackSession::removeTimeObservers()
{
    m_endObserver.reset();
    m_startObserver.reset();
    m_progressObserver.reset();
}

void PlayLinkedClipPlaybackSession::installTimeObservers(bool playlist)
{
    removeTimeObservers();
    if (!m_player)
        return;
    QPointer<PlayLinkedClipPlaybackSession> self(this);
    const quint64 generation = m_loadGeneration;
    const auto alive = [self, generation] {
        return self && self->m_loadGeneration == generation;
    };
    // The player stops on the clip's last frame, or on its first when it plays backwards.
    m_endObserver = m_player->observePlayToEnd([self, alive, playlist] {
        if (alive())
            self->handleClipEnd(playlist);
    });
    m_startObserver = m_player->observePlayBackToStart([self, alive] {
        if (alive())
            self->handleClipStartReached();
    });
    m_progressObserver = m_player->addPeriodicTimeObserver(0.08, [self, alive](double) {
        if (alive())
            self->handleProgressTick();
    });
}

void PlayLinkedClipPlaybackSession::handleProgressTick()
{
    if (!m_player || !m_activeClip)
        return;
    updateClipProgress();
}

// Reverse play parks on the clip's start.
void PlayLinkedClipPlaybackSession::handleClipStartReached()
{
    if (!m_activeClip)
        return;
    pause();
    updateClipProgress();
}

void PlayLinkedClipPlaybackSession::handleClipEnd(bool playlist)
{
    if (m_isHandlingClipEnd || !m_activeClip)
        return;
    m_isHandlingClipEnd = true;
    pause();
    m_clipProgress = 1;
    publish();
    if (!m_activeIndex) {
        m_isHandlingClipEnd = false;
        return;
    }
    if (playlist) {
        const std::optional<int> next = firstPlayable(*m_activeIndex + 1, 1);
        if (!next) {
            m_playlistActive = false;
            m_isHandlingClipEnd = false;
            publish();
            return;
        }
        m_activeIndex = next;
        m_isHandlingClipEnd = false;
        loadClip(m_clips.at(*next), true, true);
        return;
    }
    // The clip parks on its end: the last frame it played, or back on its end when it is shorter
    // than the half second it played.
    if (!m_isSeeking)
        seekToMs(m_activeClip->endMs);
    m_isHandlingClipEnd = false;
}

// --- Choosing clips --------------------------------------------------------------------------

std::optional<int> PlayLinkedClipPlaybackSession::firstPlayable(int from, int step) const
{
    for (int i = from; i >= 0 && i < m_clips.size(); i += step) {
        if (m_clips.at(i).isPlayable())
            return i;
    }
    return std::nullopt;
}

void PlayLinkedClipPlaybackSession::choose(int index, bool autoplay, bool playlist)
{
    m_playlistActive = playlist;
    m_activeIndex = index;
    loadClip(m_clips.at(index), playlist, autoplay);
}

void PlayLinkedClipPlaybackSession::playClip(int index, bool autoplay)
{
    if (index < 0 || index >= m_clips.size() || !m_clips.at(index).isPlayable())
        return;
    choose(index, autoplay, false);
}

void PlayLinkedClipPlaybackSession::playAll(int startIndex)
{
    if (const std::optional<int> first = firstPlayable(std::max(startIndex, 0), 1))
        choose(*first, true, true);
}

// Within a playlist the reached clip plays on and stays part of it.
void PlayLinkedClipPlaybackSession::nextClip()
{
    if (!m_activeIndex) {
        if (const std::optional<int> first = firstPlayable(0, 1))
            playClip(*first, false);
        return;
    }
    if (const std::optional<int> next = firstPlayable(*m_activeIndex + 1, 1))
        choose(*next, m_playlistActive, m_playlistActive);
}

void PlayLinkedClipPlaybackSession::previousClip()
{
    if (!m_activeIndex) {
        if (const std::optional<int> last = firstPlayable(int(m_clips.size()) - 1, -1))
            playClip(*last, false);
        return;
    }
    if (const std::optional<int> previous = firstPlayable(*m_activeIndex - 1, -1))
        choose(*previous, m_playlistActive, m_playlistActive);
}

bool PlayLinkedClipPlaybackSession::canGoNextClip() const
{
    return m_activeIndex && firstPlayable(*m_activeIndex + 1, 1).has_value();
}

bool PlayLinkedClipPlaybackSession::canGoPreviousClip() const
{
    return m_activeIndex && firstPlayable(*m_activeIndex - 1, -1).has_value();
}
