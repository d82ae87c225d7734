#pragma once

#include "state/AppState.h"

// The store's media list with the media of every other analysis the store holds after it, most
// recently opened first. The list keeps one analysis per video name; a clip of an editor project
// may come from any analysis, an XML import of a tagged match included.
MediaList everyAnalysisMediaItems(const AppState& store);
// The analysis's media with the file of its video: the analysis's own video address where the
// media names none (as the store opens it).
Media analysisMediaWithItsVideo(const AnalysisSnapshot& analysis);
// `items`, then each of `more` that `items` (or an earlier one of `more`) does not hold by id and
// that names a video, as the list leaves out a video without a name.
MediaList withMediaNotListed(MediaList items, const QList<Media>& more);
