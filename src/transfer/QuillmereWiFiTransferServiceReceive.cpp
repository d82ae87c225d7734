#include "transfer/QuillmereWiFiTransferService.h"

#include "transfer/TransferEnvelopeReceipt.h"
#include "transfer/TransferLog.h"
#include "transfer/WiFiStoredAnalysisIndex.h"
#include "transfer/WiFiTransferServiceWork.h"

#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerSession.h"
#include "storage/PersistenceManager.h"

#include <atomic>

// What arrives from a tablet: decoded on workers, handled in arrival order.

using Protocol = OrvendaleTransferProtocol;
using wifitransfer::runOnWorker;

struct QuillmereWiFiTransferService::Incoming {
    PeerId peer;
    // Where it came, which holds it until it is handled.
    QPointer<PeerSession> session;
    qint64 bytes = 0;
    bool ready = false;
    // Its peer was dropped: neither decoded nor handled.
    std::atomic_bool discarded = false;
    TransferReceipt receipt;
    // An analysisPayload's text as UTF-8, made on the worker with its video name.
    std::optional<QByteArray> analysis;
    std::optional<QString> videoFilename;
    StoredAnalysis stored;
};

void QuillmereWiFiTransferService::handleListenerData(const QByteArray& data, const PeerId& peer)
{
    // Only the listener session is wired here: the transfer session's data never arrives. The
    // session bounds what a tablet sends before this sees it.
    auto incoming = std::make_shared<Incoming>();
    incoming->peer = peer;
    incoming->session = m_listenerSession;
    incoming->bytes = data.size();
    const quint64 sequence = m_nextIncoming++;
    m_incoming.emplace(sequence, incoming);
    const WiFiAnalysisVideoFilename reader = m_videoFilename;
    WiFiStoredAnalysisIndex* stored = m_storedAnalyses.get();
    runOnWorker<std::shared_ptr<Incoming>>(
        m_workers, this,
        [message = data, reader, stored, incoming]() mutable {
            if (incoming->discarded)
                return incoming;
            // Only this worker touches the record until it is handed back.
            incoming->receipt = classifyReceivedMessage(message);
            // The message may be 96 MiB: it goes now, not when the task does.
            message = QByteArray();
            if (incoming->receipt.action != TransferReceipt::Action::handle)
                return incoming;
            Protocol::Envelope& envelope = *incoming->receipt.envelope;
            if (envelope.messageType == Protocol::MessageType::analysisPayload) {
                incoming->analysis = envelope.snapshotData();
                // The text is kept as bytes; the large string is freed here, not on the main
                // thread.
                if (envelope.payload)
                    envelope.payload->snapshotJSON.reset();
                const auto& bytes = incoming->analysis;
                if (reader && bytes && !bytes->isEmpty() &&
                    bytes->size() <= kTransferMaximumDocumentBytes)
                    incoming->videoFilename = reader(*bytes);
            } else if (envelope.messageType == Protocol::MessageType::analysisOffer && stored &&
                       envelope.payload) {
                // The two tests of the conflict rule that read the store.
                const QString offered =
                    envelope.payload->videoFilename.value_or(QString()).trimmed();
                incoming->stored = stored->lookUp(
                    envelope.payload->mediaId,
                    offered.isEmpty() ? std::nullopt
                                      : std::optional(WiFiStoredAnalysisIndex::comparable(offered)));
            }
            return incoming;
        },
        [this](std::shared_ptr<Incoming> done) {
            done->ready = true;
            deliverIncoming();
        });
}

void QuillmereWiFiTransferService::deliverIncoming()
{
    // In arrival order, whichever worker finished first.
    while (!m_incoming.empty() && m_incoming.begin()->first == m_nextDelivered &&
           m_incoming.begin()->second->ready) {
        const std::shared_ptr<Incoming> incoming = m_incoming.begin()->second;
        m_incoming.erase(m_incoming.begin());
        ++m_nextDelivered;
        // Released before it is answered: a tablet that waits for the answer may send again.
        if (incoming->session)
            incoming->session->releaseReceived(incoming->peer, incoming->bytes);
        if (incoming->discarded)
            continue;
        switch (incoming->receipt.action) {
        case TransferReceipt::Action::drop:
            qCDebug(lcWiFiTransfer).noquote()
                << QStringLiteral("⚠️ Wi‑Fi decode: ") + incoming->receipt.error;
            break;
        case TransferReceipt::Action::replyUnsupportedVersion:
            reply(Protocol::errorReply(Protocol::TransferErrorCode::unsupportedVersion),
                  incoming->peer);
            break;
        case TransferReceipt::Action::handle:
            handleEnvelope(*incoming);
            break;
        case TransferReceipt::Action::ignore:
            break;
        }
    }
}

