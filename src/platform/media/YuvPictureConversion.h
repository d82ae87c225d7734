#pragma once

#include "platform/media/FFmpegHandles.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>

// A picture as the H.264 encoder takes it: fitted inside `size` (aspect kept, centred on
// `background`) and converted to YUV 4:2:0, BT.709 from 720 lines up and BT.601 below, the way
// VideoWriter::appendFrame() encodes every picture. Any thread.

// Into `target`, a writable YUV 4:2:0 frame of `size`; `scaler` keeps the conversion between
// calls. False when the picture cannot be converted.
bool convertPictureToYuvFrame(const QImage& picture, QSize size, const QColor& background,
                              SwsContextHandle& scaler, AVFrame* target);

// A new frame of `size` holding the picture, for a caller that hands one picture to
// VideoWriter::appendVideoFrame() many times; null when it cannot be converted.
FrameHandle yuvFrameOfPicture(const QImage& picture, QSize size, const QColor& background);

// A new writable YUV 4:2:0 frame of `size`; null when there is no memory for it.
FrameHandle makeYuvFrame(QSize size);

// convertPictureToYuvFrame() for a stream of pictures: the scaler and the padded picture it
// reads are kept between calls, so a frame costs no new memory (fresh pages are zeroed by the
// system, which took as long as the conversion itself). The bytes are those of
// convertPictureToYuvFrame() whatever the number of threads. One thread at a time calls it.
class YuvPictureConverter {
public:
    // `scalerThreads` threads share each conversion into a reference-counted frame: more than
    // one for a writer whose conversion holds up its encoder, one where several converters
    // already run side by side.
    YuvPictureConverter(QSize size, const QColor& background, int scalerThreads = 1);
    bool convert(const QImage& picture, AVFrame* target);

    // A picture whose memory is a reference-counted frame: the scaler reads it in place.
    struct PaddedPicture {
        FrameHandle frame;
        QImage image; // over frame's buffer
    };

private:
    bool convertBetweenBars(const QImage& picture, AVFrame* target);
    bool scale(SwsContextHandle& scaler, QSize& scalerSize, const PaddedPicture& picture,
               AVFrame* target, int left);

    QSize m_size;
    QColor m_background;
    int m_scalerThreads;
    SwsContextHandle m_scaler;
    QSize m_scalerSize;
    PaddedPicture m_scratch;
    SwsContextHandle m_partScaler;
    QSize m_partScalerSize;
    PaddedPicture m_part;
    std::optional<std::array<uint8_t, 3>> m_bars; // the background's Y, U and V
};
