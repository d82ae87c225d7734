#include "ui/QuillmereStyle.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// Two chevrons, as Fusion's own extension arrows, pointing right or down.
QIcon drawnExtensionIcon(bool horizontal, const QColor& color)
{
    QIcon icon;
    for (int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const double unit = side / 16.0;
        painter.setPen(QPen(color, 1.5 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (double offset : {4.5, 9.0}) {
            const QPointF tip = horizontal ? QPointF(offset + 2.5, 8) : QPointF(8, offset + 2.5);
            const QPointF a = horizontal ? QPointF(offset, 4.5) : QPointF(4.5, offset);
            const QPointF b = horizontal ? QPointF(offset, 11.5) : QPointF(11.5, offset);
            const QPointF points[] = {a * unit, tip * unit, b * unit};
            painter.drawPolyline(points, 3);
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

class QuillmereStyle : public QProxyStyle {
public:
    QuillmereStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton ||
            icon == SP_ToolBarVerticalExtensionButton)
            return drawnExtensionIcon(icon == SP_ToolBarHorizontalExtensionButton,
                                      standardPalette().color(QPalette::ButtonText));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

QStyle* makeQuillmereStyle()
{
    return new QuillmereStyle;
}
