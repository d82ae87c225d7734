#include "platform/peer/PeerBrowser.h"

#include "platform/peer/PeerDiscovery.h"
#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerLink.h"
#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerSession.h"

#include <QPointer>
#include <QTimer>

PeerBrowser::PeerBrowser(const PeerIdentity& identity, PeerDiscovery* discovery, QObject* parent)
    : QObject(parent), m_identity(identity), m_discovery(discovery)
{
    qRegisterMetaType<PeerId>();
    connect(m_discovery, &PeerDiscovery::serviceFound, this, &PeerBrowser::handleFound);
    connect(m_discovery, &PeerDiscovery::serviceLost, this, &PeerBrowser::handleLost);
    connect(m_discovery, &PeerDiscovery::browseFailed, this,
            [this](const QString& text, PeerDiscoveryFault fault) {
                if (!m_browsing)
                    return;
                stop();
                emit startFailed(text, fault);
            });
}

void PeerBrowser::start(const QString& serviceType)
{
    stop();
    m_browsing = true;
    m_discovery->browse(serviceType);
}

void PeerBrowser::stop()
{
    if (!m_browsing)
        return;
    m_browsing = false;
    m_discovery->stopBrowsing();
    m_found.clear();
}

void PeerBrowser::handleFound(const PeerServiceRecord& record)
{
    if (!m_browsing)
        return;
    const auto name = peerNameFromUtf8(record.txt.value(QStringLiteral("name")));
    const QString fingerprint = QString::fromLatin1(record.txt.value(QStringLiteral("fp")));
    if (!name || !isValidFingerprint(fingerprint) ||
        record.txt.value(QStringLiteral("v")) != QByteArray::number(kPeerLinkVersion) ||
        record.port == 0 || fingerprint == m_identity.fingerprint)
        return;
    const Found found{PeerId{*name, fingerprint}, record.host, record.port};
    const auto previous = m_found.constFind(record.instanceName);
    if (previous != m_found.constEnd() && previous->peer == found.peer &&
        previous->host == found.host && previous->port == found.port)
        return;
    if (previous != m_found.constEnd() && !(previous->peer == found.peer))
        emit peerLost(previous->peer);
    m_found.insert(record.instanceName, found);
    QVariantMap info;
    for (auto it = record.txt.begin(); it != record.txt.end(); ++it)
        info.insert(it.key(), QString::fromUtf8(it.value()));
    emit peerFound(found.peer, info);
}

void PeerBrowser::handleLost(const QString& instanceName)
{
    const auto it = m_found.find(instanceName);
    if (it == m_found.end())
        return;
    const PeerId peer = it->peer;
    m_found.erase(it);
    emit peerLost(peer);
}

void PeerBrowser::invite(const PeerId& peer, PeerSession* session, const QByteArray& context,
                         int timeoutMs)
{
    if (!session)
        return;
    const Found* found = nullptr;
    for (const auto& candidate : std::as_const(m_found)) {
        if (candidate.peer == peer)
            found = &candidate;
    }
    session->reportConnecting(peer);
    if (!found || context.size() > kPeerControlFrameCap) {
        QTimer::singleShot(0, session, [session, peer] { session->reportNotConnected(peer); });
        return;
    }
    PeerLink* link =
        PeerLink::connectTo(found->host, found->port, m_identity, peer.fingerprint, this);
    QPointer<PeerSession> target(session);
    auto* timer = new QTimer(link);
    timer->setSingleShot(true);
    auto finished = std::make_shared<bool>(false);
    const auto fail = [link, target, peer, finished] {
        if (*finished)
            return;
        *finished = true;
        link->close();
        link->deleteLater();
        if (target)
            target->reportNotConnected(peer);
    };
    connect(timer, &QTimer::timeout, link, fail);
    connect(link, &PeerLink::closed, link, fail);
    connect(link, &PeerLink::helloReceived, link, [link, peer, context, fail] {
        if (link->peer().displayName != peer.displayName) {
            fail();
            return;
        }
        link->sendFrame(PeerFrameType::invite, context);
    });
    connect(
        link, &PeerLink::frameReceived, link,
        [link, target, peer, finished, fail, timer](PeerFrameType type, const QByteArray& payload) {
            if (*finished || link->phase() != PeerLink::Phase::invitation)
                return;
            if (type != PeerFrameType::inviteReply || payload != QByteArray(1, char(1)) ||
                !target) {
                fail();
                return;
            }
            timer->stop();
            link->disconnect(link);
            if (!target->attach(link)) {
                *finished = true;
                link->close();
                link->deleteLater();
                target->reportNotConnected(peer);
                return;
            }
            *finished = true;
        });
    timer->start(timeoutMs);
}
