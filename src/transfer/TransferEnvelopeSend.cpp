#include "transfer/TransferEnvelopeSend.h"

#include "transfer/TransferLog.h"
#include "transfer/WiFiTransferServiceWork.h"

#include "platform/peer/PeerSession.h"
#include "platform/peer/PeerTimings.h"

TransferEnvelopeSend::TransferEnvelopeSend(OrvendaleTransferProtocol::Envelope envelope,
                                           PeerId target, PeerSession* session, int attempts,
                                           Completion completion, QObject* parent)
    : QObject(parent), m_envelope(std::move(envelope)), m_target(std::move(target)),
      m_session(session), m_hadSession(session != nullptr), m_attempts(attempts),
      m_completion(std::move(completion))
{
    m_wait.setSingleShot(true);
    // A coarse timer may fire a few milliseconds early: the four waits must add up to their
    // whole 200 ms before a send to a tablet that left gives up.
    m_wait.setTimerType(Qt::PreciseTimer);
    connect(&m_wait, &QTimer::timeout, this, &TransferEnvelopeSend::attempt);
}

void TransferEnvelopeSend::start()
{
    if (m_attempts <= 0) {
        finish(TransferFailure::notConnected);
        return;
    }
    attempt();
}

void TransferEnvelopeSend::cancel()
{
    if (!m_finished) {
        m_wait.stop();
        finish(TransferSendCancelled{});
    }
}

void TransferEnvelopeSend::attempt()
{
    ++m_attempt;
    // A session given and gone since counts as none.
    if (!m_hadSession || !m_session) {
        finish(TransferFailure::noSession);
        return;
    }
    bool connected = false;
    for (const PeerId& peer : m_session->connectedPeers())
        connected = connected || peer.displayName == m_target.displayName;
    if (!connected) {
        m_remembered = TransferFailure::notConnected;
    } else {
        if (!m_bytes)
            m_bytes = m_envelope.encode();
        const auto error = m_session->send(*m_bytes, m_target);
        if (!error) {
            finish(std::nullopt);
            return;
        }
        m_remembered = *error;
    }
    if (m_attempt >= m_attempts) {
        finish(m_remembered);
        return;
    }
    m_wait.start(peerTimings().sendRetryWaitMs);
}

void TransferEnvelopeSend::finish(const std::optional<TransferSendError>& error)
{
    m_finished = true;
    if (m_completion)
        std::exchange(m_completion, {})(error);
    deleteLater();
}

TransferEnvelopeSend* sendEnvelope(const OrvendaleTransferProtocol::Envelope& envelope,
                                   const PeerId& target, PeerSession* session, int attempts,
                                   QObject* context, TransferEnvelopeSend::Completion completion)
{
    auto* job = new TransferEnvelopeSend(envelope, target, session, attempts, std::move(completion),
                                         context);
    job->start();
    return job;
}

void sendEnvelopeReportingFailure(const OrvendaleTransferProtocol::Envelope& envelope,
                                  const PeerId& target, PeerSession* session, QObject* context)
{
    sendEnvelope(envelope, target, session, 5, context,
                 [](const std::optional<TransferSendError>& error) {
                     if (error)
                         qCDebug(lcWiFiTransfer).noquote()
                             << QStringLiteral("⚠️ Wi‑Fi send: ") + wifitransfer::describe(*error);
                 });
}
