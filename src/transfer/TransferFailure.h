#pragma once

#include <QString>

// The transfer service's failures; each describes itself by a localisation key.
enum class TransferFailure {
    browserInactive,
    invitationDeclined,
    noSession,
    connectionTimeout,
    notConnected,
};

QString transferFailureKey(TransferFailure failure);
QString transferFailureDescription(TransferFailure failure);
