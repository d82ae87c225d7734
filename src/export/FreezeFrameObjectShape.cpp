#include "export/FreezeFrameObjectShape.h"

#include "export/FreezeFrameGeometry.h"
#include "model/HexColor.h"
#include "model/PlayDiagramStrokeShapes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDefaultTextSize = 0.04;
constexpr double kMinimumTextPoints = 10.0;
// Larger texts come only from broken files; the layout engine is not asked for them.
constexpr double kMaximumTextPoints = 4000.0;
constexpr double kTextBackgroundInset = 6.0;
constexpr double kTextBackgroundRadius = 4.0;
// A wave of more steps than this comes only from absurd coordinates.
constexpr int kMaximumWaveSteps = 20000;

QPen lineStyle(const QColor& color, double width)
{
    return playDiagramStrokeViewPen(color, width);
}

QPen outlineStyle(const QColor& color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

double lineWidthOf(const FreezeFrameObject& object, QSizeF drawSize)
{
    return freezeFrameObjectStrokePoints(object, drawSize.width(), drawSize.height());
}

std::optional<QColor> fillOf(const FreezeFrameObject& object)
{
    if (!object.fillColorHex)
        return std::nullopt;
    return colorFromHex(*object.fillColorHex);
}

double opacityOf(const FreezeFrameObject& object)
{
    const double opacity = object.opacity.value_or(1.0);
    return std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
}

double dpiOf(const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    return dpi > 0 ? dpi : 96.0;
}

void layOut(QTextLayout& layout, double width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

QRectF boxRect(const FreezeFrameObject& object, QSizeF drawSize)
{
    const double w = std::max(std::abs(object.size.width * drawSize.width()), 2.0);
    const double h = std::max(std::abs(object.size.height * drawSize.height()), 2.0);
    const QPointF centre = freezeFrameObjectStart(object, drawSize.width(), drawSize.height());
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

void paintBox(QPainter& painter, const FreezeFrameObject& object, QSizeF drawSize)
{
    QRectF rect = boxRect(object, drawSize);
    const bool circle = object.type == FreezeFrameObjectType::circle;
    if (circle) {
        const double diameter = std::min(rect.width(), rect.height());
        rect = QRectF(rect.center().x() - diameter / 2, rect.center().y() - diameter / 2,
                      diameter, diameter);
    }
    const QColor color = colorFromHex(object.colorHex);
    if (const auto fill = fillOf(object)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*fill);
        circle ? painter.drawEllipse(rect) : painter.drawRect(rect);
    }
    painter.setPen(outlineStyle(color, lineWidthOf(object, drawSize)));
    painter.setBrush(Qt::NoBrush);
    circle ? painter.drawEllipse(rect) : painter.drawRect(rect);
}

void paintText(QPainter& painter, const FreezeFrameObject& object, QSizeF drawSize)
{
    const FreezeFrameTextLayout layout = freezeFrameTextLayout(object, drawSize, painter.device());
    if (object.textHasBackground.value_or(false)) {
        const double backgroundOpacity = object.textBackgroundOpacity.value_or(1.0);
        QColor background = object.textBackgroundColorHex
                                ? colorFromHex(*object.textBackgroundColorHex)
                                : QColor(0, 0, 0);
        const double baseAlpha = object.textBackgroundColorHex ? background.alphaF() : 0.6;
        background.setAlphaF(
            std::clamp(baseAlpha * (std::isfinite(backgroundOpacity) ? backgroundOpacity : 1.0),
                       0.0, 1.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(layout.backgroundRect, kTextBackgroundRadius,
                                kTextBackgroundRadius);
    }
    paintFreezeFrameTextLabel(painter, object.text.value_or(QString()), layout.font,
                              layout.labelRect, colorFromHex(object.colorHex));
}

// The content of the object without rotation or opacity.
void paintContent(QPainter& painter, const FreezeFrameObject& object, QSizeF drawSize)
{
    const QColor color = colorFromHex(object.colorHex);
    const double lw = lineWidthOf(object, drawSize);
    switch (object.type) {
    case FreezeFrameObjectType::arrow:
        FreezeFrameDirectedArrowView{object, drawSize, color, fillOf(object), lw}.paint(painter);
        return;
    case FreezeFrameObjectType::dribble:
        FreezeFrameDribbleArrowView{object, drawSize, color, fillOf(object), lw}.paint(painter);
        return;
    case FreezeFrameObjectType::screen:
        FreezeFrameScreenStrokeView{object, drawSize, color, lw}.paint(painter);
        return;
    case FreezeFrameObjectType::line:
        painter.strokePath(
            freezeFrameObjectStrokePath(object, drawSize.width(), drawSize.height()),
            lineStyle(color, lw));
        return;
    case FreezeFrameObjectType::circle:
    case FreezeFrameObjectType::rectangle:
        paintBox(painter, object, drawSize);
        return;
    case FreezeFrameObjectType::text:
        paintText(painter, object, drawSize);
        return;
    }
}

QTransform rotationAbout(QPointF centre, double degrees)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(degrees);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

} // namespace

QFont freezeFrameTextFont(const std::optional<QString>& fontName, double pixelSize,
                          const QPaintDevice* device)
{
    const bool system = !fontName || fontName->isEmpty() || *fontName == QStringLiteral("System");
    QFont font = system ? QGuiApplication::font() : QFont(*fontName);
    const double size = std::isfinite(pixelSize)
                            ? std::clamp(pixelSize, kMinimumTextPoints, kMaximumTextPoints)
                            : kMinimumTextPoints;
    font.setPointSizeF(size * 72.0 / dpiOf(device));
    return font;
}

QSizeF freezeFrameTextLabelSize(const QString& text, const QFont& font, double maxWidth)
{
    QTextLayout layout(text, font);
    layOut(layout, maxWidth);
    double width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
    return QSizeF(std::ceil(width), std::ceil(layout.boundingRect().height()));
}

void paintFreezeFrameTextLabel(QPainter& painter, const QString& text, const QFont& font,
                               const QRectF& rect, const QColor& color)
{
    QTextLayout layout(text, font, painter.device());
    layOut(layout, rect.width());
    painter.setPen(color);
    layout.draw(&painter, rect.topLeft());
}

FreezeFrameTextLayout freezeFrameTextLayout(const FreezeFrameObject& object, QSizeF drawSize,
                                            const QPaintDevice* device)
{
    FreezeFrameTextLayout result;
    const double pixelSize = drawSize.height() * object.fontSize.value_or(kDefaultTextSize);
    result.font = freezeFrameTextFont(object.fontName, std::max(pixelSize, kMinimumTextPoints),
                                      device);
    const bool background = object.textHasBackground.value_or(false);
    const double inset = background ? kTextBackgroundInset : 0.0;
    const double available = std::max(drawSize.width() - 2 * inset, 1.0);
    QTextLayout layout(object.text.value_or(QString()), result.font,
                       const_cast<QPaintDevice*>(device));
    layOut(layout, available);
    double width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
    const QSizeF label(std::min(std::ceil(width), available),
                       std::ceil(layout.boundingRect().height()));
    const QPointF centre =
        freezeFrameObjectStart(object, drawSize.width(), drawSize.height());
    result.labelRect = QRectF(centre.x() - label.width() / 2, centre.y() - label.height() / 2,
                              label.width(), label.height());
    result.backgroundRect = result.labelRect.adjusted(-inset, -inset, inset, inset);
    return result;
}

QRectF FreezeFrameObjectShapeView::contentBounds(const QPaintDevice* device) const
{
    const double lw = lineWidthOf(object, drawSize);
    if (object.type == FreezeFrameObjectType::text)
        return freezeFrameTextLayout(object, drawSize, device).backgroundRect.adjusted(-1, -1, 1,
                                                                                        1);
    if (usesLineGeometry(object.type)) {
        // The wave swings about one line width off the path; round caps add half a width.
        const double margin = 2 * lw + 2;
        return freezeFrameObjectVisualBounds(object, drawSize.width(), drawSize.height(), margin);
    }
    const double margin = lw / 2 + 2;
    return boxRect(object, drawSize).adjusted(-margin, -margin, margin, margin);
}

void FreezeFrameObjectShapeView::paint(QPainter& painter) const
{
    const double w = drawSize.width();
    const double h = drawSize.height();
    if (!(w > 0.0 && h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    const double opacity = opacityOf(object);
    if (opacity <= 0.0)
        return;
    const double rotation = object.rotation.value_or(0.0);
    const QTransform turn =
        std::isfinite(rotation) && rotation != 0.0
            ? rotationAbout(freezeFrameObjectCanvasBounds(object, w, h).center(), rotation)
            : QTransform();

    painter.save();
    painter.setTransform(turn, true);
    if (opacity >= 1.0) {
        painter.setRenderHint(QPainter::Antialiasing);
        paintContent(painter, object, drawSize);
    } else {
        paintWithGroupOpacity(painter, opacity, contentBounds(painter.device()),
                              [this](QPainter& layer) { paintContent(layer, object, drawSize); });
    }
    painter.restore();
}

void paintWithGroupOpacity(QPainter& painter, double opacity, const QRectF& localBounds,
                           const std::function<void(QPainter&)>& content)
{
    if (!(opacity > 0.0))
        return;
    if (opacity >= 1.0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        content(painter);
        painter.restore();
        return;
    }
    const QTransform toDevice = painter.deviceTransform();
    QPaintDevice* device = painter.device();
    const double ratio = device->devicePixelRatioF();
    const QRectF deviceArea(0, 0, device->width() * ratio, device->height() * ratio);
    const QRect layerRect = toDevice.mapRect(localBounds).intersected(deviceArea).toAlignedRect();
    if (layerRect.isEmpty())
        return;
    QImage layer(layerRect.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setTransform(toDevice *
                                  QTransform::fromTranslate(-layerRect.x(), -layerRect.y()));
        content(layerPainter);
    }
    layer.setDevicePixelRatio(ratio);
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QPointF(layerRect.x() / ratio, layerRect.y() / ratio), layer);
    painter.restore();
}

QPainterPath FreezeFrameDirectedArrowView::headPath() const
{
    const QPointF b = freezeFrameObjectEnd(object, drawSize.width(), drawSize.height());
    const double angle =
        freezeFrameObjectEndTangentAngle(object, b, drawSize.width(), drawSize.height());
    return appendArrowHead(b, angle, std::max(lineWidth, 1.0));
}

void FreezeFrameDirectedArrowView::paint(QPainter& painter) const
{
    painter.strokePath(
        freezeFrameObjectStrokePath(object, drawSize.width(), drawSize.height()),
        lineStyle(color, lineWidth));
    painter.fillPath(headPath(), fillColor.value_or(color));
}

QPainterPath FreezeFrameDribbleArrowView::headPath() const
{
    return FreezeFrameDirectedArrowView{object, drawSize, color, fillColor, lineWidth}.headPath();
}

QPainterPath FreezeFrameDribbleArrowView::wavePath() const
{
    const double lw = lineWidth;
    const double trim = lw * 0.35 + std::max(lw, 1.0) * kFreezeFrameArrowHeadLengthPerWidth * 0.95;
    const PlayPathStyle style = object.pathStyle.value_or(PlayPathStyle::straight);
    if (style != PlayPathStyle::straight)
        return dribbleWavePath(
            freezeFrameObjectPathSamplePoints(object, drawSize.width(), drawSize.height()), lw,
            trim);
    const QPointF s = freezeFrameObjectStart(object, drawSize.width(), drawSize.height());
    const QPointF e = freezeFrameObjectEnd(object, drawSize.width(), drawSize.height());
    const double length = std::hypot(e.x() - s.x(), e.y() - s.y());
    QPainterPath path;
    if (!(length > 0.001) || !std::isfinite(length))
        return path;
    const double amplitude = lw * 56.0 / 55.0;
    const double wavelength = std::max(4 * amplitude, lw * 56.0 / 11.0);
    const double step = std::max(wavelength / 10.0, 1.5);
    const double usable = std::max(length - trim, 0.35 * wavelength);
    const QPointF u = (e - s) / length;
    const QPointF n(-u.y(), u.x());
    auto at = [&](double t) {
        return s + t * u + amplitude * std::sin(2 * std::numbers::pi * t / wavelength) * n;
    };
    path.moveTo(at(0));
    for (int i = 1; i <= kMaximumWaveSteps && i * step <= usable; ++i)
        path.lineTo(at(i * step));
    return path;
}

void FreezeFrameDribbleArrowView::paint(QPainter& painter) const
{
    painter.strokePath(wavePath(), lineStyle(color, lineWidth));
    painter.fillPath(headPath(), fillColor.value_or(color));
}

QLineF FreezeFrameScreenStrokeView::barLine() const
{
    const QPointF b = freezeFrameObjectEnd(object, drawSize.width(), drawSize.height());
    const double phi =
        freezeFrameObjectEndTangentAngle(object, b, drawSize.width(), drawSize.height()) +
        std::numbers::pi / 2;
    const QPointF half = 4.0 * lineWidth * QPointF(std::cos(phi), std::sin(phi));
    return QLineF(b - half, b + half);
}

void FreezeFrameScreenStrokeView::paint(QPainter& painter) const
{
    const QPen pen = lineStyle(color, lineWidth);
    painter.strokePath(freezeFrameObjectStrokePath(object, drawSize.width(), drawSize.height()),
                       pen);
    QPainterPath bar;
    const QLineF line = barLine();
    bar.moveTo(line.p1());
    bar.lineTo(line.p2());
    painter.strokePath(bar, pen);
}
