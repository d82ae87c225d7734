// mpv's events for MediaPlayer, handled on the main thread in mpv's own style: one short
// handle... step per event or property, no step doing two things.

#include "platform/media/MediaPlayer.h"

#include "platform/media/MpvRenderHost.h"

#include <mpv/client.h>

namespace {

enum PropertyId : quint64 {
    timePositionProperty = 1,
    durationProperty,
    endReachedProperty,
    frameRateProperty,
    displayWidthProperty,
    displayHeightProperty,
    seekableProperty,
};

double doubleValue(const mpv_event_property& property, double fallback)
{
    if (property.format != MPV_FORMAT_DOUBLE || !property.data)
        return fallback;
    return *static_cast<const double*>(property.data);
}

bool flagValue(const mpv_event_property& property)
{
    return property.format == MPV_FORMAT_FLAG && property.data &&
           *static_cast<const int*>(property.data) != 0;
}

int intValue(const mpv_event_property& property)
{
    if (property.format != MPV_FORMAT_INT64 || !property.data)
        return 0;
    return int(*static_cast<const int64_t*>(property.data));
}

} // namespace

void MediaPlayer::wakeupFromMpv(void* player)
{
    auto* self = static_cast<MediaPlayer*>(player);
    if (!self->m_wakeupPending.exchange(true))
        QMetaObject::invokeMethod(self, "handleWakeup", Qt::QueuedConnection);
}

void MediaPlayer::handleWakeup()
{
    m_wakeupPending = false;
    while (m_mpv) {
        const mpv_event* event = mpv_wait_event(m_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MediaPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        handleCommandReply(event);
        break;
    case MPV_EVENT_START_FILE:
        handleStartFile(event);
        break;
    case MPV_EVENT_FILE_LOADED:
        handleFileLoaded();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        handlePlaybackRestart();
        break;
    case MPV_EVENT_END_FILE:
        handleEndFile(event);
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event);
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.reply_userdata != 0 && event.reply_userdata == m_pauseReplyId)
            handlePauseApplied();
        else if (event.reply_userdata != 0 && event.reply_userdata == m_speedPauseReplyId)
            handleSpeedPauseApplied();
        break;
    default:
        break;
    }
}

void MediaPlayer::handleCommandReply(const mpv_event& event)
{
    if (event.reply_userdata == 0)
        return;
    if (event.reply_userdata == m_loadReplyId)
        handleLoadReply(event);
    else if (event.reply_userdata == m_seekReplyId)
        handleSeekReply(event.error);
}

void MediaPlayer::handleLoadReply(const mpv_event& event)
{
    if (event.error < 0) {
        fail(mpvErrorText(event.error));
        return;
    }
    const auto* command = static_cast<const mpv_event_command*>(event.data);
    m_entryId = mpvNodeToVariant(command->result)
                    .toMap()
                    .value(QStringLiteral("playlist_entry_id"), -1)
                    .toLongLong();
}

void MediaPlayer::handleStartFile(const mpv_event& event)
{
    m_startedEntryId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
}

void MediaPlayer::handleFileLoaded()
{
    if (m_entryId < 0 || m_startedEntryId != m_entryId)
        return; // an item that was replaced before it loaded
    m_fileLoaded = true;
}

void MediaPlayer::handlePlaybackRestart()
{
    if (m_fileLoaded && m_status == MediaPlayerStatus::unknown) {
        becomeReady(); // the first frame is decoded: the time is valid now
        return;
    }
    handleSeekRestart();
}

void MediaPlayer::handleEndFile(const mpv_event& event)
{
    const auto* ended = static_cast<const mpv_event_end_file*>(event.data);
    if (ended->playlist_entry_id != m_entryId || m_entryId < 0)
        return;
    if (ended->reason == MPV_END_FILE_REASON_ERROR)
        fail(mpvErrorText(ended->error));
    else if (m_status == MediaPlayerStatus::unknown)
        fail(QStringLiteral("the file holds nothing to play"));
}

void MediaPlayer::handlePropertyChange(const mpv_event& event)
{
    const auto& property = *static_cast<const mpv_event_property*>(event.data);
    switch (event.reply_userdata) {
    case timePositionProperty:
        handleTimePosition(doubleValue(property, m_mpvTimeSeconds));
        break;
    case durationProperty:
        handleDuration(doubleValue(property, std::numeric_limits<double>::quiet_NaN()));
        break;
    case endReachedProperty:
        handleEndReached(flagValue(property));
        break;
    case frameRateProperty:
        handleFrameRate(doubleValue(property, 0.0));
        break;
    case displayWidthProperty:
        m_displayWidth = intValue(property);
        handleDisplaySize();
        break;
    case displayHeightProperty:
        m_displayHeight = intValue(property);
        handleDisplaySize();
        break;
    case seekableProperty:
        handleSeekable(flagValue(property));
        break;
    default:
        break;
    }
}

void MediaPlayer::handleTimePosition(double seconds)
{
    m_mpvTimeSeconds = seconds;
    // Seeks, reverse steps and the end set the time themselves; only forward play moves it here.
    if (m_status != MediaPlayerStatus::readyToPlay || m_seekInFlight || m_rate <= 0.0 || m_atEnd)
        return;
    const double from = m_timeSeconds;
    if (seconds < from - 0.1) {
        m_timeSeconds = seconds; // a jump mpv made on its own: not a crossing
        return;
    }
    if (seconds <= from)
        return;
    m_timeSeconds = seconds;
    m_observers.timeAdvanced(from, seconds);
}

void MediaPlayer::handlePauseApplied()
{
    m_pauseReplyId = 0;
    if (m_status != MediaPlayerStatus::readyToPlay || m_rate != 0.0 || m_seekInFlight || m_atEnd ||
        m_scrubbing)
        return;
    double seconds = 0.0;
    if (mpv_get_property(m_mpv.get(), "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return;
    m_mpvTimeSeconds = seconds;
    const double from = m_timeSeconds;
    if (seconds <= from || seconds > from + 0.5)
        return; // nothing played on, or not a step of playback
    m_timeSeconds = seconds;
    m_observers.timeAdvanced(from, seconds);
    // The pause told its observers the time it was asked at; this is where the picture stopped.
    m_observers.timeJumped();
}

void MediaPlayer::handleDuration(double seconds)
{
    if (!m_fileLoaded && !std::isnan(seconds))
        return; // left over from the item before
    if (seconds == m_durationSeconds || (std::isnan(seconds) && std::isnan(m_durationSeconds)))
        return;
    m_durationSeconds = seconds;
    emit durationChanged(seconds);
}

void MediaPlayer::handleEndReached(bool reached)
{
    m_mpvAtEnd = reached;
    if (!reached) {
        m_atEnd = false;
        return;
    }
    if (m_status == MediaPlayerStatus::readyToPlay && m_rate > 0.0 && !m_seekInFlight)
        playedToEnd();
}

void MediaPlayer::handleFrameRate(double framesPerSecond)
{
    m_frameRate = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
}

void MediaPlayer::handleDisplaySize()
{
    m_presentationSize = QSize(m_displayWidth, m_displayHeight);
    if (m_renderHost)
        m_renderHost->setVideoSize(m_presentationSize);
}

void MediaPlayer::handleSeekable(bool seekable)
{
    m_seekable = seekable;
}
