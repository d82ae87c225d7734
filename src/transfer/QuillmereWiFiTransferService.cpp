#include "transfer/QuillmereWiFiTransferService.h"

#include "transfer/TransferEnvelopeReceipt.h"
#include "transfer/TransferFailure.h"
#include "transfer/WiFiStoredAnalysisIndex.h"

#include "platform/peer/PeerAdvertiser.h"
#include "platform/peer/PeerBrowser.h"
#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerPairings.h"
#include "platform/peer/PeerSession.h"
#include "storage/PersistenceManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

using Protocol = OrvendaleTransferProtocol;

namespace {
const QString kChalkvanePrefix = QStringLiteral("Chalkvane");

// Runs `work` on a thread of `pool` and `done` with its result on the main thread, unless
// `context` is gone by then.
template <typename Result>
void runOnWorker(QThreadPool& pool, QObject* context, std::function<Result()> work,
                 std::function<void(Result)> done)
{
    QPointer<QObject> target(context);
    pool.start([target, work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(work());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, result, done = std::move(done)] {
                if (target)
                    done(std::move(*result));
            },
            Qt::QueuedConnection);
    });
}

QString describe(const TransferSendError& error)
{
    if (const auto* failure = std::get_if<TransferFailure>(&error))
        return transferFailureDescription(*failure);
    if (const auto* text = std::get_if<QString>(&error))
        return *text;
    return QStringLiteral("cancelado");
}
} // namespace

struct QuillmereWiFiTransferService::Incoming {
    PeerId peer;
    bool ready = false;
    TransferReceipt receipt;
    // An analysisPayload's text as UTF-8, made on the worker with its video name.
    std::optional<QByteArray> analysis;
    std::optional<QString> videoFilename;
    StoredAnalysis stored;
};

// One wait for a peer to connect on one session, ended once: by the connection or by its own
// timer. A newer wait is another object, so an older timer never reaches it.
class QuillmereWiFiTransferService::ConnectionWait : public QObject {
public:
    ConnectionWait(PeerSession* session, QString peerName, int timeoutMs,
                   std::function<void(bool connected)> done, QObject* parent)
        : QObject(parent), m_peerName(std::move(peerName)), m_done(std::move(done))
    {
        connect(session, &PeerSession::peerStateChanged, this,
                [this](const PeerId& peer, int state) {
                    if (state == int(PeerState::connected) && peer.displayName == m_peerName)
                        end(true);
                });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { end(false); });
        m_timer.start(timeoutMs);
    }

private:
    void end(bool connected)
    {
        if (!m_done)
            return;
        auto done = std::move(m_done);
        m_done = nullptr;
        m_timer.stop();
        done(connected);
    }
    QString m_peerName;
    std::function<void(bool)> m_done;
    QTimer m_timer;
};

// One production send, from the document to the final status. Its private folder holds the
// temporary file and goes with it, whatever the end.
class QuillmereWiFiTransferService::ProductionSend : public QObject {
public:
    ProductionSend(QuillmereWiFiTransferService* service, ProductionSnapshot snapshot, PeerId peer)
        : QObject(service), m_service(service), m_snapshot(std::move(snapshot)),
          m_peer(std::move(peer))
    {
    }

    // The package is built, counted and written on a worker: it may be 16 MiB.
    void start()
    {
        m_folder = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere-wifi-XXXXXX")));
        const QString folderError = m_folder->isValid() ? QString() : m_folder->errorString();
        m_file = m_folder->isValid()
                     ? m_folder->filePath(QStringLiteral("Quillmere_wifi_") +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                          QStringLiteral(".json"))
                     : QString();
        runOnWorker<Prepared>(
            m_service->m_workers, this,
            [snapshot = m_snapshot, path = m_file, folderError] {
                return prepare(snapshot, path, folderError);
            },
            [this](Prepared prepared) {
                if (prepared.failure) {
                    finish(*prepared.failure);
                    return;
                }
                m_size = prepared.size;
                connectToPeer();
            });
    }

private:
    struct Prepared {
        std::optional<QString> failure; // the final status when the send cannot go on
        qint64 size = 0;
    };

