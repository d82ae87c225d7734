#include "transfer/TransferFailure.h"

#include "platform/Localization.h"

QString transferFailureKey(TransferFailure failure)
{
    switch (failure) {
    case TransferFailure::browserInactive:
        return QStringLiteral("system.busqueda.ipad.no.activa");
    case TransferFailure::invitationDeclined:
    case TransferFailure::connectionTimeout:
        return QStringLiteral("system.no.se.pudo.conectar.ipad.wifi");
    case TransferFailure::noSession:
        return QStringLiteral("system.sin.sesion.transferencia");
    case TransferFailure::notConnected:
        return QStringLiteral("system.conexion.ipad.no.lista");
    }
    return {};
}

QString transferFailureDescription(TransferFailure failure)
{
    return localizedAppString(transferFailureKey(failure));
}
