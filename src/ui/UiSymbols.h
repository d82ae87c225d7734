#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// The original design names its icons by system symbol names ("magnifyingglass",
// "checkmark.circle.fill"). This table maps each to an icon of the Breeze theme; a few simple
// ones are drawn here so they can take any colour. Where no icon fits, callers show their text.

// The freedesktop icon name for a symbol; empty when the table has none.
QString uiSymbolIconName(const QString& symbol);

// Selects the Breeze icon theme for the process (once; later calls do nothing).
void installQuillmereIconTheme();

// The symbol as an icon of the theme (drawn ones included); null when nothing fits.
QIcon uiSymbolIcon(const QString& symbol);

// Whether the symbol can be shown at all (a drawn shape or a theme icon).
bool uiHasSymbol(const QString& symbol);

// Paints the symbol centred in `rect`, as large as fits, in one colour. False when nothing fits.
bool uiPaintSymbol(QPainter& painter, const QRectF& rect, const QString& symbol,
                   const QColor& color);

// The symbol in one colour as a square pixmap of `side` pixels (device independent).
QPixmap uiSymbolPixmap(const QString& symbol, int side, const QColor& color,
                       double devicePixelRatio = 1.0);
