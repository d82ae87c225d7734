#include "platform/media/YuvPictureConversion.h"

#include "platform/media/FFmpegFrameConverter.h"

#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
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

// Paints `frame` into `picture` (of `size`, RGB32): fitted and centred on the background when
// it has another size or an alpha channel, else copied line by line.
void composePicture(const QImage& frame, QSize size, const QColor& background, QImage& picture)
{
    const bool fitted = frame.size() != size || frame.hasAlphaChannel();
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
        return;
    }
    const QImage source =
        frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
    const size_t lineBytes = size_t(source.width()) * 4;
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(picture.scanLine(y), source.constScanLine(y), lineBytes);
}

bool canCompose(const QImage& frame, QSize size)
{
    const bool fitted = frame.size() != size || frame.hasAlphaChannel();
    return fitted || !frame.isNull();
}

// `scratch` is used for the padded picture when it is of the right size and not shared, else
// replaced by a new one; pictures that follow each other then need no new memory.
bool convertPicture(const QImage& frame, QSize size, const QColor& background,
                    SwsContextHandle& scaler, QImage& scratch, AVFrame* target)
{
    if (!canCompose(frame, size))
        return false;
    if (scratch.size() != size || scratch.format() != QImage::Format_RGB32 ||
        !scratch.isDetached()) {
        // swscale reads whole blocks past the end of short lines: it reads a padded copy.
        scratch = FFmpegFrameConverter::paddedImage(size, QImage::Format_RGB32);
        if (scratch.isNull())
            return false;
    }
    composePicture(frame, size, background, scratch);
    if (!prepareScaler(scaler, size, size.height()))
        return false;
    const uint8_t* planes[4] = {scratch.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(scratch.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), planes, strides, 0, size.height(), target->data, target->linesize);
    return true;
}

// The widest SIMD store swscale makes (AVX-512), as FFmpegFrameConverter pads.
constexpr int kPaddedAlignment = 64;

bool preparePaddedPicture(YuvPictureConverter::PaddedPicture& picture, QSize size)
{
    if (picture.frame && picture.image.size() == size)
        return true;
    picture = {};
    FrameHandle frame = makeFrame();
    if (!frame || size.isEmpty())
        return false;
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), kPaddedAlignment) < 0)
        return false;
    picture.image = QImage(frame->data[0], size.width(), size.height(), frame->linesize[0],
                           QImage::Format_RGB32);
    picture.frame = std::move(frame);
    return true;
}

// A scaler like prepareScaler()'s whose work is shared by `threads` threads; kept while the
// size stays (`scalerSize`).
bool prepareThreadedScaler(SwsContextHandle& scaler, QSize& scalerSize, QSize size,
                           int frameHeight, int threads)
{
    if (scaler && scalerSize == size)
        return true;
    scaler.reset();
    SwsContextHandle made(sws_alloc_context());
    if (!made)
        return false;
    SwsContext* context = made.get();
    av_opt_set_int(context, "srcw", size.width(), 0);
    av_opt_set_int(context, "srch", size.height(), 0);
    av_opt_set_int(context, "src_format", AV_PIX_FMT_BGRA, 0);
    av_opt_set_int(context, "dstw", size.width(), 0);
    av_opt_set_int(context, "dsth", size.height(), 0);
    av_opt_set_int(context, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(context, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(context, "threads", threads, 0);
    if (sws_init_context(context, nullptr, nullptr) < 0)
        return false;
    const int* coefficients =
        sws_getCoefficients(frameHeight >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    sws_setColorspaceDetails(context, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    scaler = std::move(made);
    scalerSize = size;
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

YuvPictureConverter::YuvPictureConverter(QSize size, const QColor& background, int scalerThreads)
    : m_size(size), m_background(background), m_scalerThreads(std::max(scalerThreads, 1))
{
}

bool YuvPictureConverter::convert(const QImage& picture, AVFrame* target)
{
    if (convertBetweenBars(picture, target))
        return true;
    if (!canCompose(picture, m_size) || !preparePaddedPicture(m_scratch, m_size))
        return false;
    composePicture(picture, m_size, m_background, m_scratch.image);
    return scale(m_scaler, m_scalerSize, m_scratch, target, 0);
}

// Converts `picture` into `target` from column `left` on (even), over the converter's threads
// where the target's memory can be shared with them.
bool YuvPictureConverter::scale(SwsContextHandle& scaler, QSize& scalerSize,
                                const PaddedPicture& picture, AVFrame* target, int left)
{
    const QSize size = picture.image.size();
    if (m_scalerThreads > 1 && target->buf[0]) {
        if (!prepareThreadedScaler(scaler, scalerSize, size, m_size.height(), m_scalerThreads))
            return false;
        // The target's buffers under the part's own picture, so that the scaler writes there.
        const FrameHandle part(av_frame_clone(target));
        if (!part)
            return false;
        part->width = size.width();
        part->data[0] += left;
        part->data[1] += left / 2;
        part->data[2] += left / 2;
        return sws_scale_frame(scaler.get(), part.get(), picture.frame.get()) >= 0;
    }
    scalerSize = size;
    if (!prepareScaler(scaler, size, m_size.height()))
        return false;
    const uint8_t* planes[4] = {picture.image.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(picture.image.bytesPerLine()), 0, 0, 0};
    uint8_t* const outputs[4] = {target->data[0] + left, target->data[1] + left / 2,
                                 target->data[2] + left / 2, nullptr};
    sws_scale(scaler.get(), planes, strides, 0, size.height(), outputs, target->linesize);
    return true;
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
        QImage scratch;
        SwsContextHandle scaler;
        if (!bars || !convertPicture(QImage(), m_size, m_background, scaler, scratch, bars.get()))
            return false;
        m_bars = {bars->data[0][0], bars->data[1][0], bars->data[2][0]};
    }
    if (!preparePaddedPicture(m_part, picture.size()))
        return false;
    composePicture(picture, picture.size(), m_background, m_part.image);
    if (!scale(m_partScaler, m_partScalerSize, m_part, target, left))
        return false;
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
