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
