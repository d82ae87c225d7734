#include "platform/peer/PeerRawClient.h"
#include "support/PeerTestRig.h"

#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerLink.h"
#include "platform/peer/PeerNames.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QString writeFile(const QString& folder, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(QStringLiteral("payload.bin"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 7) & 0xFF);
    return bytes;
}

// The id of a process that ran and has ended (reaped).
qint64 endedProcessId()
{
    pid_t pid = 0;
    char name[] = "true";
    char* const arguments[] = {name, nullptr};
    if (posix_spawnp(&pid, name, nullptr, nullptr, arguments, environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}
} // namespace

TEST(PeerLink, AcceptedInvitationConnectsBothSidesAndCarriesDataBothWays)
{
    PeerPair pair;
    PeerStateLog tabletStates(pair.tabletSession);
    PeerStateLog computerStates(pair.computerSession);
    ASSERT_TRUE(pair.connect());
    EXPECT_EQ(tabletStates.states, (QList<int>{1, 2}));
    EXPECT_EQ(computerStates.states, (QList<int>{2}));
    ASSERT_EQ(pair.invitations.size(), 1);
    // The computer sees the tablet's own key, the tablet the advertised one.
    EXPECT_EQ(pair.invitations[0].displayName, QStringLiteral("iPad de Ana"));
    EXPECT_EQ(pair.invitations[0].fingerprint, pair.tabletIdentity.fingerprint);
    EXPECT_EQ(pair.tabletSession.connectedPeers()[0].fingerprint,
              pair.computerIdentity.fingerprint);

    QList<QByteArray> atComputer;
    QList<QByteArray> atTablet;
    QObject::connect(&pair.computerSession, &PeerSession::dataReceived, &pair.computerSession,
                     [&](const QByteArray& data, const PeerId&) { atComputer.append(data); });
    QObject::connect(&pair.tabletSession, &PeerSession::dataReceived, &pair.tabletSession,
                     [&](const QByteArray& data, const PeerId&) { atTablet.append(data); });
    const PeerId tablet = pair.computerSession.connectedPeers()[0];
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pair.tabletSession.send(QByteArray::number(i), pair.computerPeer));
    EXPECT_FALSE(pair.computerSession.send("reply", tablet));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return atComputer.size() == 3 && atTablet.size() == 1; }, 3000));
    EXPECT_EQ(atComputer, (QList<QByteArray>{"0", "1", "2"}));
    EXPECT_EQ(atTablet[0], QByteArray("reply"));
    EXPECT_TRUE(pair.computerSession.send("x", PeerId{QStringLiteral("someone else"), {}}));

    pair.tabletSession.disconnect();
    EXPECT_TRUE(QTest::qWaitFor([&] { return computerStates.states.endsWith(0); }, 3000));
    EXPECT_TRUE(pair.computerSession.connectedPeers().isEmpty());
}

