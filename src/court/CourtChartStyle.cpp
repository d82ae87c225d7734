#include "court/CourtChartStyle.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

QList<CourtShotChartDisplayMode> allCourtShotChartDisplayModes()
{
    return {CourtShotChartDisplayMode::scatter, CourtShotChartDisplayMode::heatmap};
}

QString rawValue(CourtShotChartDisplayMode mode)
{
    return mode == CourtShotChartDisplayMode::heatmap ? QStringLiteral("heatmap")
                                                      : QStringLiteral("scatter");
}

std::optional<CourtShotChartDisplayMode> courtShotChartDisplayModeFromRawValue(const QString& text)
{
    for (CourtShotChartDisplayMode mode : allCourtShotChartDisplayModes()) {
        if (rawValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

const QColor& CourtChartColors::courtCardFill()
{
    static const QColor color = QColor::fromRgbF(0.941f, 0.949f, 0.961f);
    return color;
}

const QColor& CourtChartColors::shotListFill()
{
    static const QColor color = QColor::fromRgbF(0.972f, 0.976f, 0.98f);
    return color;
}

const QColor& CourtChartColors::hairlineBorderColor()
{
    static const QColor color = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.06f);
    return color;
}

const QColor& CourtChartColors::chartTextGrey()
{
    static const QColor color = QColor::fromRgbF(0.29f, 0.29f, 0.31f);
    return color;
}

const QColor& CourtChartColors::madeShotGreen()
{
    static const QColor color = QColor::fromRgbF(0.02f, 0.62f, 0.33f);
    return color;
}

const QColor& CourtChartColors::missedShotRed()
{
    static const QColor color = QColor::fromRgbF(0.86f, 0.12f, 0.15f);
    return color;
}

QString courtPlatformText(const QString& key)
{
    return localizedAppString(key);
}

void paintShotOutcomeGlyph(QPainter& painter, CourtShotOutcome outcome, const QPointF& centre)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (outcome) {
    case CourtShotOutcome::made: {
        QPen pen(CourtChartColors::madeShotGreen(), 2.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 7.5, 7.5);
        break;
    }
    case CourtShotOutcome::missed: {
        QPen pen(CourtChartColors::missedShotRed(), 2.4, Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(missedXMarkPath(QRectF(centre - QPointF(7.5, 7.5), QSizeF(15, 15))));
        break;
    }
    case CourtShotOutcome::unknown: {
        const QRectF frame(centre - QPointF(4.5, 4.5), QSizeF(9, 9));
        painter.setPen(Qt::NoPen);
        painter.setBrush(uiColorWithOpacity(uiSystemOrange(), 0.35));
        painter.drawEllipse(frame);
        // The rim lies inside the dot's edge.
        painter.setPen(QPen(uiColorWithOpacity(CourtChartColors::chartTextGrey(), 0.75), 1.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(frame.adjusted(0.9, 0.9, -0.9, -0.9));
        break;
    }
    }
    painter.restore();
}

QList<QColor> CourtDensityLegend::gradientStops()
{
    QList<QColor> stops;
    for (double t : {0.05, 0.35, 0.65, 1.0}) {
        const double u = std::pow(t, 0.88);
        stops.append(QColor::fromHsvF(float((1.0 - u) * 0.67), float(0.55 + 0.35 * u),
                                      float(0.92 + 0.08 * u), float(0.2 + 0.62 * u)));
    }
    return stops;
}

namespace {

QFont legendFont()
{
    return uiFont(UiTextStyle::caption2);
}

QString lowLabel()
{
    return courtPlatformText(QStringLiteral("Baja"));
}

QString highLabel()
{
    return localizedAppString(QStringLiteral("court.alta.densidad"));
}

} // namespace

QSizeF CourtDensityLegend::size()
{
    const QFontMetricsF metrics(legendFont());
    const double width = metrics.horizontalAdvance(lowLabel()) + spacing + barWidth + spacing +
                         metrics.horizontalAdvance(highLabel());
    return {std::ceil(width), std::ceil(std::max(metrics.height(), barHeight))};
}

void CourtDensityLegend::paint(QPainter& painter, const QPointF& origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = legendFont();
    const QFontMetricsF metrics(font);
    const double height = size().height();
    painter.setFont(font);
    painter.setPen(CourtChartColors::chartTextGrey());
    double x = origin.x();
    const double textTop = origin.y() + (height - metrics.height()) / 2;
    painter.drawText(QPointF(x, textTop + metrics.ascent()), lowLabel());
    x += metrics.horizontalAdvance(lowLabel()) + spacing;

    const QRectF bar(x, origin.y() + (height - barHeight) / 2, barWidth, barHeight);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    const QList<QColor> stops = gradientStops();
    for (qsizetype i = 0; i < stops.size(); ++i)
        gradient.setColorAt(double(i) / double(stops.size() - 1), stops[i]);
    QPainterPath shape;
    shape.addRoundedRect(bar, 3, 3);
    painter.fillPath(shape, gradient);
    painter.setPen(
        QPen(QColor::fromRgbF(0, 0, 0, 0.12f), 0.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bar.adjusted(0.25, 0.25, -0.25, -0.25), 2.75, 2.75);
    x += barWidth + spacing;

    painter.setPen(CourtChartColors::chartTextGrey());
    painter.drawText(QPointF(x, textTop + metrics.ascent()), highLabel());
    painter.restore();
}
