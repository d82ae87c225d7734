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

namespace {

// What the user reads of a media layer's error met by a scan, by its kind.
QString mediaErrorDescriptionKey(MediaErrorKind kind)
{
    switch (kind) {
    case MediaErrorKind::fileNotFound:
        return QStringLiteral("court.error.video.no.encontrado");
    case MediaErrorKind::notReadable:
        return QStringLiteral("court.error.video.ilegible");
    case MediaErrorKind::notAVideo:
        return QStringLiteral("court.error.video.sin.imagen");
    case MediaErrorKind::damaged:
    case MediaErrorKind::decodeFailed:
        return QStringLiteral("court.error.video.danado");
    case MediaErrorKind::noCodec:
        return QStringLiteral("court.error.video.sin.descodificador");
    case MediaErrorKind::cancelled:
        return QStringLiteral("court.error.escaneo.cancelado");
    case MediaErrorKind::encodeFailed:
    case MediaErrorKind::writeFailed:
    case MediaErrorKind::invalidArgument:
        break; // a scan writes nothing: read as a video that could not be opened
    }
    return descriptionKey(CourtEnvironmentV11EngineError::assetOpenFailed);
}

} // namespace

QString RoughCutScanFailure::description() const
{
    if (engineError)
        return errorDescription(*engineError);
    if (mediaError)
        return localizedAppString(mediaErrorDescriptionKey(mediaError->kind));
    return errorDescription(CourtEnvironmentV11EngineError::assetOpenFailed);
}
