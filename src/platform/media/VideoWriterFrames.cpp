// VideoWriter's input of pictures already in the encoder's YUV format: the export engine's frame
// path and the slide writers hand over AVFrames and never go through RGB.
#include "platform/media/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

bool VideoWriter::appendVideoFrame(const AVFrame* frame)
{
    if (m_state != State::writing)
        return false;
    if (stopIfCancelled())
        return false;
    if (!frame || frame->format != AV_PIX_FMT_YUV420P || frame->width != m_settings.size.width() ||
        frame->height != m_settings.size.height()) {
        return fail(MediaErrorKind::invalidArgument,
                    QStringLiteral("A frame must be YUV 4:2:0 of the video's size"));
    }
    const FrameHandle reference(av_frame_clone(frame));
    if (!reference)
        return fail(MediaErrorKind::encodeFailed, QStringLiteral("Out of memory for a frame"));
    return encodeNumberedFrame(reference.get());
}

bool VideoWriter::encodeNumberedFrame(AVFrame* frame)
{
    frame->pts = m_framesWritten;
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    if (!encodeVideo(frame))
        return false;
    ++m_framesWritten;
    reportProgress();
    return true;
}
