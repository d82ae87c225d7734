#include "support/PeerTestRig.h"

#include "transfer/TransferEnvelopeReceipt.h"
#include "transfer/TransferEnvelopeSend.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using Protocol = OrvendaleTransferProtocol;

namespace {
struct SendOutcome {
    bool done = false;
    std::optional<TransferSendError> error;
    qint64 elapsedMs = 0;
};

SendOutcome sendAndWait(PeerSession* session, const PeerId& peer, int attempts, QObject* context,
                        const std::function<void()>& between = {})
{
    SendOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    sendEnvelope(Protocol::Envelope::make(Protocol::MessageType::offerAccepted), peer, session,
                 attempts, context, [&](const std::optional<TransferSendError>& error) {
                     outcome.done = true;
                     outcome.error = error;
                     outcome.elapsedMs = clock.elapsed();
                 });
    if (between)
        between();
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 5000));
    return outcome;
}
} // namespace

TEST(TransferEnvelopeSend, APeerThatIsNotConnectedFailsAfterFourWaits)
{
    QObject context;
    PeerSession session;
    const PeerId absent{QStringLiteral("iPad"), {}};
    const auto outcome = sendAndWait(&session, absent, 5, &context);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, TransferSendError(TransferFailure::notConnected));
    EXPECT_GE(outcome.elapsedMs, 200);
    EXPECT_LT(outcome.elapsedMs, 2000);

    const auto none = sendAndWait(nullptr, absent, 5, &context);
    EXPECT_EQ(*none.error, TransferSendError(TransferFailure::noSession));
    EXPECT_LT(none.elapsedMs, 50);
    const auto zero = sendAndWait(&session, absent, 0, &context);
    EXPECT_EQ(*zero.error, TransferSendError(TransferFailure::notConnected));

    // A session that goes away between attempts ends the send with noSession.
    auto* leaving = new PeerSession;
    const auto gone = sendAndWait(leaving, absent, 5, &context,
                                  [&] { QTimer::singleShot(60, [leaving] { delete leaving; }); });
    EXPECT_EQ(*gone.error, TransferSendError(TransferFailure::noSession));
}

TEST(TransferEnvelopeSend, ASendSucceedsWhenThePeerConnectsBetweenAttemptsAndArrivesReadable)
{
    PeerPair pair;
    ASSERT_TRUE(pair.advertiseAndFind());
    QList<QByteArray> received;
    QObject::connect(&pair.computerSession, &PeerSession::dataReceived, &pair.computerSession,
                     [&](const QByteArray& data, const PeerId&) { received.append(data); });
    const auto outcome =
        sendAndWait(&pair.tabletSession, pair.computerPeer, 50, &pair.browser, [&] {
            pair.browser.invite(pair.computerPeer, &pair.tabletSession, {}, 5000);
            ASSERT_TRUE(pair.waitForInvitation());
            pair.answers[0](true, &pair.computerSession);
        });
    EXPECT_FALSE(outcome.error);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 3000));
    // Two peers of one display name are one peer: the name decides.
    EXPECT_EQ(classifyReceivedMessage(received[0]).envelope->messageType,
              Protocol::MessageType::offerAccepted);
    const auto byName = sendAndWait(&pair.tabletSession, PeerId{pair.computerPeer.displayName, {}},
                                    1, &pair.browser);
    EXPECT_FALSE(byName.error);

    // A cancelled send ends with the cancellation.
    PeerSession empty;
    std::optional<TransferSendError> cancelled;
    auto* job = sendEnvelope(
        Protocol::Envelope::make(Protocol::MessageType::ack), pair.computerPeer, &empty, 5,
        &pair.browser, [&](const std::optional<TransferSendError>& error) { cancelled = error; });
    job->cancel();
    EXPECT_EQ(cancelled, TransferSendError(TransferSendCancelled{}));
}

TEST(TransferEnvelopeReceipt, DecodingRunsOffTheMainThreadAndReturnsToIt)
{
    QObject receiver;
    std::optional<TransferReceipt> receipt;
    Qt::HANDLE thread = nullptr;
    classifyReceivedMessageOffMainThread(
        Protocol::Envelope::make(Protocol::MessageType::hello).encode(), &receiver,
        [&](TransferReceipt r) {
            receipt = std::move(r);
            thread = QThread::currentThreadId();
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return receipt.has_value(); }, 3000));
    EXPECT_EQ(receipt->action, TransferReceipt::Action::handle);
    EXPECT_EQ(thread, QThread::currentThreadId());
}