    static Prepared prepare(const ProductionSnapshot& snapshot, const QString& path,
                            const QString& folderError)
    {
        Prepared prepared;
        const auto document = PersistenceManager::buildIPadProductionPackage(snapshot);
        if (!document) {
            prepared.failure =
                snapshot.manualLists.isEmpty()
                    ? QStringLiteral("No se pudo preparar la producción: las listas no tienen "
                                     "marcas enlazadas al análisis.")
                    : QStringLiteral("No se pudo preparar la producción para el iPad.");
            return prepared;
        }
        if (document->size() > kTransferMaximumDocumentBytes) {
            prepared.failure =
                QStringLiteral("La producción es demasiado grande para enviar por Wi\u2011Fi.");
            return prepared;
        }
        const qsizetype expected = snapshot.manualLists.size();
        if (const auto count = packageListCount(*document); count && *count != expected) {
            prepared.failure = QStringLiteral("Solo %1 de %2 listas tienen marcas válidas para enviar.")
                                   .arg(*count)
                                   .arg(expected);
            return prepared;
        }
        if (!folderError.isEmpty()) {
            prepared.failure = QStringLiteral("No se pudo enviar: ") + folderError;
            return prepared;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(*document) != document->size() || !file.flush()) {
            prepared.failure = QStringLiteral("No se pudo enviar: ") + file.errorString();
            return prepared;
        }
        prepared.size = document->size();
        return prepared;
    }

    void connectToPeer()
    {
        if (!m_service->m_transferSession)
            m_service->m_transferSession = m_service->makeSession();
        if (!m_service->m_browser) {
            fail(TransferFailure::browserInactive);
            return;
        }
        if (isConnected()) {
            poll();
            return;
        }
        m_service->m_browser->invite(m_peer, m_service->m_transferSession, {},
                                     m_service->m_timings.invitationTimeoutMs);
        new ConnectionWait(
            m_service->m_transferSession, m_peer.displayName,
            m_service->m_timings.connectionWaitMs,
            [this](bool connected) {
                if (connected)
                    poll();
                else
                    fail(TransferFailure::connectionTimeout);
            },
            this);
    }

    bool isConnected() const
    {
        if (!m_service->m_transferSession)
            return false;
        for (const PeerId& peer : m_service->m_transferSession->connectedPeers())
            if (peer.displayName == m_peer.displayName)
                return true;
        return false;
    }

    void poll()
    {
        if (isConnected()) {
            sendOffer();
            return;
        }
        QTimer::singleShot(m_service->m_timings.connectedPollMs, this, [this] {
            if (++m_polls >= m_service->m_timings.connectedPolls && !isConnected())
                fail(TransferFailure::notConnected);
            else
                poll();
        });
    }

    void sendOffer()
    {
        Protocol::Payload payload;
        payload.mediaId = m_snapshot.mediaId;
        payload.displayTitle = m_snapshot.customName.value_or(QStringLiteral("Producción"));
        payload.byteCount = m_size;
        sendEnvelope(Protocol::Envelope::make(Protocol::MessageType::productionOffer, payload),
                     m_peer, m_service->m_transferSession, 5, this,
                     [this](const std::optional<TransferSendError>& error) {
                         if (error) {
                             fail(*error);
                             return;
                         }
                         sendFile();
                     });
    }

    void sendFile()
    {
        m_service->setLastTransferStatus(
            QStringLiteral("Enviando listas (%1 KB)…").arg(m_size / 1024));
        PeerSession* session = m_service->m_transferSession;
        if (!session) {
            // The offer went, the file cannot: not a success.
            fail(TransferFailure::noSession);
            return;
        }
        QPointer<ProductionSend> self(this);
        session->sendResource(m_file, kProductionResourceName, m_peer,
                              [self](const std::optional<QString>& error) {
                                  if (!self)
                                      return;
                                  if (error)
                                      self->fail(*error);
                                  else
                                      self->finish(QStringLiteral("Listas enviadas a ") +
                                                   self->m_peer.displayName + u'.');
                              });
    }

    void fail(const TransferSendError& error)
    {
        finish(QStringLiteral("No se pudo enviar: ") + describe(error));
    }

    void finish(const QString& status)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_folder.reset();
        m_service->finishSend(status);
        deleteLater();
    }

    QuillmereWiFiTransferService* m_service;
    ProductionSnapshot m_snapshot;
    PeerId m_peer;
    qint64 m_size = 0;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_file;
    int m_polls = 0;
    bool m_finished = false;
};

QuillmereWiFiTransferService::QuillmereWiFiTransferService(Dependencies dependencies,
                                                           QObject* parent)
    : QObject(parent), m_identity(std::move(dependencies.identity)),
      m_discovery(dependencies.discovery), m_persistence(dependencies.persistence),
      m_pairings(dependencies.pairings), m_videoFilename(std::move(dependencies.videoFilename)),
      m_listenAddress(std::move(dependencies.listenAddress)), m_timings(dependencies.timings),
      m_titles(std::move(dependencies.titles))
{
    if (m_persistence)
        m_storedAnalyses = std::make_unique<WiFiStoredAnalysisIndex>(*m_persistence);
}