TEST(PeerLink, DeclinedDroppedAndUnansweredInvitationsEndNotConnected)
{
    // An answered invitation ends by its answer, long before its timeout; the waits stay short of
    // the timeout, so that an answer not acted on is seen.
    constexpr int answeredTimeoutMs = 60000;
    constexpr int endDeadlineMs = 20000;
    const struct {
        const char* what;
        bool decline; // else the handle is dropped
    } cases[] = {{"declined", true}, {"handle dropped", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PeerPair pair;
        PeerStateLog tabletStates(pair.tabletSession);
        ASSERT_TRUE(pair.advertiseAndFind());
        pair.browser.invite(pair.computerPeer, &pair.tabletSession, {}, answeredTimeoutMs);
        ASSERT_TRUE(pair.waitForInvitation());
        if (c.decline)
            EXPECT_FALSE(pair.answers[0](false, &pair.computerSession));
        else
            pair.answers.clear();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return tabletStates.states.endsWith(0); }, endDeadlineMs));
        EXPECT_EQ(tabletStates.states, (QList<int>{1, 0}));
        EXPECT_TRUE(pair.tabletSession.connectedPeers().isEmpty());
        QTest::qWait(50);
        EXPECT_TRUE(pair.computerSession.connectedPeers().isEmpty());
    }

    // Unanswered, the inviter gives up after its timeout, and an answer that comes once the
    // computer has seen it go joins nothing. The timeout also covers the connection and its
    // handshake, which a loaded machine may not finish within a short one: the inviter then
    // gives up before the invitation arrives, and it goes again with a longer timeout.
    SCOPED_TRACE("timed out");
    bool answeredLate = false;
    for (int timeoutMs = 300; timeoutMs <= 300 * 64 && !answeredLate; timeoutMs *= 2) {
        PeerPair pair;
        PeerStateLog tabletStates(pair.tabletSession);
        ASSERT_TRUE(pair.advertiseAndFind());
        pair.browser.invite(pair.computerPeer, &pair.tabletSession, {}, timeoutMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tabletStates.states.endsWith(0); },
                                    timeoutMs + endDeadlineMs));
        EXPECT_EQ(tabletStates.states, (QList<int>{1, 0}));
        EXPECT_TRUE(pair.tabletSession.connectedPeers().isEmpty());
        // An invitation read before the link closed still comes.
        if (!QTest::qWaitFor([&] { return !pair.answers.isEmpty(); }, 200))
            continue;
        // The computer's end of the link goes once it has seen the inviter close it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return pair.advertiser.findChildren<PeerLink*>().isEmpty(); }, endDeadlineMs));
        EXPECT_FALSE(pair.answers[0](true, &pair.computerSession));
        QTest::qWait(50);
        EXPECT_TRUE(pair.computerSession.connectedPeers().isEmpty());
        answeredLate = true;
    }
    EXPECT_TRUE(answeredLate) << "no invitation arrived before its inviter gave up";
}

TEST(PeerLink, ASecondPeerOfTheSameNameIsRefused)
{
    PeerPair pair;
    ASSERT_TRUE(pair.connect());
    // Another device under the same name, with a key of its own.
    PeerIdentity twin = makeTestPeerIdentity(QStringLiteral("iPad de Ana"));
    LoopbackPeerDiscovery discovery;
    PeerBrowser browser(twin, &discovery);
    PeerSession session;
    PeerStateLog states(session);
    PeerId found;
    QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                     [&](const PeerId& peer, const QVariantMap&) { found = peer; });
    browser.start(QStringLiteral("ov-analysis"));
    discovery.addService(*pair.computerDiscovery.publishedRecord());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found.displayName.isEmpty(); }, 2000));
    browser.invite(found, &session, {}, 5000);
    ASSERT_TRUE(pair.waitForInvitation(2));
    EXPECT_FALSE(pair.answers[1](true, &pair.computerSession));
    EXPECT_TRUE(QTest::qWaitFor([&] { return states.states.endsWith(0); }, 3000));
    EXPECT_EQ(pair.computerSession.connectedPeers().size(), 1);
}

TEST(PeerLink, TheInviterRequiresTheAdvertisedKey)
{
    PeerPair pair;
    PeerStateLog tabletStates(pair.tabletSession);
    pair.advertiser.start(QStringLiteral("ov-analysis"), {});
    auto record = *pair.computerDiscovery.publishedRecord();
    // The advertisement names another key than the one the listener presents.
    record.txt[QStringLiteral("fp")] =
        makeTestPeerIdentity(QStringLiteral("x")).fingerprint.toLatin1();
    PeerId found;
    QObject::connect(&pair.browser, &PeerBrowser::peerFound, &pair.browser,
                     [&](const PeerId& peer, const QVariantMap&) { found = peer; });
    pair.browser.start(QStringLiteral("ov-analysis"));
    pair.tabletDiscovery.addService(record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found.displayName.isEmpty(); }, 2000));
    pair.browser.invite(found, &pair.tabletSession, {}, 3000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabletStates.states.endsWith(0); }, 4000));
    EXPECT_FALSE(tabletStates.saw(2));
    EXPECT_TRUE(pair.invitations.isEmpty());
}

