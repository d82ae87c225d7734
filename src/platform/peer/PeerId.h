#pragma once

#include <QMetaType>
#include <QString>

// A peer as the transfer sees it: its display name, which the application compares, and the
// SHA-256 of its public key (lower-case hex), which the link checks.
struct PeerId {
    QString displayName;
    QString fingerprint;

    bool operator==(const PeerId&) const = default;
};
Q_DECLARE_METATYPE(PeerId)

// Peer states as sessions report them.
enum class PeerState { notConnected = 0, connecting = 1, connected = 2 };
