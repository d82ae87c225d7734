// A tablet already let in that sends messages faster than they are handled.

#include "WiFiTransferServiceFixture.h"

#include "transfer/ResidentMemory.h"

#include <atomic>

TEST_F(WiFiTransferServiceTest, AFloodingTabletIsToldAndDroppedBeforeItHoldsMoreThanItsBound)
{
    // Handling held back, as on a slow computer: every message the tablet sends stays unhandled.
    auto open = std::make_shared<std::atomic_bool>(false);
    struct Gate {
        std::shared_ptr<std::atomic_bool> open;
        ~Gate() { *open = true; } // the service waits for its workers as it goes
    } gate{open};
    videoFilenameInUse = [open](const QByteArray&) -> std::optional<QString> {
        while (!*open)
            QThread::msleep(2);
        return std::nullopt;
    };
    // The largest message the link carries: 16 MiB of text, each character written as \u0000.
    Protocol::Payload largest;
    largest.snapshotJSON = QString(kTransferMaximumDocumentBytes, QChar(0));
    const QByteArray message = envelope(Protocol::MessageType::analysisPayload, largest);
    ASSERT_LE(message.size(), kPeerDataCap);
    ASSERT_GT(message.size(), kPeerDataCap - 1024 * 1024);
    const QString file = writeTempFile(message, QStringLiteral("largest.json"));
    QStringList script;
    for (int i = 0; i < 10; ++i)
        script << QStringLiteral("send ") + file;
    script << QStringLiteral("wait 30000");
    auto tablet = invitingTablet(script);
    const qint64 before = residentBytes();
    std::optional<PeakResidentMemory> memory;
    memory.emplace();
    ASSERT_TRUE(acceptInvitation());

    // Told why, then dropped.
    EXPECT_TRUE(tablet->waitForLine(QStringLiteral("state Quillmere · Prueba 0"), 60000));
    const auto told = messages(*tablet);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].messageType, Protocol::MessageType::error);
    EXPECT_EQ(told[0].payload->errorCode, Protocol::TransferErrorCode::receiverBusy);
    EXPECT_EQ(told[0].payload->errorMessage, Service::kFloodingPeerMessage);
    EXPECT_TRUE(service().listenerSession()->connectedPeers().isEmpty());
    // What it held: its limit, the message on its way in when it was dropped, the socket's
    // buffers (16 MiB each, decrypted and not) and what decoding the two that were let in makes
    // beside them (their text, 16 MiB, once as characters and once as bytes).
    const qint64 bound = Service::kMaximumUnhandledBytesPerPeer + kPeerDataCap +
                         2 * 16 * 1024 * 1024 + 2 * (3 * kTransferMaximumDocumentBytes);
    const qint64 held = memory->peak() - before;
    memory.reset();
    if (kResidentMemoryIsTheProgramsOwn) {
        EXPECT_LT(held, bound) << held / (1024 * 1024) << " MiB";
    }

    // What it sent before is not handled: it could not hear the answers.
    *open = true;
    EXPECT_FALSE(QTest::qWaitFor([&] { return service().receivedAnalysis().has_value(); }, 1000));

    // The next tablet is heard as ever, once what the first left with the workers is done with
    // (messages are handled in arrival order).
    auto next = invitingTablet({sendLine(envelope(Protocol::MessageType::hello)),
                                QStringLiteral("wait 20000")},
                               QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(waitForMessages(*next, 1, 60000));
    EXPECT_EQ(messages(*next)[0].messageType, Protocol::MessageType::hello);
}
