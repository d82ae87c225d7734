#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QPainter;
class QRect;
class QWidget;

// The shared look of every screen: text styles, semantic colours and translucent materials.
// Measures of the interface are in pixels, one pixel per point of the original design.

enum class UiTextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2,
};

enum class UiFontWeight { regular, medium, semibold, bold };

// The system font in a text style; `monospaced` gives digits of one width (time codes).
QFont uiFont(UiTextStyle style, bool monospaced = false);
// The system font at a size, with a weight.
QFont uiSystemFont(double pixelSize, UiFontWeight weight = UiFontWeight::regular,
                   bool monospaced = false);
double uiTextStylePixelSize(UiTextStyle style);

enum class UiColor {
    accent,
    primary,
    secondary,
    tertiary,
    controlBackground,
    windowBackground,
    selectedContentBackground,
    separator,
};

// A semantic colour read from the palette (the application's when none is given).
QColor uiColor(UiColor color, const QPalette& palette);
QColor uiColor(UiColor color);
// Paints the widget's own background in a semantic colour.
void uiFillBackground(QWidget* widget, UiColor color);
// A rounded rectangle filled as its body's three rectangles and four antialiased quarter discs:
// filled as one antialiased path, a card's many spans are spread over the global pool's threads,
// which the paint then waits for. `rect` and `radius` in whole pixels look the same either way.
void uiFillRoundedRect(QPainter& painter, const QRect& rect, int radius, const QColor& color);
// The same colour at an opacity (multiplied with its own).
QColor uiColorWithOpacity(QColor color, double opacity);

// Fixed colours that the screens name by their system name.
QColor uiSystemOrange();
QColor uiSystemRed();
QColor uiSystemCyan();

// Translucent fills standing in for the blurred materials of the original design.
enum class UiMaterial { regular, thin, ultraThin };
QColor uiMaterialFill(UiMaterial material, const QPalette& palette);

// Sets the font of a widget to a text style and, optionally, its text colour.
void uiApplyTextStyle(QWidget* widget, UiTextStyle style, bool bold = false);
void uiApplyTextColor(QWidget* widget, const QColor& color);
