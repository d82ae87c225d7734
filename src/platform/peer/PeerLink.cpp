#include "platform/peer/PeerLink.h"

#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerTimings.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {
// What the socket is given to encrypt at once, and how much it may hold encrypted for the wire,
// so that no turn of the loop encrypts a whole large message.
constexpr qint64 kWritePieceBytes = 256 * 1024;
constexpr qint64 kEncryptedWindowBytes = 4 * 1024 * 1024;

QSslConfiguration linkConfiguration(const PeerIdentity& identity)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(QSslCertificate(identity.certificatePem, QSsl::Pem));
    configuration.setPrivateKey(QSslKey(identity.privateKeyPem, QSsl::Ec, QSsl::Pem));
    // Certificates are self-signed: the chain tells nothing, the key is checked after the
    // handshake. VerifyPeer still makes both sides present one.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setCaCertificates({});
    return configuration;
}
} // namespace

PeerLink* PeerLink::accept(qintptr socketDescriptor, const PeerIdentity& identity, QObject* parent)
{
    auto* socket = new QSslSocket;
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return nullptr;
    }
    auto* link = new PeerLink(socket, identity, {}, parent);
    socket->startServerEncryption();
    return link;
}

PeerLink* PeerLink::connectTo(const QString& host, quint16 port, const PeerIdentity& identity,
                              const QString& expectedFingerprint, QObject* parent)
{
    auto* socket = new QSslSocket;
    auto* link = new PeerLink(socket, identity, expectedFingerprint, parent);
    socket->connectToHostEncrypted(host, port);
    return link;
}

PeerLink::PeerLink(QSslSocket* socket, const PeerIdentity& identity,
                   const QString& expectedFingerprint, QObject* parent)
    : QObject(parent), m_socket(socket), m_expectedFingerprint(expectedFingerprint),
      m_ownName(identity.displayName)
{
    m_socket->setParent(this);
    m_socket->setSslConfiguration(linkConfiguration(identity));
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) {
        if (!m_socket->peerCertificate().isNull())
            m_socket->ignoreSslErrors();
    });
    connect(m_socket, &QSslSocket::encrypted, this, &PeerLink::handleEncrypted);
    // The socket announces every record it decrypts, several in one turn: the reading is done
    // once per turn, from a timer of no delay, so that its budget holds for the turn.
    m_readTimer.setSingleShot(true);
    m_readTimer.setInterval(0);
    connect(&m_readTimer, &QTimer::timeout, this, &PeerLink::handleReadyRead);
    connect(m_socket, &QSslSocket::readyRead, &m_readTimer, qOverload<>(&QTimer::start));
    connect(m_socket, &QSslSocket::disconnected, this, &PeerLink::handleDisconnected);
    // The peer closing is announced as an error before the disconnection: it ends the link
    // the same way, after what it sent.
    connect(m_socket, &QSslSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                if (error == QAbstractSocket::RemoteHostClosedError)
                    handleDisconnected();
                else
                    fail();
            });
    // Refilled from a timer of no delay, not at once nor by a queued call: the socket encrypts
    // what is written meanwhile in the same call, and queued calls that queue the next one would
    // run back to back in one turn of the loop, ahead of its timers and input.
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &PeerLink::handleBytesWritten);
    connect(m_socket, &QSslSocket::bytesWritten, &m_refillTimer, qOverload<>(&QTimer::start));
    connect(m_socket, &QSslSocket::encryptedBytesWritten, &m_refillTimer,
            qOverload<>(&QTimer::start));

    m_helloTimer.setSingleShot(true);
    connect(&m_helloTimer, &QTimer::timeout, this, &PeerLink::fail);
    m_helloTimer.start(peerTimings().helloTimeoutMs);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] { sendFrame(PeerFrameType::ping); });
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &PeerLink::fail);
}

PeerLink::~PeerLink()
{
    if (m_socket)
        m_socket->disconnect(this);
}

void PeerLink::handleEncrypted()
{
    const QSslCertificate certificate = m_socket->peerCertificate();
    const QString fingerprint =
        certificate.isNull() ? QString() : peerFingerprintOfCertificateDer(certificate.toDer());
    if (fingerprint.isEmpty() ||
        (!m_expectedFingerprint.isEmpty() && fingerprint != m_expectedFingerprint)) {
        fail();
        return;
    }
    m_peer.fingerprint = fingerprint;
    QByteArray hello(1, char(kPeerLinkVersion));
    hello.append(m_ownName.toUtf8());
    sendFrame(PeerFrameType::linkHello, hello);
    m_silenceTimer.start(peerTimings().silenceTimeoutMs);
    m_pingTimer.start(peerTimings().pingIntervalMs);
    handleReadyRead();
}

void PeerLink::handleReadyRead()
{
    // A closed socket is no longer encrypted, but what it decrypted before is still there.
    if (m_phase == Phase::closed || !(m_socket->isEncrypted() || m_draining))
        return;
    m_silenceTimer.start(peerTimings().silenceTimeoutMs);
    // A turn of the loop takes a few frames' worth, so that a large message never holds the
    // main thread for long; the rest is taken in the next turn.
    qint64 budget = 1024 * 1024;
    while (m_phase != Phase::closed && m_socket->bytesAvailable() > 0) {
        if (budget <= 0 && !m_draining) {
            // Again in the next turn, not by a queued call: those would follow each other
            // within one turn.
            m_readTimer.start();
            return;
        }
        const qint64 wanted = m_draining ? m_reader.wanted() : qMin(m_reader.wanted(), budget);
        if (m_reader.hasHeader()) {
            const qint64 read = m_reader.readPayloadFrom(*m_socket, wanted);
            if (read <= 0)
                break;
            budget -= read;
            if (m_reader.hasWholePayload()) {
                const PeerFrameType type = m_reader.type();
                if (!handleFrame(type, m_reader.takePayload())) {
                    fail();
                    return;
                }
            }
            continue;
        }
        const QByteArray bytes = m_socket->read(wanted);
        if (bytes.isEmpty())
            break;
        budget -= bytes.size();
        const auto status = m_reader.take(bytes);
        if (status == PeerFrameReader::Status::error) {
            fail();
            return;
        }
        // A frame the phase does not allow ends the link on its header, before its payload.
        if (m_reader.hasHeader()) {
            if (!isAllowed(m_reader.type())) {
                fail();
                return;
            }
            if (status == PeerFrameReader::Status::needMore)
                m_reader.reservePayload();
        }
        if (status == PeerFrameReader::Status::frame) {
            const PeerFrameType type = m_reader.type();
            if (!handleFrame(type, m_reader.takePayload())) {
                fail();
                return;
            }
        }
    }
}

