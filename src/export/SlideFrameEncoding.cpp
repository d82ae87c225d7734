#include "export/SlideFrameEncoding.h"

#include "platform/media/VideoWriter.h"
#include "platform/media/YuvPictureConversion.h"

bool appendRepeatedSlideFrame(VideoWriter& writer, const QImage& picture, int count,
                              const std::atomic<bool>* cancel,
                              const std::function<void(int framesWritten)>& progress)
{
    // Converted once; the encoder takes a reference to the same frame each time. A picture
    // that cannot be converted goes through appendFrame, which reports the failure.
    const FrameHandle converted = yuvFrameOfPicture(picture, writer.frameSize(), Qt::black);
    for (int frame = 0; frame < count; ++frame) {
        if (cancel && cancel->load())
            writer.cancel();
        const bool appended =
            converted ? writer.appendVideoFrame(converted.get()) : writer.appendFrame(picture);
        if (!appended)
            return false;
        if (progress)
            progress(frame + 1);
    }
    return true;
}
