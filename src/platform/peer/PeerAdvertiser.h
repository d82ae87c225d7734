#pragma once

#include "platform/peer/PeerDiscovery.h"
#include "platform/peer/PeerId.h"
#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerInvitationAnswer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class PeerLink;
class PeerTcpListener;

// Makes this computer findable and takes invitations. While advertising, a TCP server listens
// on an ephemeral port and discovery publishes it with the service's information and the link's
// own entries ("name", "fp", "v"). Every connection is TLS with certificates on both sides; at
// most 8 wait outside a session, and each may hold one invitation at a time. Before an
// invitation is accepted nothing but LINK_HELLO and INVITE is read from a peer.
class PeerAdvertiser : public QObject {
    Q_OBJECT
public:
    PeerAdvertiser(const PeerIdentity& identity, PeerDiscovery* discovery,
                   QObject* parent = nullptr);
    ~PeerAdvertiser() override;

    // Any address when empty; tests pass "127.0.0.1".
    void setListenAddress(const QString& address) { m_listenAddress = address; }
    void start(const QString& serviceType, const QMap<QString, QString>& discoveryInfo);
    void stop();
    bool isAdvertising() const;
    quint16 port() const;

    static constexpr int kMaximumPendingConnections = 8;

signals:
    // `peer` carries the key the link saw; whether it is paired is the caller's question.
    void invitationReceived(const PeerId& peer, const QByteArray& context,
                            const PeerInvitationAnswer& answer);
    void startFailed(const QString& text, PeerDiscoveryFault fault);

private:
    void handleConnection(qintptr socketDescriptor);
    void handleInvite(PeerLink* link, const QByteArray& context);

    PeerIdentity m_identity;
    PeerDiscovery* m_discovery;
    std::unique_ptr<PeerTcpListener> m_listener;
    QString m_listenAddress;
    QList<QPointer<PeerLink>> m_pending;
};
