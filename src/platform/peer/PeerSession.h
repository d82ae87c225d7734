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
enum class PeerDataAdmission;

// What a session keeps for its peers at most; 0 is no bound.
struct PeerSessionBounds {
    // DATA bytes one peer may send ahead of its receiver: each frame counts from its header on
    // until the receiver releases it (releaseReceived), and the count goes back to zero only
    // once nothing of the peer's is held. A peer that waits for the answer to each message so
    // holds one message at most; one that sends on is refused on the header that would pass this
    // (receiveBoundExceeded), before any of that payload is read, and its connection ends. The
    // count is the display name's, over its connections: what an ended one left held counts
    // against the next, so dropping and joining again gains a peer nothing.
    qint64 heldPerPeerBytes = 0;
    // What all peers together may hold: a frame that does not fit waits, unread, until releases
    // make room (the peer waits in TCP).
    qint64 heldTotalBytes = 0;
    // Bytes sent to one peer and not yet on the wire: a send past it ends the connection, so a
    // peer that reads nothing cannot make the session hold its replies without end.
    qint64 unsentPerPeerBytes = 0;
};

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

    // Set before any peer joins. With a bound on what peers send held, the receiver releases
    // every message it gets once done with it.
    void setBounds(const PeerSessionBounds& bounds) { m_bounds = bounds; }
    // The receiver is done with `bytes` of what `peer` sent: released in the order the messages
    // came, also after the peer's connection ended, while another connection of that name may
    // have begun.
    void releaseReceived(const PeerId& peer, qint64 bytes);
    // DATA bytes held for the receiver (read, or admitted and being read, and not released), of
    // every connection of the session, ended ones included, or of those of one display name.
    qint64 heldBytes() const { return m_heldBytes; }
    qint64 heldBytes(const PeerId& peer) const;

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
    // The peer sent past heldPerPeerBytes: its connection is ending (a receiver may still send it
    // a last message from here, then disconnect it).
    void receiveBoundExceeded(const PeerId& peer);

private:
    struct Connection;
    // What the connections of one display name hold for the receiver; kept while one of them
    // lives or anything of theirs is held, so that a connection's end leaves its count standing.
    struct Holding {
        qint64 reading = 0;   // frames admitted on their header, not whole yet
        qint64 delivered = 0; // handed to the receiver, not released, of whichever connection
        qint64 sentAhead = 0; // admitted since nothing was last held
        int connections = 0;  // the live ones that count here
    };
    using Holdings = std::map<QString, Holding>;

    void handleFrame(Connection& connection, int type, const QByteArray& payload);
    void handleLinkClosed(PeerLink* link);
    Connection* find(const QString& displayName) const;
    PeerDataAdmission admitData(Connection& connection, qint64 length);
    void forgetIfEmpty(Holdings::iterator holding);
    void resumeWaitingLinks();

    std::map<QString, std::unique_ptr<Connection>> m_connections;
    QString m_resourceFolder;
    PeerSessionBounds m_bounds;
    Holdings m_holdings; // by display name
    qint64 m_heldBytes = 0;
};
