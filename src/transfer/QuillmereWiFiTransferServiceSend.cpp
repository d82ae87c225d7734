#include "transfer/QuillmereWiFiTransferService.h"

#include "transfer/TransferLog.h"
#include "transfer/TransferTexts.h"
#include "transfer/WiFiTransferServiceWork.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/peer/PeerBrowser.h"
#include "platform/peer/PeerSession.h"
#include "storage/IPadProductionPackageWriter.h"
#include "storage/OutsideTemporaries.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <atomic>

// Sending a production to a tablet, from the document to the final status.

using Protocol = OrvendaleTransferProtocol;
using wifitransfer::describe;
using wifitransfer::describeForUser;
using wifitransfer::runOnWorker;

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

// One production send, from the document to the final status. The package is prepared
// first, on a worker, and may wait there for the press; its private folder holds the
// temporary file and goes with it, whatever the end.
class QuillmereWiFiTransferService::ProductionSend : public QObject {
public:
    ProductionSend(QuillmereWiFiTransferService* service, ProductionSnapshot snapshot)
        : QObject(service), m_service(service), m_snapshot(std::move(snapshot))
    {
    }
    ~ProductionSend() override { m_dropped->store(true); }

    // The package is built, counted and written on a worker: it may be 16 MiB.
    void prepare()
    {
        m_folder = std::make_shared<RecordedTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere-wifi-XXXXXX")));
        const QString folderError = m_folder->isValid() ? QString() : m_folder->errorString();
        m_file = m_folder->isValid()
                     ? m_folder->filePath(QStringLiteral("Quillmere_wifi_") +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                          QStringLiteral(".json"))
                     : QString();
        // The worker keeps the folder until it is done with it, so a preparation dropped while
        // it writes still leaves nothing behind; it lets go before answering, so that the send's
        // end removes the folder there and then.
        runOnWorker<Prepared>(
            m_service->m_workers, this,
            [snapshot = m_snapshot, path = m_file, folderError, folder = m_folder,
             dropped = m_dropped]() mutable {
                Prepared prepared =
                    dropped->load() ? Prepared{} : write(snapshot, path, folderError, *dropped);
                folder.reset();
                return prepared;
            },
            [this](Prepared prepared) {
                m_prepared = std::move(prepared);
                if (m_peer)
                    proceed();
            });
    }

    bool isPrepared() const { return m_prepared.has_value(); }

    // The press: goes on at once when the file is written, else when it is.
    void sendTo(const PeerId& peer)
    {
        m_peer = peer;
        if (m_prepared)
            proceed();
    }

    // A preparation that is not sent: its file goes now, or when its worker lets go of it.
    void drop()
    {
        m_dropped->store(true);
        m_folder.reset();
        deleteLater();
    }

private:
    struct Prepared {
        std::optional<TransferStatus> failure; // the final status when the send cannot go on
        qint64 size = 0;
    };

