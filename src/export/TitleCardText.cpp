#include "export/TitleCardText.h"

#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFitTolerance = 0.5;
constexpr int kShrinkSteps = 14;

QString layoutText(const QString& text)
{
    QString prepared = text;
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return prepared;
}

QFont sized(const QFont& font, double pointSize, const QPaintDevice* device)
{
    return playDiagramCanvasFont(font, pointSize, device);
}

struct Lines {
    QStringList texts;
    double widest = 0.0;
    double height = 0.0;
    bool everyLineFits = true;
    int endOfLastLine = 0;
};

// Lines of `text` no wider than `width` (where words allow), at most `limit` lines (0: all).
Lines breakLines(const QString& text, const QFont& font, double width, int limit,
                 QTextOption::WrapMode wrap, const QPaintDevice* device)
{
    Lines lines;
    const QString prepared = layoutText(text);
    QTextLayout layout(prepared, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    layout.beginLayout();
    for (;;) {
        if (limit > 0 && lines.texts.size() == limit)
            break;
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(width, 1.0));
        QString piece = prepared.mid(line.textStart(), line.textLength());
        piece.remove(QChar::LineSeparator);
        while (piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        const double natural = metrics.horizontalAdvance(piece);
        lines.everyLineFits = lines.everyLineFits && natural <= width + kFitTolerance;
        lines.widest = std::max(lines.widest, natural);
        lines.texts.append(piece);
        lines.endOfLastLine = line.textStart() + line.textLength();
    }
    layout.endLayout();
    lines.height = lines.texts.size() * metrics.lineSpacing();
    return lines;
}

bool restRemains(const QString& text, const Lines& lines)
{
    return !layoutText(text).mid(lines.endOfLastLine).trimmed().isEmpty();
}

bool fits(const Lines& lines, const QString& text, QSizeF box)
{
    return lines.everyLineFits && lines.height <= box.height() + kFitTolerance &&
           !restRemains(text, lines);
}

TitleCardTextFit fitOf(const Lines& lines, double requested, double size)
{
    TitleCardTextFit fit;
    fit.requestedPointSize = requested;
    fit.pointSize = size;
    fit.lines = lines.texts;
    fit.size = QSizeF(lines.widest, lines.height);
    return fit;
}

} // namespace

QFont titleCardLayerFont(double size, const ProductionTitleCardLayer& layer, bool isFirstTextLayer,
                         const QPaintDevice* device)
{
    const PlayDiagramFontWeight weight = layer.textFontWeight.value_or(
        isFirstTextLayer ? PlayDiagramFontWeight::bold : PlayDiagramFontWeight::regular);
    const QString name = layer.textFontName.value_or(QString()).trimmed();
    QFont font;
    if (!name.isEmpty() && name != QLatin1String("System")) {
        // Named fonts this system lacks fall back to the closest face fontconfig offers.
        font.setFamilies({name});
        font.setStyleHint(QFont::SansSerif);
    } else {
        applyPlayDiagramFontDesign(
            font, layer.textFontDesign.value_or(PlayDiagramFontDesign::defaultDesign));
    }
    font.setWeight(qtFontWeight(weight));
    return sized(font, size, device);
}

TitleCardTextFit fitTitleCardText(const QString& text, const QFont& font, double pointSize,
                                  QSizeF box, int maxLines, double minimumScale,
                                  const QPaintDevice* device)
{
    const auto linesAt = [&](double size, QTextOption::WrapMode wrap) {
        return breakLines(text, sized(font, size, device), box.width(), maxLines, wrap, device);
    };
    const Lines whole = linesAt(pointSize, QTextOption::WordWrap);
    if (fits(whole, text, box))
        return fitOf(whole, pointSize, pointSize);
    const double smallest = pointSize * minimumScale;
    const Lines atSmallest = linesAt(smallest, QTextOption::WordWrap);
    if (!fits(atSmallest, text, box)) {
        // Cut: words may break anywhere, lines beyond the box's height are dropped and the last
        // kept line ends in an ellipsis when text remains.
        const QFont font0 = sized(font, smallest, device);
        Lines cut = breakLines(text, font0, box.width(), maxLines,
                               QTextOption::WrapAtWordBoundaryOrAnywhere, device);
        const QFontMetricsF metrics(font0, const_cast<QPaintDevice*>(device));
        const int room = std::max(1, int(std::floor((box.height() + kFitTolerance) /
                                                    std::max(metrics.lineSpacing(), 1.0))));
        const bool cutShort = cut.texts.size() > room || restRemains(text, cut);
        while (cut.texts.size() > room)
            cut.texts.removeLast();
        if (cutShort && !cut.texts.isEmpty())
            cut.texts.last() = metrics.elidedText(cut.texts.last() + QStringLiteral("…"),
                                                  Qt::ElideRight, box.width());
        cut.height = cut.texts.size() * metrics.lineSpacing();
        cut.widest = 0;
        for (const QString& line : cut.texts)
            cut.widest = std::max(cut.widest, metrics.horizontalAdvance(line));
        return fitOf(cut, pointSize, smallest);
    }
    double low = smallest;
    double high = pointSize;
    Lines best = atSmallest;
    for (int step = 0; step < kShrinkSteps; ++step) {
        const double middle = (low + high) / 2;
        const Lines lines = linesAt(middle, QTextOption::WordWrap);
        if (fits(lines, text, box)) {
            low = middle;
            best = lines;
        } else {
            high = middle;
        }
    }
    return fitOf(best, pointSize, low);
}

TitleCardTextFit layOutTitleCardText(const QString& text, const QFont& font, double pointSize,
                                     double maxWidth, const QPaintDevice* device)
{
    const Lines lines = breakLines(text, sized(font, pointSize, device), maxWidth, 0,
                                   QTextOption::WrapAtWordBoundaryOrAnywhere, device);
    return fitOf(lines, pointSize, pointSize);
}

void paintTitleCardText(QPainter& painter, const TitleCardTextFit& fit, const QFont& font,
                        const QRectF& box)
{
    if (fit.lines.isEmpty())
        return;
    const QFont shown = sized(font, fit.pointSize, painter.device());
    const QFontMetricsF metrics(shown, painter.device());
    painter.setFont(shown);
    double baseline = box.center().y() - fit.size.height() / 2 + metrics.ascent();
    for (const QString& line : fit.lines) {
        const double width = metrics.horizontalAdvance(line);
        painter.drawText(QPointF(box.center().x() - width / 2, baseline), line);
        baseline += metrics.lineSpacing();
    }
}
