#include "transfer/QuillmereWiFiTransferService.h"

#include "transfer/TransferLog.h"
#include "transfer/WiFiStoredAnalysisIndex.h"
#include "transfer/WiFiTransferServiceWork.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/peer/PeerAdvertiser.h"
#include "platform/peer/PeerBrowser.h"
#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerPairings.h"
#include "platform/peer/PeerSession.h"
#include "storage/PersistenceManager.h"


// Listening, invitations, conflicts and browsing; what arrives is in
// QuillmereWiFiTransferServiceReceive.cpp, sending in QuillmereWiFiTransferServiceSend.cpp.

using Protocol = OrvendaleTransferProtocol;
using wifitransfer::describe;

namespace {
const QString kChalkvanePrefix = QStringLiteral("Chalkvane");

// Without the discovery service one sentence names it and says how to start it; any other fault
// is told by the system's text after the lead of `formatKey`.
TransferStatus discoveryFailureStatus(PeerDiscoveryFault fault, const char* unavailableKey,
                                      const char* formatKey, const QString& text)
{
    if (fault == PeerDiscoveryFault::serviceUnavailable)
        return TransferStatus::failure(localizedAppString(QString::fromLatin1(unavailableKey)));
    return TransferStatus::failure(localizedAppFormat(QString::fromLatin1(formatKey), {text}));
}
} // namespace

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

std::optional<WiFiReceivedAnalysisPrompt> QuillmereWiFiTransferService::receivedAnalysis() const
{
    if (m_received.isEmpty())
        return std::nullopt;
    return m_received.first();
}

std::optional<QString> QuillmereWiFiTransferService::lastTransferStatus() const
{
    if (!m_status)
        return std::nullopt;
    return m_status->text;
}

void QuillmereWiFiTransferService::setLastTransferStatus(const std::optional<TransferStatus>& status)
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
    auto* session = new PeerSession(this);
    connect(session, &PeerSession::peerStateChanged, this, [](const PeerId& peer, int state) {
        qCDebug(lcWiFiTransfer).noquote()
            << QStringLiteral("📡 Wi‑Fi sesión %1: %2").arg(peer.displayName).arg(state);
    });
    return session;
}

void QuillmereWiFiTransferService::makeListenerSession()
{
    if (m_listenerSession)
        return;
    m_listenerSession = makeSession();
    m_listenerSession->setBounds(
        {kMaximumUnhandledBytesPerPeer, kMaximumUnhandledBytes, kMaximumUnsentReplyBytes});
    connect(m_listenerSession, &PeerSession::dataReceived, this,
            &QuillmereWiFiTransferService::handleListenerData);
    connect(m_listenerSession, &PeerSession::receiveBoundExceeded, this,
            &QuillmereWiFiTransferService::dropFloodingPeer);
}

void QuillmereWiFiTransferService::startListening()
{
    if (m_listening)
        return;
    makeListenerSession();
    delete m_advertiser;
    m_advertiser = new PeerAdvertiser(m_identity, m_discovery, this);
    m_advertiser->setListenAddress(m_listenAddress);
    connect(m_advertiser, &PeerAdvertiser::invitationReceived, this,
            [this](const PeerId& peer, const QByteArray&, const PeerInvitationAnswer& answer) {
                handleInvitation(peer, answer);
            });
    connect(m_advertiser, &PeerAdvertiser::startFailed, this,
            [this](const QString& text, PeerDiscoveryFault fault) {
                m_listening = false;
                emit isListeningChanged();
                setLastTransferStatus(discoveryFailureStatus(
                    fault, "system.anunciar.sin.avahi", "system.no.se.pudo.anunciar.red.local.fmt",
                    text));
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
    makeListenerSession();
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
                             qCDebug(lcWiFiTransfer).noquote()
                                 << QStringLiteral("⚠️ Wi‑Fi send: ") + describe(*error);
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
    // A search that cannot begin ends at once instead of seeming to go on.
    connect(m_browser, &PeerBrowser::startFailed, this,
            [this](const QString& text, PeerDiscoveryFault fault) {
                m_browsing = false;
                emit isBrowsingChanged();
                setLastTransferStatus(discoveryFailureStatus(fault, "system.buscar.ipad.sin.avahi",
                                                             "system.no.se.pudo.buscar.ipad.fmt",
                                                             text));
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
