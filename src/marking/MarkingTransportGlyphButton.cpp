#include "marking/MarkingTransportGlyphButton.h"

#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QPainter>

namespace {

constexpr double labelPixelSize = 8.0;
constexpr double labelSpacing = 2.0;

QFont labelFont()
{
    return uiSystemFont(labelPixelSize, UiFontWeight::semibold);
}

// A triangle pointing left or right inside `r`.
QPolygonF triangle(const QRectF& r, bool pointsRight)
{
    if (pointsRight)
        return QPolygonF({r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()});
    return QPolygonF({r.topRight(), QPointF(r.left(), r.center().y()), r.bottomRight()});
}

// The transport symbols, drawn so that they take the button's colour on the dark transport.
bool paintTransportSymbol(QPainter& p, const QRectF& r, const QString& symbol, const QColor& color)
{
    const bool forward = symbol.startsWith(QLatin1String("forward"));
    const bool toEnd = symbol.endsWith(QLatin1String(".end.fill"));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (symbol == QLatin1String("forward.fill") || symbol == QLatin1String("backward.fill") ||
        toEnd) {
        const QRectF box = r.adjusted(0, r.height() * 0.18, 0, -r.height() * 0.18);
        const double bar = toEnd ? std::max(1.5, r.width() * 0.14) : 0.0;
        const double half = (box.width() - bar) / 2;
        const double left = forward ? box.left() : box.left() + bar;
        p.drawPolygon(triangle(QRectF(left, box.top(), half, box.height()), forward));
        p.drawPolygon(triangle(QRectF(left + half, box.top(), half, box.height()), forward));
        if (toEnd)
            p.drawRect(
                QRectF(forward ? box.right() - bar : box.left(), box.top(), bar, box.height()));
        return true;
    }
    if (symbol.startsWith(QLatin1String("speaker."))) {
        const QRectF box = r.adjusted(0, r.height() * 0.2, -r.width() * 0.4, -r.height() * 0.2);
        QPolygonF speaker({QPointF(box.left(), box.top() + box.height() * 0.3),
                           QPointF(box.left() + box.width() * 0.4, box.top() + box.height() * 0.3),
                           QPointF(box.right(), box.top()), QPointF(box.right(), box.bottom()),
                           QPointF(box.left() + box.width() * 0.4, box.top() + box.height() * 0.7),
                           QPointF(box.left(), box.top() + box.height() * 0.7)});
        p.drawPolygon(speaker);
        QPen pen(color, std::max(1.2, r.width() * 0.09));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF rest(box.right() + r.width() * 0.08, box.top(),
                          r.right() - box.right() - r.width() * 0.08, box.height());
        if (symbol == QLatin1String("speaker.slash.fill")) {
            p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.1),
                       QPointF(r.right(), r.bottom() - r.height() * 0.1));
        } else {
            for (int wave = 1; wave <= 2; ++wave) {
                const double w = rest.width() * wave / 2.0;
                const QRectF arc(rest.left() - w, rest.center().y() - w, 2 * w, 2 * w);
                p.drawArc(arc, -50 * 16, 100 * 16);
            }
        }
        return true;
    }
    return false;
}

} // namespace

MarkingTransportGlyphButton::MarkingTransportGlyphButton(const QString& symbol, Look look,
                                                         QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_look(look)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void MarkingTransportGlyphButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void MarkingTransportGlyphButton::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    updateGeometry();
    update();
}

QSize MarkingTransportGlyphButton::sizeHint() const
{
    double content = m_look.symbolSize;
    if (!m_label.isEmpty()) {
        const QFontMetricsF metrics(labelFont());
        content = std::max(content, m_look.symbolSize + labelSpacing + metrics.height());
    }
    const int side = qCeil(content + 2 * m_look.padding);
    return {side, side};
}

void MarkingTransportGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF area = size();
    const double side = std::min(area.width(), area.height());
    const QRectF circle((area.width() - side) / 2, (area.height() - side) / 2, side, side);
    QColor fill = m_look.fill;
    if (isDown())
        fill.setAlphaF(std::min(1.0, fill.alphaF() * 1.8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);

    QColor foreground = m_look.foreground;
    if (!isEnabled())
        foreground.setAlphaF(foreground.alphaF() * 0.35);
    const QFontMetricsF metrics(labelFont());
    const double contentHeight =
        m_label.isEmpty() ? m_look.symbolSize : m_look.symbolSize + labelSpacing + metrics.height();
    const double top = circle.center().y() - contentHeight / 2;
    const QRectF symbolRect(circle.center().x() - m_look.symbolSize / 2, top, m_look.symbolSize,
                            m_look.symbolSize);
    if (!paintTransportSymbol(painter, symbolRect, m_symbol, foreground) &&
        !uiPaintSymbol(painter, symbolRect, m_symbol, foreground)) {
        painter.setPen(foreground);
        painter.drawText(symbolRect, Qt::AlignCenter, text());
    }
    if (!m_label.isEmpty()) {
        painter.setFont(labelFont());
        painter.setPen(foreground);
        const QRectF labelRect(circle.left(), symbolRect.bottom() + labelSpacing, circle.width(),
                               metrics.height());
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, m_label);
    }
}

MarkingTransportGlyphButton* MarkingTransportGlyphButton::previousActionButton(QWidget* parent)
{
    return new MarkingTransportGlyphButton(QStringLiteral("backward.end.fill"), {}, parent);
}

MarkingTransportGlyphButton* MarkingTransportGlyphButton::nextActionButton(QWidget* parent)
{
    return new MarkingTransportGlyphButton(QStringLiteral("forward.end.fill"), {}, parent);
}
