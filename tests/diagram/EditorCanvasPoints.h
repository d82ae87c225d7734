#pragma once

#include "model/PlayDiagramCourtCanvasMetrics.h"

#include <QPointF>
#include <QSizeF>

// The canvas the editor state tests lay the court on, and a court point on it in canvas points.
inline constexpr QSizeF canvasSize(600, 600);

inline QPointF at(double normX, double normY)
{
    return PlayDiagramCourtSquare::inSpace(canvasSize).canvasPoint(normX, normY);
}
