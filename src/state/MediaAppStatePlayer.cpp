#include "state/MediaAppStatePlayer.h"

#include "platform/media/MediaPlayer.h"

#include <QPointer>

#include <cmath>

namespace {

AppStatePlayer::ItemStatus itemStatus(MediaPlayerStatus status)
{
    switch (status) {
    case MediaPlayerStatus::readyToPlay:
        return AppStatePlayer::ItemStatus::readyToPlay;
    case MediaPlayerStatus::failed:
        return AppStatePlayer::ItemStatus::failed;
    case MediaPlayerStatus::unknown:
        break;
    }
    return AppStatePlayer::ItemStatus::unknown;
}

class ConnectionObservation : public AppStatePlayer::Observation {
public:
    explicit ConnectionObservation(QMetaObject::Connection connection) : m_connection(connection) {}
    ~ConnectionObservation() override { QObject::disconnect(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

// Time observers die with their player, so the token only removes one from a live player.
class TimeObserverObservation : public AppStatePlayer::Observation {
public:
    TimeObserverObservation(MediaPlayer* player, MediaTimeObserverToken token)
        : m_player(player), m_token(token)
    {
    }
    ~TimeObserverObservation() override
    {
        if (m_player)
            m_player->removeTimeObserver(m_token);
    }

private:
    QPointer<MediaPlayer> m_player;
    MediaTimeObserverToken m_token;
};

} // namespace

MediaAppStatePlayer::MediaAppStatePlayer(const QUrl& videoUrl, const MpvCoreSettings& settings)
    : m_player(std::make_unique<MediaPlayer>(settings))
{
    m_player->loadFile(videoUrl.toLocalFile());
}

MediaAppStatePlayer::~MediaAppStatePlayer() = default;

void MediaAppStatePlayer::setMuted(bool muted)
{
    m_player->setMuted(muted);
}

bool MediaAppStatePlayer::isMuted() const
{
    return m_player->isMuted();
}

void MediaAppStatePlayer::pause()
{
    m_player->pause();
}

void MediaAppStatePlayer::replaceCurrentItemWithNone()
{
    m_player->clearItem();
}

bool MediaAppStatePlayer::hasCurrentItem() const
{
    return m_player->hasItem();
}

AppStatePlayer::ItemStatus MediaAppStatePlayer::currentItemStatus() const
{
    return itemStatus(m_player->status());
}

std::optional<double> MediaAppStatePlayer::currentItemDurationSeconds() const
{
    const double seconds = m_player->durationSeconds();
    return std::isfinite(seconds) ? std::optional<double>(seconds) : std::nullopt;
}

std::unique_ptr<AppStatePlayer::Observation>
MediaAppStatePlayer::observeCurrentItemStatus(std::function<void(ItemStatus)> onChange)
{
    return std::make_unique<ConnectionObservation>(
        QObject::connect(m_player.get(), &MediaPlayer::statusChanged,
                         [onChange](MediaPlayerStatus status) { onChange(itemStatus(status)); }));
}

void MediaAppStatePlayer::seekFast(double seconds, std::function<void(bool finished)> completion)
{
    m_player->seek(seconds, MediaPlayer::unlimitedTolerance, MediaPlayer::unlimitedTolerance,
                   std::move(completion));
}

void MediaAppStatePlayer::seek(double seconds, double toleranceBeforeSeconds,
                               double toleranceAfterSeconds,
                               std::function<void(bool finished)> completion)
{
    m_player->seek(seconds, toleranceBeforeSeconds, toleranceAfterSeconds, std::move(completion));
}

void MediaAppStatePlayer::stepByFrames(int count)
{
    m_player->stepByFrames(count);
}

void MediaAppStatePlayer::scrub(double seconds)
{
    m_player->scrub(seconds);
}

double MediaAppStatePlayer::currentTimeSeconds() const
{
    return m_player->currentTimeSeconds();
}

double MediaAppStatePlayer::rate() const
{
    return m_player->rate();
}

void MediaAppStatePlayer::setRate(double rate)
{
    m_player->setRate(rate);
}

bool MediaAppStatePlayer::canPlayReverse() const
{
    return m_player->canPlayReverse();
}

double MediaAppStatePlayer::nominalFrameRate() const
{
    return m_player->nominalFrameRate();
}

QSize MediaAppStatePlayer::presentationSize() const
{
    return m_player->presentationSize();
}

QString MediaAppStatePlayer::errorText() const
{
    return m_player->errorText();
}

QUrl MediaAppStatePlayer::currentItemUrl() const
{
    if (!m_player->hasItem())
        return {};
    return QUrl::fromLocalFile(m_player->filePath());
}

std::unique_ptr<AppStatePlayer::Observation>
MediaAppStatePlayer::addPeriodicTimeObserver(double intervalSeconds,
                                             std::function<void(double seconds)> onTick)
{
    const MediaTimeObserverToken token =
        m_player->addPeriodicTimeObserver(intervalSeconds, std::move(onTick));
    return std::make_unique<TimeObserverObservation>(m_player.get(), token);
}

std::unique_ptr<AppStatePlayer::Observation>
MediaAppStatePlayer::addBoundaryTimeObserver(const QList<double>& timesSeconds,
                                             std::function<void(double seconds)> onCross)
{
    const MediaTimeObserverToken token =
        m_player->addBoundaryTimeObserver(timesSeconds, std::move(onCross));
    return std::make_unique<TimeObserverObservation>(m_player.get(), token);
}

void MediaAppStatePlayer::setPlaybackWindow(double startSeconds, double endSeconds)
{
    m_player->setPlaybackWindow(startSeconds, endSeconds);
}

void MediaAppStatePlayer::clearPlaybackWindow()
{
    m_player->clearPlaybackWindow();
}

void MediaAppStatePlayer::movePlaybackWindow(double startSeconds, double endSeconds)
{
    m_player->movePlaybackWindow(startSeconds, endSeconds);
}

std::unique_ptr<AppStatePlayer::Observation>
MediaAppStatePlayer::observePlayBackToStart(std::function<void()> onStart)
{
    return std::make_unique<ConnectionObservation>(
        QObject::connect(m_player.get(), &MediaPlayer::didPlayBackToStart, std::move(onStart)));
}

std::unique_ptr<AppStatePlayer::Observation>
MediaAppStatePlayer::observePlayToEnd(std::function<void()> onEnd)
{
    return std::make_unique<ConnectionObservation>(
        QObject::connect(m_player.get(), &MediaPlayer::didPlayToEnd, std::move(onEnd)));
}

std::unique_ptr<AppStatePlayer::Observation>
MediaAppStatePlayer::observeRate(std::function<void(double rate)> onChange)
{
    return std::make_unique<ConnectionObservation>(
        QObject::connect(m_player.get(), &MediaPlayer::rateChanged, std::move(onChange)));
}

std::shared_ptr<AppStatePlayer> MediaAppStatePlayerFactory::makePlayer(const QUrl& videoUrl)
{
    return std::make_shared<MediaAppStatePlayer>(videoUrl, m_settings);
}

void MediaAppStatePlayerFactory::prepareToMakePlayer()
{
    MediaPlayer::prepareToMake(m_settings);
}
