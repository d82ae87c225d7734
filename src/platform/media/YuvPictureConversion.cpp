#include "platform/media/YuvPictureConversion.h"

#include "platform/media/FFmpegFrameConverter.h"

#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace {

// The scaler from BGRA to YUV 4:2:0 of the same size, BT.709 for a frame of 720 lines or more
// (`frameHeight`) and BT.601 below.
bool prepareScaler(SwsContextHandle& scaler, QSize size, int frameHeight)
{
    scaler.reset(sws_getCachedContext(scaler.release(), size.width(), size.height(),
                                      AV_PIX_FMT_BGRA, size.width(), size.height(),
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return false;
    const int* coefficients =
        sws_getCoefficients(frameHeight >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    sws_setColorspaceDetails(scaler.get(), coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    return true;
}

// `scratch` is used for the padded picture when it is of the right size and not shared, else
// replaced by a new one; pictures that follow each other then need no new memory.
bool convertPicture(const QImage& frame, QSize size, const QColor& background,
                    SwsContextHandle& scaler, QImage& scratch, AVFrame* target)
{
    const bool fitted = frame.size() != size || frame.hasAlphaChannel();
    const QSize pictureSize = fitted ? size : frame.size();
    if (frame.isNull() && !fitted)
        return false;
    if (scratch.size() != pictureSize || scratch.format() != QImage::Format_RGB32 ||
        !scratch.isDetached()) {
        // swscale reads whole blocks past the end of short lines: it reads a padded copy.
        scratch = FFmpegFrameConverter::paddedImage(pictureSize, QImage::Format_RGB32);
        if (scratch.isNull())
            return false;
    }
    QImage& picture = scratch;
    if (fitted) {
        // Fitted and centred on the background, as one picture of the output size.
        picture.fill(background);
        if (!frame.isNull()) {
            const QSize scaled = frame.size().scaled(size, Qt::KeepAspectRatio);
            const QRect area(
                QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2),
                scaled);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(area, frame);
        }
    } else {
        const QImage source = frame.format() == QImage::Format_RGB32
                                  ? frame
                                  : frame.convertToFormat(QImage::Format_RGB32);
        const size_t lineBytes = size_t(source.width()) * 4;
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(picture.scanLine(y), source.constScanLine(y), lineBytes);
    }
    if (!prepareScaler(scaler, size, size.height()))
        return false;
    const uint8_t* planes[4] = {picture.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), planes, strides, 0, size.height(), target->data, target->linesize);
    return true;
}

} // namespace

bool convertPictureToYuvFrame(const QImage& frame, QSize size, const QColor& background,
                              SwsContextHandle& scaler, AVFrame* target)
{
    QImage scratch;
    return convertPicture(frame, size, background, scaler, scratch, target);
}

FrameHandle yuvFrameOfPicture(const QImage& picture, QSize size, const QColor& background)
{
    FrameHandle frame = makeYuvFrame(size);
    SwsContextHandle scaler;
    if (!frame || !convertPictureToYuvFrame(picture, size, background, scaler, frame.get()))
        return {};
    return frame;
}

FrameHandle makeYuvFrame(QSize size)
{
    FrameHandle frame = makeFrame();
    if (!frame || size.isEmpty())
        return {};
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    return frame;
}

YuvPictureConverter::YuvPictureConverter(QSize size, const QColor& background)
    : m_size(size), m_background(background)
{
}

bool YuvPictureConverter::convert(const QImage& picture, AVFrame* target)
{
    if (convertBetweenBars(picture, target))
        return true;
    return convertPicture(picture, m_size, m_background, m_scaler, m_scratch, target);
}

// A picture of the frame's height centred at an even column: the bars beside it are the
// background's values, and only the picture itself goes through the scaler. The converter
// works on whole chroma pairs and each line on its own, so this gives the very values of
// converting the whole padded frame, at little more than half the work.
bool YuvPictureConverter::convertBetweenBars(const QImage& picture, AVFrame* target)
{
    // The scaler writes whole blocks past the end of the picture's lines, into the right bar,
    // which is filled afterwards: it must be wider than such a block.
    constexpr int minimumBar = 64;
    const int width = picture.width();
    const int left = (m_size.width() - width) / 2;
    if (picture.isNull() || picture.hasAlphaChannel() || picture.height() != m_size.height() ||
        left < minimumBar || width % 2 != 0 || left % 2 != 0 || m_size.height() % 2 != 0)
        return false;
    if (!m_bars) {
        // The background converted as a whole frame, as the padded path would convert it.
        FrameHandle bars = makeYuvFrame(m_size);
        if (!bars || !convertPicture(QImage(), m_size, m_background, m_scaler, m_scratch,
                                     bars.get()))
            return false;
        m_bars = {bars->data[0][0], bars->data[1][0], bars->data[2][0]};
    }
    if (m_part.size() != picture.size() || !m_part.isDetached()) {
        m_part = FFmpegFrameConverter::paddedImage(picture.size(), QImage::Format_RGB32);
        if (m_part.isNull())
            return false;
    }
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(m_part.scanLine(y), source.constScanLine(y), size_t(width) * 4);
    if (!prepareScaler(m_partScaler, picture.size(), m_size.height()))
        return false;
    const uint8_t* planes[4] = {m_part.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(m_part.bytesPerLine()), 0, 0, 0};
    uint8_t* const outputs[4] = {target->data[0] + left, target->data[1] + left / 2,
                                 target->data[2] + left / 2, nullptr};
    sws_scale(m_partScaler.get(), planes, strides, 0, m_size.height(), outputs,
              target->linesize);
    // The bars last, over what the scaler wrote past the picture.
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int barWidth = left >> shift;
        const int partWidth = width >> shift;
        for (int y = 0; y < (m_size.height() >> shift); ++y) {
            uint8_t* line = target->data[plane] + size_t(y) * target->linesize[plane];
            std::memset(line, m_bars->at(size_t(plane)), size_t(barWidth));
            std::memset(line + barWidth + partWidth, m_bars->at(size_t(plane)),
                        size_t((m_size.width() >> shift) - barWidth - partWidth));
        }
    }
    return true;
}
