#include "playbook/PlayDiagramPDFPageImage.h"

#include "platform/Localization.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Dots per metre at 72 dots per inch: one device pixel per point before the painter's scale.
constexpr int kPointsPerMetre = 2835;

// Page text is measured on the device it is painted on, so widths agree at every scale.
QPaintDevice* metricsDevice()
{
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(kPointsPerMetre);
        image.setDotsPerMeterY(kPointsPerMetre);
        return image;
    }();
    return &device;
}

QTextOption textOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    return option;
}

// Lays out lines of `text` at `width` until `stop` says enough; returns the lines' count.
template <typename Stop>
int layOutLines(QTextLayout& layout, double width, Stop stop)
{
    layout.beginLayout();
    double y = 0;
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++count;
        if (stop(count, y))
            break;
    }
    layout.endLayout();
    return count;
}

// QTextLayout breaks lines only at line separators.
QString withLineSeparators(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

} // namespace

QSizeF playDiagramPDFChromePageSize()
{
    return {kPlayDiagramPDFContentWidth + 2 * kPlayDiagramPDFChromeMargin,
            kPlayDiagramPDFContentHeight + 2 * kPlayDiagramPDFChromeMargin};
}

QSizeF playDiagramPDFFrontPageSize()
{
    return {kPlayDiagramPDFContentWidth + 2 * kPlayDiagramPDFFrontPageMargin,
            kPlayDiagramPDFContentHeight + 2 * kPlayDiagramPDFFrontPageMargin};
}

QImage renderPlayDiagramPDFPageImage(QSizeF outerSize, const PlayDiagramPDFPagePainter& paint,
                                     double pixelsPerPoint)
{
    if (!(pixelsPerPoint > 0) || outerSize.isEmpty())
        return {};
    const QSize pixels(int(std::ceil(outerSize.width() * pixelsPerPoint - 1e-6)),
                       int(std::ceil(outerSize.height() * pixelsPerPoint - 1e-6)));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(kPointsPerMetre);
    image.setDotsPerMeterY(kPointsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!painter.isActive())
        return {};
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    if (paint)
        paint(painter);
    painter.end();
    return image;
}

QFont playbookPDFFont(double points, PlayDiagramFontWeight weight, bool italic)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(std::max(points, 0.5));
    switch (weight) {
    case PlayDiagramFontWeight::regular:
        font.setWeight(QFont::Normal);
        break;
    case PlayDiagramFontWeight::semibold:
        font.setWeight(QFont::DemiBold);
        break;
    case PlayDiagramFontWeight::bold:
        font.setWeight(QFont::Bold);
        break;
    }
    font.setItalic(italic);
    return font;
}

double playbookPDFLineHeight(const QFont& font)
{
    return QFontMetricsF(font, metricsDevice()).height();
}

double playbookPDFTextWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font, metricsDevice()).horizontalAdvance(text);
}

QColor playbookPDFSecondaryColor()
{
    return QColor(0x80, 0x80, 0x80);
}

QColor playbookPDFTertiaryColor()
{
    return QColor(0xb3, 0xb3, 0xb3);
}

QString playbookPDFShownText(const QString& text)
{
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}

double PlayDiagramPDFText::height(double width) const
{
    if (text.isEmpty() || width <= 0)
        return text.isEmpty() ? 0 : playbookPDFLineHeight(font) * std::max(maxLines, 1);
    QTextLayout layout(withLineSeparators(text), font, metricsDevice());
    layout.setTextOption(textOption(alignment));
    double total = 0;
    layOutLines(layout, width, [&](int count, double y) {
        total = y;
        return maxLines > 0 && count >= maxLines;
    });
    return total;
}

void PlayDiagramPDFText::paint(QPainter& painter, const QRectF& box) const
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const QString shown = withLineSeparators(text);
    QTextLayout layout(shown, font, metricsDevice());
    layout.setTextOption(textOption(alignment));
    // Lines below the box are never laid out: a long text costs what is shown.
    const int count = layOutLines(layout, box.width(), [&](int lines, double y) {
        return (maxLines > 0 && lines >= maxLines) || y >= box.height();
    });
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(color);
    painter.setFont(font);
    const QTextLine last = layout.lineAt(count - 1);
    const bool cut = last.isValid() && last.textStart() + last.textLength() < shown.size();
    const int drawn = cut && maxLines > 0 && count >= maxLines ? count - 1 : count;
    for (int i = 0; i < drawn; ++i)
        layout.lineAt(i).draw(&painter, box.topLeft());
    if (drawn < count) {
        // The last line shows where the text goes on.
        QString rest = shown.mid(last.textStart());
        rest.replace(QChar::LineSeparator, u' ');
        rest = rest.simplified();
        const QString elided = QFontMetricsF(font, metricsDevice())
                                   .elidedText(rest, Qt::ElideRight, box.width());
        QTextLayout tail(elided, font, metricsDevice());
        tail.setTextOption(textOption(alignment));
        layOutLines(tail, box.width(), [](int, double) { return true; });
        tail.lineAt(0).draw(&painter, box.topLeft() + QPointF(0, last.position().y()));
    }
    painter.restore();
}
