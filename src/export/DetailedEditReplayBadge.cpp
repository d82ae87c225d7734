#include "export/DetailedEditReplayBadge.h"

#include "export/OverlayMetadataRenderer.h"
#include "model/HexColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kReplayText = QStringLiteral("REPLAY");

// The measured word at the badge's font: width and height of its one line.
QSizeF measuredText(const QFont& font)
{
    QTextLayout layout(kReplayText, font, overlayTextReferenceDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return QSizeF(line.naturalTextWidth(), line.height());
}

void paintBadge(QPainter& painter, const QRectF& box, const QRectF& textRect,
                const OverlayStyleSettings& settings, double s)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (settings.includeBackground) {
        QColor yellow = colorFromHex(QStringLiteral("#FFFF00"));
        yellow.setAlphaF(float(std::clamp(settings.backgroundOpacity, 0.0, 1.0)));
        QPainterPath path;
        path.addRoundedRect(box, 10 * s, 10 * s);
        painter.fillPath(path, yellow);
    }
    const QFont font = replayBadgeFont(settings, s);
    QTextLayout layout(kReplayText, font, overlayTextReferenceDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    layout.endLayout();
    painter.setPen(colorFromHex(QStringLiteral("#000000")));
    painter.setClipRect(textRect, Qt::IntersectClip);
    layout.draw(&painter, textRect.topLeft());
    painter.restore();
}

} // namespace

double replayBadgeScale(double layoutScale)
{
    return std::isnan(layoutScale) ? 0.25 : std::max(layoutScale, 0.25);
}

QFont replayBadgeFont(const OverlayStyleSettings& settings, double layoutScale)
{
    return overlayTextFont(settings.textSize * replayBadgeScale(layoutScale), QFont::DemiBold);
}

QSizeF replayBadgeViewSize(const OverlayStyleSettings& settings, double layoutScale)
{
    const double s = replayBadgeScale(layoutScale);
    const QSizeF text = measuredText(replayBadgeFont(settings, s));
    return QSizeF(std::ceil(text.width()) + 24 * s, std::ceil(text.height()) + 16 * s);
}

void paintReplayBadgeView(QPainter& painter, const QPointF& origin,
                          const OverlayStyleSettings& settings, double layoutScale)
{
    const double s = replayBadgeScale(layoutScale);
    const QRectF box(origin, replayBadgeViewSize(settings, s));
    paintBadge(painter, box, box.adjusted(12 * s, 8 * s, -12 * s, -8 * s), settings, s);
}

QSizeF replayBadgeSize(const OverlayStyleSettings& settings, double layoutScale)
{
    const double s = replayBadgeScale(layoutScale);
    const QSizeF text = measuredText(replayBadgeFont(settings, s));
    return QSizeF(std::max(std::ceil(text.width()) + 24 * s, 48 * s),
                  std::max(std::ceil(text.height()) + 16 * s, 16 * s + settings.textSize * s));
}

int replayBadgeDensity(double renderWidth, bool useScreenScale, std::optional<double> screenScale)
{
    if (useScreenScale) {
        const double k = screenScale && std::isfinite(*screenScale) ? *screenScale : 2.0;
        return std::clamp(int(std::ceil(k)), 2, 4);
    }
    if (renderWidth > 0)
        return std::clamp(int(std::ceil(renderWidth / 480)), 2, 4);
    return 2;
}

QImage replayBadgeImage(const OverlayStyleSettings& settings, double renderWidth,
                        bool useScreenScale, double layoutScale, std::optional<double> screenScale)
{
    const double s = replayBadgeScale(layoutScale);
    const QSizeF size = replayBadgeSize(settings, s);
    const int k = replayBadgeDensity(renderWidth, useScreenScale, screenScale);
    QImage image(std::max(int(std::ceil(size.width() * k)), 1),
                 std::max(int(std::ceil(size.height() * k)), 1),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(k);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double a = 12 * s;
    const double b = 8 * s;
    const QRectF box(QPointF(0, 0), size);
    paintBadge(painter, box,
               QRectF(a, b, std::max(size.width() - 2 * a, 1.0), size.height() - 2 * b), settings,
               s);
    return image;
}

QSizeF overlayMetadataWithReplaySize(const MarkingOverlayTextBlock& block, bool showReplay)
{
    const QSizeF texts = overlayMetadataStackSize(block);
    if (!showReplay)
        return texts;
    const double s = replayBadgeScale(block.layoutScale);
    const QSizeF badge = replayBadgeViewSize(block.settings, s);
    const double gap = texts.isEmpty() ? 0 : 4 * s;
    return QSizeF(std::max(texts.width(), badge.width()), texts.height() + gap + badge.height());
}

void paintOverlayMetadataWithReplay(QPainter& painter, const QPointF& origin,
                                    const MarkingOverlayTextBlock& block, bool showReplay)
{
    paintOverlayMetadataStack(painter, origin, block);
    if (!showReplay)
        return;
    const QSizeF texts = overlayMetadataStackSize(block);
    const double s = replayBadgeScale(block.layoutScale);
    const double gap = texts.isEmpty() ? 0 : 4 * s;
    paintReplayBadgeView(painter, origin + QPointF(0, texts.height() + gap), block.settings, s);
}
