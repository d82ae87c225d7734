#include "export/OverlayMetadataRenderer.h"

#include "model/HexColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

double roundHalfAway(double value)
{
    return std::round(value); // std::round rounds halves away from zero
}

// One wrapped paragraph laid out at a width; its lines start at y = 0.
struct LaidOutText {
    std::shared_ptr<QTextLayout> layout;
    double width = 0;  // of the widest line
    double height = 0; // of all lines, leading included
};

LaidOutText layOutParagraph(const QString& text, const QFont& font, double maxWidth)
{
    LaidOutText result;
    result.layout = std::make_shared<QTextLayout>(text, font, overlayTextReferenceDevice());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    result.layout->setTextOption(option);
    result.layout->setCacheEnabled(true);
    result.layout->beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(maxWidth);
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, y));
        y += line.height();
        result.width = std::max(result.width, line.naturalTextWidth());
    }
    result.layout->endLayout();
    result.height = y;
    return result;
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

struct StackLine {
    QString text;
    QFont font;
    double opacity = 1;
};

QList<StackLine> stackLines(const MarkingOverlayTextBlock& block, double s)
{
    const QList<OverlayMetadataLine> lines = overlayMetadataPreviewLines(
        block.settings, block.categoryName, block.descriptorNames, block.note);
    QList<StackLine> result;
    for (const OverlayMetadataLine& line : lines) {
        const double opacity = line.sizeMultiplier == 1.0 ? 1.0
                               : line.weight == QFont::Medium ? 0.92
                                                              : 0.9;
        result.append({line.text,
                       overlayTextFont(block.settings.textSize * s * line.sizeMultiplier, line.weight),
                       opacity});
    }
    return result;
}

struct StackGeometry {
    double s = 0.25;
    double padX = 3;
    double padY = 2;
    double spacing = 1;
    double maxTextWidth = 1;
    QSizeF size;
};

StackGeometry stackGeometry(const MarkingOverlayTextBlock& block, const QList<StackLine>& lines,
                            QList<LaidOutText>* laidOut)
{
    StackGeometry g;
    const double scale = std::isfinite(block.layoutScale) ? block.layoutScale : 0.25;
    g.s = std::max(scale, 0.25);
    g.padX = 12 * g.s;
    g.padY = 8 * g.s;
    g.spacing = 4 * g.s;
    const double available = std::isfinite(block.availableWidth) ? block.availableWidth : 1;
    g.maxTextWidth = std::max(available - 2 * g.padX, 1.0);
    double width = 0;
    double height = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        LaidOutText text = layOutParagraph(lines[i].text, lines[i].font, g.maxTextWidth);
        width = std::max(width, std::min(text.width, g.maxTextWidth));
        height += text.height + (i > 0 ? g.spacing : 0);
        if (laidOut)
            laidOut->append(std::move(text));
    }
    if (!lines.isEmpty())
        g.size = QSizeF(std::min(width + 2 * g.padX, std::max(available, 1.0)),
                        height + 2 * g.padY);
    return g;
}

} // namespace

const QPaintDevice* overlayTextReferenceDevice()
{
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return &device;
}

QFont overlayTextFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    const int dpi = overlayTextReferenceDevice()->logicalDpiY();
    font.setPointSizeF(std::max(pixelSize, 0.01) * 72.0 / (dpi > 0 ? dpi : 96));
    font.setWeight(weight);
    return font;
}

QList<OverlayMetadataLine> overlayMetadataLines(const OverlayStyleSettings& settings,
                                                const std::optional<QString>& category,
                                                const std::optional<QString>& descriptors,
                                                const std::optional<QString>& note)
{
    QList<OverlayMetadataLine> lines;
    if (settings.includeCategory && category && !category->isEmpty())
        lines.append({*category, QFont::DemiBold, 1.0});
    if (settings.includeDescriptors && descriptors && !descriptors->isEmpty())
        lines.append({*descriptors, QFont::Medium, 0.85});
    if (settings.includeNotes && note && !trimmed(*note).isEmpty())
        lines.append({trimmed(*note), QFont::Normal, 0.78});
    return lines;
}

