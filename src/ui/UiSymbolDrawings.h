#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Symbols drawn in one colour in a square, for names the icon theme has nothing close to. Used
// by the symbol table in UiSymbols.cpp.
void uiPaintInfoCircle(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintBulletList(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintPencilCircle(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintPencilDisc(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintTimelineSelection(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintLinesDecreaseCircle(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintWaveformPath(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintSnowflake(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintSlowMotion(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintPlayDisc(QPainter& p, const QRectF& r, const QColor& color);
