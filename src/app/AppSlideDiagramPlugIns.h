#pragma once

#include "export/SlideDiagramAnimationWriter.h"

// The diagram exports stand behind the slides' interfaces: export may not reach the diagram
// folder, so app puts them in their place.

// Animated diagram slides written by the diagram animation export (eased frames between the
// steps, the play's name on its plate).
class PlayDiagramSlideAnimationWriter final : public SlideDiagramAnimationWriter {
public:
    SlideDiagramAnimationResult write(const SlideDiagramAnimationRequest& request,
                                      const std::atomic<bool>* cancel,
                                      const std::function<void(double)>& progress) override;
};

// Plugs the writer and the play-name plate of the diagram exports into the slides.
// Called once at start, before any slide is played or exported.
void installSlideDiagramPlugIns();
