#pragma once

#include "model/ProductionSnapshot.h"
#include "model/WiFiTransferPrompts.h"
#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/TransferEnvelopeSend.h"
#include "transfer/TransferStatus.h"
#include "transfer/WiFiStoredAnalysisIndex.h"
#include "transfer/WiFiTransferTitles.h"

#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerId.h"
#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerInvitationAnswer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class PeerAdvertiser;
class PeerBrowser;
class PeerDiscovery;
class PeerPairings;
#include "platform/peer/PeerSession.h"
class PersistenceManager;
class QTemporaryDir;

// Reads the name of the match video out of a received analysis. Called on a worker thread, so
// it must not touch anything of the main thread.
using WiFiAnalysisVideoFilename = std::function<std::optional<QString>(const QByteArray& data)>;

// Waits and limits of the service; tests shorten them.
struct WiFiTransferTimings {
    int connectionWaitMs = 25000;
    int invitationTimeoutMs = 25000;
    int connectedPollMs = 50;
    int connectedPolls = 30;
};

// The one object that talks to the tablets: advertises this computer so a tablet can invite it
// into the listener session (analyses come in there), browses for tablets and sends them a
// production over the transfer session. Everything runs on the main thread; the bulky parts of
// a message (decoding, reading a document) run on a worker and come back in arrival order.
class QuillmereWiFiTransferService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isListening READ isListening NOTIFY isListeningChanged)
    Q_PROPERTY(bool isBrowsing READ isBrowsing NOTIFY isBrowsingChanged)
    Q_PROPERTY(bool isSendingToiPad READ isSendingToiPad NOTIFY isSendingToiPadChanged)

public:
    struct Dependencies {
        PeerIdentity identity;
        PeerDiscovery* discovery = nullptr;
        PersistenceManager* persistence = nullptr;
        PeerPairings* pairings = nullptr; // may be null: no invitation is taken without asking
        WiFiAnalysisVideoFilename videoFilename;
        QString listenAddress; // any when empty; tests pass "127.0.0.1"
        WiFiTransferTimings timings;
        WiFiTransferTitles titles;
    };

    explicit QuillmereWiFiTransferService(Dependencies dependencies, QObject* parent = nullptr);
    ~QuillmereWiFiTransferService() override;

    static inline const QString kServiceType = QStringLiteral("ov-analysis");
    static inline const QString kProductionResourceName =
        QStringLiteral("quillmere-production.json");
    static constexpr int kMaximumWaitingAnalyses = 4;
    // What one tablet may send ahead of its answers: two of the largest messages the link
    // carries, one being decoded and the next on its way in. A message counts from its header
    // on until it is handled, also once its connection ended (a tablet that comes back under its
    // name goes on from there), and the count starts again only once every message of the tablet
    // was handled. A tablet waits for each answer, so it never comes near this; one that sends
    // on without waiting is told (an error, receiverBusy) and dropped on the header that would
    // pass it, before the link reads that message, however fast the earlier ones are decoded.
    // So the link never holds more of one tablet's messages than this.
    static constexpr qint64 kMaximumUnhandledBytesPerPeer = 2 * kPeerDataCap;
    // What all tablets together may have received and not yet handled: a message that does not
    // fit waits unread (its tablet waits in TCP) until earlier ones are handled.
    static constexpr qint64 kMaximumUnhandledBytes = 2 * kMaximumUnhandledBytesPerPeer;
    // Answers written to one tablet and not yet sent: a tablet that reads none is dropped there.
    static constexpr qint64 kMaximumUnsentReplyBytes = 1024 * 1024;
    static inline const QString kFloodingPeerMessage =
        QStringLiteral("El Mac no da abasto con tantos mensajes; vuelve a conectar el iPad.");

    // Published state.
    bool isListening() const { return m_listening; }
    bool isBrowsing() const { return m_browsing; }
    bool isSendingToiPad() const { return m_sending; }
    std::optional<WiFiPeerInvitation> pendingInvitation() const { return m_pendingInvitation; }
    std::optional<WiFiAnalysisConflictPrompt> pendingConflict() const { return m_pendingConflict; }
    // The first of the analyses waiting in arrival order.
    std::optional<WiFiReceivedAnalysisPrompt> receivedAnalysis() const;
    int waitingAnalysisCount() const { return int(m_received.size()); }
    QList<PeerId> discoverediPadPeers() const { return m_discovered; }
    std::optional<QString> lastTransferStatus() const;
    // Whether the last status tells of a failure.
    bool lastTransferStatusIsFailure() const { return m_status && m_status->isFailure; }
    void setLastTransferStatus(const std::optional<TransferStatus>& status);

    const PeerIdentity& identity() const { return m_identity; }
    PeerSession* listenerSession() const { return m_listenerSession; }
    PeerSession* transferSession() const { return m_transferSession; }
    quint16 listenerPort() const;

    void startListening();
    void stopListening();
    void startBrowsing();
    void stopBrowsing();
    void respondToInvitation(bool accept);
    void respondToConflict(bool accept);
    // Opening or discarding the first waiting analysis: the next one shows.
    void clearReceivedAnalysis();
    // Builds the package now and sends it.
    void sendProduction(const ProductionSnapshot& snapshot, const PeerId& peer);
    // Builds the package of `snapshot` and writes its temporary file on a worker ahead of the
    // press; the answer names that preparation. A newer one replaces it and its file goes.
    quint64 prepareProduction(const ProductionSnapshot& snapshot);
    // The preparation and its file go (the choice changed, the sheet closed); none other.
    void discardPreparedProduction(quint64 preparation);
    // Whether that preparation is still the service's and its file is written.
    bool isProductionPrepared(quint64 preparation) const;
    // Sends that preparation, at once or once its file is written (a failure found while
    // preparing is the final status); false, with nothing done, when it is not the service's.
    bool sendPreparedProduction(quint64 preparation, const PeerId& peer);

    static bool isTransferTarget(const PeerId& peer, const QVariantMap& discoveryInfo);

