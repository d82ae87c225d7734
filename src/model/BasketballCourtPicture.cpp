#include "model/BasketballCourtPicture.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Out-of-bounds surround shown around the court, in metres.
constexpr double marginM = 0.6;

struct CourtColors {
    QColor surround;
    QColor floor;
    QColor key;
    QColor line;
    QColor ring;
};

CourtColors colorsFor(BasketballCourtLook look)
{
    if (look == BasketballCourtLook::lineArt)
        return {Qt::white, Qt::white, Qt::white, QColor(0x5a, 0x5a, 0x5a),
                QColor(0x5a, 0x5a, 0x5a)};
    return {QColor(0xd2, 0xa8, 0x74), QColor(0xec, 0xcd, 0x9e), QColor(0xdc, 0xa5, 0x70),
            QColor(0x4a, 0x34, 0x24), QColor(0xd8, 0x5f, 0x1c)};
}

// The area a picture shows, in court metres: x across the court's width and y from the
// baseline for a half court; x along the length and y across for a full court.
QRectF visibleRegion(const BasketballCourtPictureSpec& spec)
{
    const BasketballCourtDimensions d = BasketballCourtDimensions::forRegulation(spec.regulation);
    if (spec.layout == BasketballCourtLayout::fullCourt)
        return QRectF(-marginM, -marginM, d.lengthM + 2 * marginM, d.widthM + 2 * marginM);
    const double side = d.widthM + 2 * marginM;
    return QRectF(-marginM, -marginM, side, side);
}

