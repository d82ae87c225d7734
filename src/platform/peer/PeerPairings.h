#pragma once

#include "platform/peer/PeerId.h"

class UserDefaults;

// Peers the user accepted once, by display name and key. An invitation from a paired key may be
// taken without asking again; the same name with another key is a different device.
class PeerPairings {
public:
    explicit PeerPairings(UserDefaults& defaults) : m_defaults(defaults) {}

    bool isPaired(const PeerId& peer) const;
    // Records the peer's key for its name, replacing an earlier key of that name.
    void pair(const PeerId& peer);
    void forget(const QString& displayName);

    static constexpr int kMaximumPairings = 64;

private:
    UserDefaults& m_defaults;
};
