#include "platform/media/FFmpegFrameConverter.h"

#include <QTransform>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The widest SIMD store swscale makes (AVX-512): lines padded to it are written whole.
constexpr int swscaleAlignment = 64;

void freeFrameBuffer(void* frame)
{
    auto* owned = static_cast<AVFrame*>(frame);
    av_frame_free(&owned);
}

AVPixelFormat pixelFormatOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return AV_PIX_FMT_BGRA;
    case QImage::Format_Grayscale8:
        return AV_PIX_FMT_GRAY8;
    default:
        return AV_PIX_FMT_NONE;
    }
}

int colorspaceOf(const AVFrame* frame)
{
    switch (frame->colorspace) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_UNSPECIFIED:
        // High-definition pictures without a tag are almost always BT.709.
        return frame->height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    default:
        return SWS_CS_ITU601;
    }
}

} // namespace

QSize FFmpegFrameConverter::fittedSize(QSize uprightSize, QSize maxSize)
{
    if (!maxSize.isValid() || maxSize.isEmpty() || uprightSize.isEmpty())
        return uprightSize;
    if (uprightSize.width() <= maxSize.width() && uprightSize.height() <= maxSize.height())
        return uprightSize;
    const double scale = std::min(double(maxSize.width()) / uprightSize.width(),
                                  double(maxSize.height()) / uprightSize.height());
    return QSize(std::max(1, int(std::lround(uprightSize.width() * scale))),
                 std::max(1, int(std::lround(uprightSize.height() * scale))));
}

QImage FFmpegFrameConverter::toImage(const AVFrame* frame, int rotationDegrees, double pixelAspect,
                                     QSize maxSize, QImage::Format format, Quality quality)
{
    const bool turned = rotationDegrees % 180 != 0;
    const QSize shown(std::max(1, int(std::lround(frame->width * pixelAspect))), frame->height);
    const QSize upright = fittedSize(turned ? shown.transposed() : shown, maxSize);
    const QSize scaled = turned ? upright.transposed() : upright;

    const bool grey = format == QImage::Format_Grayscale8;
    const AVPixelFormat target = grey ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_BGRA;
    const int flags = quality == Quality::fast        ? SWS_FAST_BILINEAR
                      : scaled.width() < frame->width ? SWS_AREA
                                                      : SWS_BICUBIC;
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame->width, frame->height,
                                        AVPixelFormat(frame->format), scaled.width(),
                                        scaled.height(), target, flags, nullptr, nullptr, nullptr));
    if (!m_scaler)
        return {};
    const bool fullRangeSource = frame->color_range == AVCOL_RANGE_JPEG;
    const int* coefficients = sws_getCoefficients(colorspaceOf(frame));
    sws_setColorspaceDetails(m_scaler.get(), coefficients, fullRangeSource ? 1 : 0, coefficients, 1,
                             0, 1 << 16, 1 << 16);

    QImage image = paddedImage(scaled, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(m_scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    if (rotationDegrees == 0)
        return image;
    return image.transformed(QTransform().rotate(rotationDegrees));
}

QImage FFmpegFrameConverter::paddedImage(QSize size, QImage::Format format)
{
    const AVPixelFormat pixelFormat = pixelFormatOf(format);
    if (pixelFormat == AV_PIX_FMT_NONE || size.isEmpty())
        return {};
    FrameHandle frame = makeFrame();
    if (!frame)
        return {};
    frame->width = size.width();
    frame->height = size.height();
    frame->format = pixelFormat;
    // Pads each line to the alignment, the height to 32 lines and the buffer's end further.
    if (av_frame_get_buffer(frame.get(), swscaleAlignment) < 0)
        return {};
    AVFrame* owner = frame.release();
    return QImage(owner->data[0], size.width(), size.height(), owner->linesize[0], format,
                  freeFrameBuffer, owner);
}

QImage FFmpegFrameConverter::paddedCopy(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage::Format format = image.format() == QImage::Format_Grayscale8
                                      ? QImage::Format_Grayscale8
                                      : QImage::Format_RGB32;
    const QImage source = image.format() == format ? image : image.convertToFormat(format);
    QImage copy = paddedImage(source.size(), format);
    if (copy.isNull())
        return {};
    const qsizetype lineBytes =
        qsizetype(source.width()) * (format == QImage::Format_RGB32 ? 4 : 1);
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(copy.scanLine(y), source.constScanLine(y), size_t(lineBytes));
    return copy;
}
