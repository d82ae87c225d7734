#pragma once

#include <QtGlobal>

#include <optional>

// Where a clip's range lies against the length of its video, for every place that plays or
// exports it: a clip that starts at or after the video's end has nothing to show, one that only
// ends after it plays to the video's end. Imports keep such marks (a video cut shorter than the
// recording they were tagged on). Pure; any thread.
enum class ClipVideoRangeFit { insideVideo, endsPastVideo, startsPastVideo };

// A length that is not known (none, or not positive) fits every range.
ClipVideoRangeFit clipVideoRangeFit(qint64 startMs, qint64 endMs,
                                    std::optional<qint64> videoDurationMs);

// Where the clip stops: its own end, or the video's end when that comes first.
qint64 clipPlayableEndMs(qint64 startMs, qint64 endMs, std::optional<qint64> videoDurationMs);
