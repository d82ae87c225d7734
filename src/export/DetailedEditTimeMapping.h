#pragma once

#include "export/OutputSegmentPlanner.h"

#include <optional>

// Conversions between a clip's source time and the output time of its detailed edit, over the
// pieces of planDetailedEditSegments. Each call plans again; all are pure, any thread. Source
// times are whole ms; output times are doubles in ms.

// The output time at which a source time is shown. With a replay before, a time inside the clip
// lies in that replay pass: callers that want the main pass clear the repeats and add the clip's
// length.
double detailedEditOutputMs(qint64 sourceMs, qint64 clipIn, qint64 clipOut,
                            const DetailedEditConfig& config);

// The source time shown at an output time.
qint64 detailedEditSourceMs(qint64 clipIn, qint64 clipOut, const DetailedEditConfig& config,
                            double outputMs);

// The clip's output length in whole ms.
qint64 detailedEditOutputDurationMs(qint64 clipIn, qint64 clipOut,
                                    const DetailedEditConfig& config);

struct ActiveFreezeHold {
    DetailedFreezeFrame freeze;
    double segmentStartMs = 0; // where the hold starts in output time
};

// The hold on screen at an output time, if any.
std::optional<ActiveFreezeHold> activeFreezeHold(const QList<OutputSegment>& pieces,
                                                 double outputMs);
