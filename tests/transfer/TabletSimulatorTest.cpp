#include "transfer/ResidentMemory.h"
#include "transfer/TabletSimulatorProcess.h"

#include "support/PeerTestRig.h"

#include "transfer/TransferEnvelopeReceipt.h"
#include "transfer/TransferEnvelopeSend.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

using Protocol = OrvendaleTransferProtocol;

namespace {
QString writeTemp(const QByteArray& bytes, const QString& name = QStringLiteral("bytes.bin"))
{
    const QString path = QDir(TestEnvironment::makeTempFolder()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The computer as the application has it: its own key, listening on 127.0.0.1.
struct Computer {
    PeerIdentity identity = makeTestPeerIdentity(QStringLiteral("Quillmere · Prueba"));
    LoopbackPeerDiscovery discovery;
    PeerAdvertiser advertiser{identity, &discovery};
    PeerBrowser browser{identity, &discovery};
    PeerSession listener;
    PeerSession transfer;
    QList<PeerInvitationAnswer> answers;
    QList<QByteArray> received;

    Computer()
    {
        advertiser.setListenAddress(QStringLiteral("127.0.0.1"));
        QObject::connect(&advertiser, &PeerAdvertiser::invitationReceived, &advertiser,
                         [this](const PeerId&, const QByteArray&, const PeerInvitationAnswer& a) {
                             answers.append(a);
                         });
        QObject::connect(&listener, &PeerSession::dataReceived, &listener,
                         [this](const QByteArray& data, const PeerId&) { received.append(data); });
        advertiser.start(QStringLiteral("ov-analysis"),
                         {{QStringLiteral("role"), QStringLiteral("mac")},
                          {QStringLiteral("app"), QStringLiteral("quillmere")}});
    }
    QStringList inviteArguments(const QString& script = {}) const
    {
        QStringList arguments{QStringLiteral("--invite-port"), QString::number(advertiser.port()),
                              QStringLiteral("--invite-fp"),   identity.fingerprint,
                              QStringLiteral("--invite-name"), identity.displayName};
        if (!script.isEmpty())
            arguments << QStringLiteral("--script")
                      << writeTemp(script.toUtf8(), QStringLiteral("script.txt"));
        return arguments;
    }
    // Finds a tablet advertised by the simulator (with `fingerprint` in its entries).
    PeerId find(quint16 port, const QString& fingerprint)
    {
        PeerId found;
        QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                         [&found](const PeerId& peer, const QVariantMap&) { found = peer; });
        browser.start(QStringLiteral("ov-analysis"));
        discovery.addService({QStringLiteral("iPad de prueba"),
                              QStringLiteral("127.0.0.1"),
                              port,
                              {{QStringLiteral("role"), "ipad"},
                               {QStringLiteral("name"), "iPad de prueba"},
                               {QStringLiteral("fp"), fingerprint.toLatin1()},
                               {QStringLiteral("v"), "1"}}});
        // An empty peer when none is found in time: the caller's checks or its invitation fail.
        (void)QTest::qWaitFor([&] { return !found.displayName.isEmpty(); }, 2000);
        browser.disconnect(&browser);
        return found;
    }
};
} // namespace

TEST(TabletSimulator, ItsInvitationAcceptedConnectsBothSidesAndASixteenMebibyteSnapshotArrivesWhole)
{
    Computer computer;
    PeerStateLog states(computer.listener);
    Protocol::Payload payload;
    payload.snapshotJSON = QString(16 * 1024 * 1024, u'"');
    const QString envelopeFile = writeTemp(
        Protocol::Envelope::make(Protocol::MessageType::analysisPayload, payload).encode());
    TabletSimulatorProcess tablet(computer.inviteArguments(QStringLiteral("send ") + envelopeFile));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !computer.answers.isEmpty(); }, 10000));
    EXPECT_TRUE(computer.answers[0](true, &computer.listener));
    EXPECT_TRUE(tablet.waitForLine(QStringLiteral("state Quillmere · Prueba 2")));
    EXPECT_EQ(states.states.value(0), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !computer.received.isEmpty(); }, 20000));
    std::optional<TransferReceipt> receipt;
    classifyReceivedMessageOffMainThread(computer.received[0], &computer.listener,
                                         [&](TransferReceipt r) { receipt = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return receipt.has_value(); }, 20000));
    ASSERT_EQ(receipt->action, TransferReceipt::Action::handle);
    EXPECT_EQ(receipt->envelope->snapshotData(), QByteArray(16 * 1024 * 1024, '"'));
}

TEST(TabletSimulator, SendingToATabletThatLeftFailsNotConnectedAfterTheWaits)
{
    Computer computer;
    PeerStateLog states(computer.listener);
    TabletSimulatorProcess tablet(
        computer.inviteArguments(QStringLiteral("wait 100\ndisconnect\nquit\n")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !computer.answers.isEmpty(); }, 10000));
    ASSERT_TRUE(computer.answers[0](true, &computer.listener));
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.states == QList<int>{2, 0}; }, 10000));
    // Four waits of 50 ms each, never cut short: a timer allowed to fire a little early ends a
    // send before 200 ms, by how much depends on the moment of the clock it starts at.
    for (int phase = 0; phase < 25; phase += 5) {
        std::optional<std::optional<TransferSendError>> result;
        qint64 elapsed = 0;
        // Qt's timers run on the monotonic clock, as the standard steady clock does here.
        while (std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                       .count() %
                   25 !=
               phase) {
        }
        // An event loop of its own, as the application's: a test's wait sleeps between its
        // turns and would make every timer late.
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        sendEnvelope(Protocol::Envelope::make(Protocol::MessageType::ack),
                     PeerId{states.names[0], {}}, &computer.listener, 5, &computer.listener,
                     [&](const std::optional<TransferSendError>& error) {
                         elapsed = clock.elapsed();
                         result = error;
                         loop.quit();
                     });
        loop.exec();
        ASSERT_TRUE(result.has_value());
        EXPECT_GE(elapsed, 200) << "started at " << phase << " ms";
        EXPECT_LT(elapsed, 1000);
        EXPECT_EQ(*result, TransferSendError(TransferFailure::notConnected));
    }
}

