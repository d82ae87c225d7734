#pragma once

#include "platform/media/FFmpegHandles.h"

#include <QImage>
#include <QSize>

// Turns decoded frames into upright QImages: scales (keeping the shown aspect ratio) and converts
// in one swscale pass, then applies the stream's rotation. Keeps its scaler between frames of the
// same shape. Threading: one thread at a time.
//
// swscale writes whole blocks of 16 to 64 bytes: past the end of a line whose length is not a
// multiple of that, and past the end of the last line. So it only ever writes into
// paddedImage()s (or frames of av_frame_get_buffer), never into a plain QImage.
class FFmpegFrameConverter {
public:
    enum class Quality { accurate, fast };

    // format: QImage::Format_RGB32 or QImage::Format_Grayscale8. An invalid maxSize keeps the
    // full size. pixelAspect widens the stored picture as the file asks.
    QImage toImage(const AVFrame* frame, int rotationDegrees, double pixelAspect, QSize maxSize,
                   QImage::Format format, Quality quality = Quality::accurate);

    // The largest size with the aspect ratio of uprightSize that fits inside maxSize (uprightSize
    // itself when maxSize is invalid or larger).
    static QSize fittedSize(QSize uprightSize, QSize maxSize);

    // An image that swscale may write or read whole: lines aligned and padded to 64 bytes and
    // room after the last one, in a buffer of FFmpeg's own (av_frame_get_buffer) that the image
    // frees. Format_RGB32 (BGRA in memory), Format_ARGB32 or Format_Grayscale8; a null image
    // for other formats or an empty size. Any thread.
    static QImage paddedImage(QSize size, QImage::Format format);
    // A padded copy of the image (Grayscale8 stays grey, anything else becomes RGB32): a source
    // swscale may read whole.
    static QImage paddedCopy(const QImage& image);

private:
    SwsContextHandle m_scaler;
};
