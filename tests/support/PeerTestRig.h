#pragma once

#include "support/LoopbackPeerDiscovery.h"
#include "support/TestEnvironment.h"

#include "platform/peer/PeerAdvertiser.h"
#include "platform/peer/PeerBrowser.h"
#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerSession.h"
#include "platform/peer/PeerTimings.h"

#include <QDir>
#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A key of its own in a temporary folder.
inline PeerIdentity makeTestPeerIdentity(const QString& displayName)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("peer"));
    QString error;
    auto identity = PeerIdentity::loadOrCreate(
        QDir(folder).filePath(QStringLiteral("identity.pem")), displayName, &error);
    EXPECT_TRUE(identity.has_value()) << error.toStdString();
    return identity.value_or(PeerIdentity{});
}

// Records a session's peer states in order.
struct PeerStateLog {
    explicit PeerStateLog(PeerSession& session)
    {
        QObject::connect(&session, &PeerSession::peerStateChanged, &session,
                         [this](const PeerId& peer, int state) {
                             states.append(state);
                             names.append(peer.displayName);
                         });
    }
    bool saw(int state) const { return states.contains(state); }
    QList<int> states;
    QStringList names;
};

// Shorter timings for one test; restored at its end.
struct ScopedPeerTimings {
    explicit ScopedPeerTimings(PeerTimings timings) : m_saved(peerTimings())
    {
        peerTimings() = timings;
    }
    ~ScopedPeerTimings() { peerTimings() = m_saved; }

private:
    PeerTimings m_saved;
};

// A computer advertising on 127.0.0.1 and a tablet browsing for it, each with its own key,
// loopback discovery and session, as the application wires them.
struct PeerPair {
    PeerIdentity computerIdentity = makeTestPeerIdentity(QStringLiteral("Quillmere · Prueba"));
    PeerIdentity tabletIdentity = makeTestPeerIdentity(QStringLiteral("iPad de Ana"));
    LoopbackPeerDiscovery computerDiscovery;
    LoopbackPeerDiscovery tabletDiscovery;
    PeerAdvertiser advertiser{computerIdentity, &computerDiscovery};
    PeerBrowser browser{tabletIdentity, &tabletDiscovery};
    PeerSession computerSession;
    PeerSession tabletSession;
    QList<PeerInvitationAnswer> answers;
    QList<PeerId> invitations;
    PeerId computerPeer;
    bool found = false;

    PeerPair()
    {
        advertiser.setListenAddress(QStringLiteral("127.0.0.1"));
        QObject::connect(
            &advertiser, &PeerAdvertiser::invitationReceived, &advertiser,
            [this](const PeerId& peer, const QByteArray&, const PeerInvitationAnswer& a) {
                invitations.append(peer);
                answers.append(a);
            });
    }

    // Advertises, lets the tablet find the advertisement, and returns the computer as found.
    bool advertiseAndFind()
    {
        advertiser.start(QStringLiteral("ov-analysis"),
                         {{QStringLiteral("role"), QStringLiteral("mac")},
                          {QStringLiteral("app"), QStringLiteral("quillmere")}});
        const auto record = computerDiscovery.publishedRecord();
        if (!record)
            return false;
        QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                         [this](const PeerId& peer, const QVariantMap&) {
                             computerPeer = peer;
                             found = true;
                         });
        browser.start(QStringLiteral("ov-analysis"));
        tabletDiscovery.addService(*record);
        return QTest::qWaitFor([&] { return found; }, 2000);
    }

    bool waitForInvitation(int count = 1)
    {
        // The link's handshake comes first, slow on a loaded machine.
        return QTest::qWaitFor([&] { return answers.size() >= count; }, 20000);
    }

    // Invites, accepts, and waits for both sides to report connected.
    bool connect()
    {
        if (!advertiseAndFind())
            return false;
        browser.invite(computerPeer, &tabletSession, "context", 5000);
        if (!waitForInvitation() || !answers.last()(true, &computerSession))
            return false;
        return QTest::qWaitFor(
            [&] {
                return computerSession.connectedPeers().size() == 1 &&
                       tabletSession.connectedPeers().size() == 1;
            },
            5000);
    }
};
