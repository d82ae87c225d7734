#include "platform/peer/AvahiPeerDiscovery.h"

#include "platform/peer/AvahiQtPoll.h"

#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

#include <net/if.h>

namespace {
QString avahiErrorText(int error)
{
    return QString::fromUtf8(avahi_strerror(error));
}

// The daemon is not running (or its bus cannot be reached, which Avahi reports the same way), or
// it went away: what the user can mend by starting it.
PeerDiscoveryFault avahiFault(int error)
{
    return error == AVAHI_ERR_NO_DAEMON || error == AVAHI_ERR_DISCONNECTED
               ? PeerDiscoveryFault::serviceUnavailable
               : PeerDiscoveryFault::other;
}

void clientCallback(AvahiClient*, AvahiClientState state, void* userdata)
{
    if (state == AVAHI_CLIENT_FAILURE)
        static_cast<AvahiPeerDiscovery*>(userdata)->handleClientFailure();
}

void groupCallback(AvahiEntryGroup*, AvahiEntryGroupState state, void* userdata)
{
    static_cast<AvahiPeerDiscovery*>(userdata)->handleGroupState(int(state));
}

void resolveCallback(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol,
                     AvahiResolverEvent event, const char* name, const char*, const char*,
                     const char*, const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                     AvahiLookupResultFlags, void* userdata)
{
    if (event == AVAHI_RESOLVER_FOUND && address && name) {
        PeerServiceRecord record;
        record.instanceName = QString::fromUtf8(name);
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, address);
        record.host = QString::fromLatin1(text);
        // A link-local IPv6 address needs its interface to be reached.
        if (address->proto == AVAHI_PROTO_INET6 && record.host.startsWith(QLatin1String("fe80"))) {
            char interfaceName[IF_NAMESIZE] = {};
            if (if_indextoname(unsigned(interface), interfaceName))
                record.host += u'%' + QString::fromLatin1(interfaceName);
        }
        record.port = port;
        int entries = 0;
        for (AvahiStringList* entry = txt; entry && entries < 64;
             entry = avahi_string_list_get_next(entry), ++entries) {
            char* key = nullptr;
            char* value = nullptr;
            size_t size = 0;
            if (avahi_string_list_get_pair(entry, &key, &value, &size) != 0)
                continue;
            record.txt.insert(QString::fromUtf8(key),
                              value ? QByteArray(value, qsizetype(size)) : QByteArray());
            avahi_free(key);
            avahi_free(value);
        }
        static_cast<AvahiPeerDiscovery*>(userdata)->handleResolved(record);
    }
    avahi_service_resolver_free(resolver);
}

void browseCallback(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                    AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                    AvahiLookupResultFlags, void* userdata)
{
    static_cast<AvahiPeerDiscovery*>(userdata)->handleBrowse(int(interface), int(protocol),
                                                             int(event), name, type, domain);
}
} // namespace

QByteArray dnsSdServiceType(const QString& serviceType)
{
    return "_" + serviceType.toUtf8() + "._tcp";
}

AvahiPeerDiscovery::AvahiPeerDiscovery(QObject* parent)
    : PeerDiscovery(parent), m_poll(std::make_unique<AvahiQtPoll>())
{
}

AvahiPeerDiscovery::~AvahiPeerDiscovery()
{
    // Freeing the client frees its groups, browsers and resolvers.
    if (m_client)
        avahi_client_free(m_client);
}

bool AvahiPeerDiscovery::ensureClient(int* error)
{
    if (m_client)
        return true;
    m_client = avahi_client_new(m_poll->poll(), AvahiClientFlags(0), clientCallback, this, error);
    return m_client != nullptr;
}

void AvahiPeerDiscovery::failLater(bool publishing, int error)
{
    QTimer::singleShot(0, this, [this, publishing, error] {
        if (publishing)
            emit publishFailed(avahiErrorText(error), avahiFault(error));
        else
            emit browseFailed(avahiErrorText(error), avahiFault(error));
    });
}

void AvahiPeerDiscovery::publish(const QString& serviceType, const QString& instanceName,
                                 quint16 port, const QMap<QString, QByteArray>& txt)
{
    unpublish();
    int error = 0;
    if (!ensureClient(&error)) {
        failLater(true, error);
        return;
    }
    m_serviceType = serviceType;
    m_instanceName = instanceName;
    m_port = port;
    m_txt = txt;
    m_group = avahi_entry_group_new(m_client, groupCallback, this);
    if (!m_group) {
        failLater(true, avahi_client_errno(m_client));
        return;
    }
    commitGroup();
}