signals:
    void isListeningChanged();
    void isBrowsingChanged();
    void isSendingToiPadChanged();
    void pendingInvitationChanged();
    void pendingConflictChanged();
    void receivedAnalysisChanged();
    void discoverediPadPeersChanged();
    void lastTransferStatusChanged();

private:
    struct Offer {
        PeerId peer;
        std::optional<OrvendaleTransferProtocol::Payload> payload;
        std::optional<QString> shownRename; // the title the conflict prompt proposed
        std::optional<QString> acceptedRenameTitle;
    };
    struct Incoming;
    using StoredAnalysis = WiFiStoredAnalysisIndex::Match;
    class ConnectionWait;
    class ProductionSend;

    PeerSession* makeSession();
    void makeListenerSession();
    void handleInvitation(const PeerId& peer, const PeerInvitationAnswer& answer);
    void handlePeerFound(const PeerId& peer, const QVariantMap& info);
    void handlePeerLost(const PeerId& peer);
    void handleListenerData(const QByteArray& data, const PeerId& peer);
    void dropFloodingPeer(const PeerId& peer);
    void deliverIncoming();
    void handleEnvelope(const Incoming& incoming);
    void handleAnalysisOffer(const std::optional<OrvendaleTransferProtocol::Payload>& payload,
                             const PeerId& peer, const StoredAnalysis& stored);
    void handleAnalysisPayload(const std::optional<OrvendaleTransferProtocol::Payload>& payload,
                               const PeerId& peer, const std::optional<QByteArray>& analysis,
                               const std::optional<QString>& videoFilename);
    std::optional<std::pair<QString, QString>>
    analysisConflict(const std::optional<OrvendaleTransferProtocol::Payload>& payload,
                     const StoredAnalysis& stored) const;
    void reply(const OrvendaleTransferProtocol::Envelope& envelope, const PeerId& peer);
    void setConflict(std::optional<WiFiAnalysisConflictPrompt> prompt);
    void setSending(bool sending);
    void startSend(ProductionSend* send, const PeerId& peer);
    void finishSend(const TransferStatus& status);

    PeerIdentity m_identity;
    PeerDiscovery* m_discovery;
    PersistenceManager* m_persistence;
    PeerPairings* m_pairings;
    WiFiAnalysisVideoFilename m_videoFilename;
    QString m_listenAddress;
    WiFiTransferTimings m_timings;
    WiFiTransferTitles m_titles;

    bool m_listening = false;
    bool m_browsing = false;
    bool m_sending = false;
    std::optional<WiFiPeerInvitation> m_pendingInvitation;
    std::optional<PeerInvitationAnswer> m_pendingInviteAnswer;
    PeerId m_pendingInvitePeer;
    std::optional<WiFiAnalysisConflictPrompt> m_pendingConflict;
    QList<WiFiReceivedAnalysisPrompt> m_received;
    QList<PeerId> m_discovered;
    std::optional<TransferStatus> m_status;

    PeerAdvertiser* m_advertiser = nullptr;
    PeerBrowser* m_browser = nullptr;
    QPointer<PeerSession> m_listenerSession;
    QPointer<PeerSession> m_transferSession;

    std::optional<Offer> m_offer;
    quint64 m_nextIncoming = 0;
    quint64 m_nextDelivered = 0;
    std::map<quint64, std::shared_ptr<Incoming>> m_incoming;
    QPointer<ProductionSend> m_send;
    QPointer<ProductionSend> m_prepared; // not pressed yet
    quint64 m_preparedId = 0;
    quint64 m_nextPreparedId = 0;
    // Decoding, the store's reads and the send's file; waited for before the service goes, as
    // they use the store and the send's folder.
    std::unique_ptr<WiFiStoredAnalysisIndex> m_storedAnalyses;
    QThreadPool m_workers;
};
