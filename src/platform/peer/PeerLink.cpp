#include "platform/peer/PeerLink.h"

#include "platform/peer/PeerChannels.h"
#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerTimings.h"

#include <QIODevice>
#include <QTimer>

namespace {
// What the socket is given to encrypt at once, and how much it may hold encrypted for the wire,
// so that no turn of the loop encrypts a whole large message.
constexpr qint64 kWritePieceBytes = 256 * 1024;
constexpr qint64 kEncryptedWindowBytes = 4 * 1024 * 1024;

// A closed link's channel to a peer that still sends: a socket closed with bytes unread is reset,
// and a reset can take what was written last (an error, BYE) with it before the peer read them.
// So what comes is read and dropped until the peer closes, then the channel closes as usual; a
// peer that never closes is cut off after the linger.
class PeerDrainingChannel : public QObject {
public:
    PeerDrainingChannel(std::unique_ptr<PeerTlsChannel> channel, int lingerMs)
        : m_channel(std::move(channel))
    {
        connect(&m_channel->device(), &QIODevice::readyRead, this, [this] { drop(); });
        PeerTlsChannel::Handlers handlers;
        // Not within the channel's own call, whose handlers the release replaces.
        handlers.disconnected = [this] { QTimer::singleShot(0, this, [this] { release(); }); };
        handlers.failed = [this](bool) { QTimer::singleShot(0, this, [this] { release(); }); };
        m_channel->setHandlers(std::move(handlers));
        QTimer::singleShot(lingerMs, this, [this] { release(); });
        drop();
    }

private:
    void drop()
    {
        if (m_channel)
            m_channel->device().skip(m_channel->device().bytesAvailable());
    }
    void release()
    {
        if (!m_channel)
            return;
        m_channel->device().disconnect(this);
        m_channel.release()->closeAndRelease(0);
        deleteLater();
    }

    std::unique_ptr<PeerTlsChannel> m_channel;
};
} // namespace

PeerLink* PeerLink::accept(qintptr socketDescriptor, const PeerIdentity& identity, QObject* parent)
{
    const PeerChannelFactory* channels = peerChannels();
    if (!channels)
        return nullptr;
    std::unique_ptr<PeerTlsChannel> channel =
        channels->accept(socketDescriptor, identity.certificatePem, identity.privateKeyPem);
    if (!channel)
        return nullptr;
    return new PeerLink(std::move(channel), identity, {}, parent);
}

PeerLink* PeerLink::connectTo(const QString& host, quint16 port, const PeerIdentity& identity,
                              const QString& expectedFingerprint, QObject* parent)
{
    const PeerChannelFactory* channels = peerChannels();
    std::unique_ptr<PeerTlsChannel> channel =
        channels ? channels->connectTo(host, port, identity.certificatePem, identity.privateKeyPem)
                 : nullptr;
    return new PeerLink(std::move(channel), identity, expectedFingerprint, parent);
}

PeerLink::PeerLink(std::unique_ptr<PeerTlsChannel> channel, const PeerIdentity& identity,
                   const QString& expectedFingerprint, QObject* parent)
    : QObject(parent), m_channel(std::move(channel)), m_expectedFingerprint(expectedFingerprint),
      m_ownName(identity.displayName)
{
    // The socket announces every record it decrypts, several in one turn: the reading is done
    // once per turn, from a timer of no delay, so that its budget holds for the turn.
    m_readTimer.setSingleShot(true);
    m_readTimer.setInterval(0);
    connect(&m_readTimer, &QTimer::timeout, this, &PeerLink::handleReadyRead);
    // Refilled from a timer of no delay, not at once nor by a queued call: the socket encrypts
    // what is written meanwhile in the same call, and queued calls that queue the next one would
    // run back to back in one turn of the loop, ahead of its timers and input.
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &PeerLink::handleBytesWritten);
    if (!m_channel) {
        QTimer::singleShot(0, this, &PeerLink::fail);
        return;
    }
    QIODevice& device = m_channel->device();
    connect(&device, &QIODevice::readyRead, &m_readTimer, qOverload<>(&QTimer::start));
    connect(&device, &QIODevice::bytesWritten, &m_refillTimer, qOverload<>(&QTimer::start));
    PeerTlsChannel::Handlers handlers;
    handlers.encrypted = [this] { handleEncrypted(); };
    handlers.disconnected = [this] { handleDisconnected(); };
    // The peer closing is announced as an error before the disconnection: it ends the link
    // the same way, after what it sent.
    handlers.failed = [this](bool peerClosed) {
        if (peerClosed)
            handleDisconnected();
        else
            fail();
    };
    handlers.encryptedBytesWritten = [this] { m_refillTimer.start(); };
    m_channel->setHandlers(std::move(handlers));

    m_helloTimer.setSingleShot(true);
    connect(&m_helloTimer, &QTimer::timeout, this, &PeerLink::fail);
    m_helloTimer.start(peerTimings().helloTimeoutMs);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] { sendFrame(PeerFrameType::ping); });
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &PeerLink::fail);
}

