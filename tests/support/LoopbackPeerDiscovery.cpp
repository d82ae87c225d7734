#include "support/LoopbackPeerDiscovery.h"

#include <QTimer>

void LoopbackPeerDiscovery::publish(const QString&, const QString& instanceName, quint16 port,
                                    const QMap<QString, QByteArray>& txt)
{
    if (!m_publishFailure.isEmpty()) {
        const QString text = std::exchange(m_publishFailure, {});
        QTimer::singleShot(0, this,
                           [this, text] { emit publishFailed(text, PeerDiscoveryFault::other); });
        return;
    }
    m_published = PeerServiceRecord{instanceName, QStringLiteral("127.0.0.1"), port, txt};
    QTimer::singleShot(0, this, [this] {
        if (m_published)
            emit published();
    });
}

void LoopbackPeerDiscovery::unpublish()
{
    m_published.reset();
}

void LoopbackPeerDiscovery::browse(const QString&)
{
    m_browsing = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_browsing)
            return;
        for (const auto& record : std::as_const(m_services))
            emit serviceFound(record);
    });
}

void LoopbackPeerDiscovery::stopBrowsing()
{
    m_browsing = false;
}

void LoopbackPeerDiscovery::addService(const PeerServiceRecord& record)
{
    m_services.insert(record.instanceName, record);
    if (m_browsing)
        emit serviceFound(record);
}

void LoopbackPeerDiscovery::removeService(const QString& instanceName)
{
    if (m_services.remove(instanceName) && m_browsing)
        emit serviceLost(instanceName);
}
