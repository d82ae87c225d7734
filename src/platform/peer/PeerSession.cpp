#include "platform/peer/PeerSession.h"

#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerLink.h"
#include "platform/peer/PeerResources.h"

struct PeerSession::Connection {
    PeerLink* link = nullptr;
    PeerResources* resources = nullptr;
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
    emit peerStateChanged(peer, int(PeerState::notConnected));
}
