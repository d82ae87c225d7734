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
    QFont font;            // the face the lines are drawn in, sized for the device measured on
    double ascent = 0.0;   // of `font`, from a line's top to its baseline
    QList<QPointF> lineOrigins; // top-left corner of each line as drawn
    // The box and every line's ink and advance, moved onto the court (a few points in from its
    // edges) where they fit; whatever is wider or taller starts there at its left or top and is
    // cut at the court's other edge.
    QRectF drawn;
    bool cutAtCourtEdge = false;

    // The dashed frame of a selected box: 2 points beyond what is drawn on every side.
    QRectF selectionFrame() const { return drawn.adjusted(-2, -2, 2, 2); }
};

// The lines are measured in the face they are drawn in, on `device` (the painter's); without one,
// on a 72-dpi device, where one point is one unit as on the canvas.
PlayDiagramTextBoxLayout playDiagramTextBoxLayout(const PlayTextAnnotation& box,
                                                  const PlayDiagramCourtSquare& square,
                                                  double compactScale,
                                                  const QPaintDevice* device = nullptr);

// The normalised top-left corner at which the canvas draws the box (compact scale 1): the stored
// corner, moved with the text onto the court. A drag starts from it so that a text moved onto the
// court follows the pointer at once.
QPointF playDiagramTextDrawnCorner(const PlayTextAnnotation& box,
                                   const PlayDiagramCourtSquare& square);

// What a press or a marquee catches of a text box on the editor canvas (compact scale 1): what
// is drawn, at least 24 points wide and high.
QRectF playDiagramTextHitBox(const PlayTextAnnotation& box, const PlayDiagramCourtSquare& square);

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
