#include "ui/UiStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

double uiTextStylePixelSize(UiTextStyle style)
{
    switch (style) {
    case UiTextStyle::largeTitle:
        return 26;
    case UiTextStyle::title:
        return 22;
    case UiTextStyle::title2:
        return 17;
    case UiTextStyle::title3:
        return 15;
    case UiTextStyle::headline:
    case UiTextStyle::body:
        return 13;
    case UiTextStyle::callout:
        return 12;
    case UiTextStyle::subheadline:
        return 11;
    case UiTextStyle::footnote:
    case UiTextStyle::caption:
    case UiTextStyle::caption2:
        return 10;
    }
    return 13;
}

QFont uiSystemFont(double pixelSize, UiFontWeight weight, bool monospaced)
{
    QFont font =
        monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    switch (weight) {
    case UiFontWeight::regular:
        font.setWeight(QFont::Normal);
        break;
    case UiFontWeight::medium:
        font.setWeight(QFont::Medium);
        break;
    case UiFontWeight::semibold:
        font.setWeight(QFont::DemiBold);
        break;
    case UiFontWeight::bold:
        font.setWeight(QFont::Bold);
        break;
    }
    return font;
}

QFont uiFont(UiTextStyle style, bool monospaced)
{
    const UiFontWeight weight =
        style == UiTextStyle::headline ? UiFontWeight::semibold : UiFontWeight::regular;
    return uiSystemFont(uiTextStylePixelSize(style), weight, monospaced);
}

QColor uiColorWithOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor uiColor(UiColor color, const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    switch (color) {
    case UiColor::accent:
        return palette.color(QPalette::Highlight);
    case UiColor::primary:
        return text;
    case UiColor::secondary:
        return uiColorWithOpacity(text, 0.55);
    case UiColor::tertiary:
        return uiColorWithOpacity(text, 0.3);
    case UiColor::controlBackground:
        return palette.color(QPalette::Base);
    case UiColor::windowBackground:
        return palette.color(QPalette::Window);
    case UiColor::selectedContentBackground:
        return palette.color(QPalette::Highlight);
    case UiColor::separator:
        return uiColorWithOpacity(text, 0.12);
    }
    return text;
}

void uiFillBackground(QWidget* widget, UiColor color)
{
    widget->setAutoFillBackground(true);
    QPalette background = widget->palette();
    background.setColor(QPalette::Window, uiColor(color));
    widget->setPalette(background);
}

QColor uiColor(UiColor color)
{
    return uiColor(color, QApplication::palette());
}

QColor uiSystemOrange()
{
    return QColor(0xff, 0x95, 0x00);
}

QColor uiSystemRed()
{
    return QColor(0xff, 0x3b, 0x30);
}

QColor uiSystemCyan()
{
    return QColor(0x32, 0xad, 0xe6);
}

QColor uiMaterialFill(UiMaterial material, const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    switch (material) {
    case UiMaterial::regular:
        return uiColorWithOpacity(window, 0.92);
    case UiMaterial::thin:
        return uiColorWithOpacity(window, 0.78);
    case UiMaterial::ultraThin:
        return uiColorWithOpacity(window, 0.6);
    }
    return window;
}

void uiApplyTextStyle(QWidget* widget, UiTextStyle style, bool bold)
{
    QFont font = uiFont(style);
    if (bold)
        font.setWeight(QFont::Bold);
    widget->setFont(font);
}

void uiApplyTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void uiFillRoundedRect(QPainter& painter, const QRect& rect, int radius, const QColor& color)
{
    const int r = std::clamp(radius, 0, std::min(rect.width(), rect.height()) / 2);
    if (r == 0) {
        painter.fillRect(rect, color);
        return;
    }
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    // Apart from each other, so that a translucent colour is laid once everywhere.
    painter.fillRect(QRect(x + r, y, w - 2 * r, h), color);
    painter.fillRect(QRect(x, y + r, r, h - 2 * r), color);
    painter.fillRect(QRect(x + w - r, y + r, r, h - 2 * r), color);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One path for each, to keep each fill's spans few.
    const double d = 2.0 * r;
    const auto corner = [&](double cx, double cy, double startAngle) {
        QPainterPath quarter;
        quarter.moveTo(cx, cy);
        quarter.arcTo(QRectF(cx - r, cy - r, d, d), startAngle, 90);
        quarter.closeSubpath();
        painter.fillPath(quarter, color);
    };
    corner(x + r, y + r, 90);
    corner(x + w - r, y + r, 0);
    corner(x + w - r, y + h - r, 270);
    corner(x + r, y + h - r, 180);
    painter.restore();
}
