#include "platform/peer/PeerAdvertiser.h"

#include "platform/peer/PeerChannels.h"
#include "platform/peer/PeerDiscovery.h"
#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerLink.h"

PeerAdvertiser::PeerAdvertiser(const PeerIdentity& identity, PeerDiscovery* discovery,
                               QObject* parent)
    : QObject(parent), m_identity(identity), m_discovery(discovery)
{
    qRegisterMetaType<PeerId>();
    qRegisterMetaType<PeerInvitationAnswer>();
    connect(m_discovery, &PeerDiscovery::publishFailed, this,
            [this](const QString& text, PeerDiscoveryFault fault) {
                if (!isAdvertising())
                    return;
                stop();
                emit startFailed(text, fault);
            });
}

PeerAdvertiser::~PeerAdvertiser()
{
    stop();
}

void PeerAdvertiser::start(const QString& serviceType, const QMap<QString, QString>& discoveryInfo)
{
    stop();
    const PeerChannelFactory* channels = peerChannels();
    if (!channels) {
        emit startFailed(peerChannelsError(), PeerDiscoveryFault::other);
        return;
    }
    m_listener =
        channels->makeListener([this](qintptr descriptor) { handleConnection(descriptor); });
    QString text;
    if (!m_listener->listen(m_listenAddress, &text)) {
        m_listener.reset();
        emit startFailed(text, PeerDiscoveryFault::other);
        return;
    }
    QMap<QString, QByteArray> txt;
    for (auto it = discoveryInfo.begin(); it != discoveryInfo.end(); ++it)
        txt.insert(it.key(), it.value().toUtf8());
    txt.insert(QStringLiteral("name"), m_identity.displayName.toUtf8());
    txt.insert(QStringLiteral("fp"), m_identity.fingerprint.toLatin1());
    txt.insert(QStringLiteral("v"), QByteArray::number(kPeerLinkVersion));
    m_discovery->publish(serviceType, m_identity.displayName, m_listener->port(), txt);
}

void PeerAdvertiser::stop()
{
    if (!m_listener)
        return;
    m_discovery->unpublish();
    m_listener.reset();
    // Connections still waiting for an answer end with the advertising.
    for (const auto& link : std::as_const(m_pending)) {
        if (link && link->phase() != PeerLink::Phase::session)
            link->close();
    }
    m_pending.clear();
}

bool PeerAdvertiser::isAdvertising() const
{
    return m_listener != nullptr;
}

quint16 PeerAdvertiser::port() const
{
    return m_listener ? m_listener->port() : 0;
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