TEST(PeerLink, DiscoveryEntriesWithoutAValidNameKeyOrVersionAreNotPeers)
{
    PeerPair pair;
    QList<PeerId> found;
    QList<PeerId> lost;
    QObject::connect(&pair.browser, &PeerBrowser::peerFound, &pair.browser,
                     [&](const PeerId& peer, const QVariantMap&) { found.append(peer); });
    QObject::connect(&pair.browser, &PeerBrowser::peerLost, &pair.browser,
                     [&](const PeerId& peer) { lost.append(peer); });
    pair.browser.start(QStringLiteral("ov-analysis"));
    const QByteArray fp(64, 'a');
    const struct {
        const char* what;
        QMap<QString, QByteArray> txt;
    } bad[] = {
        {"no name", {{"fp", fp}, {"v", "1"}}},
        {"no fp", {{"name", "iPad"}, {"v", "1"}}},
        {"no version", {{"name", "iPad"}, {"fp", fp}}},
        {"short fp", {{"name", "iPad"}, {"fp", "abc"}, {"v", "1"}}},
        {"upper-case fp", {{"name", "iPad"}, {"fp", QByteArray(64, 'A')}, {"v", "1"}}},
        {"fp not hex", {{"name", "iPad"}, {"fp", QByteArray(64, 'g')}, {"v", "1"}}},
        {"empty name", {{"name", ""}, {"fp", fp}, {"v", "1"}}},
        {"long name", {{"name", QByteArray(64, 'n')}, {"fp", fp}, {"v", "1"}}},
        {"control character", {{"name", "iPad\n"}, {"fp", fp}, {"v", "1"}}},
        {"invalid UTF-8", {{"name", "iPad\xff"}, {"fp", fp}, {"v", "1"}}},
        {"other version", {{"name", "iPad"}, {"fp", fp}, {"v", "2"}}},
    };
    int index = 0;
    for (const auto& c : bad)
        pair.tabletDiscovery.addService({QString::number(index++), "127.0.0.1", 4000, c.txt});
    pair.tabletDiscovery.addService(
        {"good", "127.0.0.1", 4000, {{"name", QByteArray(63, 'n')}, {"fp", fp}, {"v", "1"}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found.isEmpty(); }, 2000));
    QTest::qWait(20);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].displayName, QString(63, u'n'));
    pair.tabletDiscovery.removeService("good");
    EXPECT_EQ(lost, found);
}

