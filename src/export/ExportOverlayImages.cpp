#include "export/ExportOverlayImages.h"

#include "model/HexColor.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
double layoutScale(QSize renderSize)
{
    return std::min(std::max(renderSize.width() / 1920.0, 0.25), 6.0);
}
} // namespace

std::optional<ExportOverlay> PlainExportOverlayImages::textBox(const OverlayTexts& texts,
                                                               const OverlayStyleSettings& style,
                                                               QSize renderSize,
                                                               const PictureRect& picture) const
{
    QStringList lines;
    if (style.includeCategory && texts.category && !texts.category->isEmpty())
        lines << *texts.category;
    if (style.includeDescriptors && texts.descriptors && !texts.descriptors->isEmpty())
        lines << *texts.descriptors;
    if (style.includeNotes && texts.note && !texts.note->trimmed().isEmpty())
        lines << texts.note->trimmed();
    if (lines.isEmpty())
        return std::nullopt;
    const double scale = layoutScale(renderSize);
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(style.textSize * scale))));
    const QFontMetricsF metrics(font);
    double textWidth = 1;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const double padH = 12 * scale;
    const double padV = 8 * scale;
    const int width = int(std::ceil(std::min(textWidth + 2 * padH, std::max(picture.width, 1.0))));
    const int height = int(std::ceil(metrics.lineSpacing() * lines.size() + 2 * padV));
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (style.includeBackground) {
        QColor background = colorFromHex(style.backgroundColorHex);
        background.setAlphaF(std::clamp(style.backgroundOpacity, 0.0, 1.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRectF(image.rect()), 10 * scale, 10 * scale);
    }
    painter.setFont(font);
    painter.setPen(colorFromHex(style.fontColorHex));
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(padH, padV + metrics.ascent() + i * metrics.lineSpacing()),
                         lines[i]);
    painter.end();
    const double x = std::min(std::max(picture.x + style.horizontalPosition / 100 * picture.width,
                                       picture.x),
                              std::max(picture.x, picture.x + picture.width - width));
    const double y = std::min(std::max(picture.y + style.verticalPosition / 100 * picture.height,
                                       picture.y),
                              std::max(picture.y, picture.y + picture.height - height));
    ExportOverlay overlay;
    overlay.image = image;
    overlay.position = QPoint(int(std::lround(x)), int(std::lround(y)));
    return overlay;
}

QImage PlainExportOverlayImages::replayBadge(const OverlayStyleSettings& style,
                                             QSize renderSize) const
{
    const double scale = layoutScale(renderSize);
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::lround(style.textSize * scale))));
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("REPLAY");
    const QSize size(int(std::ceil(metrics.horizontalAdvance(text) + 24 * scale)),
                     int(std::ceil(metrics.height() + 16 * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFF, 0xFF, 0x00));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QImage PlainExportOverlayImages::freezeComposite(const DetailedFreezeFrame& freeze) const
{
    if (!freeze.capturedImageData)
        return {};
    return QImage::fromData(*freeze.capturedImageData);
}
