#include "production/slides/TitleCardLayerManipulation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinWidth = 0.06;
constexpr double kMinHeight = 0.04;
constexpr double kMaxExtent = 0.96;

bool isLeft(TitleCardCornerAnchor corner)
{
    return corner == TitleCardCornerAnchor::topLeft || corner == TitleCardCornerAnchor::bottomLeft;
}

bool isTop(TitleCardCornerAnchor corner)
{
    return corner == TitleCardCornerAnchor::topLeft || corner == TitleCardCornerAnchor::topRight;
}

double boundedOrLow(double value, double low, double high)
{
    if (std::isnan(value))
        return low;
    return std::clamp(value, low, std::max(low, high));
}

double distance(QPointF translation)
{
    return std::hypot(translation.x(), translation.y());
}

} // namespace

QList<TitleCardCornerAnchor> allTitleCardCornerAnchors()
{
    return {TitleCardCornerAnchor::topLeft, TitleCardCornerAnchor::topRight,
            TitleCardCornerAnchor::bottomRight, TitleCardCornerAnchor::bottomLeft};
}

QRectF titleCardResizedRect(TitleCardCornerAnchor corner, const QRectF& start,
                            QPointF translation, QSizeF minSize, bool lockAspectRatio)
{
    const double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    const double dx = translation.x(), dy = translation.y();
    const double mw = minSize.width(), mh = minSize.height();
    double w1 = isLeft(corner) ? w - dx : w + dx;
    double h1 = isTop(corner) ? h - dy : h + dy;
    double x1 = isLeft(corner) ? x + dx : x;
    double y1 = isTop(corner) ? y + dy : y;
    if (w1 < mw) {
        if (isLeft(corner))
            x1 -= mw - w1;
        w1 = mw;
    }
    if (h1 < mh) {
        if (isTop(corner))
            y1 -= mh - h1;
        h1 = mh;
    }
    if (!lockAspectRatio)
        return QRectF(x1, y1, w1, h1);
    if (w <= 0 || h <= 0)
        return start;
    const double s = std::max(w1 / w, h1 / h);
    const double w2 = std::max(w * s, mw);
    const double h2 = std::max(h * s, mh);
    const double maxX = x + w, maxY = y + h;
    switch (corner) {
    case TitleCardCornerAnchor::topLeft:
        return QRectF(maxX - w2, maxY - h2, w2, h2);
    case TitleCardCornerAnchor::topRight:
        return QRectF(x, maxY - h2, w2, h2);
    case TitleCardCornerAnchor::bottomRight:
        return QRectF(x, y, w2, h2);
    case TitleCardCornerAnchor::bottomLeft:
        return QRectF(maxX - w2, y, w2, h2);
    }
    return QRectF(x1, y1, w1, h1);
}

ProductionTitleCardElementFrame titleCardFrameForRect(const QRectF& rect, QSizeF canvasSize)
{
    const double canvasWidth = canvasSize.width(), canvasHeight = canvasSize.height();
    if (!(canvasWidth > 0) || !(canvasHeight > 0))
        return {0.5, 0.5, 0.2, 0.1};
    ProductionTitleCardElementFrame frame;
    frame.width = boundedOrLow(rect.width() / canvasWidth, kMinWidth, kMaxExtent);
    frame.height = boundedOrLow(rect.height() / canvasHeight, kMinHeight, kMaxExtent);
    frame.centerX =
        boundedOrLow(rect.center().x() / canvasWidth, frame.width / 2, 1 - frame.width / 2);
    frame.centerY =
        boundedOrLow(rect.center().y() / canvasHeight, frame.height / 2, 1 - frame.height / 2);
    return frame;
}

QRectF titleCardRectForFrame(const ProductionTitleCardElementFrame& frame, QSizeF canvasSize)
{
    const double w = canvasSize.width() * frame.width;
    const double h = canvasSize.height() * frame.height;
    return QRectF(canvasSize.width() * frame.centerX - w / 2,
                  canvasSize.height() * frame.centerY - h / 2, w, h);
}

QRectF TitleCardManipulableElement::box() const
{
    const QSizeF size(std::max(rect.width(), minSize.width()),
                      std::max(rect.height(), minSize.height()));
    return QRectF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2,
                  size.width(), size.height());
}

QPointF TitleCardManipulableElement::knobCentre(TitleCardCornerAnchor corner) const
{
    const QRectF area = box();
    switch (corner) {
    case TitleCardCornerAnchor::topLeft:
        return area.topLeft();
    case TitleCardCornerAnchor::topRight:
        return area.topRight();
    case TitleCardCornerAnchor::bottomRight:
        return area.bottomRight();
    case TitleCardCornerAnchor::bottomLeft:
        return area.bottomLeft();
    }
    return area.topLeft();
}

std::optional<TitleCardCornerAnchor> TitleCardManipulableElement::knobAt(QPointF point) const
{
    if (!isSelected)
        return std::nullopt;
    // Later knobs lie above earlier ones.
    const QList<TitleCardCornerAnchor> corners = allTitleCardCornerAnchors();
    for (auto corner = corners.crbegin(); corner != corners.crend(); ++corner) {
        if (distance(point - knobCentre(*corner)) <= knobHit / 2)
            return *corner;
    }
    return std::nullopt;
}

bool TitleCardManipulableElement::bodyContains(QPointF point) const
{
    return box().contains(point);
}

TitleCardElementDrag TitleCardElementDrag::onBody(const TitleCardManipulableElement& element,
                                                  QPointF press)
{
    TitleCardElementDrag drag;
    drag.m_element = element;
    drag.m_press = press;
    return drag;
}

TitleCardElementDrag TitleCardElementDrag::onKnob(const TitleCardManipulableElement& element,
                                                  TitleCardCornerAnchor corner, QPointF press)
{
    TitleCardElementDrag drag = onBody(element, press);
    drag.m_corner = corner;
    return drag;
}

TitleCardElementDrag::Change TitleCardElementDrag::moved(QPointF point)
{
    const QPointF translation = point - m_press;
    Change change;
    if (m_corner) {
        if (!m_start)
            m_start = m_element.rect;
        change.rect = titleCardResizedRect(*m_corner, *m_start, translation, m_element.minSize,
                                           m_element.lockAspectRatio);
        return change;
    }
    if (distance(translation) <= TitleCardManipulableElement::dragThreshold)
        return change;
    change.selects = true;
    if (!m_start)
        m_start = m_element.rect;
    change.rect = m_start->translated(translation);
    return change;
}

TitleCardElementDrag::Change TitleCardElementDrag::released(QPointF point)
{
    Change change;
    if (!m_corner)
        change.selects = distance(point - m_press) < TitleCardManipulableElement::dragThreshold;
    m_start.reset();
    return change;
}
