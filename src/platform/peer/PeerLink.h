#pragma once

#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerId.h"
#include "platform/peer/PeerIdentity.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class PeerTlsChannel;

// What becomes of a DATA frame whose header is in, before any byte of its payload is kept.
enum class PeerDataAdmission {
    take,   // its payload is read
    wait,   // nothing more is read from the peer until PeerLink::resumeReading()
    refuse, // dataRefused(), and the link closes draining (unless that closed it)
};

// One TLS 1.3 connection to a peer, both sides presenting certificates. The link checks the
// peer's key (against the fingerprint it expects, when it has one), exchanges LINK_HELLO within
// the hello timeout, pings, and closes on silence, on a malformed or oversized frame and on any
// frame its current phase does not allow. Main thread only.
class PeerLink : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        handshaking, // TLS and LINK_HELLO
        invitation,  // outside a session: only INVITE and INVITE_REPLY are read
        session,     // inside a session: DATA and resources
        closed,
    };
    using DataAdmissionCheck = std::function<PeerDataAdmission(qint64 length)>;

    // Takes the socket of an incoming connection and starts the server side of TLS.
    static PeerLink* accept(qintptr socketDescriptor, const PeerIdentity& identity,
                            QObject* parent);
    // Connects to a peer and starts the client side; the peer must present `expectedFingerprint`.
    static PeerLink* connectTo(const QString& host, quint16 port, const PeerIdentity& identity,
                               const QString& expectedFingerprint, QObject* parent);
    ~PeerLink() override;

    Phase phase() const { return m_phase; }
    void enterSession() { m_phase = Phase::session; }
    PeerId peer() const { return m_peer; }

    // Asked on the header of every DATA frame with a payload; without one, every frame is read.
    void setDataAdmission(DataAdmissionCheck check) { m_dataAdmission = std::move(check); }
    // A frame that was told to wait is asked about again.
    void resumeReading();

    // A large frame is handed to the socket a piece at a time as it drains, since the socket
    // encrypts whatever it holds in one call; frames leave whole and in order.
    void sendFrame(PeerFrameType type, const QByteArray& payload = {});
    // Bytes written but not yet on the wire, for senders that pace themselves.
    qint64 pendingWriteBytes() const;
    // Of those, the bytes not yet encrypted: queued here or held by the socket.
    qint64 unencryptedWriteBytes() const;
    // Sends BYE and closes; closed() follows.
    void close();
    // Ends the connection at once, dropping what was not sent yet: for a peer that reads nothing.
    void abort();
    // The same for a peer that may still be sending: what it sends is read and dropped until it
    // closes (or the linger passed), so that closing is not a reset that takes the last frames
    // with it before the peer read them.
    void closeDraining();

signals:
    void helloReceived();
    void frameReceived(PeerFrameType type, const QByteArray& payload);
    // The admission check refused a DATA frame on its header.
    void dataRefused();
    // Written bytes were encrypted, or went on the wire.
    void bytesWritten();
    void closed();

private:
    // Without a channel (no sockets to be had) the link closes in the next turn of the loop.
    PeerLink(std::unique_ptr<PeerTlsChannel> channel, const PeerIdentity& identity,
             const QString& expectedFingerprint, QObject* parent);
    void handleEncrypted();
    void handleReadyRead();
    void handleDisconnected();
    bool isAllowed(PeerFrameType type) const;
    bool admitPayload();
    bool handleFrame(PeerFrameType type, const QByteArray& payload);
    bool handleHello(const QByteArray& payload);
    void handleBytesWritten();
    void writeQueued();
    void flushQueued();
    void fail();
    void stop();
    void closeChannel(bool draining);

    std::unique_ptr<PeerTlsChannel> m_channel;
    QString m_expectedFingerprint;
    PeerId m_peer;
    Phase m_phase = Phase::handshaking;
    PeerFrameReader m_reader;
    QTimer m_helloTimer;
    QTimer m_pingTimer;
    QTimer m_silenceTimer;
    QTimer m_refillTimer;
    QTimer m_readTimer;
    QString m_ownName;
    bool m_draining = false;
    DataAdmissionCheck m_dataAdmission;
    bool m_waitingForAdmission = false;
    // Frame parts not yet given to the socket, the first one from m_queuedOffset on.
    std::deque<QByteArray> m_queued;
    qint64 m_queuedOffset = 0;
    qint64 m_queuedBytes = 0;
};
