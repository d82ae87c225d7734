#include "buttonpanel/ButtonPanelCanvasRenderer.h"

#include <QPainter>

#include <algorithm>

QRectF buttonOverlayBox(const QRectF& frame, double minWidth, double minHeight)
{
    const double w = std::max(frame.width(), minWidth);
    const double h = std::max(frame.height(), minHeight);
    return {frame.center().x() - w / 2, frame.center().y() - h / 2, w, h};
}

void ButtonPanelCanvasRenderer::setColors(const QColor& primaryText,
                                          const QColor& controlBackground)
{
    m_faces.setColors(primaryText, controlBackground);
}

void ButtonPanelCanvasRenderer::paint(QPainter& painter, const ButtonPanelCanvasScene& scene,
                                      const QRectF& exposed)
{
    const QRectF all(QPointF(0, 0), scene.contentSize);
    const QRectF area = exposed.isEmpty() ? all : exposed;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (scene.background)
        painter.fillRect(area, *scene.background);

    const double margin = ButtonFacePainter::paintMargin();
    for (const ButtonCanvasButton& button : scene.buttons) {
        const QRectF reach =
            buttonOverlayBox(button.frame, scene.minButtonWidth, scene.minButtonHeight)
                .adjusted(-margin, -margin, margin, margin);
        if (!reach.intersects(area))
            continue;
        m_faces.paintButton(painter, button);
        if (button.editingMode && button.showsResizeHandles)
            m_faces.paintKnobs(painter, buttonOverlayBox(button.frame, scene.minButtonWidth,
                                                         scene.minButtonHeight));
    }

    if (scene.editingMode && scene.marquee) {
        const QColor blue = ButtonFacePainter::systemBlue();
        QColor fill = blue;
        fill.setAlphaF(0.12f);
        QColor line = blue;
        line.setAlphaF(0.85f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(*scene.marquee);
        // A 1-point line just inside the edge.
        painter.setPen(QPen(line, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(scene.marquee->adjusted(0.5, 0.5, -0.5, -0.5));
    }

    if (scene.editingMode && !scene.guides.isEmpty()) {
        QColor color = ButtonFacePainter::systemBlue();
        color.setAlphaF(0.95f);
        QPen pen(color, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        pen.setDashPattern({5, 5});
        pen.setDashOffset(0);
        painter.setPen(pen);
        for (const AlignmentGuideItem& guide : scene.guides) {
            if (guide.isVertical())
                painter.drawLine(QPointF(guide.coordinate, 0),
                                 QPointF(guide.coordinate, scene.contentSize.height()));
            else
                painter.drawLine(QPointF(0, guide.coordinate),
                                 QPointF(scene.contentSize.width(), guide.coordinate));
        }
    }
    painter.restore();
}
