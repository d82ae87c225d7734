#pragma once

#include "model/Play.h"
#include "model/PlaybookDocument.h"

// Opens the diagram projection window on one play: whatever window is open closes first.
class DiagramModeCoreProjectionPresenter {
public:
    virtual ~DiagramModeCoreProjectionPresenter() = default;
    virtual void present(const PlaybookDocument& document, const Play& play) = 0;
};

// Until the projection screens come: a plain black window titled with the play's name that
// shows the play's first step.
DiagramModeCoreProjectionPresenter& diagramModeCoreStandInProjection();
