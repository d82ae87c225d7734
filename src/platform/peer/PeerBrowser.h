#pragma once

#include "platform/peer/PeerDiscovery.h"
#include "platform/peer/PeerId.h"
#include "platform/peer/PeerIdentity.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

class PeerSession;

// Finds advertised peers and invites them. A peer is reported only when its discovery entries
// carry a valid "name", a 64-hex-digit "fp" and the link's "v"; the invitation's TLS link then
// requires that very key.
class PeerBrowser : public QObject {
    Q_OBJECT
public:
    PeerBrowser(const PeerIdentity& identity, PeerDiscovery* discovery, QObject* parent = nullptr);

    void start(const QString& serviceType);
    void stop();

    // Connects, sends INVITE with `context` and reports the peer connecting on `session`; then
    // connected when it accepts, not connected when it declines, the link drops or no answer
    // comes within `timeoutMs`.
    void invite(const PeerId& peer, PeerSession* session, const QByteArray& context, int timeoutMs);

signals:
    void peerFound(const PeerId& peer, const QVariantMap& info);
    void peerLost(const PeerId& peer);
    void startFailed(const QString& text, PeerDiscoveryFault fault);

private:
    struct Found {
        PeerId peer;
        QString host;
        quint16 port = 0;
    };
    void handleFound(const PeerServiceRecord& record);
    void handleLost(const QString& instanceName);

    PeerIdentity m_identity;
    PeerDiscovery* m_discovery;
    QHash<QString, Found> m_found; // by discovery instance name
    bool m_browsing = false;
};