bool PeerLink::isAllowed(PeerFrameType type) const
{
    if (type == PeerFrameType::bye || type == PeerFrameType::ping)
        return true;
    switch (m_phase) {
    case Phase::handshaking:
        return type == PeerFrameType::linkHello;
    case Phase::invitation:
        return type == PeerFrameType::invite || type == PeerFrameType::inviteReply;
    case Phase::session:
        return type != PeerFrameType::linkHello && type != PeerFrameType::invite &&
               type != PeerFrameType::inviteReply;
    case Phase::closed:
        return true;
    }
    return false;
}

bool PeerLink::handleFrame(PeerFrameType type, const QByteArray& payload)
{
    if (type == PeerFrameType::bye) {
        fail();
        return true;
    }
    if (type == PeerFrameType::ping || m_phase == Phase::closed)
        return true;
    if (!isAllowed(type))
        return false;
    if (m_phase == Phase::handshaking)
        return handleHello(payload);
    emit frameReceived(type, payload);
    return true;
}

bool PeerLink::handleHello(const QByteArray& payload)
{
    if (payload.isEmpty() || quint8(payload[0]) != kPeerLinkVersion)
        return false;
    const auto name = peerNameFromUtf8(payload.mid(1));
    if (!name)
        return false;
    m_peer.displayName = *name;
    m_helloTimer.stop();
    m_phase = Phase::invitation;
    emit helloReceived();
    return true;
}

void PeerLink::sendFrame(PeerFrameType type, const QByteArray& payload)
{
    if (m_phase == Phase::closed || !m_socket->isEncrypted())
        return;
    if (m_queued.empty() && payload.size() <= kWritePieceBytes) {
        m_socket->write(encodePeerFrame(type, payload));
        return;
    }
    // The payload is shared, not copied: only the piece given to the socket is.
    m_queued.push_back(encodePeerFrameHeader(quint32(payload.size()), quint8(type)));
    m_queuedBytes += kPeerFrameHeaderBytes;
    if (!payload.isEmpty()) {
        m_queued.push_back(payload);
        m_queuedBytes += payload.size();
    }
    writeQueued();
}

void PeerLink::handleBytesWritten()
{
    writeQueued();
    emit bytesWritten();
}

void PeerLink::writeQueued()
{
    if (m_phase == Phase::closed || !m_socket)
        return;
    while (!m_queued.empty() && m_socket->bytesToWrite() < kWritePieceBytes &&
           m_socket->encryptedBytesToWrite() < kEncryptedWindowBytes) {
        const QByteArray& part = m_queued.front();
        const qint64 size =
            qMin(part.size() - m_queuedOffset, kWritePieceBytes - m_socket->bytesToWrite());
        m_socket->write(part.constData() + m_queuedOffset, size);
        m_queuedOffset += size;
        m_queuedBytes -= size;
        if (m_queuedOffset == part.size()) {
            m_queued.pop_front();
            m_queuedOffset = 0;
        }
    }
}

void PeerLink::flushQueued()
{
    for (; !m_queued.empty(); m_queued.pop_front(), m_queuedOffset = 0)
        m_socket->write(m_queued.front().constData() + m_queuedOffset,
                        m_queued.front().size() - m_queuedOffset);
    m_queuedBytes = 0;
}

qint64 PeerLink::pendingWriteBytes() const
{
    if (!m_socket)
        return 0;
    return m_queuedBytes + m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite();
}

qint64 PeerLink::unencryptedWriteBytes() const
{
    return m_socket ? m_queuedBytes + m_socket->bytesToWrite() : 0;
}

void PeerLink::close()
{
    if (m_phase == Phase::closed)
        return;
    // What was sent before the close still goes, then BYE.
    if (m_socket->isEncrypted())
        flushQueued();
    sendFrame(PeerFrameType::bye);
    stop();
    // The socket outlives the link until what was written is on the wire (or the linger passed),
    // so that a message sent just before a disconnect still arrives.
    QSslSocket* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->setParent(nullptr);
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(peerTimings().closingLingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    emit closed();
}

void PeerLink::stop()
{
    m_phase = Phase::closed;
    m_queued.clear();
    m_queuedOffset = 0;
    m_queuedBytes = 0;
    m_helloTimer.stop();
    m_pingTimer.stop();
    m_silenceTimer.stop();
    m_refillTimer.stop();
    m_readTimer.stop();
}

void PeerLink::handleDisconnected()
{
    // The peer's last frames may still wait in the socket, read a turn at a time: they count,
    // once its key was checked.
    m_draining = !m_peer.fingerprint.isEmpty();
    handleReadyRead();
    fail();
}

void PeerLink::fail()
{
    if (m_phase == Phase::closed)
        return;
    stop();
    m_socket->abort();
    emit closed();
}
