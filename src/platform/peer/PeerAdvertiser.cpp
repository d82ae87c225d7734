#include "platform/peer/PeerAdvertiser.h"

#include "platform/peer/PeerDiscovery.h"
#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerLink.h"

#include <QTcpServer>

#include <functional>

namespace {
// Hands over the descriptor, so that the TLS socket owns the connection from its first byte.
class DescriptorServer : public QTcpServer {
public:
    DescriptorServer(std::function<void(qintptr)> handler, QObject* parent)
        : QTcpServer(parent), m_handler(std::move(handler))
    {
    }

protected:
    void incomingConnection(qintptr socketDescriptor) override { m_handler(socketDescriptor); }

private:
    std::function<void(qintptr)> m_handler;
};
} // namespace

PeerAdvertiser::PeerAdvertiser(const PeerIdentity& identity, PeerDiscovery* discovery,
                               QObject* parent)
    : QObject(parent), m_identity(identity), m_discovery(discovery)
{
    qRegisterMetaType<PeerId>();
    qRegisterMetaType<PeerInvitationAnswer>();
    connect(m_discovery, &PeerDiscovery::publishFailed, this, [this](const QString& text) {
        if (!isAdvertising())
            return;
        stop();
        emit startFailed(text);
    });
}

PeerAdvertiser::~PeerAdvertiser()
{
    stop();
}

void PeerAdvertiser::start(const QString& serviceType, const QMap<QString, QString>& discoveryInfo)
{
    stop();
    m_server =
        new DescriptorServer([this](qintptr descriptor) { handleConnection(descriptor); }, this);
    const QHostAddress address =
        m_listenAddress.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(m_listenAddress);
    if (!m_server->listen(address, 0)) {
        const QString text = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        emit startFailed(text);
        return;
    }
    QMap<QString, QByteArray> txt;
    for (auto it = discoveryInfo.begin(); it != discoveryInfo.end(); ++it)
        txt.insert(it.key(), it.value().toUtf8());
    txt.insert(QStringLiteral("name"), m_identity.displayName.toUtf8());
    txt.insert(QStringLiteral("fp"), m_identity.fingerprint.toLatin1());
    txt.insert(QStringLiteral("v"), QByteArray::number(kPeerLinkVersion));
    m_discovery->publish(serviceType, m_identity.displayName, m_server->serverPort(), txt);
}

void PeerAdvertiser::stop()
{
    if (!m_server)
        return;
    m_discovery->unpublish();
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
    // Connections still waiting for an answer end with the advertising.
    for (const auto& link : std::as_const(m_pending)) {
        if (link && link->phase() != PeerLink::Phase::session)
            link->close();
    }
    m_pending.clear();
}

bool PeerAdvertiser::isAdvertising() const
{
    return m_server != nullptr;
}

quint16 PeerAdvertiser::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void PeerAdvertiser::handleConnection(qintptr socketDescriptor)
{
    m_pending.removeIf([](const QPointer<PeerLink>& link) {
        return !link || link->phase() == PeerLink::Phase::session ||
               link->phase() == PeerLink::Phase::closed;
    });
    PeerLink* link = PeerLink::accept(socketDescriptor, m_identity, this);
    if (!link)
        return;
    if (m_pending.size() >= kMaximumPendingConnections) {
        link->close();
        link->deleteLater();
        return;
    }
    m_pending.append(link);
    auto invited = std::make_shared<bool>(false);
    connect(link, &PeerLink::frameReceived, this,
            [this, link, invited](PeerFrameType type, const QByteArray& payload) {
                if (link->phase() != PeerLink::Phase::invitation)
                    return;
                // One invitation per connection; a second, or a reply nobody asked for, ends it.
                if (type != PeerFrameType::invite || *invited) {
                    link->close();
                    return;
                }
                *invited = true;
                handleInvite(link, payload);
            });
    connect(link, &PeerLink::closed, this, [link] {
        if (link->parent() != nullptr && link->phase() != PeerLink::Phase::session)
            link->deleteLater();
    });
}

void PeerAdvertiser::handleInvite(PeerLink* link, const QByteArray& context)
{
    emit invitationReceived(link->peer(), context, PeerInvitationAnswer(link));
}
