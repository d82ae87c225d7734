#pragma once

#include "model/FreezeFrameEvent.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;
class QPaintDevice;

// The arrow head's length per stroke width, for the drawn head and the editor's drag preview.
inline constexpr double kFreezeFrameArrowHeadLengthPerWidth = 68.0 / 11.0;

// Draws one freeze-frame object (unit coordinates) on any painter at a draw size W x H whose
// origin is the painter's current origin: the layer, the editor, the overlays, projection and
// export all draw through here. The object is turned by its rotation about the centre of its
// layout bounds and faded as a whole by its opacity (painted into a transparent layer first).

struct FreezeFrameObjectShapeView {
    FreezeFrameObject object;
    QSizeF drawSize;

    void paint(QPainter& painter) const;
    // The extent of the drawing before rotation, in draw points.
    QRectF contentBounds(const QPaintDevice* device = nullptr) const;
};

// The arrow: the stroke path and a filled head at the end (the stroke colour without a fill).
struct FreezeFrameDirectedArrowView {
    FreezeFrameObject object;
    QSizeF drawSize;
    QColor color;
    std::optional<QColor> fillColor;
    double lineWidth = 1.0;

    QPainterPath headPath() const;
    void paint(QPainter& painter) const;
};

// The dribble: a wave that stops short of the end, where the head covers the rest.
struct FreezeFrameDribbleArrowView {
    FreezeFrameObject object;
    QSizeF drawSize;
    QColor color;
    std::optional<QColor> fillColor;
    double lineWidth = 1.0;

    QPainterPath wavePath() const;
    QPainterPath headPath() const;
    void paint(QPainter& painter) const;
};

// The screen: the stroke path and a bar of 8 line widths across its end.
struct FreezeFrameScreenStrokeView {
    FreezeFrameObject object;
    QSizeF drawSize;
    QColor color;
    double lineWidth = 1.0;

    QLineF barLine() const;
    void paint(QPainter& painter) const;
};

// Paints `content` (drawn in the painter's current coordinates, within `localBounds`) as one
// group at `opacity`: opaque into a transparent layer, then laid over what is below, so that
// overlapping parts do not show through each other.
void paintWithGroupOpacity(QPainter& painter, double opacity, const QRectF& localBounds,
                           const std::function<void(QPainter&)>& content);

// The font of a text object at `pixelSize` points of `device` (the application font for an
// absent, empty or "System" name; other names through the system's font matching).
QFont freezeFrameTextFont(const std::optional<QString>& fontName, double pixelSize,
                          const QPaintDevice* device);

// Where a text object's label goes on a W x H drawing: the label rect (text only) and the
// background rect (the label outset by 6 when the text has a background, else the same rect).
struct FreezeFrameTextLayout {
    QFont font;
    QRectF labelRect;
    QRectF backgroundRect;
};
FreezeFrameTextLayout freezeFrameTextLayout(const FreezeFrameObject& object, QSizeF drawSize,
                                            const QPaintDevice* device = nullptr);

// Paints a text label in `rect`, wrapped at word boundaries (anywhere inside a long word) and
// centred line by line.
void paintFreezeFrameTextLabel(QPainter& painter, const QString& text, const QFont& font,
                               const QRectF& rect, const QColor& color);
// The size of that label for a width limit.
QSizeF freezeFrameTextLabelSize(const QString& text, const QFont& font, double maxWidth);
