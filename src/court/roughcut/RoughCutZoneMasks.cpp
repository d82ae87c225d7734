#include "court/roughcut/CourtEnvironmentV11Engine.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr int fallbackPixels = 80;
constexpr int activePixels = 24;

bool isValidStroke(const CourtEnvironmentPaintStrokeV11& stroke)
{
    return stroke.pointsNorm.size() >= 3;
}

// Even-odd fill of one polygon, a row at a time: the crossings of the ray towards growing u
// are found once per row, so a stroke of many points costs its edges times the rows.
void markPolygon(const QList<CGPointCodable>& points, int width, int height, RoughCutMask& mask)
{
    std::vector<double> crossings;
    const qsizetype n = points.size();
    for (int y = 0; y < height; ++y) {
        const double v = (y + 0.5) / height;
        crossings.clear();
        for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
            const double yi = points[i].y, yj = points[j].y;
            if ((v < yi) == (v < yj))
                continue;
            const double xi = points[i].x, xj = points[j].x;
            const double x = yj == yi ? xi : xi + (v - yi) * (xj - xi) / (yj - yi);
            if (!std::isnan(x))
                crossings.push_back(x);
        }
        if (crossings.empty())
            continue;
        std::sort(crossings.begin(), crossings.end());
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            // u < crossing flips: the crossings strictly above u.
            const auto above =
                crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), u);
            if (above % 2 == 1)
                mask[size_t(y) * width + x] = true;
        }
    }
}

CourtPaintScreenHalf halfOfRegion(const CourtEnvironmentSafeRegionV11& region)
{
    if (region.role)
        return *region.role == CourtSafeRegionRole::leftHoop ? CourtPaintScreenHalf::left
                                                             : CourtPaintScreenHalf::right;
    const double centre = region.rect.originX + region.rect.width / 2;
    if (centre < 0.34)
        return CourtPaintScreenHalf::left;
    if (centre > 0.66)
        return CourtPaintScreenHalf::right;
    return CourtPaintScreenHalf::center;
}

// The pixel centres c of one axis with low <= c <= high, as a half-open index range.
std::pair<int, int> centresWithin(double low, double high, int count)
{
    int first = count, last = 0;
    for (int i = 0; i < count; ++i) {
        const double c = (i + 0.5) / count;
        if (low <= c && c <= high) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return {first, last};
}

void markRegion(const CourtEnvironmentSafeRegionV11& region, int width, int height,
                RoughCutMask& half, RoughCutMask& unionMask)
{
    const CGRectCodable& r = region.rect;
    const auto [x0, x1] = centresWithin(std::min(r.originX, r.originX + r.width),
                                        std::max(r.originX, r.originX + r.width), width);
    const auto [y0, y1] = centresWithin(std::min(r.originY, r.originY + r.height),
                                        std::max(r.originY, r.originY + r.height), height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            half[size_t(y) * width + x] = true;
            unionMask[size_t(y) * width + x] = true;
        }
    }
}

qsizetype countMarked(const RoughCutMask& mask)
{
    return std::count(mask.begin(), mask.end(), true);
}

} // namespace

QString CourtEnvironmentV11Engine::zoneName(CourtPaintScreenHalf half)
{
    switch (half) {
    case CourtPaintScreenHalf::left:
        return QStringLiteral("Izquierda");
    case CourtPaintScreenHalf::center:
        return QStringLiteral("Centro");
    case CourtPaintScreenHalf::right:
        break;
    }
    return QStringLiteral("Derecha");
}

bool CourtEnvironmentV11Engine::hasScannableZone(
    const QList<CourtEnvironmentSafeRegionV11>& safeRegions,
    const QList<CourtEnvironmentPaintStrokeV11>& paintStrokes)
{
    return !safeRegions.isEmpty() ||
           std::any_of(paintStrokes.begin(), paintStrokes.end(), isValidStroke);
}

