#pragma once

#include "model/PlayPlayer.h"
#include "model/PlayStep.h"

#include <QList>
#include <QPointF>

#include <optional>

// One interpolated frame of the transition between two steps, as the animation engine builds it
// for the court canvas: its players replace the step's players, its strokeSourceStep replaces
// the step as the source of every other element, and floatingBall is the ball in the air.
struct PlayDiagramAnimationFrame {
    QList<PlayPlayer> players;
    PlayStep strokeSourceStep;
    std::optional<QPointF> floatingBall; // normalised court coordinates
};
