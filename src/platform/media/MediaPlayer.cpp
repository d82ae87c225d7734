#include "platform/media/MediaPlayer.h"

#include "platform/media/FrameScrubber.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaLog.h"
#include "platform/media/MpvRenderHost.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Without an OpenGL context a player runs without a picture.
MpvCoreSettings coreSettingsFor(const MpvCoreSettings& settings)
{
    MpvCoreSettings coreSettings = settings;
    if (coreSettings.rendersVideo && !MpvRenderHost::openGLAvailable())
        coreSettings.rendersVideo = false;
    return coreSettings;
}

} // namespace

void MediaPlayer::prepareToMake(const MpvCoreSettings& settings)
{
    prepareMpvCore(coreSettingsFor(settings));
}

MediaPlayer::MediaPlayer(const MpvCoreSettings& settings, QObject* parent)
    : QObject(parent), m_observers([this] { return currentTimeSeconds(); })
{
    const MpvCoreSettings coreSettings = coreSettingsFor(settings);
    if (coreSettings.rendersVideo != settings.rendersVideo)
        qCDebug(lcMedia,
                "Video output unavailable (no OpenGL context); the player runs without a picture.");
    m_mpv = createMpvCore(coreSettings, &m_unavailableReason);
    if (!m_mpv) {
        qCDebug(lcMedia).noquote() << "Media player unavailable:" << m_unavailableReason;
        return;
    }
    if (coreSettings.rendersVideo) {
        m_renderHost = MpvRenderHost::create(m_mpv.get());
        // Without a render context vo=libmpv cannot start, and a file without sound would fail.
        if (!m_renderHost)
            mpv_set_property_string(m_mpv.get(), "vo", "null");
    }
    observeProperties();
    m_reverseTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_reverseTimer, &QTimer::timeout, this, &MediaPlayer::handleReverseTick);
    m_speedStepTimer.setTimerType(Qt::PreciseTimer);
    m_framesShownTimer.setTimerType(Qt::PreciseTimer);
    m_framesShownTimer.setInterval(2);
    connect(&m_framesShownTimer, &QTimer::timeout, this, &MediaPlayer::handleFramesShownTick);
    connect(&m_speedStepTimer, &QTimer::timeout, this, &MediaPlayer::stepSpeedTowardsRate);
    mpv_set_wakeup_callback(m_mpv.get(), &MediaPlayer::wakeupFromMpv, this);
}

MediaPlayer::~MediaPlayer()
{
    m_observers.removeAll();
    if (m_mpv)
        mpv_set_wakeup_callback(m_mpv.get(), nullptr, nullptr);
    m_renderHost.reset();
    m_mpv.reset();
}