void QuillmereWiFiTransferService::dropFloodingPeer(const PeerId& peer)
{
    qCDebug(lcWiFiTransfer).noquote()
        << QStringLiteral("⚠️ Wi\u2011Fi: %1 sent more than it lets be handled; dropped")
               .arg(peer.displayName);
    // What it sent before is not handled either: it could not hear the answers.
    for (const auto& [sequence, incoming] : m_incoming)
        if (incoming->peer.displayName == peer.displayName)
            incoming->discarded = true;
    if (!m_listenerSession)
        return;
    // Told at once, not by a retried send: the connection ends right after, once the words left.
    (void)m_listenerSession->send(
        Protocol::errorReply(Protocol::TransferErrorCode::receiverBusy, kFloodingPeerMessage)
            .encode(),
        peer);
    m_listenerSession->disconnectPeer(peer);
}

void QuillmereWiFiTransferService::handleEnvelope(const Incoming& incoming)
{
    const Protocol::Envelope& envelope = *incoming.receipt.envelope;
    switch (envelope.messageType) {
    case Protocol::MessageType::hello:
        reply(Protocol::Envelope::make(Protocol::MessageType::hello,
                                       Protocol::Payload::hello(computerName())),
              incoming.peer);
        break;
    case Protocol::MessageType::analysisOffer:
        handleAnalysisOffer(envelope.payload, incoming.peer, incoming.stored);
        break;
    case Protocol::MessageType::analysisPayload:
        handleAnalysisPayload(envelope.payload, incoming.peer, incoming.analysis,
                              incoming.videoFilename);
        break;
    default:
        break;
    }
}

std::optional<std::pair<QString, QString>>
QuillmereWiFiTransferService::analysisConflict(const std::optional<Protocol::Payload>& payload,
                                               const StoredAnalysis& stored) const
{
    if (!payload)
        return std::nullopt;
    if (stored.sameMedia) {
        const QString existing = payload->displayTitle.value_or(
            payload->videoFilename.value_or(QStringLiteral("Análisis")));
        return std::pair{existing, m_titles.proposedRenameTitle(payload)};
    }
    if (!stored.sameVideoFilename)
        return std::nullopt;
    const QString offered = payload->videoFilename.value_or(QString()).trimmed();
    const qsizetype dot = offered.lastIndexOf(u'.');
    const QString base = dot > 0 ? offered.left(dot) : offered;
    return std::pair{*stored.sameVideoFilename, m_titles.iPadCopyTitle(base)};
}

void QuillmereWiFiTransferService::handleAnalysisOffer(
    const std::optional<Protocol::Payload>& payload, const PeerId& peer,
    const StoredAnalysis& stored)
{
    m_offer = Offer{peer, payload, std::nullopt, std::nullopt};
    const auto conflict = analysisConflict(payload, stored);
    if (!conflict) {
        // An older question is about an offer that is gone now.
        setConflict(std::nullopt);
        reply(Protocol::Envelope::make(Protocol::MessageType::offerAccepted), peer);
        return;
    }
    m_offer->shownRename = conflict->second;
    setConflict(WiFiAnalysisConflictPrompt{QUuid::createUuid(), peer.displayName, conflict->first,
                                           conflict->second,
                                           !payload->displayTitle && !payload->videoFilename});
}

void QuillmereWiFiTransferService::handleAnalysisPayload(
    const std::optional<Protocol::Payload>& payload, const PeerId& peer,
    const std::optional<QByteArray>& analysis, const std::optional<QString>& videoFilename)
{
    // An empty text is an analysis all the same: it is shown, and opening it says what is wrong.
    if (!payload || !analysis) {
        reply(Protocol::errorReply(Protocol::TransferErrorCode::invalidPayload), peer);
        return;
    }
    if (analysis->size() > kTransferMaximumDocumentBytes) {
        reply(Protocol::errorReply(Protocol::TransferErrorCode::payloadTooLarge), peer);
        return;
    }
    // Nothing is acknowledged that could not be kept for the user.
    if (m_received.size() >= kMaximumWaitingAnalyses) {
        reply(Protocol::errorReply(Protocol::TransferErrorCode::receiverBusy), peer);
        return;
    }
    // The offer and its title belong to the peer that made it.
    const bool fromOfferingPeer = m_offer && m_offer->peer == peer;
    const std::optional<QString> renamed =
        fromOfferingPeer ? m_offer->acceptedRenameTitle : std::nullopt;
    m_received.append(WiFiReceivedAnalysisPrompt{QUuid::createUuid(), peer.displayName, *analysis,
                                                 videoFilename, renamed});
    if (m_received.size() == 1)
        emit receivedAnalysisChanged();
    Protocol::Payload ack;
    ack.importedDisplayName = renamed ? renamed : payload->displayTitle;
    reply(Protocol::Envelope::make(Protocol::MessageType::ack, ack), peer);
    if (fromOfferingPeer)
        m_offer.reset();
}
