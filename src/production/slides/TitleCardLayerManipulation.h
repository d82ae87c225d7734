#pragma once

#include "model/ProductionTitleCardConfig.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Selecting, moving and resizing one layer of a title card while it is edited. The element works
// on the layer's box in canvas points; the canvas maps it to and from the layer's unit frame.
// No widget: the canvas widget hit-tests and forwards its mouse events here.

enum class TitleCardCornerAnchor { topLeft, topRight, bottomRight, bottomLeft };
QList<TitleCardCornerAnchor> allTitleCardCornerAnchors();

// The box of a corner drag from the box at its start and the drag's translation, never smaller
// than `minSize`; with the aspect lock the box keeps its proportions and the opposite corner
// stays put. A start box of zero width or height keeps its size under the lock.
QRectF titleCardResizedRect(TitleCardCornerAnchor corner, const QRectF& start,
                            QPointF translation, QSizeF minSize, bool lockAspectRatio);

// The frame a box of the canvas writes back: width 6-96 %, height 4-96 %, the centre far enough
// inside for the whole box; a value that is not a number takes its bound. A canvas without size
// gives the centred default frame (0.2 x 0.1).
ProductionTitleCardElementFrame titleCardFrameForRect(const QRectF& rect, QSizeF canvasSize);
// The box of a frame on a canvas of `canvasSize`.
QRectF titleCardRectForFrame(const ProductionTitleCardElementFrame& frame, QSizeF canvasSize);

// One edited layer: its box, whether it is selected, its name and limits.
struct TitleCardManipulableElement {
    static constexpr double dragThreshold = 4.0;
    static constexpr double knobVisual = 10.0;
    static constexpr double knobHit = 22.0;
    static constexpr double outlineRadius = 6.0;

    QUuid layerId;
    QRectF rect;
    bool isSelected = false;
    QString label;
    QSizeF minSize;
    bool lockAspectRatio = false;

    // The drawn box: at least minSize, centred on the rect.
    QRectF box() const;
    QPointF knobCentre(TitleCardCornerAnchor corner) const;
    // The knob under a point; only a selected element has knobs.
    std::optional<TitleCardCornerAnchor> knobAt(QPointF point) const;
    bool bodyContains(QPointF point) const;
};

// One drag on an element, from press to release. Each change gives the element's new rect, if
// it moves, and whether the layer asks to be selected.
class TitleCardElementDrag {
public:
    struct Change {
        std::optional<QRectF> rect;
        bool selects = false;
    };

    static TitleCardElementDrag onBody(const TitleCardManipulableElement& element, QPointF press);
    static TitleCardElementDrag onKnob(const TitleCardManipulableElement& element,
                                       TitleCardCornerAnchor corner, QPointF press);

    const QUuid& layerId() const { return m_element.layerId; }
    bool isResize() const { return m_corner.has_value(); }

    Change moved(QPointF point);
    Change released(QPointF point);

private:
    TitleCardManipulableElement m_element;
    std::optional<TitleCardCornerAnchor> m_corner;
    QPointF m_press;
    std::optional<QRectF> m_start; // the rect when the drag began to act
};