QList<OverlayMetadataLine> overlayMetadataPreviewLines(const OverlayStyleSettings& settings,
                                                       const QString& categoryName,
                                                       const QStringList& descriptorNames,
                                                       const QString& note)
{
    const std::optional<QString> descriptors =
        descriptorNames.isEmpty() ? std::nullopt
                                  : std::optional<QString>(descriptorNames.join(", "));
    QList<OverlayMetadataLine> lines =
        overlayMetadataLines(settings, categoryName, std::nullopt, note);
    // An empty name in a non-empty list still makes a (blank) descriptors line.
    if (settings.includeDescriptors && descriptors) {
        const qsizetype at = (settings.includeCategory && !categoryName.isEmpty()) ? 1 : 0;
        lines.insert(at, {*descriptors, QFont::Medium, 0.85});
    }
    return lines;
}

OverlayMetadataPlacement overlayMetadataPreviewPlacement(const OverlayStyleSettings& settings,
                                                         double width, double height,
                                                         double aspectRatio)
{
    const double w = std::max(width, 0.0);
    const double h = std::max(height, 0.0);
    OverlayMetadataPlacement placement;
    if (w > 0 && h > 0 && std::isfinite(aspectRatio) && aspectRatio > 0) {
        if (aspectRatio < w / h)
            placement.picture = QRectF((w - aspectRatio * h) / 2, 0, aspectRatio * h, h);
        else
            placement.picture = QRectF(0, (h - w / aspectRatio) / 2, w, w / aspectRatio);
    } else {
        placement.picture = QRectF(0, 0, 1, 1);
    }
    const QRectF& p = placement.picture;
    auto axis = [](double origin, double size, double position) {
        const double point = origin + size * position / 100;
        return std::min(std::max(point, origin), origin + size - 1);
    };
    placement.x = axis(p.x(), p.width(), settings.horizontalPosition);
    placement.y = axis(p.y(), p.height(), settings.verticalPosition);
    placement.availableWidth = std::max(p.x() + p.width() - placement.x, 0.0);
    placement.availableHeight = std::max(p.y() + p.height() - placement.y, 0.0);
    placement.layoutScale = std::min(std::max(p.width() / 1920, 0.25), 6.0);
    return placement;
}

QSizeF overlayMetadataStackSize(const MarkingOverlayTextBlock& block)
{
    const QList<StackLine> lines = stackLines(block, 1);
    if (lines.isEmpty())
        return {};
    const double scale = std::isfinite(block.layoutScale) ? block.layoutScale : 0.25;
    return stackGeometry(block, stackLines(block, std::max(scale, 0.25)), nullptr).size;
}

void paintOverlayMetadataStack(QPainter& painter, const QPointF& origin,
                               const MarkingOverlayTextBlock& block)
{
    const double scale = std::isfinite(block.layoutScale) ? block.layoutScale : 0.25;
    const QList<StackLine> lines = stackLines(block, std::max(scale, 0.25));
    if (lines.isEmpty())
        return;
    QList<LaidOutText> laidOut;
    const StackGeometry g = stackGeometry(block, lines, &laidOut);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (block.settings.includeBackground) {
        QColor background = colorFromHex(block.settings.backgroundColorHex);
        background.setAlphaF(float(background.alphaF() *
                                   std::clamp(block.settings.backgroundOpacity, 0.0, 1.0)));
        QPainterPath path;
        path.addRoundedRect(QRectF(origin, g.size), 10 * g.s, 10 * g.s);
        painter.fillPath(path, background);
    }
    const QColor textColor = colorFromHex(block.settings.fontColorHex);
    painter.setClipRect(QRectF(origin, g.size), Qt::IntersectClip);
    double y = origin.y() + g.padY;
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        if (i > 0)
            y += g.spacing;
        QColor color = textColor;
        color.setAlphaF(float(color.alphaF() * lines[i].opacity));
        painter.setPen(color);
        laidOut[i].layout->draw(&painter, QPointF(origin.x() + g.padX, y));
        y += laidOut[i].height;
    }
    painter.restore();
}

