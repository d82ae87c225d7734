#include "platform/media/YuvPictureConversion.h"

#include "platform/media/FFmpegFrameConverter.h"

#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

bool convertPictureToYuvFrame(const QImage& frame, QSize size, const QColor& background,
                              SwsContextHandle& scaler, AVFrame* target)
{
    // swscale reads whole blocks past the end of short lines: it reads a padded copy.
    QImage picture;
    if (frame.size() != size || frame.hasAlphaChannel()) {
        // Fitted and centred on the background, as one picture of the output size.
        picture = FFmpegFrameConverter::paddedImage(size, QImage::Format_RGB32);
        if (picture.isNull())
            return false;
        picture.fill(background);
        if (!frame.isNull()) {
            const QSize fitted = frame.size().scaled(size, Qt::KeepAspectRatio);
            const QRect area(
                QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2),
                fitted);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(area, frame);
        }
    } else {
        picture = FFmpegFrameConverter::paddedCopy(frame);
        if (picture.isNull())
            return false;
    }
    scaler.reset(sws_getCachedContext(scaler.release(), size.width(), size.height(),
                                      AV_PIX_FMT_BGRA, size.width(), size.height(),
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return false;
    const int* coefficients =
        sws_getCoefficients(size.height() >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    sws_setColorspaceDetails(scaler.get(), coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    const uint8_t* planes[4] = {picture.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), planes, strides, 0, size.height(), target->data, target->linesize);
    return true;
}

FrameHandle yuvFrameOfPicture(const QImage& picture, QSize size, const QColor& background)
{
    FrameHandle frame = makeFrame();
    if (!frame || size.isEmpty())
        return {};
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width();
    frame->height = size.height();
    SwsContextHandle scaler;
    if (av_frame_get_buffer(frame.get(), 0) < 0 ||
        !convertPictureToYuvFrame(picture, size, background, scaler, frame.get()))
        return {};
    return frame;
}
