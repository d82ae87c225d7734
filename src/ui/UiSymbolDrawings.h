#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Symbols drawn in one colour in a square, for names the icon theme has nothing close to. Used
// by the symbol table in UiSymbols.cpp.

// "sportscourt" and "sportscourt.fill": the theme has one board icon for both, so a toggle
// between them would look the same on and off.
void uiPaintCourt(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintCourtFilled(QPainter& p, const QRectF& r, const QColor& color);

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
void uiPaintThreeLines(QPainter& p, const QRectF& r, const QColor& color);
void uiPaintTextInsert(QPainter& p, const QRectF& r, const QColor& color);
// Drawn rather than looked up in the icon theme: the home shows it in its first frame, where the
// theme's index and its SVG renderer cost milliseconds.
void uiPaintGearshape(QPainter& p, const QRectF& r, const QColor& color);