void MediaPlayer::observeProperties()
{
    mpv_handle* core = m_mpv.get();
    mpv_observe_property(core, 1, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(core, 2, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(core, 3, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(core, 4, "container-fps", MPV_FORMAT_DOUBLE);
    mpv_observe_property(core, 5, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(core, 6, "dheight", MPV_FORMAT_INT64);
    mpv_observe_property(core, 7, "seekable", MPV_FORMAT_FLAG);
}

void MediaPlayer::loadFile(const QString& path)
{
    resetItemState();
    beginOpening();
    if (m_renderHost)
        m_renderHost->releasePictures(PictureHold::clearing, false); // the opening holds them
    // An absolute path: mpv never takes it for a URL, a protocol or an option.
    m_filePath = path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_loadReplyId = m_nextReplyId++;
    if (m_filePath.isEmpty() || !m_mpv) {
        const QString reason = m_mpv ? QStringLiteral("no file given") : m_unavailableReason;
        const quint64 load = m_loadReplyId;
        QMetaObject::invokeMethod(
            this,
            [this, load, reason] {
                if (m_loadReplyId == load)
                    fail(reason);
            },
            Qt::QueuedConnection);
        return;
    }
    pauseMpv();
    // mpv readies the new item's sound at the speed it has.
    m_soundSpeed = m_mpvSpeed;
    if (m_renderHost && m_renderHost->drawsInSoftware()) {
        // The file's rotation goes into the filters before mpv opens it, so that its first
        // picture and its display size are upright.
        const quint64 load = m_loadReplyId;
        readFrameTiming([this, load](const MediaAsset& asset) {
            applyRotationFilter(asset.isValid() ? asset.rotationDegrees() : 0);
            sendCommand({QStringLiteral("loadfile"), m_filePath, QStringLiteral("replace")}, load);
        });
        return;
    }
    sendCommand({QStringLiteral("loadfile"), m_filePath, QStringLiteral("replace")}, m_loadReplyId);
    readFrameTiming();
}

void MediaPlayer::applyRotationFilter(int clockwiseDegrees)
{
    const char* filters = clockwiseDegrees == 90    ? "lavfi=[transpose=clock]"
                          : clockwiseDegrees == 180 ? "lavfi=[hflip,vflip]"
                          : clockwiseDegrees == 270 ? "lavfi=[transpose=cclock]"
                                                    : "";
    mpv_set_property_string(m_mpv.get(), "vf", filters);
}

namespace {

// How many frames a second the closest frames of the file may come: its average rate, unless
// FFmpeg saw frames closer together than that near the start. A base rate far above the
// average is a time base (90000, or 120 for a 30 fps phone video), not a spacing of frames.
double closestFrameRate(const MediaAsset& asset)
{
    const double average = asset.nominalFrameRate();
    const double base = asset.baseFrameRate();
    if (average > 0.0 && base > average * 1.05 && base <= average * 2.5)
        return base;
    return average;
}

} // namespace

void MediaPlayer::readFrameTiming(std::function<void(const MediaAsset&)> then)
{
    // Read off the main thread while mpv opens the file; the item is ready once both are done,
    // so that no exact seek aims by the average of a variable-rate file.
    const quint64 serial = ++m_frameTimingSerial;
    m_frameTimingPending = true;
    MediaAsset::loadAsync(m_filePath, this, [this, serial, then](const MediaAsset& asset) {
        if (serial != m_frameTimingSerial)
            return; // another item since
        m_frameTimingPending = false;
        m_closestFrameRate = asset.isValid() ? closestFrameRate(asset) : 0.0;
        m_hasSound = asset.isValid() && asset.hasAudio();
        m_pictureEndSeconds =
            asset.isValid() ? asset.videoEndSeconds() : std::numeric_limits<double>::quiet_NaN();
        if (then)
            then(asset);
        if (std::exchange(m_readyWaitsForFrameTiming, false) &&
            m_status == MediaPlayerStatus::unknown && m_fileLoaded)
            becomeReady();
    });
}

void MediaPlayer::clearItem()
{
    resetItemState();
    endOpening();
    m_filePath.clear();
    if (!m_mpv)
        return;
    // mpv goes on rendering the item for a while after the stop (its first picture, while it
    // opened): with no item, no picture reaches the surfaces until the next item's.
    if (m_renderHost)
        m_renderHost->holdPictures(PictureHold::clearing);
    sendCommand({QStringLiteral("stop")}, 0);
}

void MediaPlayer::resetItemState()
{
    endScrub();
    m_scrubber.reset();
    cancelSeeks();
    stopReverse();
    updateRate(0.0);
    m_loadReplyId = 0;
    m_entryId = -1;
    m_fileLoaded = false;
    m_errorText.clear();
    m_timeSeconds = 0.0;
    m_mpvTimeSeconds = 0.0;
    m_firstFrameSeconds = 0.0;
    if (m_demuxerSeekOffsetSeconds != 0.0) {
        m_demuxerSeekOffsetSeconds = 0.0;
        setMpvDouble("hr-seek-demuxer-offset", 0.0);
    }
    m_atEnd = false;
    m_mpvAtEnd = false;
    clearPlaybackWindow();
    applyWindowStartForLoading(); // the next item opens at its start
    m_frameRate = 0.0;
    ++m_frameTimingSerial;
    m_frameTimingPending = false;
    m_readyWaitsForFrameTiming = false;
    m_closestFrameRate = 0.0;
    m_hasSound = false;
    m_playWaitsForLanding = false;
    m_pictureEndSeconds = std::numeric_limits<double>::quiet_NaN();
    if (!std::isnan(m_durationSeconds)) {
        m_durationSeconds = std::numeric_limits<double>::quiet_NaN();
        emit durationChanged(m_durationSeconds);
    }
    setStatus(MediaPlayerStatus::unknown);
}

void MediaPlayer::readItemProperties()
{
    // Property changes may come after the first frame: ready means these are known.
    mpv_handle* core = m_mpv.get();
    double seconds = 0.0;
    if (mpv_get_property(core, "time-pos", MPV_FORMAT_DOUBLE, &seconds) >= 0)
        m_mpvTimeSeconds = seconds;
    if (mpv_get_property(core, "duration", MPV_FORMAT_DOUBLE, &seconds) >= 0)
        handleDuration(seconds);
    double framesPerSecond = 0.0;
    if (mpv_get_property(core, "container-fps", MPV_FORMAT_DOUBLE, &framesPerSecond) >= 0)
        handleFrameRate(framesPerSecond);
    int64_t width = 0;
    int64_t height = 0;
    if (mpv_get_property(core, "dwidth", MPV_FORMAT_INT64, &width) >= 0 &&
        mpv_get_property(core, "dheight", MPV_FORMAT_INT64, &height) >= 0) {
        m_displayWidth = int(width);
        m_displayHeight = int(height);
        handleDisplaySize();
    }
    int seekable = 0;
    if (mpv_get_property(core, "seekable", MPV_FORMAT_FLAG, &seekable) >= 0)
        handleSeekable(seekable != 0);
}

void MediaPlayer::becomeReady()
{
    if (m_frameTimingPending) {
        m_readyWaitsForFrameTiming = true;
        return;
    }
    readItemProperties();
    m_timeSeconds = m_mpvTimeSeconds;
    // mpv shows the first picture on loading, unless it opened the item at a window's start.
    m_firstFrameSeconds = m_opensAtWindowStart ? 0.0 : m_mpvTimeSeconds;
    setStatus(MediaPlayerStatus::readyToPlay);
    emit readyToPlay();
    if (m_status != MediaPlayerStatus::readyToPlay)
        return; // a slot replaced or cleared the item
    // The seek asked for while loading goes before the rate, which plays on from where it lands.
    if (m_seekWaiting && !m_seekInFlight) {
        SeekRequest waiting = std::move(*m_seekWaiting);
        m_seekWaiting.reset();
        sendSeek(std::move(waiting));
    } else if (!m_seekInFlight && !m_seekWaiting && m_hasWindow &&
               !showsFrameAt(m_windowStartSeconds)) {
        seek(m_windowStartSeconds, 0, 0); // mpv opened elsewhere than the window's start
    }
    if (!m_seekInFlight && !m_seekWaiting)
        settleOpening();
}

void MediaPlayer::fail(const QString& errorText)
{
    qCDebug(lcMedia).noquote() << "Media player could not open" << m_filePath << ":" << errorText;
    cancelSeeks();
    stopReverse();
    updateRate(0.0);
    endOpening();
    m_errorText = errorText;
    setStatus(MediaPlayerStatus::failed);
}

void MediaPlayer::setStatus(MediaPlayerStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}

double MediaPlayer::currentTimeSeconds() const
{
    if (m_status != MediaPlayerStatus::readyToPlay)
        return std::numeric_limits<double>::quiet_NaN();
    return m_timeSeconds;
}

bool MediaPlayer::canPlayReverse() const
{
    return m_status == MediaPlayerStatus::readyToPlay && m_seekable;
}

void MediaPlayer::setRate(double rate)
{
    if (!std::isfinite(rate))
        return;
    if (rate > 0.0 && (m_atEnd || atWindowEnd() || (m_mpvAtEnd && !m_seekInFlight)))
        return; // nothing left to play forwards: the rate stays 0
    // While the item opens, or an exact seek is on its way, mpv stays paused: nothing moves.
    if (m_seekInFlight && !m_seekInFlight->exact && !m_opening && (rate > 0.0) != (m_rate > 0.0))
        m_seekInFlight->playbackMoved = true;
    const bool stopsForwardPlay = m_rate > 0.0 && rate == 0.0 && !m_opening;
    updateRate(rate);
    // Its seek goes with the rate asked: forward play starts from its landing.
    if (rate != 0.0)
        bringMpvToTheScrub();
    // mpv may show one more frame before it stops: its time is read once the pause is done. A
    // pause asked again meanwhile keeps that read; only playing on drops it.
    if (stopsForwardPlay)
        m_pauseReplyId = m_nextReplyId++;
    else if (rate != 0.0)
        m_pauseReplyId = 0;
    applyRate();
}

void MediaPlayer::updateRate(double rate)
{
    if (rate == m_rate)
        return;
    m_rate = rate;
    emit rateChanged(rate);
    if (m_status == MediaPlayerStatus::readyToPlay)
        m_observers.setPlaying(rate != 0.0);
}

void MediaPlayer::applyRate()
{
    if (m_status != MediaPlayerStatus::readyToPlay || m_opening)
        return;
    m_observers.setPlaying(m_rate != 0.0);
    if (m_rate < 0.0) {
        pauseMpv();
        startReverse();
        return;
    }
    stopReverse();
    if (m_rate > 0.0) {
        startForwardPlay();
        return;
    }
    pauseMpv(m_pauseReplyId);
}

namespace {

// The sound mpv holds ahead of what is heard: its own buffer (audio-buffer, 0.2 s) and the
// output's (0.2 s for the null output, 0.1 to 0.2 s for PulseAudio's, PipeWire's and ALSA's).
constexpr double heldSoundSeconds = 0.4;
// A larger move of its clock is left to a seek to the frame shown (see readySoundForSpeed).
constexpr double maxSoundClockJumpFrames = 3.0;

} // namespace

double MediaPlayer::framesPerSecond() const
{
    return m_frameRate > 0.0 ? m_frameRate : 30.0; // where the item tells none
}

void MediaPlayer::startForwardPlay()
{
    // Paused for a new speed: the frames mpv gave its video output show first.
    if (m_speedPauseReplyId != 0 || m_framesShownTimer.isActive())
        return;
    // Play goes on from the frame an exact seek lands on, once it has (a landing a frame late is
    // stepped back first).
    if (exactSeekPending()) {
        m_playWaitsForLanding = true;
        pauseMpv();
        return;
    }
    const double speed = mpvSpeed(m_rate);
    if (m_hasSound && speed != m_soundSpeed && !m_scrubbing) {
        // From rest, or a change during play too large for mpv to take in without a leap.
        const double jumpFrames = soundClockJumpFrames(speed);
        if (!m_mpvPlays || jumpFrames > maxSoundClockJumpFrames) {
            readySoundForSpeed();
            return;
        }
        // A step a moment ago: this one waits for the next.
        if (jumpFrames > 1.0 || m_speedStepTimer.isActive()) {
            if (!m_speedStepTimer.isActive())
                stepSpeedTowardsRate();
            return;
        }
    }
    m_speedStepTimer.stop();
    setMpvSpeed(speed);
    m_soundSpeed = speed; // played on at this speed from now on
    m_mpvPlays = true;
    setMpvFlag("pause", false);
}

// mpv counts the sound it holds at its output as played at the speed it has now: a new speed
// during play moves its clock for the sound by the difference of the speeds times what it holds
// (ahead when slowing down, back when speeding up), and the picture follows the clock. mpv takes
// in a move of about a frame by showing a few frames a little early or late; from two frames on
// it drops frames to catch up, or the picture stands.
double MediaPlayer::soundClockJumpFrames(double speed) const
{
    return std::abs(speed - m_soundSpeed) * heldSoundSeconds * framesPerSecond();
}

// A move of a few frames (a step of a slow motion's ramp) goes to mpv in steps of a frame's move
// each, two frames apart: every frame shows, without the stand of a seek at each step.
void MediaPlayer::stepSpeedTowardsRate()
{
    const double speed = mpvSpeed(m_rate);
    if (!m_mpvPlays || m_rate <= 0.0 || speed == m_soundSpeed) {
        m_speedStepTimer.stop();
        return;
    }
    const double fps = framesPerSecond();
    const double maxStep = 1.0 / (heldSoundSeconds * fps);
    const double next = m_soundSpeed + std::clamp(speed - m_soundSpeed, -maxStep, maxStep);
    setMpvSpeed(next);
    m_soundSpeed = next;
    m_speedStepTimer.start(int(std::ceil(2000.0 / fps)));
}

double MediaPlayer::mpvSpeed(double rate)
{
    return std::clamp(rate, 0.01, 100.0);
}

void MediaPlayer::setMpvSpeed(double speed)
{
    if (speed == m_mpvSpeed)
        return;
    m_mpvSpeed = speed;
    setMpvDouble("speed", speed);
}

void MediaPlayer::pauseMpv(quint64 replyId)
{
    m_mpvPlays = false;
    m_speedStepTimer.stop();
    m_speedPauseReplyId = 0;
    m_framesShownTimer.stop();
    setMpvFlag("pause", true, replyId);
}

bool MediaPlayer::exactSeekPending() const
{
    return (m_seekInFlight && m_seekInFlight->exact) || (m_seekWaiting && m_seekWaiting->exact);
}

// mpv readies an item's sound as a seek lands (paused, too) at the speed it has then, and counts
// what it holds at its output as played at the speed it has when it plays: started at another
// speed, its clock for the sound runs ahead of (or behind) the picture, and the picture leaps
// ahead (or stands) to catch up. So a new speed goes to mpv with a seek to the frame shown, the
// picture unchanged, and play starts once it has landed. During play, mpv has given its video
// output the frames up to its time ahead of their time, which a seek would drop: it pauses
// first, they show in turn, and the seek goes to the last of them.
void MediaPlayer::readySoundForSpeed()
{
    if (m_mpvPlays && m_renderHost) {
        const quint64 reply = m_nextReplyId++;
        pauseMpv(reply);
        m_speedPauseReplyId = reply; // handleSpeedPauseApplied
        return;
    }
    readLandedTime();
    seek(showsFrameAt(m_timeSeconds) ? m_timeSeconds : m_mpvTimeSeconds, 0, 0);
}

namespace {

// The video output's frames show within a second, whatever the speed.
constexpr qint64 maxFramesShownMs = 1000;
// How late mpv's video output may hand on a frame after its time, or after the frame before.
constexpr double handOnSlackSeconds = 0.025;

} // namespace

void MediaPlayer::handleSpeedPauseApplied()
{
    m_speedPauseReplyId = 0;
    m_framesShownSince.start();
    m_framesShownTimer.start();
}

void MediaPlayer::handleFramesShownTick()
{
    const double frameSeconds = 1.0 / (framesPerSecond() * m_soundSpeed);
    if (m_renderHost->mayHandOnAFrame(frameSeconds, handOnSlackSeconds) &&
        m_framesShownSince.elapsed() < maxFramesShownMs)
        return;
    m_framesShownTimer.stop();
    if (m_rate > 0.0 && m_status == MediaPlayerStatus::readyToPlay)
        startForwardPlay();
}

void MediaPlayer::playedToEnd()
{
    const double from = m_timeSeconds;
    m_timeSeconds = std::isfinite(m_durationSeconds) ? m_durationSeconds : m_mpvTimeSeconds;
    if (m_hasWindow)
        m_timeSeconds = std::min(m_timeSeconds, m_windowEndSeconds);
    m_atEnd = true;
    m_observers.timeAdvanced(from, m_timeSeconds);
    updateRate(0.0);
    pauseMpv();
    emit didPlayToEnd();
}

void MediaPlayer::setMuted(bool muted)
{
    m_muted = muted;
    setMpvFlag("mute", muted);
}

void MediaPlayer::setVolume(double volume)
{
    m_volume = std::clamp(std::isfinite(volume) ? volume : 1.0, 0.0, 1.0);
    setMpvDouble("volume", m_volume * 100.0);
}

MediaTimeObserverToken MediaPlayer::addPeriodicTimeObserver(double intervalSeconds,
                                                            TimeCallback callback)
{
    return m_observers.addPeriodic(intervalSeconds, std::move(callback));
}

MediaTimeObserverToken MediaPlayer::addBoundaryTimeObserver(const QList<double>& timesSeconds,
                                                            TimeCallback callback)
{
    return m_observers.addBoundary(timesSeconds, std::move(callback));
}

void MediaPlayer::removeTimeObserver(MediaTimeObserverToken token)
{
    m_observers.remove(token);
}

QImage MediaPlayer::videoFrameImage() const
{
    if (!m_mpv || m_status != MediaPlayerStatus::readyToPlay)
        return {};
    const char* arguments[] = {"screenshot-raw", "video", nullptr};
    mpv_node result;
    if (mpv_command_ret(m_mpv.get(), arguments, &result) < 0)
        return {};
    const QVariantMap shot = mpvNodeToVariant(result).toMap();
    mpv_free_node_contents(&result);
    const int width = shot.value(QStringLiteral("w")).toInt();
    const int height = shot.value(QStringLiteral("h")).toInt();
    const int stride = shot.value(QStringLiteral("stride")).toInt();
    const QByteArray data = shot.value(QStringLiteral("data")).toByteArray();
    if (shot.value(QStringLiteral("format")).toString() != QLatin1String("bgr0") || width <= 0 ||
        height <= 0 || stride < width * 4 || data.size() < qsizetype(stride) * height)
        return {};
    const QImage view(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                      QImage::Format_RGB32);
    return view.copy();
}

void MediaPlayer::setMpvFlag(const char* name, bool value, quint64 replyId)
{
    if (!m_mpv)
        return;
    int flag = value ? 1 : 0;
    mpv_set_property_async(m_mpv.get(), replyId, name, MPV_FORMAT_FLAG, &flag);
}

void MediaPlayer::setMpvDouble(const char* name, double value)
{
    if (!m_mpv)
        return;
    mpv_set_property_async(m_mpv.get(), 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MediaPlayer::sendCommand(const QStringList& arguments, quint64 replyId)
{
    if (!m_mpv)
        return;
    std::vector<QByteArray> texts;
    for (const QString& argument : arguments)
        texts.push_back(argument.toUtf8());
    std::vector<const char*> pointers;
    for (const QByteArray& text : texts)
        pointers.push_back(text.constData());
    pointers.push_back(nullptr);
    mpv_command_async(m_mpv.get(), replyId, pointers.data());
}
