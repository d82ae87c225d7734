#pragma once

#include "platform/media/FFmpegHandles.h"

#include <QImage>
#include <QSize>

// Turns decoded frames into upright QImages: scales (keeping the shown aspect ratio) and converts
// in one swscale pass, then applies the stream's rotation. Keeps its scaler between frames of the
// same shape. Threading: one thread at a time.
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

private:
    SwsContextHandle m_scaler;
};