TEST(TabletSimulator, DeclinedAndIgnoredInvitationsOfTheComputerEndNotConnected)
{
    for (const char* answer : {"decline", "ignore"}) {
        SCOPED_TRACE(answer);
        Computer computer;
        PeerStateLog states(computer.transfer);
        TabletSimulatorProcess tablet({QStringLiteral("--advertise"), QStringLiteral("--answer"),
                                       QString::fromLatin1(answer)});
        const auto port = tablet.waitForLine(QStringLiteral("port "));
        const auto fingerprint = tablet.waitForLine(QStringLiteral("fingerprint "));
        ASSERT_TRUE(port && fingerprint);
        const PeerId peer = computer.find(quint16(port->toUInt()), *fingerprint);
        ASSERT_FALSE(peer.displayName.isEmpty());
        computer.browser.invite(peer, &computer.transfer, "production", 500);
        EXPECT_TRUE(tablet.waitForLine(QStringLiteral("invitation Quillmere · Prueba")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return states.states.endsWith(0); }, 5000));
        EXPECT_EQ(states.states, (QList<int>{1, 0}));
    }
}

// The tablet that drops the link ends at once mid-resource, as a killed one does: its part of the
// resource stays in its folder until the next tablet receives there.
TEST(TabletSimulator, AProductionResourceReachesTheTabletAndALostLinkFailsIt)
{
    QByteArray production(16 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < production.size(); ++i)
        production[i] = char("{}[],:\"a1 "[i % 10]);
    const QString file = writeTemp(production);
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("received"));
    const auto inFolder = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    };
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "dropped" : "whole");
        Computer computer;
        QStringList arguments{QStringLiteral("--advertise"), QStringLiteral("--resource-folder"),
                              folder};
        if (drop)
            arguments << QStringLiteral("--drop-resource-after")
                      << QString::number(4 * 1024 * 1024);
        TabletSimulatorProcess tablet(arguments);
        const auto port = tablet.waitForLine(QStringLiteral("port "));
        const auto fingerprint = tablet.waitForLine(QStringLiteral("fingerprint "));
        ASSERT_TRUE(port && fingerprint);
        const PeerId peer = computer.find(quint16(port->toUInt()), *fingerprint);
        computer.browser.invite(peer, &computer.transfer, "production", 5000);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !computer.transfer.connectedPeers().isEmpty(); }, 10000));
        std::optional<std::optional<QString>> result;
        computer.transfer.sendResource(
            file, QStringLiteral("quillmere-production.json"), peer,
            [&](const std::optional<QString>& error) { result = error; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 30000));
        if (!drop) {
            EXPECT_FALSE(result->has_value());
            const QString digest = QString::fromLatin1(
                QCryptographicHash::hash(production, QCryptographicHash::Sha256).toHex());
            EXPECT_EQ(tablet.waitForLine(QStringLiteral("resource ")),
                      QStringLiteral("quillmere-production.json %1 %2")
                          .arg(production.size())
                          .arg(digest));
            EXPECT_EQ(inFolder(), QStringList{QStringLiteral("quillmere-production.json")});
        } else {
            EXPECT_TRUE(result->has_value());
            EXPECT_TRUE(tablet.waitForLine(QStringLiteral("dropping")));
            ASSERT_TRUE(tablet.waitForExit());
            const QStringList left = inFolder();
            ASSERT_EQ(left.size(), 1);
            EXPECT_TRUE(left[0].startsWith(QStringLiteral(".resource-"))) << left[0].toStdString();
        }
    }
}

TEST(TabletSimulator, ATabletPresentingAnotherKeyThanAdvertisedNeverConnects)
{
    Computer computer;
    PeerStateLog states(computer.transfer);
    TabletSimulatorProcess tablet({QStringLiteral("--advertise")});
    const auto port = tablet.waitForLine(QStringLiteral("port "));
    ASSERT_TRUE(port);
    const PeerId peer = computer.find(quint16(port->toUInt()),
                                      makeTestPeerIdentity(QStringLiteral("other")).fingerprint);
    ASSERT_FALSE(peer.displayName.isEmpty());
    computer.browser.invite(peer, &computer.transfer, "production", 3000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return states.states.endsWith(0); }, 5000));
    EXPECT_FALSE(states.saw(2));
    EXPECT_FALSE(tablet.waitForLine(QStringLiteral("invitation"), 200));
}

TEST(TabletSimulator, AFrameDeclaringFourGibibytesEndsTheLinkWithoutTheMemory)
{
    Computer computer;
    const qint64 before = residentBytes();
    const QString frame = writeTemp(QByteArray::fromHex("FFFFFFFF04") + QByteArray(64 * 1024, 'x'));
    TabletSimulatorProcess tablet({QStringLiteral("--raw"), frame, QStringLiteral("--raw-port"),
                                   QString::number(computer.advertiser.port())});
    EXPECT_TRUE(tablet.waitForLine(QStringLiteral("closed")));
    EXPECT_LT(residentBytes() - before, 8 * 1024 * 1024);
    EXPECT_TRUE(computer.answers.isEmpty());
}
