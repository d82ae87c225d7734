#include "state/MediaAppStatePlayer.h"

#include "platform/media/MediaPlayer.h"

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

} // namespace

MediaAppStatePlayer::MediaAppStatePlayer(const QUrl& videoUrl)
    : m_player(std::make_unique<MediaPlayer>())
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

std::shared_ptr<AppStatePlayer> MediaAppStatePlayerFactory::makePlayer(const QUrl& videoUrl)
{
    return std::make_shared<MediaAppStatePlayer>(videoUrl);
}
