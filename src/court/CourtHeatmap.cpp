#include "court/CourtHeatmap.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using C = CourtHeatmapConstants;

// Sprites of one circle per quantised density: drawing an image is far cheaper than filling an
// antialiased circle, and 256 levels of colour are not told apart after the blur.
constexpr int kLevels = 256;

class CircleSprites {
public:
    CircleSprites(double radiusPixels) : m_radius(radiusPixels)
    {
        m_extent = int(std::ceil(radiusPixels)) + 1;
    }

    const QImage& sprite(int level)
    {
        QImage& image = m_sprites[size_t(level)];
        if (image.isNull()) {
            const int side = 2 * m_extent;
            image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(heatmapCellColor(float(level) / float(kLevels - 1)));
            painter.drawEllipse(QPointF(m_extent, m_extent), m_radius, m_radius);
        }
        return image;
    }
    int extent() const { return m_extent; }

private:
    double m_radius;
    int m_extent;
    std::array<QImage, kLevels> m_sprites;
};

// Box widths whose three passes approximate a Gaussian of `sigma`.
std::array<int, 3> boxWidthsForGauss(double sigma)
{
    const int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < passes; ++i)
        widths[size_t(i)] = i < lowerCount ? lower : upper;
    return widths;
}

// Box passes over premultiplied ARGB pixels, from `src` to `dst`; outside counts as zero. The
// division by the box width is a multiplication by its reciprocal in 16-bit fixed point.
struct BoxDivider {
    explicit BoxDivider(int width) : reciprocal((65536 + width / 2) / width) {}
    quint32 operator()(int sum) const { return quint32((sum * reciprocal + 32768) >> 16); }
    int reciprocal;
};

inline quint32 pack(const BoxDivider& divide, const int* sum)
{
    return (std::min<quint32>(divide(sum[0]), 255) << 24) |
           (std::min<quint32>(divide(sum[1]), 255) << 16) |
           (std::min<quint32>(divide(sum[2]), 255) << 8) | std::min<quint32>(divide(sum[3]), 255);
}

inline void accumulate(int* sum, quint32 p, int sign)
{
    sum[0] += sign * int(p >> 24);
    sum[1] += sign * int((p >> 16) & 0xFF);
    sum[2] += sign * int((p >> 8) & 0xFF);
    sum[3] += sign * int(p & 0xFF);
}

void horizontalBoxPass(const quint32* src, quint32* dst, int width, int height, qsizetype stride,
                       int radius)
{
    const BoxDivider divide(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        const quint32* in = src + y * stride;
        quint32* out = dst + y * stride;
        int sum[4] = {0, 0, 0, 0};
        for (int x = 0; x <= std::min(radius, width - 1); ++x)
            accumulate(sum, in[x], 1);
        for (int x = 0; x < width; ++x) {
            out[x] = pack(divide, sum);
            if (x + radius + 1 < width)
                accumulate(sum, in[x + radius + 1], 1);
            if (x - radius >= 0)
                accumulate(sum, in[x - radius], -1);
        }
    }
}

// Row by row with one running sum per column, so memory is read in order.
void verticalBoxPass(const quint32* src, quint32* dst, int width, int height, qsizetype stride,
                     int radius, std::vector<int>& sums)
{
    const BoxDivider divide(2 * radius + 1);
    sums.assign(size_t(width) * 4, 0);
    auto addRow = [&](int y, int sign) {
        const quint32* row = src + y * stride;
        for (int x = 0; x < width; ++x)
            accumulate(&sums[size_t(x) * 4], row[x], sign);
    };
    for (int y = 0; y <= std::min(radius, height - 1); ++y)
        addRow(y, 1);
    for (int y = 0; y < height; ++y) {
        quint32* out = dst + y * stride;
        for (int x = 0; x < width; ++x)
            out[x] = pack(divide, &sums[size_t(x) * 4]);
        if (y + radius + 1 < height)
            addRow(y + radius + 1, 1);
        if (y - radius >= 0)
            addRow(y - radius, -1);
    }
}

} // namespace