TEST(PeerLink, BadInputClosesTheConnectionWithoutAnInvitation)
{
    ScopedPeerTimings timings({300, 5000, 15000, 50});
    PeerPair pair;
    pair.advertiser.start(QStringLiteral("ov-analysis"), {});
    const quint16 port = pair.advertiser.port();
    const PeerIdentity stranger = makeTestPeerIdentity(QStringLiteral("x"));
    const QByteArray hello =
        encodePeerFrame(PeerFrameType::linkHello, QByteArray(1, char(kPeerLinkVersion)) + "iPad");
    const auto helloWith = [](const QByteArray& name) {
        return encodePeerFrame(PeerFrameType::linkHello,
                               QByteArray(1, char(kPeerLinkVersion)) + name);
    };
    const struct {
        const char* what;
        int transport; // 0 plain TCP, 1 TLS without a certificate, 2 TLS with one
        QByteArray bytes;
    } cases[] = {
        {"plain TCP", 0, "GET / HTTP/1.1\r\n\r\n"},
        {"TLS without a certificate", 1, hello},
        {"no LINK_HELLO in time", 2, {}},
        {"length 0xFFFFFFFF", 2, encodePeerFrameHeader(0xFFFFFFFFu, quint8(PeerFrameType::data))},
        {"control frame over 4 KiB", 2,
         encodePeerFrameHeader(4097, quint8(PeerFrameType::linkHello))},
        {"unknown type", 2, encodePeerFrameHeader(0, 77)},
        {"DATA first", 2, encodePeerFrame(PeerFrameType::data, "{}")},
        {"DATA before acceptance", 2, hello + encodePeerFrame(PeerFrameType::data, "{}")},
        {"resource before acceptance", 2,
         hello + encodePeerFrame(PeerFrameType::resourceBegin, QByteArray(8, 0) + "a")},
        {"empty name", 2, helloWith("")},
        {"name over 63 bytes", 2, helloWith(QByteArray(64, 'n'))},
        {"control character in name", 2, helloWith("iPad\x07")},
        {"invalid UTF-8 in name", 2, helloWith("iPad \xc3")},
        {"other link version", 2,
         encodePeerFrame(PeerFrameType::linkHello, QByteArray(1, 9) + "iPad")},
        {"a second invitation", 2,
         hello + encodePeerFrame(PeerFrameType::invite) + encodePeerFrame(PeerFrameType::invite)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PeerRawClient client;
        if (c.transport == 0)
            client.connectPlain(port);
        else
            client.connectTls(port, c.transport == 2 ? &stranger : nullptr);
        if (!client.closed)
            client.write(c.bytes);
        EXPECT_TRUE(client.waitClosed());
    }
    // Only the case that reached an invitation raised one, and nobody joined.
    EXPECT_LE(pair.invitations.size(), 1);
    EXPECT_TRUE(pair.computerSession.connectedPeers().isEmpty());
}

TEST(PeerLink, ANinthWaitingConnectionIsClosed)
{
    PeerPair pair;
    pair.advertiser.start(QStringLiteral("ov-analysis"), {});
    const PeerIdentity stranger = makeTestPeerIdentity(QStringLiteral("x"));
    std::vector<std::unique_ptr<PeerRawClient>> clients;
    for (int i = 0; i < PeerAdvertiser::kMaximumPendingConnections; ++i) {
        clients.push_back(std::make_unique<PeerRawClient>());
        ASSERT_TRUE(clients.back()->connectTls(pair.advertiser.port(), &stranger));
    }
    PeerRawClient ninth;
    ninth.connectPlain(pair.advertiser.port());
    EXPECT_TRUE(ninth.waitClosed());
    for (const auto& client : clients)
        EXPECT_FALSE(client->closed);
    // One leaves, and the next is served.
    clients.front()->socket->abort();
    QTest::qWait(100);
    PeerRawClient next;
    EXPECT_TRUE(next.connectTls(pair.advertiser.port(), &stranger));
    QTest::qWait(100);
    EXPECT_FALSE(next.closed);
}

TEST(PeerLink, ASilentPeerIsNotConnectedAfterTheSilenceTimeout)
{
    ScopedPeerTimings timings({5000, 100000, 400, 50});
    PeerPair pair;
    PeerStateLog computerStates(pair.computerSession);
    ASSERT_TRUE(pair.connect());
    // Pings keep a live link up well past the timeout ...
    peerTimings().pingIntervalMs = 100;
    QTest::qWait(50);
    EXPECT_EQ(pair.computerSession.connectedPeers().size(), 1);
    // ... a tablet that stops answering is dropped.
    PeerStateLog tabletStates(pair.tabletSession);
    EXPECT_TRUE(QTest::qWaitFor([&] { return computerStates.states.endsWith(0); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabletStates.states.endsWith(0); }, 3000));
}

TEST(PeerLink, ResourcesArriveWholeOrNotAtAll)
{
    PeerPair pair;
    ASSERT_TRUE(pair.connect());
    QTemporaryDir folder;
    pair.tabletSession.setResourceFolder(folder.path());
    const QByteArray bytes = patternBytes(16 * 1024 * 1024);
    const QString file = writeFile(TestEnvironment::makeTempFolder(), bytes);
    QStringList received;
    QObject::connect(
        &pair.tabletSession, &PeerSession::resourceReceived, &pair.tabletSession,
        [&](const QString& name, const QString& path, const PeerId&) { received << name << path; });
    const PeerId tablet = pair.computerSession.connectedPeers()[0];
    std::optional<std::optional<QString>> result;
    pair.computerSession.sendResource(file, QStringLiteral("quillmere-production.json"), tablet,
                                      [&](const std::optional<QString>& error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_FALSE(result->has_value());
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], QStringLiteral("quillmere-production.json"));
    QFile written(received[1]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha256),
              QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));

    // One byte over the limit never leaves; the computer refuses every resource; a name that
    // is a path is refused too; nothing is written for either.
    const QString tooLarge =
        writeFile(TestEnvironment::makeTempFolder(), patternBytes(16 * 1024 * 1024 + 1));
    const struct {
        const char* what;
        PeerSession* sender;
        PeerId to;
        QString file;
        QString name;
    } refused[] = {
        {"over 16 MiB", &pair.computerSession, tablet, tooLarge, QStringLiteral("big.json")},
        {"to the computer", &pair.tabletSession, pair.computerPeer, file, QStringLiteral("x.json")},
        {"a path as name", &pair.computerSession, tablet, file, QStringLiteral("../escape.json")},
        {"dot dot", &pair.computerSession, tablet, file, QStringLiteral("..")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        result.reset();
        c.sender->sendResource(c.file, c.name, c.to,
                               [&](const std::optional<QString>& error) { result = error; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        EXPECT_TRUE(result->has_value());
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("quillmere-production.json")});
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("../escape.json"))));
    // The link is still up for messages after the refusals.
    EXPECT_EQ(pair.computerSession.connectedPeers().size(), 1);
}

