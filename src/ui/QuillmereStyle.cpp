#include "ui/QuillmereStyle.h"

#include "ui/UiStyle.h"
#include "ui/UiTintedButton.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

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

    // A prominent button: its fill within a rounded border a shade darker (all of it that shade
    // while pressed), both at a third when disabled. Its padding is 4 px above and below, 16 px
    // at the sides.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const std::optional<QColor> fill =
            element == PE_PanelButtonCommand ? uiProminentFill(widget) : std::nullopt;
        if (!fill) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        QColor border = fill->darker(120);
        QColor inside = *fill;
        if (!(option->state & State_Enabled)) {
            inside = uiColorWithOpacity(*fill, 0.35);
            border = inside;
        } else if (option->state & (State_Sunken | State_On)) {
            inside = border;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(border, 1));
        painter->setBrush(inside);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
        painter->restore();
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        if (type == CT_PushButton && uiProminentFill(widget))
            return contents + QSize(2 * (kProminentPaddingX + 1), 2 * (kProminentPaddingY + 1));
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }

private:
    static constexpr int kProminentPaddingX = 16;
    static constexpr int kProminentPaddingY = 4;
};

} // namespace

QStyle* makeQuillmereStyle()
{
    return new QuillmereStyle;
}

bool isQuillmereStyle(const QStyle* style)
{
    return dynamic_cast<const QuillmereStyle*>(style) != nullptr;
}

QStyle* sharedQuillmereStyle()
{
    static QPointer<QStyle> shared;
    if (!shared) {
        shared = makeQuillmereStyle();
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}
