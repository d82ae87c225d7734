#include "court/roughcut/CourtEnvironmentV11EngineError.h"

#include "platform/Localization.h"

QString descriptionKey(CourtEnvironmentV11EngineError error)
{
    switch (error) {
    case CourtEnvironmentV11EngineError::noVideo:
        return QStringLiteral("court.error.no.video");
    case CourtEnvironmentV11EngineError::noBufferConfigured:
        return QStringLiteral("court.error.no.buffer");
    case CourtEnvironmentV11EngineError::assetOpenFailed:
        return QStringLiteral("court.error.asset.open");
    case CourtEnvironmentV11EngineError::noRegionsForRoughScan:
        break;
    }
    return QStringLiteral("court.error.no.regions.rough");
}

QString errorDescription(CourtEnvironmentV11EngineError error)
{
    return localizedAppString(descriptionKey(error));
}

QString RoughCutScanFailure::description() const
{
    if (engineError)
        return errorDescription(*engineError);
    if (mediaError)
        return mediaError->message;
    return errorDescription(CourtEnvironmentV11EngineError::assetOpenFailed);
}
