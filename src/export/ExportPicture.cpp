#include "export/ExportPicture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int evenDown(double value)
{
    return int(std::floor(value)) & ~1;
}

int evenSize(double value)
{
    return std::max(2, int(std::lround(value)) & ~1);
}

FrameHandle makePlanarFrame(int width, int height)
{
    FrameHandle frame = makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

int chromaWidth(int width)
{
    return (width + 1) / 2;
}

// Turns one plane by a quarter, half or three quarters clockwise.
void rotatePlane(const uint8_t* source, int sourceStride, int width, int height, uint8_t* target,
                 int targetStride, int degrees)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = source + size_t(y) * sourceStride;
        for (int x = 0; x < width; ++x) {
            int tx = x;
            int ty = y;
            if (degrees == 90) {
                tx = height - 1 - y;
                ty = x;
            } else if (degrees == 180) {
                tx = width - 1 - x;
                ty = height - 1 - y;
            } else if (degrees == 270) {
                tx = y;
                ty = width - 1 - x;
            }
            target[size_t(ty) * targetStride + tx] = row[x];
        }
    }
}

} // namespace

FrameHandle makeBlackFrame(QSize size)
{
    FrameHandle frame = makePlanarFrame(size.width(), size.height());
    if (!frame)
        return nullptr;
    for (int plane = 0; plane < 3; ++plane) {
        const int height = plane == 0 ? size.height() : (size.height() + 1) / 2;
        std::memset(frame->data[plane], plane == 0 ? 16 : 128,
                    size_t(frame->linesize[plane]) * height);
    }
    return frame;
}

ExportPictureFitter::ExportPictureFitter(QSize renderSize, QSize uprightSize, int rotationDegrees)
    : m_renderSize(renderSize), m_rotationDegrees(rotationDegrees)
{
    const PictureRect rect = exportPictureRect(renderSize, uprightSize);
    const int x = evenDown(rect.x);
    const int y = evenDown(rect.y);
    m_rect = QRect(x, y, std::min(evenSize(rect.width), renderSize.width() - x),
                   std::min(evenSize(rect.height), renderSize.height() - y));
}

bool ExportPictureFitter::toPlanar(const AVFrame* decoded)
{
    if (!m_planar || m_planar->width != decoded->width || m_planar->height != decoded->height)
        m_planar = makePlanarFrame(decoded->width, decoded->height);
    if (!m_planar || av_frame_make_writable(m_planar.get()) < 0)
        return false;
    m_planarScaler.reset(sws_getCachedContext(
        m_planarScaler.release(), decoded->width, decoded->height, AVPixelFormat(decoded->format),
        decoded->width, decoded->height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr,
        nullptr));
    if (!m_planarScaler)
        return false;
    sws_scale(m_planarScaler.get(), decoded->data, decoded->linesize, 0, decoded->height,
              m_planar->data, m_planar->linesize);
    return true;
}

bool ExportPictureFitter::rotate()
{
    const bool quarter = m_rotationDegrees % 180 != 0;
    const int width = quarter ? m_planar->height : m_planar->width;
    const int height = quarter ? m_planar->width : m_planar->height;
    if (!m_rotated || m_rotated->width != width || m_rotated->height != height)
        m_rotated = makePlanarFrame(width, height);
    if (!m_rotated || av_frame_make_writable(m_rotated.get()) < 0)
        return false;
    for (int plane = 0; plane < 3; ++plane) {
        const int planeWidth = plane == 0 ? m_planar->width : chromaWidth(m_planar->width);
        const int planeHeight = plane == 0 ? m_planar->height : chromaWidth(m_planar->height);
        rotatePlane(m_planar->data[plane], m_planar->linesize[plane], planeWidth, planeHeight,
                    m_rotated->data[plane], m_rotated->linesize[plane], m_rotationDegrees);
    }
    return true;
}

bool ExportPictureFitter::scaleInto(const AVFrame* source, AVFrame* target)
{
    const int width = m_rect.width();
    const int height = m_rect.height();
    const AVFrame* picture = source;
    if (source->width != width || source->height != height ||
        source->format != AV_PIX_FMT_YUV420P) {
        // swscale writes whole blocks past the end of its lines: it writes into a frame of its
        // own, whose rows are then copied into the rectangle.
        if (!m_scaled || m_scaled->width != width || m_scaled->height != height)
            m_scaled = makePlanarFrame(width, height);
        if (!m_scaled || av_frame_make_writable(m_scaled.get()) < 0)
            return false;
        m_scaler.reset(sws_getCachedContext(
            m_scaler.release(), source->width, source->height, AVPixelFormat(source->format),
            width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_scaler)
            return false;
        sws_scale(m_scaler.get(), source->data, source->linesize, 0, source->height,
                  m_scaled->data, m_scaled->linesize);
        picture = m_scaled.get();
    }
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int rows = height >> shift;
        const int bytes = width >> shift;
        const int x = m_rect.x() >> shift;
        const int y = m_rect.y() >> shift;
        for (int row = 0; row < rows; ++row) {
            std::memcpy(target->data[plane] + size_t(y + row) * target->linesize[plane] + x,
                        picture->data[plane] + size_t(row) * picture->linesize[plane], bytes);
        }
    }
    return true;
}

