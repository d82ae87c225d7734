#include "platform/peer/PeerPairings.h"

#include "platform/UserDefaults.h"
#include "platform/peer/PeerNames.h"

namespace {
const QString kKey = QStringLiteral("QuillmereWiFiPairedPeers");

// Each entry is "<fingerprint> <display name>"; the fingerprint has no blank.
QStringList entries(const UserDefaults& defaults)
{
    return defaults.stringList(kKey).value_or(QStringList());
}

bool entryIsFor(const QString& entry, const QString& displayName)
{
    return entry.mid(65) == displayName;
}
} // namespace

bool PeerPairings::isPaired(const PeerId& peer) const
{
    if (!isValidFingerprint(peer.fingerprint))
        return false;
    return entries(m_defaults).contains(peer.fingerprint + u' ' + peer.displayName);
}

void PeerPairings::pair(const PeerId& peer)
{
    if (!isValidFingerprint(peer.fingerprint) || !isValidPeerName(peer.displayName))
        return;
    QStringList list = entries(m_defaults);
    list.removeIf([&](const QString& entry) { return entryIsFor(entry, peer.displayName); });
    list.append(peer.fingerprint + u' ' + peer.displayName);
    while (list.size() > kMaximumPairings)
        list.removeFirst();
    m_defaults.setStringList(kKey, list);
}

void PeerPairings::forget(const QString& displayName)
{
    QStringList list = entries(m_defaults);
    list.removeIf([&](const QString& entry) { return entryIsFor(entry, displayName); });
    m_defaults.setStringList(kKey, list);
}
