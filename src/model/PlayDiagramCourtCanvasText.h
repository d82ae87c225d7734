#pragma once

#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayTextAnnotation.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QStringList>

class QPainter;
class QPaintDevice;

// Text boxes, edit handles and the pens and fonts the canvas drawers share.

// `font` resized so that its text is `sizeUnits` tall in the painter's units on `device`
// (QFont point sizes follow the device's dpi; the canvas measures in its own points).
QFont playDiagramCanvasFont(QFont font, double sizeUnits, const QPaintDevice* device);

// A pen whose dash pattern is given in points (QPen counts it in line widths).
QPen playDiagramDashedPen(const QColor& color, double widthPts, const QList<double>& dashPts,
                          Qt::PenCapStyle cap, Qt::PenJoinStyle join);

struct PlayDiagramTextBoxLayout {
    QRectF box;            // left, top and width of the box; height = frame height
    double fontSize = 0.0; // max(8, side / 220 * fontSize * compactScale)
    double lineStep = 0.0; // 1.35 x font size
    QStringList lines;     // split at line feeds; an empty text shows "Texto"

    // The dashed frame of a selected box: 2 points beyond the box on every side.
    QRectF selectionFrame() const { return box.adjusted(-2, -2, 2, 2); }
};

PlayDiagramTextBoxLayout playDiagramTextBoxLayout(const PlayTextAnnotation& box,
                                                  const PlayDiagramCourtSquare& square,
                                                  double compactScale);

// Left edge of a line of `measuredWidth` in the box, by the box's alignment; a line too wide
// for the box starts at the box's left edge.
double playDiagramTextLineX(const QRectF& box, PlayDiagramTextAlignment alignment,
                            double measuredWidth);

void paintPlayDiagramTextBox(QPainter& painter, const PlayTextAnnotation& box, bool isSelected,
                             const PlayDiagramCourtSquare& square, double compactScale,
                             const QString& defaultLineColorHex);

enum class PlayDiagramHandleLook { filled, dashed };

// 5 x max(0.5, compactScale)
double playDiagramHandleSide(double compactScale);

void paintPlayDiagramHandle(QPainter& painter, QPointF center, PlayDiagramHandleLook look,
                            double compactScale);