TEST(PeerLink, LargeMessagesArriveWholeAndInOrderWithWhatFollowsThem)
{
    PeerPair pair;
    ASSERT_TRUE(pair.connect());
    QTemporaryDir folder;
    pair.tabletSession.setResourceFolder(folder.path());
    QList<QByteArray> atTablet;
    QStringList resources;
    QObject::connect(&pair.tabletSession, &PeerSession::dataReceived, &pair.tabletSession,
                     [&](const QByteArray& data, const PeerId&) { atTablet.append(data); });
    QObject::connect(&pair.tabletSession, &PeerSession::resourceReceived, &pair.tabletSession,
                     [&](const QString& name, const QString&, const PeerId&) { resources << name; });
    const PeerId tablet = pair.computerSession.connectedPeers()[0];
    // Large messages go to the socket a piece at a time; a resource, small messages and the
    // close come after them all the same.
    const QByteArray first = patternBytes(20 * 1024 * 1024 + 3);
    const QByteArray second = patternBytes(300 * 1024).toBase64();
    std::optional<std::optional<QString>> result;
    EXPECT_FALSE(pair.computerSession.send(first, tablet));
    pair.computerSession.sendResource(
        writeFile(TestEnvironment::makeTempFolder(), patternBytes(200 * 1024)),
        QStringLiteral("r.json"), tablet,
        [&](const std::optional<QString>& error) { result = error; });
    EXPECT_FALSE(pair.computerSession.send(second, tablet));
    EXPECT_FALSE(pair.computerSession.send("small", tablet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value() && atTablet.size() == 3; }, 20000));
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(resources, QStringList{QStringLiteral("r.json")});
    EXPECT_TRUE(atTablet[0] == first);
    EXPECT_TRUE(atTablet[1] == second);
    EXPECT_EQ(atTablet[2], QByteArray("small"));

    // What was sent just before a disconnect still arrives, the large message whole.
    PeerStateLog tabletStates(pair.tabletSession);
    EXPECT_FALSE(pair.computerSession.send(first, tablet));
    EXPECT_FALSE(pair.computerSession.send("last", tablet));
    pair.computerSession.disconnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabletStates.saw(0); }, 20000));
    ASSERT_EQ(atTablet.size(), 5);
    EXPECT_TRUE(atTablet[3] == first);
    EXPECT_EQ(atTablet[4], QByteArray("last"));
}