QuillmereWiFiTransferService::~QuillmereWiFiTransferService()
{
    // Workers read the store and write into the send's folder: they end first.
    m_workers.waitForDone();
    // The send's private folder goes before the sessions it may still use.
    delete m_send.data();
}

std::optional<WiFiReceivedAnalysisPrompt> QuillmereWiFiTransferService::receivedAnalysis() const
{
    if (m_received.isEmpty())
        return std::nullopt;
    return m_received.first();
}

void QuillmereWiFiTransferService::setLastTransferStatus(const std::optional<QString>& status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit lastTransferStatusChanged();
}

quint16 QuillmereWiFiTransferService::listenerPort() const
{
    return m_advertiser ? m_advertiser->port() : 0;
}

PeerSession* QuillmereWiFiTransferService::makeSession()
{
    return new PeerSession(this);
}

void QuillmereWiFiTransferService::startListening()
{
    if (m_listening)
        return;
    if (!m_listenerSession) {
        m_listenerSession = makeSession();
        connect(m_listenerSession, &PeerSession::dataReceived, this,
                &QuillmereWiFiTransferService::handleListenerData);
    }
    delete m_advertiser;
    m_advertiser = new PeerAdvertiser(m_identity, m_discovery, this);
    m_advertiser->setListenAddress(m_listenAddress);
    connect(m_advertiser, &PeerAdvertiser::invitationReceived, this,
            [this](const PeerId& peer, const QByteArray&, const PeerInvitationAnswer& answer) {
                handleInvitation(peer, answer);
            });
    connect(m_advertiser, &PeerAdvertiser::startFailed, this, [this](const QString& text) {
        m_listening = false;
        emit isListeningChanged();
        setLastTransferStatus(QStringLiteral("No se pudo anunciar en la red local: ") + text);
    });
    m_listening = true;
    // The analyses are read once before a tablet offers one.
    if (m_storedAnalyses)
        m_workers.start([index = m_storedAnalyses.get()] { index->warmUp(); });
    m_advertiser->start(kServiceType, {{QStringLiteral("role"), QStringLiteral("mac")},
                                       {QStringLiteral("app"), QStringLiteral("quillmere")}});
    if (m_listening)
        emit isListeningChanged();
}

void QuillmereWiFiTransferService::stopListening()
{
    if (m_advertiser) {
        m_advertiser->stop();
        m_advertiser->deleteLater();
        m_advertiser = nullptr;
    }
    if (m_listenerSession) {
        m_listenerSession->disconnect();
        m_listenerSession->deleteLater();
        m_listenerSession = nullptr;
    }
    const bool was = m_listening;
    m_listening = false;
    if (was)
        emit isListeningChanged();
}

void QuillmereWiFiTransferService::handleInvitation(const PeerId& peer,
                                                    const PeerInvitationAnswer& answer)
{
    if (!m_listenerSession) {
        m_listenerSession = makeSession();
        connect(m_listenerSession, &PeerSession::dataReceived, this,
                &QuillmereWiFiTransferService::handleListenerData);
    }
    // The drawing application is let in without asking only under a key the user accepted.
    if (peer.displayName.startsWith(kChalkvanePrefix) && m_pairings &&
        m_pairings->isPaired(peer)) {
        answer(true, m_listenerSession);
        return;
    }
    // An earlier invitation still waiting is declined, not left hanging.
    if (m_pendingInviteAnswer)
        (*m_pendingInviteAnswer)(false, nullptr);
    m_pendingInviteAnswer = answer;
    m_pendingInvitePeer = peer;
    m_pendingInvitation = WiFiPeerInvitation{QUuid::createUuid(), peer.displayName};
    emit pendingInvitationChanged();
}

void QuillmereWiFiTransferService::respondToInvitation(bool accept)
{
    const bool had = m_pendingInvitation.has_value();
    m_pendingInvitation.reset();
    if (m_pendingInviteAnswer) {
        const bool joined = (*m_pendingInviteAnswer)(accept, accept ? m_listenerSession : nullptr);
        if (joined && m_pairings && m_pendingInvitePeer.displayName.startsWith(kChalkvanePrefix))
            m_pairings->pair(m_pendingInvitePeer);
    }
    m_pendingInviteAnswer.reset();
    m_pendingInvitePeer = {};
    if (had)
        emit pendingInvitationChanged();
}