FrameHandle ExportPictureFitter::fit(const AVFrame* decoded)
{
    if (!decoded)
        return nullptr;
    if (m_rotationDegrees == 0 && decoded->format == AV_PIX_FMT_YUV420P &&
        decoded->width == m_renderSize.width() && decoded->height == m_renderSize.height())
        return FrameHandle(av_frame_clone(decoded));
    FrameHandle output = makeBlackFrame(m_renderSize);
    if (!output)
        return nullptr;
    const AVFrame* upright = decoded;
    if (m_rotationDegrees != 0) {
        if (!toPlanar(decoded) || !rotate())
            return nullptr;
        upright = m_rotated.get();
    }
    if (!scaleInto(upright, output.get()))
        return nullptr;
    return output;
}

namespace {

struct YuvCoefficients {
    double kr;
    double kb;
};

} // namespace

YuvaOverlay yuvaOverlayFromImage(const QImage& image, QPoint position, QSize frameSize)
{
    YuvaOverlay overlay;
    const QRect wanted(position, image.size());
    QRect rect = wanted.intersected(QRect(QPoint(0, 0), frameSize));
    if (rect.isEmpty())
        return overlay;
    // Even origin and size, so the chroma blocks line up with the frame's.
    const int left = rect.left() & ~1;
    const int top = rect.top() & ~1;
    int right = rect.right() + 1;
    int bottom = rect.bottom() + 1;
    right = std::min(frameSize.width() & ~1, (right + 1) & ~1);
    bottom = std::min(frameSize.height() & ~1, (bottom + 1) & ~1);
    rect = QRect(left, top, right - left, bottom - top);
    if (rect.width() < 2 || rect.height() < 2)
        return overlay;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const YuvCoefficients k = frameSize.height() >= 720 ? YuvCoefficients{0.2126, 0.0722}
                                                        : YuvCoefficients{0.299, 0.114};
    const int width = rect.width();
    const int height = rect.height();
    overlay.rect = rect;
    overlay.y.assign(size_t(width) * height, 16);
    overlay.a.assign(size_t(width) * height, 0);
    std::vector<double> cb(size_t(width) * height, 0), cr(size_t(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        const int sy = rect.top() + row - wanted.top();
        for (int column = 0; column < width; ++column) {
            const int sx = rect.left() + column - wanted.left();
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height())
                continue;
            const QRgb pixel = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
            const int alpha = qAlpha(pixel);
            if (alpha == 0)
                continue;
            // Unpremultiplied colour in 0 ... 1.
            const double r = std::min(1.0, qRed(pixel) / double(alpha));
            const double g = std::min(1.0, qGreen(pixel) / double(alpha));
            const double b = std::min(1.0, qBlue(pixel) / double(alpha));
            const double luma = k.kr * r + (1 - k.kr - k.kb) * g + k.kb * b;
            const size_t index = size_t(row) * width + column;
            overlay.y[index] = uint8_t(std::lround(16 + 219 * luma));
            overlay.a[index] = uint8_t(alpha);
            cb[index] = (b - luma) / (2 * (1 - k.kb));
            cr[index] = (r - luma) / (2 * (1 - k.kr));
        }
    }
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    overlay.u.assign(size_t(chromaWidth) * chromaHeight, 128);
    overlay.v.assign(size_t(chromaWidth) * chromaHeight, 128);
    overlay.chromaA.assign(size_t(chromaWidth) * chromaHeight, 0);
    for (int row = 0; row < chromaHeight; ++row) {
        for (int column = 0; column < chromaWidth; ++column) {
            double weight = 0, sumU = 0, sumV = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const size_t index = size_t(row * 2 + dy) * width + column * 2 + dx;
                    const double a = overlay.a[index];
                    weight += a;
                    sumU += cb[index] * a;
                    sumV += cr[index] * a;
                }
            }
            const size_t chroma = size_t(row) * chromaWidth + column;
            overlay.chromaA[chroma] = uint8_t(std::lround(weight / 4));
            if (weight > 0) {
                overlay.u[chroma] = uint8_t(std::clamp(std::lround(128 + 224 * sumU / weight), 16L, 240L));
                overlay.v[chroma] = uint8_t(std::clamp(std::lround(128 + 224 * sumV / weight), 16L, 240L));
            }
        }
    }
    return overlay;
}

namespace {
void blendPlane(uint8_t* target, int stride, const uint8_t* values, const uint8_t* alphas,
                int width, int height, int factor)
{
    for (int row = 0; row < height; ++row) {
        uint8_t* line = target + size_t(row) * stride;
        const uint8_t* value = values + size_t(row) * width;
        const uint8_t* alpha = alphas + size_t(row) * width;
        for (int x = 0; x < width; ++x) {
            const int a = alpha[x] * factor / 256;
            if (a != 0)
                line[x] = uint8_t((value[x] * a + line[x] * (255 - a) + 127) / 255);
        }
    }
}
} // namespace

void blendOverlay(AVFrame* frame, const YuvaOverlay& overlay, double opacity)
{
    const int factor = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    if (overlay.isEmpty() || factor == 0)
        return;
    const QRect& rect = overlay.rect;
    blendPlane(frame->data[0] + size_t(rect.top()) * frame->linesize[0] + rect.left(),
               frame->linesize[0], overlay.y.data(), overlay.a.data(), rect.width(),
               rect.height(), factor);
    for (int plane = 1; plane < 3; ++plane) {
        const std::vector<uint8_t>& values = plane == 1 ? overlay.u : overlay.v;
        blendPlane(frame->data[plane] + size_t(rect.top() / 2) * frame->linesize[plane] +
                       rect.left() / 2,
                   frame->linesize[plane], values.data(), overlay.chromaA.data(),
                   rect.width() / 2, rect.height() / 2, factor);
    }
}
