#include "export/SlideFrameEncoding.h"

#include "platform/media/VideoWriter.h"

bool appendRepeatedSlideFrame(VideoWriter& writer, const QImage& picture, int count,
                              const std::atomic<bool>* cancel,
                              const std::function<void(int framesWritten)>& progress)
{
    for (int frame = 0; frame < count; ++frame) {
        if (cancel && cancel->load())
            writer.cancel();
        if (!writer.appendFrame(picture))
            return false;
        if (progress)
            progress(frame + 1);
    }
    return true;
}
