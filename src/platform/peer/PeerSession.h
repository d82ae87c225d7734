#pragma once

#include "platform/peer/PeerId.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class PeerLink;

// Peers joined by an accepted invitation. Messages are reliable and ordered per peer; at most one
// connected peer per display name (a second is refused). Signals arrive on the main thread.
class PeerSession : public QObject {
    Q_OBJECT
public:
    // The error text of a failed send or resource.
    using Completion = std::function<void(const std::optional<QString>& error)>;

    explicit PeerSession(QObject* parent = nullptr);
    ~PeerSession() override;

    QList<PeerId> connectedPeers() const;
    // Queues the bytes for the peer of that display name; an error when it is not connected or
    // the message is larger than the link carries.
    std::optional<QString> send(const QByteArray& data, const PeerId& peer);
    // Sends a file of at most 16 MiB as the named resource; `completion` runs once, when the
    // peer has the whole file (its digest checked) or when it cannot.
    void sendResource(const QString& filePath, const QString& resourceName, const PeerId& peer,
                      Completion completion);
    // Ends every connection of the session.
    void disconnect();
    // Ends the connection of the peer of that display name, after what was sent to it: a peer
    // that still sends hears it all the same.
    void disconnectPeer(const PeerId& peer);

    // Where incoming resources are written; empty (the default) refuses every one. A resource's
    // name must be a plain file name to be kept.
    void setResourceFolder(const QString& folder) { m_resourceFolder = folder; }

    // For the advertiser and the browser: the link joins the session (false, link untouched,
    // when a peer of that name is connected already).
    bool attach(PeerLink* link);
    void reportConnecting(const PeerId& peer);
    void reportNotConnected(const PeerId& peer);

signals:
    void peerStateChanged(const PeerId& peer, int state);
    void dataReceived(const QByteArray& data, const PeerId& peer);
    void resourceReceived(const QString& resourceName, const QString& filePath, const PeerId& peer);
    // Bytes of an incoming resource taken so far.
    void resourceProgress(const PeerId& peer, qint64 receivedBytes, qint64 totalBytes);

private:
    struct Connection;
    void handleFrame(Connection& connection, int type, const QByteArray& payload);
    void handleLinkClosed(PeerLink* link);
    Connection* find(const QString& displayName) const;

    std::map<QString, std::unique_ptr<Connection>> m_connections;
    QString m_resourceFolder;
};
