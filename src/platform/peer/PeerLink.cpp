#include "platform/peer/PeerLink.h"

#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerTimings.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {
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
    connect(m_socket, &QSslSocket::readyRead, this, &PeerLink::handleReadyRead);
    connect(m_socket, &QSslSocket::disconnected, this, &PeerLink::fail);
    connect(m_socket, &QSslSocket::errorOccurred, this, &PeerLink::fail);
    // Queued: the socket encrypts what is written meanwhile in the same call, so a sender refilling
    // at once would have it encrypt everything it paces in one turn of the loop.
    connect(m_socket, &QSslSocket::bytesWritten, this, &PeerLink::bytesWritten,
            Qt::QueuedConnection);
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, &PeerLink::bytesWritten);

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
    if (m_phase == Phase::closed || !m_socket->isEncrypted())
        return;
    m_silenceTimer.start(peerTimings().silenceTimeoutMs);
    // A turn of the loop takes a few frames' worth, so that a large message never holds the
    // main thread for long; the rest is taken in the next turn.
    qint64 budget = 1024 * 1024;
    while (m_phase != Phase::closed && m_socket->bytesAvailable() > 0) {
        if (budget <= 0) {
            QMetaObject::invokeMethod(this, &PeerLink::handleReadyRead, Qt::QueuedConnection);
            return;
        }
        const QByteArray bytes = m_socket->read(qMin<qint64>(m_reader.wanted(), budget));
        if (bytes.isEmpty())
            break;
        budget -= bytes.size();
        const auto status = m_reader.take(bytes);
        if (status == PeerFrameReader::Status::error) {
            fail();
            return;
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

bool PeerLink::handleFrame(PeerFrameType type, const QByteArray& payload)
{
    if (type == PeerFrameType::bye) {
        fail();
        return true;
    }
    if (type == PeerFrameType::ping)
        return true;
    switch (m_phase) {
    case Phase::handshaking:
        return type == PeerFrameType::linkHello && handleHello(payload);
    case Phase::invitation:
        if (type != PeerFrameType::invite && type != PeerFrameType::inviteReply)
            return false;
        break;
    case Phase::session:
        if (type == PeerFrameType::linkHello || type == PeerFrameType::invite ||
            type == PeerFrameType::inviteReply)
            return false;
        break;
    case Phase::closed:
        return true;
    }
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
    m_socket->write(encodePeerFrame(type, payload));
}

qint64 PeerLink::pendingWriteBytes() const
{
    if (!m_socket)
        return 0;
    return m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite();
}

qint64 PeerLink::unencryptedWriteBytes() const
{
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void PeerLink::close()
{
    if (m_phase == Phase::closed)
        return;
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
    m_helloTimer.stop();
    m_pingTimer.stop();
    m_silenceTimer.stop();
}

void PeerLink::fail()
{
    if (m_phase == Phase::closed)
        return;
    stop();
    m_socket->abort();
    emit closed();
}
