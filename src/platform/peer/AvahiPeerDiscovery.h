#pragma once

#include "platform/peer/PeerDiscovery.h"

#include <QHash>

#include <memory>

struct AvahiClient;
struct AvahiEntryGroup;
struct AvahiServiceBrowser;
class AvahiQtPoll;

// DNS-SD through the desktop's avahi-daemon (never started here): without a daemon, or when it
// goes away, publish and browse fail as serviceUnavailable, with Avahi's own error text.
// Callbacks run in the Qt main loop.
class AvahiPeerDiscovery : public PeerDiscovery {
    Q_OBJECT
public:
    explicit AvahiPeerDiscovery(QObject* parent = nullptr);
    ~AvahiPeerDiscovery() override;

    void publish(const QString& serviceType, const QString& instanceName, quint16 port,
                 const QMap<QString, QByteArray>& txt) override;
    void unpublish() override;
    void browse(const QString& serviceType) override;
    void stopBrowsing() override;

    // For Avahi's C callbacks.
    void handleClientFailure();
    void handleGroupState(int state);
    void handleBrowse(int interface, int protocol, int event, const char* name, const char* type,
                      const char* domain);
    void handleResolved(const PeerServiceRecord& record);

private:
    bool ensureClient(int* error); // Avahi's error code when there is no client
    void commitGroup();
    void failLater(bool publishing, int error);

    std::unique_ptr<AvahiQtPoll> m_poll;
    AvahiClient* m_client = nullptr;
    AvahiEntryGroup* m_group = nullptr;
    AvahiServiceBrowser* m_browser = nullptr;
    QString m_serviceType;
    QString m_instanceName;
    quint16 m_port = 0;
    QMap<QString, QByteArray> m_txt;
    QHash<QString, int> m_seen; // how many interface/protocol pairs report each instance
};

// "_ov-analysis._tcp" for "ov-analysis".
QByteArray dnsSdServiceType(const QString& serviceType);
