// A tablet already let in that sends messages faster than they are handled.

#include "WiFiTransferServiceFixture.h"

#include "transfer/ResidentMemory.h"

#include "platform/peer/PeerRawClient.h"

#include <QFileInfo>

#include <atomic>

namespace {

// Handling the largest messages takes minutes under a sanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kHandlingDeadlineMs = 900000;
#else
constexpr int kHandlingDeadlineMs = 60000;
#endif

// The largest message the link carries: 16 MiB of text (and `extra` characters), each written as
// \u0000.
QByteArray largestMessage(qsizetype extra = 0)
{
    Protocol::Payload largest;
    largest.snapshotJSON = QString(kTransferMaximumDocumentBytes + extra, QChar(0));
    return envelope(Protocol::MessageType::analysisPayload, largest);
}

// What a flooding tablet may make the computer hold beside what it was let send: the socket's
// buffers (16 MiB each, decrypted and not) and what decoding the two messages it may have in at
// once makes beside them (their text, 16 MiB, once as characters and once as bytes).
constexpr qint64 kFloodMemoryBound = Service::kMaximumUnhandledBytesPerPeer + 2 * 16 * 1024 * 1024 +
                                     2 * (3 * kTransferMaximumDocumentBytes);

class WiFiTransferFloodTest : public WiFiTransferServiceTest {
protected:
    // A tablet that sends the largest message twice without waiting, let in.
    std::unique_ptr<TabletSimulatorProcess> sendingTwice(const QString& name)
    {
        const QString file = writeTempFile(largestMessage(), QStringLiteral("largest.json"));
        // It stays to hear its answers for as long as the test waits for them.
        auto tablet = invitingTablet({QStringLiteral("send ") + file,
                                      QStringLiteral("send ") + file, QStringLiteral("wait 60000")},
                                     name, {}, kHandlingDeadlineMs + 60000);
        EXPECT_TRUE(acceptInvitation());
        return tablet;
    }

    struct Flood {
        std::unique_ptr<TabletSimulatorProcess> tablet;
        bool dropped = false;
        qint64 mostHeld = 0;       // by the link, for that tablet, as the session counts it
        qint64 residentGrowth = 0; // of this process, at its peak
    };

    // A tablet that sends `message` `count` times without waiting for an answer.
    Flood flood(const QByteArray& message, int count)
    {
        Flood result;
        const QString file = writeTempFile(message, QStringLiteral("largest.json"));
        QStringList script;
        for (int i = 0; i < count; ++i)
            script << QStringLiteral("send ") + file;
        script << QStringLiteral("wait 30000");
        result.tablet = invitingTablet(script);
        const qint64 before = residentBytes();
        std::optional<PeakResidentMemory> memory;
        memory.emplace();
        EXPECT_TRUE(acceptInvitation());
        const PeerId tablet{QStringLiteral("iPad de prueba"), {}};
        result.dropped = QTest::qWaitFor(
            [&] {
                if (PeerSession* session = service().listenerSession())
                    result.mostHeld = qMax(result.mostHeld, session->heldBytes(tablet));
                return result.tablet->lines().contains(
                    QStringLiteral("state Quillmere · Prueba 0"));
            },
            60000);
        result.residentGrowth = memory->peak() - before;
        return result;
    }

