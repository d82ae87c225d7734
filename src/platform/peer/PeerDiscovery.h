#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

// One service as discovery reports it.
struct PeerServiceRecord {
    QString instanceName;
    QString host;
    quint16 port = 0;
    QMap<QString, QByteArray> txt;
};

// Why discovery could not run: the system's discovery service is not running or cannot be
// reached (the user can start it), or another fault, told by the system's text.
enum class PeerDiscoveryFault { serviceUnavailable, other };

// DNS-SD as the peer layer uses it: one published service and one browse at a time. Signals
// arrive on the main thread.
class PeerDiscovery : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `serviceType` as the application names it ("ov-analysis"); published as
    // "_ov-analysis._tcp". A failure comes as publishFailed with the system's text.
    // Without the system's discovery service both fail with PeerDiscoveryFault::serviceUnavailable.
    virtual void publish(const QString& serviceType, const QString& instanceName, quint16 port,
                         const QMap<QString, QByteArray>& txt) = 0;
    virtual void unpublish() = 0;
    virtual void browse(const QString& serviceType) = 0;
    virtual void stopBrowsing() = 0;

signals:
    void published();
    void publishFailed(const QString& text, PeerDiscoveryFault fault);
    void browseFailed(const QString& text, PeerDiscoveryFault fault);
    void serviceFound(const PeerServiceRecord& record);
    void serviceLost(const QString& instanceName);
};

// Discovery without a network: what is published is kept for tests to read, and what tests
// add is found by a browse. Hosts are 127.0.0.1.
class LoopbackPeerDiscovery : public PeerDiscovery {
    Q_OBJECT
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