std::vector<float> kernelDensityGrid(const QList<CourtChartSnapshot::ShotSample>& samples, int n,
                                     double bandwidth)
{
    if (n < 1)
        return {};
    std::vector<float> grid(size_t(n) * size_t(n), 0.0f);
    if (n < 2 || samples.isEmpty())
        return grid;
    const int r = std::max(1, int(std::ceil(C::cutOffBandwidths * bandwidth)));
    const double twoHSquared = 2.0 * bandwidth * bandwidth;
    for (const auto& sample : samples) {
        const double cx = (1.0 - sample.norm.x()) * (n - 1);
        const double cy = sample.norm.y() * (n - 1);
        // Also false for NaN: such a sample, or one whose window lies off the grid, adds nothing
        // and never reaches an integer conversion.
        if (!(cx > -r - 1.0 && cx < n + r + 0.0 && cy > -r - 1.0 && cy < n + r + 0.0))
            continue;
        const int ix = int(std::floor(cx));
        const int iy = int(std::floor(cy));
        for (int dy = -r; dy <= r; ++dy) {
            const int row = iy + dy;
            if (row < 0 || row >= n)
                continue;
            for (int dx = -r; dx <= r; ++dx) {
                const int column = ix + dx;
                if (column < 0 || column >= n)
                    continue;
                const double ddx = cx - (column + 0.5);
                const double ddy = cy - (row + 0.5);
                const double weight = std::exp(-(ddx * ddx + ddy * ddy) / twoHSquared);
                grid[size_t(row) * size_t(n) + size_t(column)] += float(weight);
            }
        }
    }
    return grid;
}

QColor heatmapCellColor(float relativeDensity)
{
    const double t = std::pow(std::min(double(relativeDensity), 1.0), C::densityExponent);
    return QColor::fromHsvF(float((1.0 - t) * 0.67), float(0.55 + 0.35 * t), float(0.92 + 0.08 * t),
                            float(0.35 + 0.5 * t));
}

QImage renderHeatmapLayer(const QList<CourtChartSnapshot::ShotSample>& samples, double side,
                          double pixelRatio, double cornerRadius)
{
    const double frame = std::max(side, C::minimumDrawingSize);
    if (samples.isEmpty() || frame <= C::minimumDrawingSize || !(pixelRatio > 0.0))
        return {};
    const int n = C::gridSize;
    const std::vector<float> grid = kernelDensityGrid(samples, n, C::bandwidthCells);
    const float maximum = grid.empty() ? 0.0f : *std::max_element(grid.begin(), grid.end());
    if (maximum <= 0.000001f)
        return {};

    // The circles are drawn and blurred at one pixel per point at most, then scaled up: after a
    // blur of 2.8 points finer pixels show nothing more, and a quarter of the pixels costs a
    // quarter of the time.
    const double workRatio = std::min(pixelRatio, 1.0);
    const int pixels = std::max(1, int(std::lround(frame * workRatio)));
    QImage layer(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const double cell = double(pixels) / n;
    CircleSprites sprites(C::circleRadiusOfCell * cell);
    {
        QPainter painter(&layer);
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                const float v = grid[size_t(row) * size_t(n) + size_t(column)] / maximum;
                if (v < C::minimumDrawnDensity)
                    continue;
                const int level = int(std::lround(std::min(v, 1.0f) * (kLevels - 1)));
                const int x = int(std::lround(cell * (column + 0.5))) - sprites.extent();
                const int y = int(std::lround(cell * (row + 0.5))) - sprites.extent();
                painter.drawImage(x, y, sprites.sprite(level));
            }
        }
    }
    blurImageInPlace(layer, C::blurRadius * workRatio);
    const int finalPixels = std::max(1, int(std::lround(frame * pixelRatio)));
    if (finalPixels != pixels)
        layer =
            layer.scaled(finalPixels, finalPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    layer.setDevicePixelRatio(pixelRatio);
    if (cornerRadius > 0.0) {
        QPainter mask(&layer);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QPainterPath kept;
        kept.addRoundedRect(QRectF(0, 0, frame, frame), cornerRadius, cornerRadius);
        mask.fillPath(kept, Qt::black);
    }
    return layer;
}

void blurImageInPlace(QImage& image, double sigmaPixels)
{
    if (image.isNull() || !(sigmaPixels > 0.0))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    quint32* bits = reinterpret_cast<quint32*>(image.bits());
    std::vector<quint32> scratch(size_t(stride) * size_t(height));
    std::vector<int> sums;
    for (int boxWidth : boxWidthsForGauss(sigmaPixels)) {
        const int radius = (boxWidth - 1) / 2;
        if (radius <= 0)
            continue;
        horizontalBoxPass(bits, scratch.data(), width, height, stride, radius);
        verticalBoxPass(scratch.data(), bits, width, height, stride, radius, sums);
    }
}

const QImage& CourtHeatmapLayerCache::layer(const QList<CourtChartSnapshot::ShotSample>& samples,
                                            double side, double pixelRatio, double cornerRadius)
{
    if (!m_valid || side != m_side || pixelRatio != m_pixelRatio ||
        cornerRadius != m_cornerRadius || samples != m_samples) {
        m_layer = renderHeatmapLayer(samples, side, pixelRatio, cornerRadius);
        m_cornerRadius = cornerRadius;
        m_samples = samples;
        m_side = side;
        m_pixelRatio = pixelRatio;
        m_valid = true;
    }
    return m_layer;
}

void CourtHeatmapLayerCache::clear()
{
    m_valid = false;
    m_samples.clear();
    m_layer = QImage();
}