TEST(PeerLink, ALinkLostMidResourceFailsTheCompletion)
{
    PeerPair pair;
    ASSERT_TRUE(pair.connect());
    QTemporaryDir folder;
    pair.tabletSession.setResourceFolder(folder.path());
    QObject::connect(&pair.tabletSession, &PeerSession::resourceProgress, &pair.tabletSession,
                     [&](const PeerId&, qint64 received, qint64) {
                         if (received >= 1024 * 1024)
                             pair.tabletSession.disconnect();
                     });
    const QString file =
        writeFile(TestEnvironment::makeTempFolder(), patternBytes(8 * 1024 * 1024));
    std::optional<std::optional<QString>> result;
    pair.computerSession.sendResource(file, QStringLiteral("p.json"),
                                      pair.computerSession.connectedPeers()[0],
                                      [&](const std::optional<QString>& error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_TRUE(result->has_value());
    QTest::qWait(50);
    EXPECT_TRUE(QDir(folder.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

// A receiver killed mid-resource leaves its part (".resource-<its pid>-XXXXXX"); the next
// receive into that folder removes it, and nothing of a receiver that still runs.
TEST(PeerLink, APartAKilledReceiverLeftIsRemovedByTheNextReceiveThere)
{
    PeerPair pair;
    ASSERT_TRUE(pair.connect());
    QTemporaryDir folder;
    pair.tabletSession.setResourceFolder(folder.path());
    const qint64 ended = endedProcessId();
    ASSERT_GT(ended, 0);
    const QString outside = writeFile(TestEnvironment::makeTempFolder(), "not the receiver's");
    const auto part = [](qint64 pid, const char* rest) {
        return QStringLiteral(".resource-%1-%2").arg(pid).arg(QLatin1String(rest));
    };
    const struct {
        QString name;
        bool link; // a link to a file elsewhere, not a file
        bool removed;
    } leftovers[] = {
        {part(ended, "a1B2c3"), false, true},               // its receiver was killed
        {part(::getpid(), "d4E5f6"), false, false},         // a receive of this process's, going on
        {part(::getppid(), "g7H8i9"), false, false},        // of another receiver that runs
        {QStringLiteral(".resource-j0K1l2"), false, false}, // names no receiver
        {part(ended, "m3N4o5"), true, false},               // a link named like a part
    };
    QStringList kept;
    for (const auto& leftover : leftovers) {
        const QString path = QDir(folder.path()).filePath(leftover.name);
        if (leftover.link) {
            ASSERT_TRUE(QFile::link(outside, path));
        } else {
            writeFile(folder.path(), "half a resource");
            ASSERT_TRUE(QFile::rename(QDir(folder.path()).filePath("payload.bin"), path));
        }
        if (!leftover.removed)
            kept << leftover.name;
    }
    std::optional<std::optional<QString>> result;
    pair.computerSession.sendResource(
        writeFile(TestEnvironment::makeTempFolder(), patternBytes(100 * 1024)),
        QStringLiteral("r.json"), pair.computerSession.connectedPeers()[0],
        [&](const std::optional<QString>& error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_FALSE(result->has_value());
    kept << QStringLiteral("r.json");
    kept.sort();
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name),
              kept);
    EXPECT_TRUE(QFile::exists(outside));
}

TEST(PeerLink, AResourceWhoseDigestDiffersIsRemovedAndAnswered)
{
    // A peer that writes its frames by hand, accepted into a session that keeps resources.
    PeerPair pair;
    QTemporaryDir folder;
    pair.computerSession.setResourceFolder(folder.path());
    pair.advertiser.start(QStringLiteral("ov-analysis"), {});
    PeerRawClient client;
    ASSERT_TRUE(client.connectTls(pair.advertiser.port(), &pair.tabletIdentity));
    client.hello("iPad");
    client.write(encodePeerFrame(PeerFrameType::invite));
    ASSERT_TRUE(pair.waitForInvitation());
    ASSERT_TRUE(pair.answers[0](true, &pair.computerSession));
    const QByteArray data = "abc";
    QByteArray begin(8, 0);
    begin[7] = char(data.size());
    client.write(encodePeerFrame(PeerFrameType::resourceBegin, begin + "a.json") +
                 encodePeerFrame(PeerFrameType::resourceChunk, data) +
                 encodePeerFrame(PeerFrameType::resourceEnd, QByteArray(32, 'x')));
    // The answer is a RESOURCE_ACK whose first byte says "not received".
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& [type, payload] : client.frames()) {
                if (type == PeerFrameType::resourceAck)
                    return !payload.isEmpty() && payload[0] == 0;
            }
            return false;
        },
        3000));
    EXPECT_TRUE(QDir(folder.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_EQ(pair.computerSession.connectedPeers().size(), 1);
}

TEST(PeerFrames, CapsAreCheckedOnTheHeader)
{
    const struct {
        quint8 type;
        quint32 length;
        bool accepted;
    } cases[] = {
        {quint8(PeerFrameType::linkHello), 4096, true},
        {quint8(PeerFrameType::linkHello), 4097, false},
        {quint8(PeerFrameType::resourceChunk), 65536, true},
        {quint8(PeerFrameType::resourceChunk), 65537, false},
        {quint8(PeerFrameType::data), quint32(kPeerDataCap), true},
        {quint8(PeerFrameType::data), quint32(kPeerDataCap + 1), false},
        {quint8(PeerFrameType::data), 0xFFFFFFFFu, false},
        {quint8(PeerFrameType::ping), 1, false},
        {0, 0, false},
        {11, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.length);
        PeerFrameReader reader;
        const auto status = reader.take(encodePeerFrameHeader(c.length, c.type));
        EXPECT_EQ(status != PeerFrameReader::Status::error, c.accepted);
    }
}
