#include "platform/media/FrameGrabber.h"

#include "platform/media/FFmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

FrameGrabber::FrameGrabber(const QString& path)
{
    MediaError error;
    m_input = FFmpegInput::open(path, &error);
    if (m_input && !m_input->openDecoder({}, &error))
        m_input.reset();
    if (!m_input)
        m_error = error;
}

FrameGrabber::~FrameGrabber() = default;

bool FrameGrabber::isOpen() const
{
    return m_input != nullptr;
}

double FrameGrabber::durationSeconds() const
{
    return m_input ? m_input->durationSeconds() : std::nan("");
}

QSize FrameGrabber::naturalSize() const
{
    return m_input ? m_input->uprightSize() : QSize();
}

int64_t FrameGrabber::timestampOf(const AVFrame* frame) const
{
    return FFmpegInput::timestampOf(frame);
}

void FrameGrabber::forgetFrames()
{
    m_current.reset();
    m_next.reset();
    m_atEnd = false;
}

bool FrameGrabber::needsSeek(int64_t target) const
{
    if (!m_current && !m_next)
        return true;
    const int64_t decodedUpTo = timestampOf(m_next ? m_next.get() : m_current.get());
    if (m_current && target < timestampOf(m_current.get()))
        return true;
    if (!m_current && target < decodedUpTo)
        return false; // before the first frame after the last seek: that frame is the answer
    if (target <= decodedUpTo || m_atEnd)
        return false;
    // Decoding on is cheaper than seeking unless a key frame lies between here and the target;
    // without an index, unless the target lies far ahead.
    if (!m_input->hasIndex())
        return m_input->timeBase().secondsOf(target) - m_input->timeBase().secondsOf(decodedUpTo) >
               decodeOnWithoutIndexSeconds;
    const std::optional<int64_t> key = m_input->indexedKeyFrameAtOrBefore(target);
    return !key || *key > decodedUpTo;
}

bool FrameGrabber::seekTo(int64_t target)
{
    forgetFrames();
    FrameHandle first = makeFrame();
    const int result = m_input->seekToKeyFrameAtOrBefore(target, first.get());
    if (result == AVERROR_EOF) {
        m_atEnd = true;
        return true;
    }
    if (result < 0) {
        m_error = MediaError{MediaErrorKind::decodeFailed,
                             QStringLiteral("Decoding failed: %1").arg(ffmpegErrorText(result))};
        return false;
    }
    m_next = std::move(first);
    return decodeUpTo(target);
}

bool FrameGrabber::decodeUpTo(int64_t target)
{
    for (;;) {
        if (m_next) {
            if (timestampOf(m_next.get()) > target)
                return true;
            m_current = std::move(m_next);
        }
        if (m_atEnd)
            return true;
        FrameHandle frame = makeFrame();
        const int result = m_input->decodeNext(frame.get());
        if (result == AVERROR_EOF) {
            m_atEnd = true;
            return true;
        }
        if (result < 0) {
            m_error =
                MediaError{MediaErrorKind::decodeFailed,
                           QStringLiteral("Decoding failed: %1").arg(ffmpegErrorText(result))};
            forgetFrames();
            return false;
        }
        m_next = std::move(frame);
    }
}

QImage FrameGrabber::grab(double seconds, QSize maxSize, double* frameSeconds)
{
    if (!m_input)
        return {};
    seconds = std::max(seconds, 0.0);
    const int64_t target = m_input->shownFrameLimit(seconds);
    // Frames that cannot be the one shown at the target are not decoded (most of a long stretch
    // from the key frame): the answer stays exact.
    m_input->setDecodeLimit(target);
    const bool decoded = needsSeek(target) ? seekTo(target) : decodeUpTo(target);
    if (!decoded)
        return {};
    const AVFrame* frame = m_current ? m_current.get() : m_next.get();
    if (!frame) {
        m_error = MediaError{MediaErrorKind::decodeFailed,
                             QStringLiteral("No frame could be decoded at %1 s").arg(seconds)};
        return {};
    }
    if (frameSeconds)
        *frameSeconds = m_input->frameSeconds(frame);
    QImage image = m_converter.toImage(frame, m_input->rotationDegrees(), m_input->pixelAspect(),
                                       maxSize, QImage::Format_RGB32);
    if (image.isNull()) {
        m_error = MediaError{MediaErrorKind::decodeFailed,
                             QStringLiteral("The frame could not be converted")};
    }
    return image;
}
