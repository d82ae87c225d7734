#include "platform/peer/PeerSession.h"

#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerLink.h"
#include "platform/peer/PeerResources.h"

struct PeerSession::Connection {
    PeerLink* link = nullptr;
    PeerResources* resources = nullptr;
    // Accounted only where the session has a bound on what its peers send; the holding lives at
    // least as long as the connection.
    std::optional<Holdings::iterator> holding;
    qint64 reading = 0; // the frame admitted on its header, not whole yet
    bool waitingForRoom = false;
};

namespace {
const QString kNotConnected = QStringLiteral("The peer is not connected.");
}

PeerSession::PeerSession(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<PeerId>();
}

PeerSession::~PeerSession()
{
    for (auto& [name, connection] : m_connections) {
        connection->link->disconnect(this);
        connection->resources->abandon(kNotConnected);
    }
}

QList<PeerId> PeerSession::connectedPeers() const
{
    QList<PeerId> peers;
    for (const auto& [name, connection] : m_connections)
        peers.append(connection->link->peer());
    return peers;
}

PeerSession::Connection* PeerSession::find(const QString& displayName) const
{
    const auto it = m_connections.find(displayName);
    return it == m_connections.end() ? nullptr : it->second.get();
}

std::optional<QString> PeerSession::send(const QByteArray& data, const PeerId& peer)
{
    Connection* connection = find(peer.displayName);
    if (!connection)
        return kNotConnected;
    if (data.size() > kPeerDataCap)
        return QStringLiteral("The message is too large.");
    const qint64 unsent = connection->link->pendingWriteBytes() + data.size();
    if (m_bounds.unsentPerPeerBytes > 0 && unsent > m_bounds.unsentPerPeerBytes) {
        // It has not read what it was sent before: it is not listening any more.
        connection->link->abort();
        return QStringLiteral("The peer does not read what it is sent.");
    }
    connection->link->sendFrame(PeerFrameType::data, data);
    return std::nullopt;
}

void PeerSession::sendResource(const QString& filePath, const QString& resourceName,
                               const PeerId& peer, Completion completion)
{
    Connection* connection = find(peer.displayName);
    if (!connection) {
        if (completion)
            completion(kNotConnected);
        return;
    }
    connection->resources->send(filePath, resourceName, std::move(completion));
}

void PeerSession::disconnect()
{
    QList<PeerLink*> links;
    for (const auto& [name, connection] : m_connections)
        links.append(connection->link);
    for (PeerLink* link : links)
        link->close();
}

void PeerSession::disconnectPeer(const PeerId& peer)
{
    if (Connection* connection = find(peer.displayName))
        connection->link->closeDraining();
}

bool PeerSession::attach(PeerLink* link)
{
    const PeerId peer = link->peer();
    if (link->phase() == PeerLink::Phase::closed || find(peer.displayName))
        return false;
    auto connection = std::make_unique<Connection>();
    connection->link = link;
    connection->resources = new PeerResources(link, link);
    link->setParent(this);
    link->enterSession();
    Connection* raw = connection.get();
    if (m_bounds.heldPerPeerBytes > 0 || m_bounds.heldTotalBytes > 0) {
        // A peer of that name that was here before may still have bytes held: they count.
        const auto holding = m_holdings.try_emplace(peer.displayName).first;
        ++holding->second.connections;
        connection->holding = holding;
        link->setDataAdmission([this, raw](qint64 length) { return admitData(*raw, length); });
        connect(link, &PeerLink::dataRefused, this,
                [this, link] { emit receiveBoundExceeded(link->peer()); });
    }
    connect(link, &PeerLink::frameReceived, this,
            [this, raw](PeerFrameType type, const QByteArray& payload) {
                handleFrame(*raw, int(type), payload);
            });
    connect(link, &PeerLink::closed, this, [this, link] { handleLinkClosed(link); });
    connect(connection->resources, &PeerResources::progress, this,
            [this, link](qint64 received, qint64 total) {
                emit resourceProgress(link->peer(), received, total);
            });
    m_connections.emplace(peer.displayName, std::move(connection));
    emit peerStateChanged(peer, int(PeerState::connected));
    return true;
}

