// What a session with bounds keeps of what its peers send and of what it sends them.

#include "platform/peer/PeerRawClient.h"
#include "support/PeerTestRig.h"

#include "platform/peer/PeerFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace {

constexpr qint64 kKiB = 1024;

// A computer's session with bounds, and tablets that write their frames by hand, let into it.
class PeerSessionLimits : public testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&pair.computerSession, &PeerSession::dataReceived, &pair.computerSession,
                         [this](const QByteArray& data, const PeerId& peer) {
                             received.append({peer.displayName, data.size()});
                             if (releaseAtOnce)
                                 pair.computerSession.releaseReceived(peer, data.size());
                         });
        QObject::connect(&pair.computerSession, &PeerSession::receiveBoundExceeded,
                         &pair.computerSession,
                         [this](const PeerId& peer) { refused.append(peer.displayName); });
        pair.advertiser.start(QStringLiteral("ov-analysis"), {});
    }

    PeerRawClient& join(const QString& name)
    {
        identities.push_back(makeTestPeerIdentity(name));
        return join(name, identities.back());
    }

    // Under a key it had before: the same peer again.
    PeerRawClient& join(const QString& name, const PeerIdentity& key)
    {
        clients.push_back(std::make_unique<PeerRawClient>());
        PeerRawClient& client = *clients.back();
        EXPECT_TRUE(client.connectTls(pair.advertiser.port(), &key));
        client.hello(name.toUtf8());
        client.write(encodePeerFrame(PeerFrameType::invite));
        EXPECT_TRUE(pair.waitForInvitation(int(clients.size())));
        if (pair.answers.size() == qsizetype(clients.size())) {
            EXPECT_TRUE(pair.answers.last()(true, &pair.computerSession));
        }
        return client;
    }

    int receivedFrom(const QString& name) const
    {
        return int(std::count_if(received.begin(), received.end(),
                                 [&](const auto& message) { return message.first == name; }));
    }

    static PeerId peer(const QString& name) { return PeerId{name, {}}; }

    PeerPair pair;
    std::list<PeerIdentity> identities;
    std::vector<std::unique_ptr<PeerRawClient>> clients;
    QList<std::pair<QString, qsizetype>> received;
    QStringList refused;
    bool releaseAtOnce = false;
};

} // namespace

// A peer may send ahead of what its receiver let go only so much; the frame that would pass it is
// judged on its header, before any of its payload is read, and ends the connection.
TEST_F(PeerSessionLimits, APeerIsRefusedOnTheHeaderThatWouldTakeItPastWhatItMaySendAhead)
{
    // A refused peer's connection ends once it closed too, or after the linger: a short one.
    ScopedPeerTimings timings({5000, 5000, 15000, 50, 200});
    pair.computerSession.setBounds({1024 * kKiB, 0, 0});
    const QString ana = QStringLiteral("iPad de Ana");
    const QString luis = QStringLiteral("iPad de Luis");
    const QByteArray message(600 * kKiB, 'a');

    // Let go of as it comes: the peer may send on for as long as it likes.
    releaseAtOnce = true;
    PeerRawClient& steady = join(ana);
    for (int i = 0; i < 4; ++i)
        steady.write(encodePeerFrame(PeerFrameType::data, message));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedFrom(ana) == 4; }, 20000));
    EXPECT_EQ(pair.computerSession.heldBytes(), 0);
    EXPECT_FALSE(steady.closed);

    // Kept: the next header asks for more than the peer may still send, and only its header came.
    releaseAtOnce = false;
    PeerRawClient& ahead = join(luis);
    ahead.write(encodePeerFrame(PeerFrameType::data, message) +
                encodePeerFrameHeader(quint32(message.size()), quint8(PeerFrameType::data)));
    ASSERT_TRUE(ahead.waitClosed(20000));
    EXPECT_EQ(refused, QStringList{luis});
    EXPECT_EQ(receivedFrom(luis), 1);
    EXPECT_EQ(pair.computerSession.heldBytes(peer(luis)), message.size());
    EXPECT_EQ(pair.computerSession.connectedPeers().size(), 1);
    // What it left is the receiver's until released, connection gone or not.
    pair.computerSession.releaseReceived(peer(luis), message.size());
    EXPECT_EQ(pair.computerSession.heldBytes(), 0);
    EXPECT_FALSE(steady.closed);
}

