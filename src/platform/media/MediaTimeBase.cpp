#include "platform/media/MediaTimeBase.h"

#include "platform/media/FrameTiming.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>

MediaTimeBase::MediaTimeBase(const AVFormatContext* format, const AVStream* stream)
    : m_secondsPerTick(av_q2d(stream->time_base))
{
    // The container's start is the earliest of its streams, as the player rebases it; the
    // stream's own start stands in when the container does not say.
    if (format->start_time != AV_NOPTS_VALUE)
        m_originSeconds = double(format->start_time) / AV_TIME_BASE;
    else if (stream->start_time != AV_NOPTS_VALUE)
        m_originSeconds = stream->start_time * m_secondsPerTick;
}

double MediaTimeBase::secondsOf(int64_t timestamp) const
{
    return timestamp == AV_NOPTS_VALUE ? 0.0 : timestamp * m_secondsPerTick - m_originSeconds;
}

int64_t MediaTimeBase::timestampOf(double seconds) const
{
    return int64_t(std::llround((seconds + m_originSeconds) / m_secondsPerTick));
}

int64_t MediaTimeBase::shownFrameLimit(double seconds) const
{
    const double limit = seconds + frameTimeToleranceSeconds + frameTimeSlackSeconds;
    return int64_t(std::floor((limit + m_originSeconds) / m_secondsPerTick));
}
