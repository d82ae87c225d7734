#pragma once

#include "state/AppState.h"

// The store's media list with the media of every other analysis the store holds after it, most
// recently opened first. The list keeps one analysis per video name; a clip of an editor project
// may come from any analysis, an XML import of a tagged match included.
MediaList everyAnalysisMediaItems(const AppState& store);