// What a peer sent and its receiver still holds counts against it when it comes back under the
// same identity, whichever connection brought it: a peer that drops after each message and joins
// again is refused on the header that would take it past its bound, as one that stays would be.
// Let go of, those bytes count no more, though their connection is gone.
TEST_F(PeerSessionLimits, WhatAPeerLeftHeldCountsAgainstItWhenItJoinsAgain)
{
    ScopedPeerTimings timings({5000, 5000, 15000, 50, 200});
    pair.computerSession.setBounds({1024 * kKiB, 0, 0});
    const QString ana = QStringLiteral("iPad de Ana");
    const PeerIdentity key = makeTestPeerIdentity(ana);
    const QByteArray message(600 * kKiB, 'a');
    const auto gone = [&] { return pair.computerSession.connectedPeers().isEmpty(); };

    // Each time: joins, sends a message, and drops once it is in.
    int joined = 0;
    for (; joined < 4 && refused.isEmpty(); ++joined) {
        PeerRawClient& tablet = join(ana, key);
        tablet.write(encodePeerFrame(PeerFrameType::data, message));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return receivedFrom(ana) == joined + 1 || !refused.isEmpty(); }, 20000));
        if (refused.isEmpty())
            tablet.socket->disconnectFromHost();
        ASSERT_TRUE(QTest::qWaitFor(gone, 20000));
        ASSERT_TRUE(refused.isEmpty() || tablet.waitClosed(20000));
    }
    EXPECT_EQ(joined, 2);
    ASSERT_EQ(refused, QStringList{ana}) << receivedFrom(ana) << " messages held";
    EXPECT_EQ(receivedFrom(ana), 1);
    EXPECT_EQ(pair.computerSession.heldBytes(peer(ana)), message.size());

    // Let go of while it is away, and while it is back: it may send as much as before.
    pair.computerSession.releaseReceived(peer(ana), message.size());
    EXPECT_EQ(pair.computerSession.heldBytes(), 0);
    PeerRawClient& back = join(ana, key);
    back.write(encodePeerFrame(PeerFrameType::data, message));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedFrom(ana) == 2; }, 20000));
    back.socket->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor(gone, 20000));
    PeerRawClient& again = join(ana, key);
    pair.computerSession.releaseReceived(peer(ana), message.size());
    EXPECT_EQ(pair.computerSession.heldBytes(peer(ana)), 0);
    again.write(encodePeerFrame(PeerFrameType::data, message) +
                encodePeerFrame(PeerFrameType::data, message));
    ASSERT_TRUE(again.waitClosed(20000));
    EXPECT_EQ(receivedFrom(ana), 3);
    EXPECT_EQ(refused, (QStringList{ana, ana}));
}

// Over all peers: a frame that does not fit waits unread, and comes once room is made.
TEST_F(PeerSessionLimits, AFrameThatDoesNotFitTheSessionsTotalWaitsForRoom)
{
    pair.computerSession.setBounds({0, 1024 * kKiB, 0});
    const QString ana = QStringLiteral("iPad de Ana");
    const QString luis = QStringLiteral("iPad de Luis");
    const QByteArray message(700 * kKiB, 'a');
    join(ana).write(encodePeerFrame(PeerFrameType::data, message));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedFrom(ana) == 1; }, 20000));
    PeerRawClient& waiting = join(luis);
    waiting.write(encodePeerFrame(PeerFrameType::data, message));
    EXPECT_FALSE(QTest::qWaitFor([&] { return receivedFrom(luis) > 0; }, 1000));
    EXPECT_EQ(pair.computerSession.heldBytes(), message.size());
    EXPECT_FALSE(waiting.closed);

    pair.computerSession.releaseReceived(peer(ana), message.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedFrom(luis) == 1; }, 20000));
    EXPECT_EQ(pair.computerSession.heldBytes(), message.size());
    EXPECT_EQ(pair.computerSession.heldBytes(peer(luis)), message.size());
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(pair.computerSession.connectedPeers().size(), 2);
}

// A peer that reads nothing: what is sent to it piles up only to the bound, then it is dropped.
TEST_F(PeerSessionLimits, APeerThatReadsNothingIsDroppedOnceItsUnsentBytesPassTheBound)
{
    constexpr qint64 bound = 256 * kKiB;
    pair.computerSession.setBounds({0, 0, bound});
    const QString ana = QStringLiteral("iPad de Ana");
    PeerRawClient& deaf = join(ana);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pair.computerSession.connectedPeers().size() == 1; }, 20000));
    // From here on it takes nothing off its socket: what is sent waits in TCP, then here.
    QObject::disconnect(deaf.socket.get(), &QSslSocket::readyRead, nullptr, nullptr);
    deaf.socket->setReadBufferSize(4 * kKiB);
    const QByteArray message(16 * kKiB, 'r');
    qint64 sent = 0;
    std::optional<QString> error;
    // However large the system's socket buffers are, far less than this gets past them.
    while (!error && sent < 64 * 1024 * kKiB) {
        error = pair.computerSession.send(message, peer(ana));
        if (!error)
            sent += message.size();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(error);
    EXPECT_TRUE(pair.computerSession.connectedPeers().isEmpty());
}