    // A tablet let in that writes its frames by hand.
    std::unique_ptr<PeerRawClient> rawTablet(const QString& name)
    {
        if (!service().isListening())
            service().startListening();
        const PeerIdentity key = makeTestPeerIdentity(name);
        auto client = std::make_unique<PeerRawClient>();
        EXPECT_TRUE(client->connectTls(service().listenerPort(), &key));
        client->hello(name.toUtf8());
        client->write(encodePeerFrame(PeerFrameType::invite));
        EXPECT_TRUE(acceptInvitation());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return service().listenerSession()->connectedPeers().size() == 1; }, 20000));
        return client;
    }

    // The envelopes a hand-written tablet received.
    static QList<Protocol::Envelope> rawMessages(const PeerRawClient& client)
    {
        QList<Protocol::Envelope> found;
        for (const auto& [type, payload] : client.frames()) {
            if (type == PeerFrameType::data)
                found.append(Protocol::Envelope::decode(payload));
        }
        return found;
    }

    static void expectToldItFlooded(const QList<Protocol::Envelope>& told)
    {
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last().messageType, Protocol::MessageType::error);
        EXPECT_EQ(told.last().payload->errorCode, Protocol::TransferErrorCode::receiverBusy);
        EXPECT_EQ(told.last().payload->errorMessage, Service::kFloodingPeerMessage);
    }

    // Handling held back, as on a slow computer: every message a tablet sends stays unhandled
    // until the gate opens (and it opens when the test ends: the service waits for its workers).
    std::shared_ptr<std::atomic_bool> holdHandlingBack()
    {
        auto open = std::make_shared<std::atomic_bool>(false);
        m_gates.push_back(open);
        videoFilenameInUse = [open](const QByteArray&) -> std::optional<QString> {
            while (!*open)
                QThread::msleep(2);
            return std::nullopt;
        };
        return open;
    }

    void TearDown() override
    {
        for (const auto& gate : m_gates)
            *gate = true;
        WiFiTransferServiceTest::TearDown();
    }

    // Told why, then dropped, holding no more than its bound.
    static void expectDroppedWithinItsBound(const Flood& flood)
    {
        EXPECT_TRUE(flood.dropped);
        expectToldItFlooded(messages(*flood.tablet));
        EXPECT_GT(flood.mostHeld, 0);
        EXPECT_LE(flood.mostHeld, Service::kMaximumUnhandledBytesPerPeer);
        if (kResidentMemoryIsTheProgramsOwn) {
            EXPECT_LT(flood.residentGrowth, kFloodMemoryBound)
                << flood.residentGrowth / (1024 * 1024) << " MiB";
        }
    }

private:
    std::vector<std::shared_ptr<std::atomic_bool>> m_gates;
};

} // namespace

TEST_F(WiFiTransferFloodTest, AFloodingTabletIsToldAndDroppedBeforeItHoldsMoreThanItsBound)
{
    const auto open = holdHandlingBack();
    const QByteArray message = largestMessage();
    ASSERT_LE(message.size(), kPeerDataCap);
    ASSERT_GT(message.size(), kPeerDataCap - 1024 * 1024);
    const Flood sent = flood(message, 10);
    expectDroppedWithinItsBound(sent);
    EXPECT_EQ(messages(*sent.tablet).size(), 1);
    EXPECT_TRUE(service().listenerSession()->connectedPeers().isEmpty());

    // What it sent before is not handled: it could not hear the answers.
    *open = true;
    EXPECT_FALSE(QTest::qWaitFor([&] { return service().receivedAnalysis().has_value(); }, 1000));
    // And the link lets go of it once the workers are done with it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return service().listenerSession()->heldBytes() == 0; }, kHandlingDeadlineMs));

    // The next tablet is heard as ever, once what the first left with the workers is done with
    // (messages are handled in arrival order).
    auto next = invitingTablet({sendLine(envelope(Protocol::MessageType::hello)),
                                QStringLiteral("wait 20000")},
                               QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(waitForMessages(*next, 1, 60000));
    EXPECT_EQ(messages(*next)[0].messageType, Protocol::MessageType::hello);
}

// Decoded as fast as they come, its messages are answered one after the other (payloadTooLarge:
// a byte more than an analysis may have); a tablet that sends on without waiting for the answers
// is dropped all the same, on the header of the message that takes it past its bound.
TEST_F(WiFiTransferFloodTest, ATabletThatSendsOnWithoutWaitingForItsAnswersIsDroppedEveryTime)
{
    const QByteArray message = largestMessage(1);
    ASSERT_LE(message.size(), kPeerDataCap);
    const Flood sent = flood(message, 16);
    expectDroppedWithinItsBound(sent);
    // It was let send two before it was dropped: at most those were answered.
    EXPECT_LE(messages(*sent.tablet).size(), 3);
}

// The header of a message that would take the tablet past its bound ends it, before any byte of
// that message is read or room is made for it: its payload never has to come.
TEST_F(WiFiTransferFloodTest, ATabletThatDeclaresMoreThanItMayStillSendIsDroppedOnThatHeader)
{
    // Only that header can end it here: the link does not wait for a silence, and lets go of
    // the connection soon after its last words.
    ScopedPeerTimings timings({5000, 5000, 10 * 60 * 1000, 50, 200});
    holdHandlingBack();
    const QByteArray message = largestMessage();
    auto tablet = rawTablet(QStringLiteral("iPad de Ana"));
    const PeerId peer{QStringLiteral("iPad de Ana"), {}};
    tablet->write(encodePeerFrame(PeerFrameType::data, message) +
                  encodePeerFrame(PeerFrameType::data, message) +
                  encodePeerFrameHeader(quint32(message.size()), quint8(PeerFrameType::data)));
    qint64 mostHeld = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            mostHeld = qMax(mostHeld, service().listenerSession()->heldBytes(peer));
            return tablet->closed;
        },
        60000));
    expectToldItFlooded(rawMessages(*tablet));
    EXPECT_LE(mostHeld, 2 * message.size());
    EXPECT_EQ(service().listenerSession()->heldBytes(peer), 2 * message.size());
    EXPECT_TRUE(service().listenerSession()->connectedPeers().isEmpty());
}