std::optional<OverlayMetadataBoxImage>
overlayMetadataBoxImage(const OverlayStyleSettings& settings,
                        const std::optional<QString>& category,
                        const std::optional<QString>& descriptors,
                        const std::optional<QString>& note, QSizeF renderSize, QSizeF sourceSize)
{
    const double rw = renderSize.width();
    const double rh = renderSize.height();
    QRectF picture(0, 0, rw, rh);
    if (rw > 0.1 && rh > 0.1 && sourceSize.width() > 0.1 && sourceSize.height() > 0.1) {
        const double f = std::min(rw / sourceSize.width(), rh / sourceSize.height());
        const QSizeF size(sourceSize.width() * f, sourceSize.height() * f);
        picture = QRectF(QPointF((rw - size.width()) / 2, (rh - size.height()) / 2), size);
    }
    const QList<OverlayMetadataLine> lines =
        overlayMetadataLines(settings, category, descriptors, note);
    if (lines.isEmpty())
        return std::nullopt;
    const double scale = std::min(std::max(rw / 1920, 0.25), 6.0);
    const double padX = 12 * scale;
    const double padY = 8 * scale;
    const double available = std::max(picture.width(), 1.0);
    const double maxText = std::max(available - 2 * padX, 1.0);
    const double base = roundHalfAway(2 * scale * settings.textSize) / 2;
    const double spacing = 2 * scale;

    // One paragraph per line, laid out at the widest text they need (at most maxText).
    QList<LaidOutText> laidOut;
    double textWidth = 0;
    for (const OverlayMetadataLine& line : lines) {
        laidOut.append(layOutParagraph(
            line.text, overlayTextFont(base * line.sizeMultiplier, line.weight), maxText));
        textWidth = std::max(textWidth, std::ceil(laidOut.last().width));
    }
    double textHeight = 0;
    for (qsizetype i = 0; i < laidOut.size(); ++i)
        textHeight += laidOut[i].height + (i > 0 ? spacing : 0);
    const double boxW = std::min(std::max(std::ceil(std::min(std::max(textWidth, 1.0), maxText)) +
                                              2 * padX,
                                          1.0),
                                 available);
    const double boxH = std::max(std::ceil(textHeight) + 2 * padY, 1.0);
    double x = picture.x() + settings.horizontalPosition / 100 * picture.width();
    double y = picture.y() + settings.verticalPosition / 100 * picture.height();
    x = std::min(std::max(x, picture.left()), std::max(picture.left(), picture.right() - boxW));
    y = std::min(std::max(y, picture.top()), std::max(picture.top(), picture.bottom() - boxH));

    const int density = rw > 0 ? std::clamp(int(std::ceil(rw / 480)), 2, 4) : 2;
    const double wb = roundHalfAway(2 * boxW) / 2;
    const double hb = roundHalfAway(2 * boxH) / 2;
    QImage image(std::max(int(std::ceil(wb * density)), 1),
                 std::max(int(std::ceil(hb * density)), 1), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (settings.includeBackground) {
        QColor background = colorFromHex(settings.backgroundColorHex);
        background.setAlphaF(float(std::clamp(settings.backgroundOpacity, 0.0, 1.0)));
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, wb, hb), 10 * scale, 10 * scale);
        painter.fillPath(path, background);
    }
    painter.setPen(colorFromHex(settings.fontColorHex));
    painter.setClipRect(QRectF(padX, padY, std::max(wb - 2 * padX, 1.0),
                               std::max(hb - 2 * padY, 1.0)));
    double lineY = padY;
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        if (i > 0)
            lineY += spacing;
        laidOut[i].layout->draw(&painter, QPointF(padX, lineY));
        lineY += laidOut[i].height;
    }
    painter.end();
    OverlayMetadataBoxImage box;
    box.image = image;
    box.frame = QRectF(roundHalfAway(2 * x) / 2, roundHalfAway(2 * y) / 2, wb, hb);
    box.density = density;
    return box;
}
