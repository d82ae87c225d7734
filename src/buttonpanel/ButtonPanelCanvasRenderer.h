#pragma once

#include "buttonpanel/AlignmentGuideItem.h"
#include "buttonpanel/ButtonCanvasButton.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// Everything the canvas shows at one moment, in display points.
struct ButtonPanelCanvasScene {
    QList<ButtonCanvasButton> buttons; // in drawing order: stacking order, then panel order
    bool editingMode = false;
    std::optional<QRectF> marquee;
    QList<AlignmentGuideItem> guides; // drawn at their stored coordinates
    QSizeF contentSize;
    std::optional<QColor> background; // none over the video viewer
    double minButtonWidth = 80;
    double minButtonHeight = 36;
};

// Paints a button panel canvas on any painter (a widget, an image for tests and benchmarks).
// Knows no widget.
class ButtonPanelCanvasRenderer {
public:
    void setColors(const QColor& primaryText, const QColor& controlBackground);
    // Paints what lies in `exposed`; everything when it is empty.
    void paint(QPainter& painter, const ButtonPanelCanvasScene& scene, const QRectF& exposed = {});

    ButtonFacePainter& faces() { return m_faces; }

private:
    ButtonFacePainter m_faces;
};

// The box the overlay of a button covers in edit mode: its frame grown to the minimum size.
QRectF buttonOverlayBox(const QRectF& frame, double minWidth, double minHeight);