void PeerSession::reportConnecting(const PeerId& peer)
{
    emit peerStateChanged(peer, int(PeerState::connecting));
}

void PeerSession::reportNotConnected(const PeerId& peer)
{
    emit peerStateChanged(peer, int(PeerState::notConnected));
}

void PeerSession::handleFrame(Connection& connection, int type, const QByteArray& payload)
{
    const PeerId peer = connection.link->peer();
    if (PeerFrameType(type) == PeerFrameType::data) {
        if (connection.holding) {
            Holding& holding = (*connection.holding)->second;
            holding.reading -= connection.reading;
            connection.reading = 0;
            holding.delivered += payload.size();
        }
        emit dataReceived(payload, peer);
        return;
    }
    QString name;
    QString path;
    if (!connection.resources->handleFrame(type, payload, m_resourceFolder, &name, &path)) {
        connection.link->close();
        return;
    }
    if (!name.isEmpty())
        emit resourceReceived(name, path, peer);
}

void PeerSession::handleLinkClosed(PeerLink* link)
{
    const PeerId peer = link->peer();
    const auto it = m_connections.find(peer.displayName);
    if (it == m_connections.end() || it->second->link != link)
        return;
    std::unique_ptr<Connection> connection = std::move(it->second);
    m_connections.erase(it);
    connection->resources->abandon(kNotConnected);
    link->disconnect(this);
    link->deleteLater();
    if (connection->holding) {
        // What was being read is gone; what the receiver has stays counted against the name
        // until it is released, should the peer come back meanwhile.
        Holding& holding = (*connection->holding)->second;
        holding.reading -= connection->reading;
        m_heldBytes -= connection->reading;
        connection->reading = 0;
        --holding.connections;
        forgetIfEmpty(*connection->holding);
        connection->holding.reset();
        resumeWaitingLinks();
    }
    emit peerStateChanged(peer, int(PeerState::notConnected));
}

PeerDataAdmission PeerSession::admitData(Connection& connection, qint64 length)
{
    Holding& holding = (*connection.holding)->second;
    if (m_bounds.heldPerPeerBytes > 0 && holding.sentAhead + length > m_bounds.heldPerPeerBytes)
        return PeerDataAdmission::refuse;
    // With nothing held a frame of any allowed length is taken: nothing would make room for it.
    if (m_bounds.heldTotalBytes > 0 && m_heldBytes > 0 &&
        m_heldBytes + length > m_bounds.heldTotalBytes) {
        connection.waitingForRoom = true;
        return PeerDataAdmission::wait;
    }
    connection.reading = length;
    holding.reading += length;
    holding.sentAhead += length;
    m_heldBytes += length;
    return PeerDataAdmission::take;
}

void PeerSession::releaseReceived(const PeerId& peer, qint64 bytes)
{
    // Whichever of the name's connections brought them.
    const auto holding = m_holdings.find(peer.displayName);
    if (holding == m_holdings.end() || bytes <= 0)
        return;
    const qint64 released = qMin(bytes, holding->second.delivered);
    holding->second.delivered -= released;
    m_heldBytes -= released;
    forgetIfEmpty(holding);
    resumeWaitingLinks();
}

qint64 PeerSession::heldBytes(const PeerId& peer) const
{
    const auto holding = m_holdings.find(peer.displayName);
    return holding == m_holdings.end() ? 0 : holding->second.reading + holding->second.delivered;
}

void PeerSession::forgetIfEmpty(Holdings::iterator holding)
{
    if (holding->second.reading + holding->second.delivered > 0)
        return;
    // The peer has heard every answer it waited for: it may send as much again.
    holding->second.sentAhead = 0;
    if (holding->second.connections == 0)
        m_holdings.erase(holding);
}

void PeerSession::resumeWaitingLinks()
{
    QList<PeerLink*> waiting;
    for (auto& [name, connection] : m_connections) {
        if (connection->waitingForRoom) {
            connection->waitingForRoom = false;
            waiting.append(connection->link);
        }
    }
    // Each asks again, and waits again when there is still no room for it.
    for (PeerLink* link : std::as_const(waiting))
        link->resumeReading();
}
