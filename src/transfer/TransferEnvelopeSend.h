#pragma once

#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/TransferFailure.h"

#include "platform/peer/PeerId.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <variant>

class PeerSession;

// Why a send ended without the envelope leaving: a transfer failure, the session's own send
// error text, or the send was cancelled.
struct TransferSendCancelled {
    bool operator==(const TransferSendCancelled&) const = default;
};
using TransferSendError = std::variant<TransferFailure, QString, TransferSendCancelled>;

// One envelope to one peer in up to `attempts` tries, 50 ms apart (the timing tests shorten):
// the session absent at an attempt ends it with noSession, no connected peer of the target's
// display name makes the try fail with notConnected. Runs on the main thread; the job deletes
// itself after `finished`.
class TransferEnvelopeSend : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<TransferSendError>& error)>;

    TransferEnvelopeSend(OrvendaleTransferProtocol::Envelope envelope, PeerId target,
                         PeerSession* session, int attempts, Completion completion,
                         QObject* parent);
    void start();
    void cancel();

private:
    void attempt();
    void finish(const std::optional<TransferSendError>& error);

    OrvendaleTransferProtocol::Envelope m_envelope;
    std::optional<QByteArray> m_bytes;
    PeerId m_target;
    QPointer<PeerSession> m_session;
    bool m_hadSession;
    int m_attempts;
    int m_attempt = 0;
    TransferSendError m_remembered = TransferFailure::notConnected;
    Completion m_completion;
    QTimer m_wait;
    bool m_finished = false;
};

// Starts a send; the returned job may be cancelled until its completion has run.
TransferEnvelopeSend* sendEnvelope(const OrvendaleTransferProtocol::Envelope& envelope,
                                   const PeerId& target, PeerSession* session, int attempts,
                                   QObject* context, TransferEnvelopeSend::Completion completion);
// The same with 5 attempts, its failure dropped: every reply goes this way.
void sendEnvelopeReportingFailure(const OrvendaleTransferProtocol::Envelope& envelope,
                                  const PeerId& target, PeerSession* session, QObject* context);
