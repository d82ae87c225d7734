#pragma once

#include "platform/peer/PeerDiscovery.h"

#include <optional>

// Discovery without a network: what is published is kept for tests to read, and what tests
// add is found by a browse. Hosts are 127.0.0.1.
class LoopbackPeerDiscovery : public PeerDiscovery {
public:
    using PeerDiscovery::PeerDiscovery;

    void publish(const QString& serviceType, const QString& instanceName, quint16 port,
                 const QMap<QString, QByteArray>& txt) override;
    void unpublish() override;
    void browse(const QString& serviceType) override;
    void stopBrowsing() override;

    // Fed by tests: a service found by any browse now or later, then lost.
    void addService(const PeerServiceRecord& record);
    void removeService(const QString& instanceName);
    // Makes the next publish fail with this text.
    void failNextPublish(const QString& text) { m_publishFailure = text; }

    std::optional<PeerServiceRecord> publishedRecord() const { return m_published; }
    bool isBrowsing() const { return m_browsing; }

private:
    std::optional<PeerServiceRecord> m_published;
    QMap<QString, PeerServiceRecord> m_services;
    QString m_publishFailure;
    bool m_browsing = false;
};