RoughCutZoneMasks
CourtEnvironmentV11Engine::buildZoneMasks(const QList<CourtEnvironmentSafeRegionV11>& safeRegions,
                                          const QList<CourtEnvironmentPaintStrokeV11>& paintStrokes,
                                          int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const size_t pixels = size_t(width) * height;
    RoughCutZoneMasks result;
    for (const CourtPaintScreenHalf half : allCourtPaintScreenHalves())
        result.masksByHalf[half] = RoughCutMask(pixels, false);
    result.unionMask = RoughCutMask(pixels, false);

    int validStrokes = 0;
    for (const CourtEnvironmentPaintStrokeV11& stroke : paintStrokes) {
        if (!isValidStroke(stroke))
            continue;
        ++validStrokes;
        markPolygon(stroke.pointsNorm, width, height, result.masksByHalf[stroke.half]);
    }
    for (const CourtPaintScreenHalf half : allCourtPaintScreenHalves()) {
        const RoughCutMask& mask = result.masksByHalf[half];
        for (size_t i = 0; i < pixels; ++i) {
            if (mask[i])
                result.unionMask[i] = true;
        }
    }
    for (const CourtEnvironmentSafeRegionV11& region : safeRegions)
        markRegion(region, width, height, result.masksByHalf[halfOfRegion(region)],
                   result.unionMask);

    if (countMarked(result.unionMask) < fallbackPixels) {
        for (const CourtPaintScreenHalf half : allCourtPaintScreenHalves())
            result.masksByHalf[half] = RoughCutMask(pixels, true);
        result.unionMask = RoughCutMask(pixels, true);
        result.summary = QStringLiteral("Las áreas de referencia cubren muy pocos píxeles; esta "
                                        "evaluación usó todo el encuadre.");
        result.activeHalves = allCourtPaintScreenHalves();
        return result;
    }
    QStringList names;
    for (const CourtPaintScreenHalf half : allCourtPaintScreenHalves()) {
        if (countMarked(result.masksByHalf[half]) >= activePixels) {
            result.activeHalves.append(half);
            names.append(zoneName(half));
        }
    }
    QStringList parts;
    if (validStrokes > 0)
        parts.append(QString::number(validStrokes) + QStringLiteral(" trazo(s) a mano"));
    if (!safeRegions.isEmpty())
        parts.append(QString::number(safeRegions.size()) + QStringLiteral(" rectángulo(s)"));
    QString summary = QStringLiteral("Métricas calculadas solo dentro de la zona marcada (") +
                      parts.join(QStringLiteral(" + ")) + QStringLiteral(").");
    if (result.activeHalves.size() >= 2)
        summary += QStringLiteral(" Análisis por zonas: ") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(".");
    result.summary = summary;
    return result;
}

QList<RoughCutSamplingMask> CourtEnvironmentV11Engine::samplingMasks(const RoughCutZoneMasks& masks)
{
    if (masks.activeHalves.size() < 2)
        return {{CourtPaintScreenHalf::center, masks.unionMask}};
    QList<RoughCutSamplingMask> result;
    for (const CourtPaintScreenHalf half : masks.activeHalves)
        result.append({half, masks.masksByHalf.at(half)});
    return result;
}

std::optional<std::vector<float>> CourtEnvironmentV11Engine::lumaPixels(const QImage& image,
                                                                        int width, int height)
{
    if (image.isNull() || width < 1 || height < 1)
        return std::nullopt;
    QImage grid = image.size() == QSize(width, height)
                      ? image
                      : image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (grid.format() != QImage::Format_RGB32 && grid.format() != QImage::Format_ARGB32)
        grid = grid.convertToFormat(QImage::Format_RGB32);
    if (grid.isNull())
        return std::nullopt;
    std::vector<float> luma(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(grid.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            luma[size_t(y) * width + x] = 0.299f * float(qRed(pixel)) +
                                          0.587f * float(qGreen(pixel)) +
                                          0.114f * float(qBlue(pixel));
        }
    }
    return luma;
}

std::map<CourtPaintScreenHalf, double>
CourtEnvironmentV11Engine::maskMeans(const std::vector<float>& luma,
                                     const QList<RoughCutSamplingMask>& masks)
{
    std::map<CourtPaintScreenHalf, double> means;
    for (const auto& [half, mask] : masks) {
        double sum = 0;
        qsizetype count = 0;
        const size_t pixels = std::min(mask.size(), luma.size());
        for (size_t i = 0; i < pixels; ++i) {
            if (mask[i]) {
                sum += luma[i];
                ++count;
            }
        }
        means[half] = count > 0 ? sum / double(count) : 0.0;
    }
    return means;
}