// A paired drawing tablet is let in again without asking: what it sent before it dropped, not
// handled yet, still counts against it, so that dropping after each message and coming back
// holds no more of its messages than staying would; handled, they count no more.
TEST_F(WiFiTransferFloodTest, ATabletThatDropsAndComesBackHoldsNoMoreThanItsBound)
{
    const auto open = holdHandlingBack();
    const QString name = QStringLiteral("Chalkvane de Ana");
    const QString keyFolder = pairedKeyFolder(name);
    const PeerId peer{name, {}};
    service().startListening();
    PeerSession* session = service().listenerSession();
    int received = 0;
    int refused = 0;
    QObject::connect(session, &PeerSession::dataReceived, session,
                     [&](const QByteArray&, const PeerId& from) {
                         received += from.displayName == name;
                     });
    QObject::connect(session, &PeerSession::receiveBoundExceeded, session,
                     [&](const PeerId&) { ++refused; });
    const auto gone = [&] { return session->connectedPeers().isEmpty(); };
    const QString largest = writeTempFile(largestMessage(), QStringLiteral("largest.json"));
    const qint64 message = QFileInfo(largest).size();

    // Each time it sends the largest message and vanishes once it is in, answered or not.
    std::unique_ptr<TabletSimulatorProcess> tablet;
    qint64 mostHeld = 0;
    int joined = 0;
    for (; joined < 3 && refused == 0; ++joined) {
        tablet = invitingTablet({QStringLiteral("send ") + largest, QStringLiteral("wait 600000")},
                                name, keyFolder, kHandlingDeadlineMs + 60000);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                mostHeld = qMax(mostHeld, session->heldBytes(peer));
                return received == joined + 1 || refused > 0;
            },
            60000));
        if (refused == 0)
            tablet.reset();
        ASSERT_TRUE(QTest::qWaitFor(gone, 20000));
    }
    EXPECT_FALSE(service().pendingInvitation());
    EXPECT_EQ(joined, 3);
    ASSERT_EQ(refused, 1) << received << " messages held";
    EXPECT_EQ(received, 2);
    EXPECT_LE(mostHeld, Service::kMaximumUnhandledBytesPerPeer);
    EXPECT_EQ(session->heldBytes(peer), 2 * message);
    ASSERT_TRUE(tablet);
    ASSERT_TRUE(waitForMessages(*tablet, 1, 20000));
    expectToldItFlooded(messages(*tablet));

    // Once the workers let go of what it left, it is heard as ever.
    *open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->heldBytes() == 0; }, kHandlingDeadlineMs));
    tablet = invitingTablet({sendLine(envelope(Protocol::MessageType::hello)),
                             QStringLiteral("wait 20000")},
                            name, keyFolder);
    ASSERT_TRUE(waitForMessages(*tablet, 1, 60000));
    EXPECT_EQ(messages(*tablet)[0].messageType, Protocol::MessageType::hello);
    EXPECT_EQ(refused, 1);
}

