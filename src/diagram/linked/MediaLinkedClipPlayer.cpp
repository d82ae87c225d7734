#include "diagram/linked/PlayLinkedClipPlayer.h"

#include "platform/media/MediaPlayer.h"

#include <QPointer>
#include <QSizeF>

#include <cmath>

namespace {

PlayLinkedClipPlayer::Status statusOf(MediaPlayerStatus status)
{
    switch (status) {
    case MediaPlayerStatus::readyToPlay:
        return PlayLinkedClipPlayer::Status::readyToPlay;
    case MediaPlayerStatus::failed:
        return PlayLinkedClipPlayer::Status::failed;
    case MediaPlayerStatus::unknown:
        break;
    }
    return PlayLinkedClipPlayer::Status::unknown;
}

// A MediaPlayer owned through deleteLater: a session may let go of it from inside one of its
// callbacks.
class MediaLinkedClipPlayer final : public PlayLinkedClipPlayer {
public:
    MediaLinkedClipPlayer(const QString& path, bool muted, const MpvCoreSettings& settings)
        : m_player(new MediaPlayer(settings))
    {
        m_player->setMuted(muted);
        QObject::connect(m_player, &MediaPlayer::statusChanged, m_player,
                         [this](MediaPlayerStatus status) {
                             // A copy: the handler may replace itself while it runs.
                             if (const auto handler = m_statusHandler)
                                 handler(statusOf(status));
                         });
        m_player->loadFile(path);
    }

    ~MediaLinkedClipPlayer() override
    {
        if (!m_player)
            return;
        QObject::disconnect(m_player, nullptr, nullptr, nullptr);
        m_player->pause();
        m_player->deleteLater();
    }

    QString filePath() const override { return m_player->filePath(); }
    Status status() const override { return statusOf(m_player->status()); }
    void setStatusHandler(std::function<void(Status)> handler) override
    {
        m_statusHandler = std::move(handler);
    }
    double currentTimeSeconds() const override { return m_player->currentTimeSeconds(); }
    double rate() const override { return m_player->rate(); }
    void setRate(double rate) override { m_player->setRate(rate); }
    void pause() override { m_player->pause(); }
    bool canPlayReverse() const override { return m_player->canPlayReverse(); }
    void seekExactly(double seconds, std::function<void(bool)> completion) override
    {
        m_player->seek(seconds, 0.0, 0.0, std::move(completion));
    }
    Token addBoundaryObserver(double seconds, std::function<void()> callback) override
    {
        return m_player->addBoundaryTimeObserver({seconds},
                                                 [callback = std::move(callback)](double) {
                                                     callback();
                                                 });
    }
    Token addPeriodicObserver(double intervalSeconds, std::function<void()> callback) override
    {
        return m_player->addPeriodicTimeObserver(intervalSeconds,
                                                 [callback = std::move(callback)](double) {
                                                     callback();
                                                 });
    }
    void removeObserver(Token token) override { m_player->removeTimeObserver(token); }
    bool isMuted() const override { return m_player->isMuted(); }
    void setMuted(bool muted) override { m_player->setMuted(muted); }
    double aspectRatio() const override
    {
        const QSizeF size = m_player->presentationSize();
        if (size.width() > 0.5 && size.height() > 0.5)
            return std::max(size.width() / size.height(), 0.01);
        return 16.0 / 9.0;
    }
    double nominalFrameRate() const override
    {
        const double fps = m_player->nominalFrameRate();
        return std::isfinite(fps) && fps > 1.0 ? fps : 30.0;
    }
    MediaPlayer* mediaPlayer() const override { return m_player; }

private:
    QPointer<MediaPlayer> m_player;
    std::function<void(Status)> m_statusHandler;
};

} // namespace

PlayLinkedClipPlayerFactory mediaPlayerLinkedClipPlayerFactory(bool rendersVideo, bool playsAudio)
{
    return [rendersVideo, playsAudio](const QString& path, bool muted) {
        return std::make_unique<MediaLinkedClipPlayer>(path, muted,
                                                       MpvCoreSettings{rendersVideo, playsAudio});
    };
}
