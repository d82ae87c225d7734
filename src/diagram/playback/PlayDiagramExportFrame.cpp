#include "diagram/playback/PlayDiagramExportFrame.h"

#include "model/PlayDiagramCourtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Up to two lines of the name within `width`; the second ends with an ellipsis when cut.
QList<QString> labelLines(const QString& name, const QFont& font, double width)
{
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QString> lines;
    layout.beginLayout();
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(name.mid(line.textStart(), line.textLength()));
    }
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (more && !lines.isEmpty()) {
        const QFontMetricsF metrics(font);
        QString last = lines.last();
        last = metrics.elidedText(last + QStringLiteral("…"), Qt::ElideRight, width);
        lines.last() = last;
    }
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace

void paintPlayDiagramExportPlayNameLabel(QPainter& painter, const QString& name,
                                         double compactScale, double availableWidth)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    const double s = compactScale;
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(24 * s))));
    font.setWeight(QFont::DemiBold);
    const double textWidth = std::max(availableWidth - 2 * 12 * s - 2 * 10 * s, 10.0);
    const QList<QString> lines = labelLines(trimmed, font, textWidth);
    if (lines.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double height = metrics.height() * lines.size();
    const QRectF plate(12 * s, 12 * s, width + 20 * s, height + 12 * s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(plate, 4 * s, 4 * s);
    painter.fillPath(outline, QColor(255, 255, 255, int(std::lround(0.85 * 255))));
    painter.setFont(font);
    painter.setPen(Qt::black);
    double y = plate.top() + 6 * s + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPointF(plate.left() + 10 * s, y), line);
        y += metrics.height();
    }
    painter.restore();
}

void PlayDiagramExportFrame::paint(QPainter& painter) const
{
    painter.fillRect(QRectF(0, 0, side, side), Qt::white);
    PlayDiagramCourtCanvas canvas;
    canvas.step = step;
    if (document) {
        canvas.courtStyle = document->courtStyle;
        canvas.showAllPlayerCircles = document->showAllPlayerCircles;
        canvas.defaultPlayerColorHex = document->defaultPlayerColorHex;
        canvas.defaultLineColorHex = document->defaultLineColorHex;
        canvas.typography = {document->playerFontSize, document->playerFontWeight,
                             document->playerFontDesign};
    }
    canvas.compactScale = 1;
    canvas.strokeExportScale = strokeExportScale;
    canvas.showHandles = false;
    canvas.ballStyle = PlayDiagramBallStyle::orange;
    canvas.animationFrame = animationFrame;
    canvas.paint(painter, QSizeF(side, side));
    paintPlayDiagramExportPlayNameLabel(painter, playName, 1, side);
}

QImage PlayDiagramExportFrame::render() const
{
    QImage image(side, side, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}