    static Prepared write(const ProductionSnapshot& snapshot, const QString& path,
                          const QString& folderError, const std::atomic_bool& dropped)
    {
        Prepared prepared;
        // The writer knows how many lists it wrote: 16 MiB need not be read back to count them.
        const auto package = writeIPadProductionPackage(snapshot);
        if (!package) {
            prepared.failure = TransferStatus::failure(localizedAppString(
                snapshot.manualLists.isEmpty()
                    ? QStringLiteral("system.no.se.pudo.preparar.produccion.sin.marcas")
                    : QStringLiteral("system.no.se.pudo.preparar.produccion.ipad")));
            return prepared;
        }
        // Neither of these two is told as a failure: the user can change what is sent.
        const QByteArray& document = package->document;
        if (document.size() > kTransferMaximumDocumentBytes) {
            prepared.failure = TransferStatus::note(
                localizedAppString(QStringLiteral("system.produccion.demasiado.grande.wifi")));
            return prepared;
        }
        const qsizetype expected = snapshot.manualLists.size();
        if (package->listCount != expected) {
            prepared.failure = TransferStatus::note(onlySomeListsText(
                package->listCount, expected, "system.solo.n.de.m.listas.marcas.validas.fmt",
                "system.solo.n.de.m.listas.marcas.validas.one.fmt"));
            return prepared;
        }
        if (!folderError.isEmpty()) {
            prepared.failure = notSent(folderError);
            return prepared;
        }
        if (dropped.load())
            return prepared;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(document) != document.size() || !file.flush()) {
            prepared.failure = notSent(file.errorString());
            return prepared;
        }
        prepared.size = document.size();
        return prepared;
    }

    static TransferStatus notSent(const QString& description)
    {
        return TransferStatus::failure(
            localizedAppFormat(QStringLiteral("system.no.se.pudo.enviar.fmt"), {description}));
    }

    void proceed()
    {
        if (m_prepared->failure) {
            finish(*m_prepared->failure);
            return;
        }
        m_size = m_prepared->size;
        connectToPeer();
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
        m_service->m_browser->invite(*m_peer, m_service->m_transferSession, {},
                                     m_service->m_timings.invitationTimeoutMs);
        new ConnectionWait(
            m_service->m_transferSession, m_peer->displayName,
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
            if (peer.displayName == m_peer->displayName)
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
                     *m_peer, m_service->m_transferSession, 5, this,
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
        m_service->setLastTransferStatus(TransferStatus::note(localizedAppFormat(
            QStringLiteral("system.enviando.listas.kb.fmt"), {qint64(m_size / 1024)})));
        PeerSession* session = m_service->m_transferSession;
        if (!session) {
            // The offer went, the file cannot: not a success.
            fail(TransferFailure::noSession);
            return;
        }
        QPointer<ProductionSend> self(this);
        session->sendResource(m_file, kProductionResourceName, *m_peer,
                              [self](const std::optional<QString>& error) {
                                  if (!self)
                                      return;
                                  if (error)
                                      self->fail(*error);
                                  else
                                      self->finish(TransferStatus::note(localizedAppFormat(
                                          QStringLiteral("system.listas.enviadas.a.fmt"),
                                          {self->m_peer->displayName})));
                              });
    }

    void fail(const TransferSendError& error)
    {
        if (std::holds_alternative<QString>(error))
            qCDebug(lcWiFiTransfer).noquote()
                << QStringLiteral("⚠️ Wi‑Fi send: ") + describe(error);
        finish(notSent(describeForUser(error)));
    }

    void finish(const TransferStatus& status)
    {
        if (m_finished)
            return;
        m_finished = true;
        // The status first: removing 16 MiB from the disk's cache takes a few milliseconds.
        m_service->finishSend(status);
        m_folder.reset();
        deleteLater();
    }

    QuillmereWiFiTransferService* m_service;
    ProductionSnapshot m_snapshot;
    std::optional<PeerId> m_peer; // set by the press
    std::optional<Prepared> m_prepared;
    qint64 m_size = 0;
    std::shared_ptr<RecordedTemporaryDir> m_folder;
    std::shared_ptr<std::atomic_bool> m_dropped = std::make_shared<std::atomic_bool>(false);
    QString m_file;
    int m_polls = 0;
    bool m_finished = false;
};

QuillmereWiFiTransferService::~QuillmereWiFiTransferService()
{
    // Workers read the store and write into the send's folder: they end first.
    m_workers.waitForDone();
    // The send's private folder goes before the sessions it may still use.
    delete m_send.data();
    delete m_prepared.data();
}

void QuillmereWiFiTransferService::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit isSendingToiPadChanged();
}

void QuillmereWiFiTransferService::startSend(ProductionSend* send, const PeerId& peer)
{
    setSending(true);
    setLastTransferStatus(TransferStatus::note(
        localizedAppString(QStringLiteral("system.conectando.con.el.ipad"))));
    m_send = send;
    send->sendTo(peer);
}

void QuillmereWiFiTransferService::sendProduction(const ProductionSnapshot& snapshot,
                                                  const PeerId& peer)
{
    if (m_sending)
        return;
    auto* send = new ProductionSend(this, snapshot);
    startSend(send, peer);
    QTimer::singleShot(0, send, [send] { send->prepare(); });
}

quint64 QuillmereWiFiTransferService::prepareProduction(const ProductionSnapshot& snapshot)
{
    discardPreparedProduction(m_preparedId);
    m_prepared = new ProductionSend(this, snapshot);
    m_preparedId = ++m_nextPreparedId;
    m_prepared->prepare();
    return m_preparedId;
}

void QuillmereWiFiTransferService::discardPreparedProduction(quint64 preparation)
{
    if (preparation != m_preparedId || !m_prepared)
        return;
    m_prepared->drop();
    m_prepared = nullptr;
}

bool QuillmereWiFiTransferService::isProductionPrepared(quint64 preparation) const
{
    return preparation == m_preparedId && m_prepared && m_prepared->isPrepared();
}

bool QuillmereWiFiTransferService::sendPreparedProduction(quint64 preparation, const PeerId& peer)
{
    if (m_sending || preparation != m_preparedId || !m_prepared)
        return false;
    ProductionSend* send = m_prepared;
    m_prepared = nullptr;
    startSend(send, peer);
    return true;
}

void QuillmereWiFiTransferService::finishSend(const TransferStatus& status)
{
    setLastTransferStatus(status);
    setSending(false);
}
