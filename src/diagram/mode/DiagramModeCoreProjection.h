#pragma once

#include "model/Play.h"
#include "model/PlaybookDocument.h"

// Opens the diagram projection window on one play: whatever window is open closes first. The
// application's is the projection screens' own.
class DiagramModeCoreProjectionPresenter {
public:
    virtual ~DiagramModeCoreProjectionPresenter() = default;
    virtual void present(const PlaybookDocument& document, const Play& play) = 0;
};
