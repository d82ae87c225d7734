#include "ui/UiSymbolDrawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace {

void strokeCircle(QPainter& p, const QRectF& r, const QColor& color)
{
    const double line = std::max(1.0, r.width() * 0.08);
    p.setPen(QPen(color, line));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(line / 2 + 1, line / 2 + 1, -line / 2 - 1, -line / 2 - 1));
}

// A pencil lying from the lower left to the upper right, inside the middle of the square.
QPainterPath pencilShape(const QRectF& r, double scale)
{
    const double s = r.width() * scale;
    QPainterPath body;
    body.moveTo(0, -s * 0.09);
    body.lineTo(s * 0.62, -s * 0.09);
    body.lineTo(s * 0.62, s * 0.09);
    body.lineTo(0, s * 0.09);
    body.lineTo(-s * 0.18, 0);
    body.closeSubpath();
    QTransform placement;
    placement.translate(r.center().x() - s * 0.22, r.center().y() + s * 0.22);
    placement.rotate(-45);
    return placement.map(body);
}

} // namespace

void uiPaintInfoCircle(QPainter& p, const QRectF& r, const QColor& color)
{
    strokeCircle(p, r, color);
    const double s = r.width();
    p.setPen(QPen(color, s * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.top() + s * 0.45),
               QPointF(r.center().x(), r.top() + s * 0.72));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(r.center().x(), r.top() + s * 0.3), s * 0.06, s * 0.06);
}

void uiPaintBulletList(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    for (int row = 0; row < 3; ++row) {
        const double y = r.top() + s * (0.25 + 0.25 * row);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(r.left() + s * 0.17, y), s * 0.065, s * 0.065);
        p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + s * 0.36, y), QPointF(r.right() - s * 0.08, y));
    }
}

void uiPaintPencilCircle(QPainter& p, const QRectF& r, const QColor& color)
{
    strokeCircle(p, r, color);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(pencilShape(r, 0.78));
}

void uiPaintPencilDisc(QPainter& p, const QRectF& r, const QColor& color)
{
    QPainterPath disc;
    disc.addEllipse(r.adjusted(1, 1, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(disc.subtracted(pencilShape(r, 0.78)));
}

// A track with a bracketed stretch on it, as a timeline selection reads.
void uiPaintTimelineSelection(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    const double y = r.center().y();
    p.setPen(QPen(color, s * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + s * 0.06, y), QPointF(r.right() - s * 0.06, y));
    QColor fill = color;
    fill.setAlphaF(color.alphaF() * 0.35);
    const QRectF stretch(r.left() + s * 0.3, y - s * 0.16, s * 0.4, s * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(stretch);
    p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(stretch.left(), y - s * 0.26), QPointF(stretch.left(), y + s * 0.26));
    p.drawLine(QPointF(stretch.right(), y - s * 0.26), QPointF(stretch.right(), y + s * 0.26));
}

void uiPaintLinesDecreaseCircle(QPainter& p, const QRectF& r, const QColor& color)
{
    strokeCircle(p, r, color);
    const double s = r.width();
    p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap));
    const double halfWidth[] = {0.24, 0.16, 0.08};
    for (int row = 0; row < 3; ++row) {
        const double y = r.top() + s * (0.36 + 0.14 * row);
        p.drawLine(QPointF(r.center().x() - s * halfWidth[row], y),
                   QPointF(r.center().x() + s * halfWidth[row], y));
    }
}

