#pragma once

#include "model/ProductionTitleCardConfig.h"

#include <QFont>
#include <QSizeF>
#include <QStringList>

class QPaintDevice;
class QPainter;

// The text of a title-card layer. Sizes are points of the card, one point per pixel of the paint
// device whatever its dpi.

// The font of a text layer at `size` points: the layer's weight (unset: bold for the card's first
// text layer, regular for the others) and either its named font or the system font in the
// layer's design. A blank name or "System" means the system font.
QFont titleCardLayerFont(double size, const ProductionTitleCardLayer& layer, bool isFirstTextLayer,
                         const QPaintDevice* device = nullptr);

// How a text sits in its place: the size asked for, the size it is drawn at after shrinking to
// fit, and its lines.
struct TitleCardTextFit {
    double requestedPointSize = 0.0;
    double pointSize = 0.0;
    QStringList lines;
    QSizeF size; // of the block of lines
};

// Fits a text into a box: wrapped at word boundaries within the box's width, at most `maxLines`
// lines, shrunk down to `minimumScale` of the size until it fits the box; what still does not
// fit at the smallest size is cut after the last line that fits, ending in an ellipsis.
TitleCardTextFit fitTitleCardText(const QString& text, const QFont& font, double pointSize,
                                  QSizeF box, int maxLines, double minimumScale,
                                  const QPaintDevice* device);

// The natural layout of a text at one size, wrapped only where a line would be wider than
// `maxWidth`: no line limit, no shrinking.
TitleCardTextFit layOutTitleCardText(const QString& text, const QFont& font, double pointSize,
                                     double maxWidth, const QPaintDevice* device);

// Draws the lines centred in `box`, each line centred horizontally.
void paintTitleCardText(QPainter& painter, const TitleCardTextFit& fit, const QFont& font,
                        const QRectF& box);