// A tablet that keeps asking and never reads an answer: the answers pile up to a bound, not
// without end, and then the tablet is dropped.
TEST_F(WiFiTransferFloodTest, ATabletThatReadsNoAnswerIsDroppedOnceTheyPileUp)
{
    auto tablet = rawTablet(QStringLiteral("iPad de Ana"));
    QObject::disconnect(tablet->socket.get(), &QSslSocket::readyRead, nullptr, nullptr);
    tablet->socket->setReadBufferSize(4 * 1024);
    const QByteArray hello =
        encodePeerFrame(PeerFrameType::data, envelope(Protocol::MessageType::hello));
    QByteArray batch;
    for (int i = 0; i < 1000; ++i)
        batch += hello;
    // Far more answers than the system's socket buffers and the bound hold together.
    int batches = 0;
    const auto dropped = [&] { return service().listenerSession()->connectedPeers().isEmpty(); };
    for (; batches < 400 && !dropped(); ++batches) {
        tablet->write(batch);
        // Paced by what left: the checks after it tell whether it was dropped.
        (void)QTest::qWaitFor(
            [&] {
                return dropped() || (tablet->socket->bytesToWrite() == 0 &&
                                     tablet->socket->encryptedBytesToWrite() == 0);
            },
            20000);
    }
    EXPECT_TRUE(QTest::qWaitFor(dropped, 20000)) << batches << " thousand asked";
}

// Tablets that each stay within their own bound, together more than the computer holds at once:
// what does not fit waits unread until earlier messages are handled, and no tablet is dropped.
TEST_F(WiFiTransferFloodTest, TabletsTogetherWaitForRoomWithinTheTotalBound)
{
    const auto open = holdHandlingBack();
    const qint64 message = largestMessage().size();
    const qint64 before = residentBytes();
    std::optional<PeakResidentMemory> memory;
    memory.emplace();
    qint64 mostHeld = 0;
    const auto held = [&] {
        mostHeld = qMax(mostHeld, service().listenerSession()->heldBytes());
        return service().listenerSession()->heldBytes();
    };
    std::vector<std::unique_ptr<TabletSimulatorProcess>> tablets;
    for (const char* name : {"iPad de Ana", "iPad de Luis", "iPad de Eva"}) {
        tablets.push_back(sendingTwice(QString::fromUtf8(name)));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return held() == qMin<qint64>(2 * message * qint64(tablets.size()), 4 * message);
            },
            60000));
    }
    // Four of the six fit; the other two wait for room.
    EXPECT_FALSE(QTest::qWaitFor([&] { return held() > 4 * message; }, 1000));
    EXPECT_LE(4 * message, Service::kMaximumUnhandledBytes);
    EXPECT_EQ(service().listenerSession()->connectedPeers().size(), 3);
    const qint64 residentGrowth = memory->peak() - before;
    memory.reset();

    // Handled, all six are answered: the four that fit the waiting analyses acknowledged, the
    // rest told the computer is busy, none that it flooded.
    *open = true;
    for (const auto& tablet : tablets) {
        ASSERT_TRUE(waitForMessages(*tablet, 2, kHandlingDeadlineMs));
        for (const auto& told : messages(*tablet)) {
            EXPECT_NE(told.payload ? told.payload->errorMessage : std::nullopt,
                      Service::kFloodingPeerMessage);
        }
    }
    EXPECT_LE(mostHeld, Service::kMaximumUnhandledBytes);
    EXPECT_EQ(service().waitingAnalysisCount(), Service::kMaximumWaitingAnalyses);
    // Beside what was let in: each socket's buffers, and what decoding the four that fit made.
    if (kResidentMemoryIsTheProgramsOwn) {
        EXPECT_LT(residentGrowth, Service::kMaximumUnhandledBytes + 3 * 2 * 16 * 1024 * 1024 +
                                      4 * (3 * kTransferMaximumDocumentBytes))
            << residentGrowth / (1024 * 1024) << " MiB";
    }
}
