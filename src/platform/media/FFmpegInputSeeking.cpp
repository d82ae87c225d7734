// Seeking in FFmpegInput. Demuxers with an index (MP4, Matroska) land on the key frame at or
// before a time; demuxers without one (transport and program streams) land on the last packet
// at or before it, and decoding then starts at the next key frame, after the time. So every seek
// that must show a time checks where decoding starts and steps further back while it is late.

#include "platform/media/FFmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <iterator>

void FFmpegInput::restartDecoding()
{
    if (m_decoder)
        avcodec_flush_buffers(m_decoder.get());
    m_draining = false;
    m_latestSentUpToLimit.reset();
}

bool FFmpegInput::seek(double seconds)
{
    const int64_t target = toStreamTime(seconds);
    if (m_video->start_time == AV_NOPTS_VALUE ? seconds <= 0.0 : target <= m_video->start_time)
        return rewind();
    int result = av_seek_frame(m_format.get(), m_video->index, target, AVSEEK_FLAG_BACKWARD);
    if (result < 0)
        result = avformat_seek_file(m_format.get(), m_video->index, INT64_MIN, target, target, 0);
    restartDecoding();
    return result >= 0;
}

bool FFmpegInput::rewind()
{
    // Streams without a header (transport and program streams) go back by bytes: sought by
    // time to their first timestamp, they land on the last packet at or before it, which need
    // not be the first key frame.
    int result = -1;
    if (m_format->iformat->flags & AVFMT_TS_DISCONT)
        result = av_seek_frame(m_format.get(), -1, 0, AVSEEK_FLAG_BYTE);
    if (result < 0) {
        const int64_t start = m_video->start_time != AV_NOPTS_VALUE ? m_video->start_time : 0;
        result = av_seek_frame(m_format.get(), m_video->index, start, AVSEEK_FLAG_BACKWARD);
        if (result < 0)
            result = avformat_seek_file(m_format.get(), m_video->index, INT64_MIN, start, start, 0);
    }
    restartDecoding();
    return result >= 0;
}

int FFmpegInput::decodeFirstKeyFrame(AVFrame* frame)
{
    // Some decoders hand out the frames that follow a seek before the first key frame (MPEG-2's
    // P pictures, drawn on grey): they are not pictures of the file. A file that flags no key
    // frame at all still gives its first frame after a while.
    constexpr int framesWithoutKey = 600;
    for (int skipped = 0;; ++skipped) {
        const int result = decodeNext(frame);
        if (result < 0)
            return result;
        if (frame->key_frame || frame->pict_type == AV_PICTURE_TYPE_I ||
            skipped >= framesWithoutKey)
            return 0;
        av_frame_unref(frame);
    }
}

bool FFmpegInput::seekBackBy(double seconds, double back)
{
    const bool rewinding = back == seekBackSteps[std::size(seekBackSteps) - 1] ||
                           seconds - back <= m_timeBase.secondsOf(m_video->start_time);
    if (rewinding)
        rewind();
    else
        seek(seconds - back);
    return rewinding;
}

int FFmpegInput::seekToKeyFrameAtOrBefore(int64_t limit, AVFrame* firstFrame)
{
    const double seconds = m_timeBase.secondsOf(limit);
    for (const double back : seekBackSteps) {
        av_frame_unref(firstFrame);
        const bool rewinding = seekBackBy(seconds, back);
        const int result = decodeFirstKeyFrame(firstFrame);
        if (result < 0 && (result != AVERROR_EOF || rewinding))
            return result;
        if (result == 0) {
            const int64_t timestamp = timestampOf(firstFrame);
            if (rewinding || timestamp <= limit || isFirstFrame(timestamp))
                return 0;
        }
    }
    return AVERROR_EOF;
}

int FFmpegInput::readKeyPacketsUpTo(int64_t limit, bool rewound, AVPacket* packet)
{
    // An index lands the demuxer on the key frame itself. Reading on would not help: the MP4
    // demuxer stamps the key frames it reads after skipping others with wrong presentation times.
    const bool firstOnly = hasIndex();
    PacketHandle next = makePacket();
    bool found = false;
    for (;;) {
        const int read = readVideoPacket(next.get());
        if (read < 0)
            return found ? 0 : read;
        if (!(next->flags & AV_PKT_FLAG_KEY)) {
            av_packet_unref(next.get()); // demuxers without an index return every packet
            continue;
        }
        const int64_t timestamp = timestampOf(next.get());
        if (timestamp > limit && (found || !(rewound || isFirstFrame(timestamp)))) {
            av_packet_unref(next.get());
            return found ? 0 : AVERROR(EAGAIN); // landed after the limit: step back
        }
        av_packet_unref(packet);
        av_packet_move_ref(packet, next.get());
        found = true;
        if (timestamp > limit || firstOnly)
            return 0; // the file's first (after the time asked for), or the indexed one
    }
}

int FFmpegInput::seekToKeyPacketAtOrBefore(int64_t limit, AVPacket* packet)
{
    const double seconds = m_timeBase.secondsOf(limit);
    for (const double back : seekBackSteps) {
        const bool rewinding = seekBackBy(seconds, back);
        av_packet_unref(packet);
        const int result = readKeyPacketsUpTo(limit, rewinding, packet);
        if (result == 0 || (result != AVERROR(EAGAIN) && result != AVERROR_EOF) || rewinding)
            return result == AVERROR(EAGAIN) ? AVERROR_EOF : result;
    }
    return AVERROR_EOF;
}