PeerLink::~PeerLink()
{
    // Nothing of the channel's ending reaches a link that is going.
    if (m_channel) {
        m_channel->setHandlers({});
        m_channel->device().disconnect(&m_readTimer);
        m_channel->device().disconnect(&m_refillTimer);
        m_channel.reset();
    }
}

void PeerLink::handleEncrypted()
{
    const QByteArray certificate = m_channel->peerCertificateDer();
    const QString fingerprint =
        certificate.isEmpty() ? QString() : peerFingerprintOfCertificateDer(certificate);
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
    if (m_phase == Phase::closed || !m_channel || !(m_channel->isEncrypted() || m_draining) ||
        m_waitingForAdmission)
        return;
    QIODevice& device = m_channel->device();
    m_silenceTimer.start(peerTimings().silenceTimeoutMs);
    // A turn of the loop takes a few frames' worth, so that a large message never holds the
    // main thread for long; the rest is taken in the next turn.
    qint64 budget = 1024 * 1024;
    while (m_phase != Phase::closed && device.bytesAvailable() > 0) {
        if (budget <= 0 && !m_draining) {
            // Again in the next turn, not by a queued call: those would follow each other
            // within one turn.
            m_readTimer.start();
            return;
        }
        const qint64 wanted = m_draining ? m_reader.wanted() : qMin(m_reader.wanted(), budget);
        if (m_reader.hasHeader()) {
            const qint64 read = m_reader.readPayloadFrom(device, wanted);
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
        const QByteArray bytes = device.read(wanted);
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
            if (status == PeerFrameReader::Status::needMore && !admitPayload())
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

// Decided on the header alone, so that a payload that may not be kept is never buffered.
bool PeerLink::admitPayload()
{
    const PeerDataAdmission admission = m_reader.type() == PeerFrameType::data && m_dataAdmission
                                            ? m_dataAdmission(m_reader.length())
                                            : PeerDataAdmission::take;
    switch (admission) {
    case PeerDataAdmission::take:
        m_reader.reservePayload();
        return true;
    case PeerDataAdmission::wait:
        // The peer is not silent: this side does not read. Its bytes wait in TCP meanwhile.
        m_waitingForAdmission = true;
        m_silenceTimer.stop();
        return false;
    case PeerDataAdmission::refuse:
        emit dataRefused();
        if (m_phase != Phase::closed)
            closeDraining();
        return false;
    }
    return false;
}

void PeerLink::resumeReading()
{
    if (!m_waitingForAdmission || m_phase == Phase::closed)
        return;
    m_waitingForAdmission = false;
    if (!admitPayload())
        return;
    m_silenceTimer.start(peerTimings().silenceTimeoutMs);
    m_readTimer.start();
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
    if (m_phase == Phase::closed || !m_channel || !m_channel->isEncrypted())
        return;
    if (m_queued.empty() && payload.size() <= kWritePieceBytes) {
        m_channel->device().write(encodePeerFrame(type, payload));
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
    if (m_phase == Phase::closed || !m_channel)
        return;
    QIODevice& device = m_channel->device();
    while (!m_queued.empty() && device.bytesToWrite() < kWritePieceBytes &&
           m_channel->encryptedBytesToWrite() < kEncryptedWindowBytes) {
        const QByteArray& part = m_queued.front();
        const qint64 size =
            qMin(part.size() - m_queuedOffset, kWritePieceBytes - device.bytesToWrite());
        device.write(part.constData() + m_queuedOffset, size);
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
        m_channel->device().write(m_queued.front().constData() + m_queuedOffset,
                                  m_queued.front().size() - m_queuedOffset);
    m_queuedBytes = 0;
}

qint64 PeerLink::pendingWriteBytes() const
{
    if (!m_channel)
        return 0;
    return m_queuedBytes + m_channel->device().bytesToWrite() + m_channel->encryptedBytesToWrite();
}

qint64 PeerLink::unencryptedWriteBytes() const
{
    return m_channel ? m_queuedBytes + m_channel->device().bytesToWrite() : 0;
}

void PeerLink::close()
{
    closeChannel(false);
}

void PeerLink::closeDraining()
{
    closeChannel(true);
}

void PeerLink::abort()
{
    fail();
}

void PeerLink::closeChannel(bool draining)
{
    if (m_phase == Phase::closed)
        return;
    if (!m_channel) {
        fail();
        return;
    }
    // What was sent before the close still goes, then BYE.
    if (m_channel->isEncrypted())
        flushQueued();
    sendFrame(PeerFrameType::bye);
    stop();
    m_channel->device().disconnect(&m_readTimer);
    m_channel->device().disconnect(&m_refillTimer);
    // The channel outlives the link until what was written is on the wire (or the linger
    // passed), so that a message sent just before a disconnect still arrives.
    if (draining) {
        new PeerDrainingChannel(std::move(m_channel), peerTimings().closingLingerMs);
    } else {
        PeerTlsChannel* channel = m_channel.release();
        channel->closeAndRelease(peerTimings().closingLingerMs);
    }
    emit closed();
}

void PeerLink::stop()
{
    m_phase = Phase::closed;
    m_waitingForAdmission = false;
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
    if (m_channel)
        m_channel->abort();
    emit closed();
}
