#pragma once

#include "platform/media/MediaError.h"

#include <QString>

#include <optional>

// The errors of the rough-cut engine; each describes itself by a localisation key.
enum class CourtEnvironmentV11EngineError {
    noVideo,
    noBufferConfigured,
    assetOpenFailed,
    noRegionsForRoughScan,
};

QString descriptionKey(CourtEnvironmentV11EngineError error);
QString errorDescription(CourtEnvironmentV11EngineError error);

// Why a scan failed: one of the engine's own cases, or the media layer's error passed on
// unchanged (a file that cannot be opened or read). The description is in the interface's
// language; the media layer's own message is a diagnostic.
struct RoughCutScanFailure {
    std::optional<CourtEnvironmentV11EngineError> engineError;
    std::optional<MediaError> mediaError;

    static RoughCutScanFailure of(CourtEnvironmentV11EngineError error) { return {error, {}}; }
    static RoughCutScanFailure of(const MediaError& error) { return {{}, error}; }
    QString description() const;
};