void QuillmereWiFiTransferService::setConflict(std::optional<WiFiAnalysisConflictPrompt> prompt)
{
    if (!prompt && !m_pendingConflict)
        return;
    m_pendingConflict = std::move(prompt);
    emit pendingConflictChanged();
}

void QuillmereWiFiTransferService::reply(const Protocol::Envelope& envelope, const PeerId& peer)
{
    sendEnvelopeReportingFailure(envelope, peer, m_listenerSession, this);
}

void QuillmereWiFiTransferService::respondToConflict(bool accept)
{
    if (!m_offer) {
        setConflict(std::nullopt);
        return;
    }
    const PeerId peer = m_offer->peer;
    if (accept && m_offer->payload) {
        // Exactly the title the user was shown.
        const QString title =
            m_offer->shownRename.value_or(m_titles.proposedRenameTitle(m_offer->payload));
        m_offer->acceptedRenameTitle = title;
        Protocol::Payload response;
        response.renameTo = title;
        response.decision = QStringLiteral("acceptRename");
        // The acceptance follows the response, never overtakes it.
        QPointer<PeerSession> session = m_listenerSession;
        sendEnvelope(Protocol::Envelope::make(Protocol::MessageType::conflictResponse, response),
                     peer, session, 5, this,
                     [this, peer, session](const std::optional<TransferSendError>& error) {
                         if (error)
                             qDebug().noquote() << "⚠️ Wi‑Fi send: " << describe(*error);
                         sendEnvelopeReportingFailure(
                             Protocol::Envelope::make(Protocol::MessageType::offerAccepted), peer,
                             session, this);
                     });
    } else {
        reply(Protocol::errorReply(Protocol::TransferErrorCode::conflictCancelled), peer);
        m_offer.reset();
    }
    setConflict(std::nullopt);
}

void QuillmereWiFiTransferService::clearReceivedAnalysis()
{
    if (m_received.isEmpty())
        return;
    m_received.removeFirst();
    emit receivedAnalysisChanged();
}

void QuillmereWiFiTransferService::startBrowsing()
{
    if (m_browsing)
        return;
    if (!m_transferSession)
        m_transferSession = makeSession();
    if (!m_discovered.isEmpty()) {
        m_discovered.clear();
        emit discoverediPadPeersChanged();
    }
    delete m_browser;
    m_browser = new PeerBrowser(m_identity, m_discovery, this);
    connect(m_browser, &PeerBrowser::peerFound, this,
            &QuillmereWiFiTransferService::handlePeerFound);
    connect(m_browser, &PeerBrowser::peerLost, this,
            &QuillmereWiFiTransferService::handlePeerLost);
    connect(m_browser, &PeerBrowser::startFailed, this, [this](const QString& text) {
        m_browsing = false;
        emit isBrowsingChanged();
        setLastTransferStatus(QStringLiteral("No se pudo buscar iPad: ") + text);
    });
    m_browsing = true;
    m_browser->start(kServiceType);
    if (m_browsing)
        emit isBrowsingChanged();
}

void QuillmereWiFiTransferService::stopBrowsing()
{
    if (m_browser) {
        m_browser->stop();
        m_browser->deleteLater();
        m_browser = nullptr;
    }
    const bool was = m_browsing;
    m_browsing = false;
    if (was)
        emit isBrowsingChanged();
    if (!m_discovered.isEmpty()) {
        m_discovered.clear();
        emit discoverediPadPeersChanged();
    }
}

bool QuillmereWiFiTransferService::isTransferTarget(const PeerId& peer, const QVariantMap& info)
{
    if (!info.isEmpty()) {
        const QString role = info.value(QStringLiteral("role")).toString();
        if (role == u"mac")
            return false;
        if (role == u"ipad")
            return true;
        if (info.value(QStringLiteral("app")).toString() == u"chalkvane")
            return true;
    }
    return peer.displayName.startsWith(kChalkvanePrefix);
}

void QuillmereWiFiTransferService::handlePeerFound(const PeerId& peer, const QVariantMap& info)
{
    if (!isTransferTarget(peer, info))
        return;
    for (const PeerId& known : std::as_const(m_discovered))
        if (known.displayName == peer.displayName)
            return;
    m_discovered.append(peer);
    emit discoverediPadPeersChanged();
}

void QuillmereWiFiTransferService::handlePeerLost(const PeerId& peer)
{
    if (m_discovered.removeIf([&](const PeerId& known) {
            return known.displayName == peer.displayName;
        }) > 0)
        emit discoverediPadPeersChanged();
}