// A wave running left to right, as a dribble reads.
void uiPaintWaveformPath(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    QPainterPath wave;
    const double y = r.center().y();
    wave.moveTo(r.left() + s * 0.08, y);
    const double step = s * 0.21;
    for (int i = 0; i < 4; ++i) {
        const double x = r.left() + s * 0.08 + step * i;
        const double peak = (i % 2 == 0 ? -1 : 1) * s * 0.28;
        wave.quadTo(QPointF(x + step / 2, y + peak * 2 * 0.7), QPointF(x + step, y));
    }
    p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

void uiPaintSnowflake(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    const QPointF c = r.center();
    const double arm = s * 0.42;
    p.setPen(QPen(color, std::max(1.0, s * 0.08), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(60.0 * i - 90.0);
        p.drawLine(t.map(QPointF(0, 0)), t.map(QPointF(arm, 0)));
        // A small V two thirds along each arm.
        const QPointF joint = t.map(QPointF(arm * 0.62, 0));
        p.drawLine(joint, t.map(QPointF(arm * 0.9, -arm * 0.24)));
        p.drawLine(joint, t.map(QPointF(arm * 0.9, arm * 0.24)));
    }
}

void uiPaintSlowMotion(QPainter& p, const QRectF& r, const QColor& color)
{
    // A circle of dashes, longer and bolder towards the top, as a slowed-down clock face.
    const double s = r.width();
    const QPointF c = r.center();
    const double radius = s * 0.4;
    const int dashes = 12;
    for (int i = 0; i < dashes; ++i) {
        const double weight = 0.45 + 0.55 * (1.0 - double(i) / dashes);
        p.setPen(QPen(color, std::max(1.0, s * 0.085 * weight), Qt::SolidLine, Qt::RoundCap));
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(360.0 * i / dashes - 90.0);
        p.drawLine(t.map(QPointF(radius - s * 0.05 * weight, 0)),
                   t.map(QPointF(radius + s * 0.05 * weight, 0)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPainterPath play;
    play.moveTo(c + QPointF(-s * 0.1, -s * 0.14));
    play.lineTo(c + QPointF(s * 0.15, 0));
    play.lineTo(c + QPointF(-s * 0.1, s * 0.14));
    play.closeSubpath();
    p.drawPath(play);
}

namespace {

// A court seen from above: its outline, the half-court line and the centre circle.
struct CourtLines {
    QRectF outline;
    QPainterPath lines;
    double width = 1;
};

CourtLines courtLines(const QRectF& r)
{
    const double s = r.width();
    CourtLines court;
    court.width = std::max(1.0, s * 0.065);
    court.outline = QRectF(r.left() + s * 0.06, r.top() + s * 0.2, s * 0.88, s * 0.6);
    const QPointF c = court.outline.center();
    court.lines.moveTo(c.x(), court.outline.top());
    court.lines.lineTo(c.x(), court.outline.bottom());
    court.lines.addEllipse(c, s * 0.13, s * 0.13);
    return court;
}

} // namespace

void uiPaintCourt(QPainter& p, const QRectF& r, const QColor& color)
{
    const CourtLines court = courtLines(r);
    const double inset = court.width / 2;
    p.save();
    p.setClipRect(court.outline);
    p.setPen(QPen(color, court.width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(court.outline.adjusted(inset, inset, -inset, -inset), court.width,
                      court.width);
    p.drawPath(court.lines);
    p.restore();
}

void uiPaintCourtFilled(QPainter& p, const QRectF& r, const QColor& color)
{
    const CourtLines court = courtLines(r);
    const QRectF& outline = court.outline;
    const double w = court.width;
    const double radius = r.width() * 0.13;
    QPainterPath floor;
    floor.addRoundedRect(outline, w * 1.5, w * 1.5);
    // The lines cut out of the floor: the half-court line and the centre circle's ring.
    QPainterPath line;
    line.addRect(QRectF(outline.center().x() - w / 2, outline.top(), w, outline.height()));
    QPainterPath outer;
    outer.addEllipse(outline.center(), radius + w / 2, radius + w / 2);
    QPainterPath inner;
    inner.addEllipse(outline.center(), radius - w / 2, radius - w / 2);
    floor = floor.subtracted(line.united(outer.subtracted(inner)));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(floor);
}

void uiPaintPlayDisc(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    const QPointF c = r.center();
    QPainterPath disc;
    disc.setFillRule(Qt::OddEvenFill);
    disc.addEllipse(c, s * 0.46, s * 0.46);
    disc.moveTo(c + QPointF(-s * 0.12, -s * 0.18));
    disc.lineTo(c + QPointF(s * 0.2, 0));
    disc.lineTo(c + QPointF(-s * 0.12, s * 0.18));
    disc.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(disc);
}

void uiPaintGearshape(QPainter& p, const QRectF& r, const QColor& color)
{
    // Two sliders, one knob filled and one open, on a grid of 16 as the desktop's settings glyph.
    const double unit = r.width() / 16;
    const auto at = [&](double x, double y) { return r.topLeft() + QPointF(x, y) * unit; };
    QPainterPath top;
    top.addRect(QRectF(at(2, 4), at(14, 5)));
    QPainterPath knob;
    knob.addEllipse(at(10, 4.5), 2 * unit, 2 * unit);
    QPainterPath bottom;
    bottom.addRect(QRectF(at(2, 11), at(14, 12)));
    QPainterPath ring;
    ring.addEllipse(at(5, 11.5), 2 * unit, 2 * unit);
    QPainterPath hole;
    hole.addEllipse(at(5, 11.5), unit, unit);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(top.united(knob).united(bottom.united(ring).subtracted(hole)));
}

void uiPaintThreeLines(QPainter& p, const QRectF& r, const QColor& color)
{
    // Three lines of one length: the grip of a row that drags.
    const double s = r.width();
    p.setPen(QPen(color, std::max(1.0, s * 0.09), Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 3; ++row) {
        const double y = r.top() + s * (0.3 + 0.2 * row);
        p.drawLine(QPointF(r.left() + s * 0.16, y), QPointF(r.right() - s * 0.16, y));
    }
}

void uiPaintTextInsert(QPainter& p, const QRectF& r, const QColor& color)
{
    // Lines of text with a caret pointing in between them, where the new part goes.
    const double s = r.width();
    p.setPen(QPen(color, std::max(1.0, s * 0.08), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + s * 0.14, r.top() + s * 0.24),
               QPointF(r.right() - s * 0.12, r.top() + s * 0.24));
    p.drawLine(QPointF(r.left() + s * 0.42, r.top() + s * 0.5),
               QPointF(r.right() - s * 0.12, r.top() + s * 0.5));
    p.drawLine(QPointF(r.left() + s * 0.14, r.top() + s * 0.76),
               QPointF(r.right() - s * 0.12, r.top() + s * 0.76));
    QPainterPath caret;
    caret.moveTo(r.left() + s * 0.12, r.top() + s * 0.38);
    caret.lineTo(r.left() + s * 0.3, r.top() + s * 0.5);
    caret.lineTo(r.left() + s * 0.12, r.top() + s * 0.62);
    caret.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(caret);
}
