#include "court/CourtChartCard.h"

#include "court/CourtHeatmap.h"
#include "model/BasketballCourtPicture.h"
#include "ui/UiStyle.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCardRadius = 12.0;
constexpr double kCourtRadius = 8.0;
constexpr double kShadowOpacity = 0.07;
constexpr double kShadowRadius = 10.0;
constexpr double kShadowOffsetY = 4.0;

constexpr double kShadowMargin = 3 * kShadowRadius;

// Everything of the card that never changes: the blurred shadow, the card and the court picture
// cut to its rounded corners, drawn once per pixel ratio and then only copied.
QImage cardBackground(double pixelRatio)
{
    static QMutex mutex;
    static QHash<int, QImage> backgrounds;
    const int key = int(std::lround(pixelRatio * 100));
    QMutexLocker lock(&mutex);
    auto it = backgrounds.find(key);
    if (it != backgrounds.end())
        return it.value();
    const double side = CourtChartCard::cardSide + 2 * kShadowMargin;
    const int pixels = int(std::ceil(side * pixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF card(kShadowMargin, kShadowMargin, CourtChartCard::cardSide,
                      CourtChartCard::cardSide);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelRatio, pixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(kShadowOpacity)));
        painter.drawRoundedRect(card.translated(0, kShadowOffsetY), kCardRadius, kCardRadius);
    }
    // The platform's shadow radius is about two standard deviations of its blur.
    blurImageInPlace(image, kShadowRadius / 2 * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CourtChartColors::courtCardFill());
        painter.drawRoundedRect(card, kCardRadius, kCardRadius);
        const QRectF court = CourtChartCard::courtRect(card.topLeft());
        QPainterPath clip;
        clip.addRoundedRect(court, kCourtRadius, kCourtRadius);
        painter.setClipPath(clip);
        static const BasketballCourtPictureSpec picture =
            *BasketballCourtPicture::specForImageName(QStringLiteral("BasketballHalfCourt"));
        BasketballCourtPicture::draw(painter, court, picture);
    }
    return backgrounds.insert(key, image).value();
}

void paintMarkers(QPainter& painter, const QRectF& court,
                  const QList<CourtChartSnapshot::ShotSample>& samples,
                  const std::optional<QUuid>& highlightedId)
{
    QPen ring(uiSystemOrange(), 2.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    for (const auto& sample : samples) {
        const QPointF centre = court.topLeft() + CourtChartCard::markerCentre(sample.norm);
        if (highlightedId && *highlightedId == sample.id) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(ring);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, 12.0, 12.0);
            painter.restore();
        }
        paintShotOutcomeGlyph(painter, sample.outcome, centre);
    }
}

} // namespace

QPointF CourtChartCard::markerCentre(const QPointF& norm, double side)
{
    // A position that is not a number lands on the edge rather than anywhere undefined.
    auto clamp01 = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    return {side * (1.0 - clamp01(norm.x())), side * clamp01(norm.y())};
}

QRectF CourtChartCard::courtRect(const QPointF& cardOrigin)
{
    return {cardOrigin + QPointF(padding, padding), QSizeF(courtSide, courtSide)};
}

void CourtChartCard::paint(QPainter& painter, const QPointF& cardOrigin, const Content& content)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(cardOrigin - QPointF(kShadowMargin, kShadowMargin),
                      cardBackground(content.pixelRatio));

    const QRectF court = courtRect(cardOrigin);
    static const QList<CourtChartSnapshot::ShotSample> none;
    const auto& samples = content.samples ? *content.samples : none;
    if (content.mode == CourtShotChartDisplayMode::heatmap) {
        // The layer comes cut to the court's corners, so it needs no clip.
        QImage layer;
        if (content.heatmapCache)
            layer =
                content.heatmapCache->layer(samples, courtSide, content.pixelRatio, kCourtRadius);
        else
            layer = renderHeatmapLayer(samples, courtSide, content.pixelRatio, kCourtRadius);
        if (!layer.isNull())
            painter.drawImage(court.topLeft(), layer);
    } else {
        QPainterPath clip;
        clip.addRoundedRect(court, kCourtRadius, kCourtRadius);
        painter.setClipPath(clip, Qt::IntersectClip);
        paintMarkers(painter, court, samples, content.highlightedId);
    }
    painter.restore();
}

std::optional<QUuid> CourtChartCard::markerAt(const QList<CourtChartSnapshot::ShotSample>& samples,
                                              const QPointF& pointInCourt)
{
    const double half = markerBox / 2;
    for (auto it = samples.crbegin(); it != samples.crend(); ++it) {
        const QPointF centre = markerCentre(it->norm);
        if (std::abs(pointInCourt.x() - centre.x()) <= half &&
            std::abs(pointInCourt.y() - centre.y()) <= half)
            return it->id;
    }
    return std::nullopt;
}