void QuillmereWiFiTransferService::handleListenerData(const QByteArray& data, const PeerId& peer)
{
    // Only the listener session is wired here: the transfer session's data never arrives.
    auto incoming = std::make_shared<Incoming>();
    incoming->peer = peer;
    const quint64 sequence = m_nextIncoming++;
    m_incoming.emplace(sequence, incoming);
    const WiFiAnalysisVideoFilename reader = m_videoFilename;
    WiFiStoredAnalysisIndex* stored = m_storedAnalyses.get();
    runOnWorker<std::shared_ptr<Incoming>>(
        m_workers, this,
        [data, reader, stored, incoming]() {
            // Only this worker touches the record until it is handed back.
            incoming->receipt = classifyReceivedMessage(data);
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
        switch (incoming->receipt.action) {
        case TransferReceipt::Action::drop:
            qDebug().noquote() << "⚠️ Wi‑Fi decode: message not readable";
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
                                           conflict->second});
}

void QuillmereWiFiTransferService::handleAnalysisPayload(
    const std::optional<Protocol::Payload>& payload, const PeerId& peer,
    const std::optional<QByteArray>& analysis, const std::optional<QString>& videoFilename)
{
    if (!payload || !analysis || analysis->isEmpty()) {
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

void QuillmereWiFiTransferService::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit isSendingToiPadChanged();
}

void QuillmereWiFiTransferService::sendProduction(const ProductionSnapshot& snapshot,
                                                  const PeerId& peer)
{
    if (m_sending)
        return;
    setSending(true);
    setLastTransferStatus(QStringLiteral("Conectando con el iPad…"));
    auto* send = new ProductionSend(this, snapshot, peer);
    m_send = send;
    QTimer::singleShot(0, send, [send] { send->start(); });
}

void QuillmereWiFiTransferService::finishSend(const std::optional<QString>& status)
{
    setLastTransferStatus(status);
    setSending(false);
}

namespace {
// One pass over JSON text: skips a string from its opening quote, returning the position after
// its closing one (or `end`).
const char* skipString(const char* at, const char* end)
{
    for (++at; at < end; ++at) {
        if (*at == '\\')
            ++at;
        else if (*at == '"')
            return at + 1;
    }
    return end;
}

const char* skipSpace(const char* at, const char* end)
{
    while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
        ++at;
    return at;
}
} // namespace

std::optional<int> QuillmereWiFiTransferService::packageListCount(const QByteArray& document)
{
    // Counted in one pass over the text rather than parsed: the package was written just before
    // by the store and may be 16 MiB. Only the top-level object's "manualLists" counts.
    static const QByteArray key = QByteArrayLiteral("\"manualLists\"");
    const char* at = skipSpace(document.constBegin(), document.constEnd());
    const char* const end = document.constEnd();
    if (at == end || *at != '{')
        return std::nullopt;
    int depth = 0;
    bool keyPosition = false; // at the top level, the next string is a key
    while (at < end) {
        const char c = *at;
        if (c == '"') {
            const char* after = skipString(at, end);
            const bool isListsKey = depth == 1 && keyPosition && after - at == key.size() &&
                                    QByteArrayView(at, after - at) == key;
            keyPosition = false;
            at = after;
            if (!isListsKey)
                continue;
            at = skipSpace(at, end);
            if (at == end || *at != ':')
                return std::nullopt;
            at = skipSpace(at + 1, end);
            if (at == end || *at != '[')
                return std::nullopt;
            // The array's own entries: commas at its level, and one more when it is not empty.
            int entries = 0;
            int level = 0;
            for (++at; at < end; ++at) {
                const char d = *at;
                if (d == '"') {
                    if (level == 0 && entries == 0)
                        entries = 1;
                    at = skipString(at, end) - 1;
                } else if (d == '{' || d == '[') {
                    if (level == 0 && entries == 0)
                        entries = 1;
                    ++level;
                } else if (d == '}' || d == ']') {
                    if (level == 0)
                        return entries;
                    --level;
                } else if (d == ',' && level == 0) {
                    ++entries;
                } else if (level == 0 && entries == 0 && d != ' ' && d != '\n' && d != '\r' &&
                           d != '\t') {
                    entries = 1;
                }
            }
            return std::nullopt;
        }
        if (c == '{' || c == '[') {
            ++depth;
            keyPosition = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',') {
            keyPosition = depth == 1;
        }
        ++at;
    }
    return std::nullopt;
}