QPainterPath arcPath(QPointF centre, double radius, double fromRad, double toRad, int segments)
{
    QPainterPath path;
    for (int i = 0; i <= segments; ++i) {
        const double angle = fromRad + (toRad - fromRad) * i / segments;
        const QPointF point = centre + radius * QPointF(std::cos(angle), std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

// Floor and painted key of one half, in half-court metres (x across, y from the baseline).
void paintHalfFloor(QPainter& painter, const BasketballCourtDimensions& d, const CourtColors& c)
{
    painter.fillRect(QRectF(0, 0, d.widthM, d.lengthM / 2), c.floor);
    painter.fillRect(
        QRectF((d.widthM - d.keyWidthM) / 2, 0, d.keyWidthM, d.freeThrowLineFromBaselineM), c.key);
}

// The markings of one half without its boundary, in half-court metres.
void paintHalfMarkings(QPainter& painter, const BasketballCourtDimensions& d, const QPen& pen,
                       const CourtColors& colors)
{
    const double cx = d.widthM / 2;
    const double pi = std::numbers::pi;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cx - d.keyWidthM / 2, 0, d.keyWidthM, d.freeThrowLineFromBaselineM));

    const QPointF freeThrow(cx, d.freeThrowLineFromBaselineM);
    painter.drawPath(arcPath(freeThrow, d.freeThrowCircleRadiusM, 0, pi, 48));
    QPen dashed = pen;
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    painter.drawPath(arcPath(freeThrow, d.freeThrowCircleRadiusM, pi, 2 * pi, 48));
    painter.setPen(pen);

    const QPointF basket(cx, d.basketFromBaselineM);
    const double cornerX = d.threePointCornerFromSidelineM;
    const double across = cx - cornerX;
    const double cornerDepth =
        std::sqrt(std::max(0.0, d.threePointRadiusM * d.threePointRadiusM - across * across));
    const double cornerAngle = std::atan2(cornerDepth, -across); // left corner, y down
    QPainterPath three;
    three.moveTo(cornerX, 0);
    three.lineTo(cornerX, d.basketFromBaselineM + cornerDepth);
    three.connectPath(arcPath(basket, d.threePointRadiusM, cornerAngle, pi - cornerAngle, 96));
    three.lineTo(d.widthM - cornerX, 0);
    painter.drawPath(three);

    QPainterPath restricted = arcPath(basket, d.restrictedAreaRadiusM, pi, 0, 32);
    QPainterPath legs;
    legs.moveTo(cx - d.restrictedAreaRadiusM, d.backboardFromBaselineM);
    legs.lineTo(cx - d.restrictedAreaRadiusM, d.basketFromBaselineM);
    legs.connectPath(restricted);
    legs.lineTo(cx + d.restrictedAreaRadiusM, d.backboardFromBaselineM);
    painter.drawPath(legs);

    painter.drawLine(QPointF(cx - d.backboardWidthM / 2, d.backboardFromBaselineM),
                     QPointF(cx + d.backboardWidthM / 2, d.backboardFromBaselineM));
    QPen ringPen = pen;
    ringPen.setColor(colors.ring);
    painter.setPen(ringPen);
    painter.drawLine(QPointF(cx, d.backboardFromBaselineM),
                     QPointF(cx, d.basketFromBaselineM - d.ringRadiusM));
    painter.drawEllipse(basket, d.ringRadiusM, d.ringRadiusM);
    painter.setPen(pen);
}

void paintCentreCircles(QPainter& painter, const BasketballCourtDimensions& d, QPointF centre)
{
    painter.drawEllipse(centre, d.centreCircleRadiusM, d.centreCircleRadiusM);
    if (d.innerCentreCircleRadiusM > 0)
        painter.drawEllipse(centre, d.innerCentreCircleRadiusM, d.innerCentreCircleRadiusM);
}

void paintHalfCourt(QPainter& painter, const BasketballCourtDimensions& d, const QPen& pen,
                    const CourtColors& colors)
{
    paintHalfFloor(painter, d, colors);
    paintHalfMarkings(painter, d, pen, colors);
    painter.drawRect(QRectF(0, 0, d.widthM, d.lengthM / 2));
    paintCentreCircles(painter, d, QPointF(d.widthM / 2, d.lengthM / 2));
}

void paintFullCourt(QPainter& painter, const BasketballCourtDimensions& d, const QPen& pen,
                    const CourtColors& colors)
{
    // Each half is the half-court drawing turned so that its baseline lies at one end.
    const QTransform base = painter.worldTransform();
    const QTransform halves[] = {QTransform(0, 1, 1, 0, 0, 0),
                                 QTransform(0, 1, -1, 0, d.lengthM, 0)};
    for (const QTransform& half : halves) {
        painter.setWorldTransform(half * base);
        paintHalfFloor(painter, d, colors);
    }
    for (const QTransform& half : halves) {
        painter.setWorldTransform(half * base);
        paintHalfMarkings(painter, d, pen, colors);
    }
    painter.setWorldTransform(base);
    painter.drawRect(QRectF(0, 0, d.lengthM, d.widthM));
    painter.drawLine(QPointF(d.lengthM / 2, 0), QPointF(d.lengthM / 2, d.widthM));
    paintCentreCircles(painter, d, QPointF(d.lengthM / 2, d.widthM / 2));
}

bool isVectorDevice(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine)
        return true;
    const QPaintEngine::Type type = engine->type();
    return type == QPaintEngine::Pdf || type == QPaintEngine::Picture || type == QPaintEngine::SVG;
}

} // namespace

BasketballCourtDimensions
BasketballCourtDimensions::forRegulation(BasketballCourtRegulation regulation)
{
    if (regulation == BasketballCourtRegulation::nba) {
        const double foot = 0.3048;
        BasketballCourtDimensions d;
        d.lengthM = 94 * foot;
        d.widthM = 50 * foot;
        d.keyWidthM = 16 * foot;
        d.freeThrowLineFromBaselineM = 19 * foot;
        d.freeThrowCircleRadiusM = 6 * foot;
        d.threePointRadiusM = 23.75 * foot;
        d.threePointCornerFromSidelineM = 3 * foot;
        d.basketFromBaselineM = 5.25 * foot;
        d.backboardFromBaselineM = 4 * foot;
        d.backboardWidthM = 6 * foot;
        d.ringRadiusM = 0.75 * foot;
        d.restrictedAreaRadiusM = 4 * foot;
        d.centreCircleRadiusM = 6 * foot;
        d.innerCentreCircleRadiusM = 2 * foot;
        return d;
    }
    return BasketballCourtDimensions{};
}

