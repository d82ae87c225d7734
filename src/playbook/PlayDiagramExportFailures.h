#pragma once

#include "diagram/playback/PlayDiagramExportError.h"
#include "export/ExportCancellation.h"

// How the play exports make an error of a kind and tell that a run was cancelled.
inline PlayDiagramExportError errorOf(PlayDiagramExportError::Kind kind)
{
    return PlayDiagramExportError::of(kind);
}

inline bool isCancelled(const ExportCancellationPtr& cancellation)
{
    return cancellation && cancellation->isCancelled();
}
