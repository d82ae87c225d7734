#include "platform/ErrorDescriptions.h"

#include "model/DecodingError.h"
#include "platform/DiagnosticLog.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <cerrno>

namespace {

QString decodingKey(DecodingError::Kind kind)
{
    switch (kind) {
    case DecodingError::Kind::keyNotFound:
    case DecodingError::Kind::valueNotFound:
        return QStringLiteral("app.error.datos.faltan");
    case DecodingError::Kind::typeMismatch:
    case DecodingError::Kind::dataCorrupted:
        break;
    }
    return QStringLiteral("app.error.datos.formato");
}

QString systemErrorKey(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("app.error.sistema.no.existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("app.error.sistema.permiso");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("app.error.sistema.sin.espacio");
    case EFBIG:
        return QStringLiteral("app.error.sistema.archivo.grande");
    case EROFS:
        return QStringLiteral("app.error.sistema.solo.lectura");
    case EEXIST:
        return QStringLiteral("app.error.sistema.ya.existe");
    case EISDIR:
        return QStringLiteral("app.error.sistema.es.carpeta");
    case ENOTDIR:
        return QStringLiteral("app.error.sistema.no.es.carpeta");
    case ELOOP:
        return QStringLiteral("app.error.sistema.enlace");
    case ENAMETOOLONG:
        return QStringLiteral("app.error.sistema.nombre.largo");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("app.error.sistema.demasiados.archivos");
    case EIO:
        return QStringLiteral("app.error.sistema.entrada.salida");
    default:
        return {};
    }
}

} // namespace

QString localizedErrorDescription(const std::exception& error)
{
    const QString own = QString::fromUtf8(error.what());
    QString key;
    if (const auto* decoding = dynamic_cast<const DecodingError*>(&error))
        key = decodingKey(decoding->kind());
    else if (dynamic_cast<const EncodingError*>(&error))
        key = QStringLiteral("app.error.datos.no.se.pueden.escribir");
    else
        return own;
    diagnosticLog(QStringLiteral("⚠️ ") + own);
    return localizedAppString(key);
}

QString localizedSystemErrorDescription(int errorNumber)
{
    const QString key = systemErrorKey(errorNumber);
    if (!key.isEmpty())
        return localizedAppString(key);
    diagnosticLog(
        QStringLiteral("⚠️ error %1: %2").arg(errorNumber).arg(qt_error_string(errorNumber)));
    return localizedAppFormat(QStringLiteral("app.error.sistema.codigo.fmt"), {errorNumber});
}
