#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/Json.h"

#include <QByteArray>

#include <optional>

// The root of an ".ay" file: {"snapshot", "bookmarkData", "markingState"}. Only "snapshot" is
// required; an optional value that does not decode counts as absent.
struct AnalysisPayload {
    AnalysisSnapshot snapshot;
    std::optional<QByteArray> bookmarkData;
    std::optional<MarkingViewState> markingState;

    static AnalysisPayload fromJson(const Json& json);
    Json toJson() const;
};