void AvahiPeerDiscovery::commitGroup()
{
    AvahiStringList* list = nullptr;
    for (auto it = m_txt.begin(); it != m_txt.end(); ++it) {
        list = avahi_string_list_add_pair_arbitrary(
            list, it.key().toUtf8().constData(),
            reinterpret_cast<const uint8_t*>(it.value().constData()), size_t(it.value().size()));
    }
    const QByteArray type = dnsSdServiceType(m_serviceType);
    int code = avahi_entry_group_add_service_strlst(
        m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
        m_instanceName.toUtf8().constData(), type.constData(), nullptr, nullptr, m_port, list);
    avahi_string_list_free(list);
    if (code == AVAHI_ERR_COLLISION) {
        handleGroupState(AVAHI_ENTRY_GROUP_COLLISION);
        return;
    }
    if (code >= 0)
        code = avahi_entry_group_commit(m_group);
    if (code < 0) {
        unpublish();
        failLater(true, code);
    }
}

void AvahiPeerDiscovery::unpublish()
{
    if (m_group) {
        avahi_entry_group_free(m_group);
        m_group = nullptr;
    }
}

void AvahiPeerDiscovery::handleGroupState(int state)
{
    switch (AvahiEntryGroupState(state)) {
    case AVAHI_ENTRY_GROUP_ESTABLISHED:
        emit published();
        break;
    case AVAHI_ENTRY_GROUP_COLLISION: {
        // Another host has the name: take Avahi's next one ("name #2").
        char* alternative = avahi_alternative_service_name(m_instanceName.toUtf8().constData());
        m_instanceName = QString::fromUtf8(alternative);
        avahi_free(alternative);
        avahi_entry_group_reset(m_group);
        commitGroup();
        break;
    }
    case AVAHI_ENTRY_GROUP_FAILURE: {
        const int error = avahi_client_errno(m_client);
        unpublish();
        emit publishFailed(avahiErrorText(error), avahiFault(error));
        break;
    }
    default:
        break;
    }
}

void AvahiPeerDiscovery::browse(const QString& serviceType)
{
    stopBrowsing();
    int error = 0;
    if (!ensureClient(&error)) {
        failLater(false, error);
        return;
    }
    m_browser = avahi_service_browser_new(m_client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                          dnsSdServiceType(serviceType).constData(), nullptr,
                                          AvahiLookupFlags(0), browseCallback, this);
    if (!m_browser)
        failLater(false, avahi_client_errno(m_client));
}

void AvahiPeerDiscovery::stopBrowsing()
{
    if (m_browser) {
        avahi_service_browser_free(m_browser);
        m_browser = nullptr;
    }
    m_seen.clear();
}

void AvahiPeerDiscovery::handleBrowse(int interface, int protocol, int event, const char* name,
                                      const char* type, const char* domain)
{
    switch (AvahiBrowserEvent(event)) {
    case AVAHI_BROWSER_NEW:
        if (!name)
            return;
        ++m_seen[QString::fromUtf8(name)];
        avahi_service_resolver_new(m_client, interface, protocol, name, type, domain,
                                   AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), resolveCallback, this);
        break;
    case AVAHI_BROWSER_REMOVE: {
        if (!name)
            return;
        const QString instance = QString::fromUtf8(name);
        const auto it = m_seen.find(instance);
        if (it == m_seen.end())
            return;
        if (--it.value() <= 0) {
            m_seen.erase(it);
            emit serviceLost(instance);
        }
        break;
    }
    case AVAHI_BROWSER_FAILURE: {
        const int error = avahi_client_errno(m_client);
        stopBrowsing();
        emit browseFailed(avahiErrorText(error), avahiFault(error));
        break;
    }
    default:
        break;
    }
}

void AvahiPeerDiscovery::handleResolved(const PeerServiceRecord& record)
{
    if (m_browser && m_seen.contains(record.instanceName))
        emit serviceFound(record);
}

void AvahiPeerDiscovery::handleClientFailure()
{
    // A failure while the client is made is reported by avahi_client_new itself.
    if (!m_client)
        return;
    const int error = avahi_client_errno(m_client);
    const bool publishing = m_group != nullptr;
    const bool browsing = m_browser != nullptr;
    m_group = nullptr;
    m_browser = nullptr;
    m_seen.clear();
    // The daemon went away: the client is useless now and is freed outside its own callback.
    AvahiClient* client = std::exchange(m_client, nullptr);
    QTimer::singleShot(0, [client] { avahi_client_free(client); });
    if (publishing)
        emit publishFailed(avahiErrorText(error), avahiFault(error));
    if (browsing)
        emit browseFailed(avahiErrorText(error), avahiFault(error));
}
