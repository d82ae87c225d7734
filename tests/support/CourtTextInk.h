#pragma once

// Where a court text lies in a picture of a diagram: the bounds of its ink (drawn in a green no
// court, token or frame uses) and of the accent-blue selection frame, and the width the text
// measures in the face the canvas draws it in. Header only: the suites that use it link the model.

#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramFonts.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <QUuid>

#include <algorithm>

namespace CourtTextInk {

inline QString textColorHex()
{
    return QStringLiteral("#00A000");
}

// A text as a coach types it on the court, in the colour the ink checks look for.
inline PlayTextAnnotation courtText(const QString& words, double normX, double normY)
{
    PlayTextAnnotation text;
    text.id = QUuid::createUuid();
    text.text = words;
    text.normX = normX;
    text.normY = normY;
    text.colorHex = textColorHex();
    return text;
}

inline bool isText(const QColor& c)
{
    return c.alpha() > 128 && c.green() > c.red() + 60 && c.green() > c.blue() + 60;
}

// Also the frame's thin dashes blended into the court's tan, whose blue is below its red.
inline bool isAccent(const QColor& c)
{
    return c.alpha() > 128 && c.blue() > c.red() + 30 && c.blue() >= c.green();
}

// The bounds of the pixels of `image` inside `within` (all of it when empty) that match.
template <class Match> QRect bounds(const QImage& image, Match match, QRect within = {})
{
    const QRect area = within.isEmpty() ? image.rect() : within.intersected(image.rect());
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1,
        bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!match(image.pixelColor(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

inline QRect textInk(const QImage& image, QRect within = {})
{
    return bounds(image, isText, within);
}

inline QRect frameInk(const QImage& image, QRect within = {})
{
    return bounds(image, isAccent, within);
}

// The advance of the text's widest line on a court of `side` points, measured on its own in the
// face the text is drawn in (a 72-dpi image: one point per pixel).
inline double measuredWidth(const PlayTextAnnotation& text, double side, double compactScale)
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const double size = PlayDiagramTokenSizes::labelFontSize(side, text.fontSize, compactScale);
    QFont font = playDiagramCanvasFont(
        scaledDiagramFont(text.fontWeight, text.fontDesign, side, text.fontSize, compactScale),
        size, &device);
    font.setItalic(text.isItalic);
    const QFontMetricsF metrics(font, &device);
    double widest = 0;
    for (const QString& line : text.text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace CourtTextInk