std::optional<BasketballCourtPictureSpec>
BasketballCourtPicture::specForImageName(const QString& name)
{
    if (name == QLatin1String("BasketballHalfCourt"))
        return BasketballCourtPictureSpec{BasketballCourtLook::classic,
                                          BasketballCourtLayout::halfCourt,
                                          BasketballCourtRegulation::fiba};
    if (name == QLatin1String("PistaQuillmereLineArt"))
        return BasketballCourtPictureSpec{BasketballCourtLook::lineArt,
                                          BasketballCourtLayout::halfCourt,
                                          BasketballCourtRegulation::fiba};
    return std::nullopt;
}

double BasketballCourtPicture::aspectRatio(const BasketballCourtPictureSpec& spec)
{
    const QRectF region = visibleRegion(spec);
    return region.width() / region.height();
}

void BasketballCourtPicture::paint(QPainter& painter, const QRectF& target,
                                   const BasketballCourtPictureSpec& spec)
{
    if (!(target.width() > 0) || !(target.height() > 0))
        return;
    const BasketballCourtDimensions d = BasketballCourtDimensions::forRegulation(spec.regulation);
    const CourtColors colors = colorsFor(spec.look);
    const QRectF region = visibleRegion(spec);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, colors.surround);
    painter.translate(target.topLeft());
    painter.scale(target.width() / region.width(), target.height() / region.height());
    painter.translate(-region.topLeft());
    // Lines keep a readable width on thumbnails and grow gently with the picture.
    const double metresPerUnit = region.width() / target.width();
    const double lineUnits = std::max(1.0, std::min(target.width(), target.height()) * 0.0045);
    QPen pen(colors.line, lineUnits * metresPerUnit, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (spec.layout == BasketballCourtLayout::fullCourt)
        paintFullCourt(painter, d, pen, colors);
    else
        paintHalfCourt(painter, d, pen, colors);
    painter.restore();
}

QImage BasketballCourtPicture::render(const BasketballCourtPictureSpec& spec, QSize pixelSize)
{
    if (pixelSize.isEmpty())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)), spec);
    painter.end();
    return image;
}

namespace {

struct PictureCache {
    QMutex mutex;
    QHash<QString, QImage> images;
};

PictureCache& pictureCache()
{
    static PictureCache cache;
    return cache;
}

QString cacheKey(const BasketballCourtPictureSpec& spec, QSize size)
{
    return QStringLiteral("%1/%2/%3/%4x%5")
        .arg(int(spec.look))
        .arg(int(spec.layout))
        .arg(int(spec.regulation))
        .arg(size.width())
        .arg(size.height());
}

// Sizes come and go as windows resize; a small bound keeps the memory flat.
constexpr qsizetype maxCachedPictures = 48;
// Larger rasters than this are drawn as vectors instead of cached.
constexpr int maxCachedSide = 4096;

} // namespace

QImage BasketballCourtPicture::cached(const BasketballCourtPictureSpec& spec, QSize pixelSize)
{
    if (pixelSize.isEmpty())
        return {};
    PictureCache& cache = pictureCache();
    const QString key = cacheKey(spec, pixelSize);
    {
        QMutexLocker locker(&cache.mutex);
        const auto found = cache.images.constFind(key);
        if (found != cache.images.constEnd())
            return found.value();
    }
    // Rendered outside the lock so that a slow picture never blocks other threads.
    const QImage image = render(spec, pixelSize);
    QMutexLocker locker(&cache.mutex);
    if (cache.images.size() >= maxCachedPictures)
        cache.images.clear();
    cache.images.insert(key, image);
    return image;
}

void BasketballCourtPicture::draw(QPainter& painter, const QRectF& target,
                                  const BasketballCourtPictureSpec& spec)
{
    if (!(target.width() > 0) || !(target.height() > 0))
        return;
    QPaintDevice* device = painter.device();
    const QRectF deviceRect = painter.worldTransform().mapRect(target);
    const double pixelRatio = device ? device->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(deviceRect.width() * pixelRatio)),
                       int(std::ceil(deviceRect.height() * pixelRatio)));
    if (isVectorDevice(painter) || pixels.width() > maxCachedSide ||
        pixels.height() > maxCachedSide) {
        paint(painter, target, spec);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, cached(spec, pixels));
    painter.restore();
}
