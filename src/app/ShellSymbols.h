#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// The shared symbol table, plus the few symbols of the window's own views that it lacks (the
// information circle, the bullet list, the tablet import), taken from the icon theme and drawn
// in one colour. False when nothing fits.
bool paintShellSymbol(QPainter& painter, const QRectF& rect, const QString& symbol,
                      const QColor& color);
QPixmap shellSymbolPixmap(const QString& symbol, int side, const QColor& color,
                          double devicePixelRatio = 1.0);
