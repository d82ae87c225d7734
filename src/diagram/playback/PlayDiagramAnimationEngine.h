#pragma once

#include "model/PlayDiagramCourtCanvasFrame.h"
#include "model/PlayStep.h"

// Turns two consecutive steps and a progress into one frame of their transition: players run
// along their chains of strokes, passes fly one after another from the ball holder, hand-offs
// change the ball's holder. Stateless; every frame is computed afresh from the two steps, so it
// may run on any thread. Any progress is accepted (not-a-number counts as 0).
struct PlayDiagramAnimationEngine {
    static PlayDiagramAnimationFrame frame(const PlayStep& from, const PlayStep& to,
                                           double progress);
};
