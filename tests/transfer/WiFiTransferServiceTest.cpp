#include "transfer/TabletSimulatorProcess.h"

#include "storage/StoreTestSupport.h"
#include "support/PeerTestRig.h"

#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerPairings.h"
#include "transfer/QuillmereWiFiTransferService.h"
#include "transfer/TransferFailure.h"
#include "transfer/WiFiReceivedAnalysisBanner.h"
#include "transfer/WiFiSendToiPadSheet.h"

#include <QCryptographicHash>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Protocol = OrvendaleTransferProtocol;
using Service = QuillmereWiFiTransferService;

namespace {
QString writeTempFile(const QByteArray& bytes, const QString& name)
{
    const QString path = QDir(TestEnvironment::makeTempFolder()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray envelope(Protocol::MessageType type, std::optional<Protocol::Payload> payload = {},
                    qint64 version = 1)
{
    auto e = Protocol::Envelope::make(type, std::move(payload));
    e.protocolVersion = version;
    return e.encode();
}

// The service's private temporary folders that are still there.
QStringList leftTemporaryFolders()
{
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("quillmere-wifi-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

QString digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

const QDateTime kToday(QDate(2026, 3, 7), QTime(12, 0));

class WiFiTransferServiceTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // A temporary folder of its own: other tests send at the same time.
        m_savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", TestEnvironment::makeTempFolder(QStringLiteral("tmp")).toUtf8());
        identity = makeTestPeerIdentity(QStringLiteral("Quillmere · Prueba"));
        pairings = std::make_unique<PeerPairings>(*defaults);
    }

    Service& service(WiFiTransferTimings timings = {})
    {
        if (!m_service) {
            Service::Dependencies d;
            d.identity = identity;
            d.discovery = &discovery;
            d.persistence = &store();
            d.pairings = pairings.get();
            d.videoFilename = [](const QByteArray& data) -> std::optional<QString> {
                // A stand-in reader: the text after "video=" up to the end.
                const qsizetype at = data.indexOf("video=");
                if (at < 0)
                    return std::nullopt;
                return QString::fromUtf8(data.mid(at + 6));
            };
            d.listenAddress = QStringLiteral("127.0.0.1");
            d.timings = timings;
            d.titles = WiFiTransferTitles([] { return kToday; });
            m_service = std::make_unique<Service>(std::move(d));
        }
        return *m_service;
    }

    // A tablet process that invites the listening service and runs `script` once connected.
    std::unique_ptr<TabletSimulatorProcess> invitingTablet(const QStringList& script,
                                                            const QString& name = {},
                                                            const QString& keyFolder = {})
    {
        if (!service().isListening())
            service().startListening();
        QStringList arguments{QStringLiteral("--invite-port"),
                              QString::number(service().listenerPort()),
                              QStringLiteral("--invite-fp"),
                              identity.fingerprint,
                              QStringLiteral("--invite-name"),
                              identity.displayName};
        if (!name.isEmpty())
            arguments << QStringLiteral("--name") << name;
        if (!script.isEmpty())
            arguments << QStringLiteral("--script")
                      << writeTempFile(script.join(u'\n').toUtf8(), QStringLiteral("script.txt"));
        return std::make_unique<TabletSimulatorProcess>(arguments, 30000, keyFolder);
    }

    // A script line that sends this envelope.
    static QString sendLine(const QByteArray& bytes)
    {
        return QStringLiteral("send ") + writeTempFile(bytes, QStringLiteral("message.json"));
    }

    bool acceptInvitation()
    {
        if (!QTest::qWaitFor([&] { return service().pendingInvitation().has_value(); }, 10000))
            return false;
        service().respondToInvitation(true);
        return true;
    }

    // The messages the tablet received, decoded, in order.
    static QList<Protocol::Envelope> messages(const TabletSimulatorProcess& tablet)
    {
        QList<Protocol::Envelope> found;
        for (const QString& line : tablet.lines())
            if (line.startsWith(u"message "))
                found.append(Protocol::Envelope::decode(line.mid(8).toUtf8()));
        return found;
    }
    static bool waitForMessages(const TabletSimulatorProcess& tablet, qsizetype count,
                                int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return messages(tablet).size() >= count; }, timeoutMs);
    }

    AnalysisSnapshot storeAnalysis(const QString& videoFilename)
    {
        AnalysisSnapshot analysis = makeAnalysis(videoFilename, 2);
        store().saveAnalysis(analysis, std::nullopt);
        return analysis;
    }

    void TearDown() override
    {
        m_service.reset();
        if (m_savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmp);
        StoreFixture::TearDown();
    }

    QByteArray m_savedTmp;
    PeerIdentity identity;
    LoopbackPeerDiscovery discovery;
    std::unique_ptr<PeerPairings> pairings;
    std::unique_ptr<Service> m_service;
};
} // namespace

TEST_F(WiFiTransferServiceTest, HelloOfferConflictRenameAndPayloadOverOneSession)
{
    const AnalysisSnapshot stored = storeAnalysis(QStringLiteral("final.mp4"));
    Protocol::Payload offer;
    offer.mediaId = stored.media.id;
    offer.displayTitle = QStringLiteral("Final");
    Protocol::Payload analysis;
    analysis.displayTitle = QStringLiteral("Otro título");
    analysis.snapshotJSON = QStringLiteral("{\"a\":1} video=final.mp4");
    auto tablet = invitingTablet({sendLine(envelope(Protocol::MessageType::hello)),
                                  sendLine(envelope(Protocol::MessageType::analysisOffer, offer)),
                                  QStringLiteral("wait 1500"),
                                  sendLine(envelope(Protocol::MessageType::analysisPayload,
                                                    analysis)),
                                  QStringLiteral("wait 20000")});
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service().pendingConflict().has_value(); }, 10000));
    const QString title = QStringLiteral("Final (iPad %1)")
                              .arg(QLocale().toString(kToday.date(), QStringLiteral("d/M/yy")));
    EXPECT_EQ(service().pendingConflict()->existingTitle, QStringLiteral("Final"));
    EXPECT_EQ(service().pendingConflict()->proposedRename, title);
    EXPECT_EQ(service().pendingConflict()->peerDisplayName, QStringLiteral("iPad de prueba"));
    service().respondToConflict(true);
    EXPECT_FALSE(service().pendingConflict());

    ASSERT_TRUE(waitForMessages(*tablet, 4));
    const auto received = messages(*tablet);
    ASSERT_EQ(received.size(), 4);
    EXPECT_EQ(received[0].messageType, Protocol::MessageType::hello);
    EXPECT_EQ(received[0].payload, Protocol::Payload::hello(computerName()));
    EXPECT_EQ(received[0].payload->appName, QStringLiteral("Quillmere"));
    EXPECT_EQ(received[0].payload->platform, QStringLiteral("macOS"));
    EXPECT_EQ(received[1].messageType, Protocol::MessageType::conflictResponse);
    Protocol::Payload response;
    response.renameTo = title;
    response.decision = QStringLiteral("acceptRename");
    EXPECT_EQ(received[1].payload, response);
    EXPECT_EQ(received[2].messageType, Protocol::MessageType::offerAccepted);
    EXPECT_FALSE(received[2].payload);
    EXPECT_EQ(received[3].messageType, Protocol::MessageType::ack);
    EXPECT_EQ(received[3].payload->importedDisplayName, title);
    ASSERT_TRUE(service().receivedAnalysis());
    EXPECT_EQ(service().receivedAnalysis()->analysisData, analysis.snapshotJSON->toUtf8());
    EXPECT_EQ(service().receivedAnalysis()->renamedDisplayName, title);
    EXPECT_EQ(service().receivedAnalysis()->suggestedVideoFilename, QStringLiteral("final.mp4"));
    EXPECT_EQ(service().receivedAnalysis()->peerDisplayName, QStringLiteral("iPad de prueba"));
}


namespace {
Protocol::Payload analysisText(const QString& text, const std::optional<QString>& title = {})
{
    Protocol::Payload payload;
    payload.snapshotJSON = text;
    payload.displayTitle = title;
    return payload;
}

Protocol::Payload videoOffer(const QString& videoFilename)
{
    Protocol::Payload payload;
    payload.videoFilename = videoFilename;
    return payload;
}

// The error codes and acks in the order the tablet got them, as short words.
QStringList replyWords(const QList<Protocol::Envelope>& envelopes)
{
    QStringList words;
    for (const auto& e : envelopes) {
        QString word = QString::fromLatin1(Protocol::messageTypeName(e.messageType));
        if (e.payload && e.payload->errorCode) {
            word += u':' + QString::fromLatin1(Protocol::errorCodeName(*e.payload->errorCode));
            EXPECT_EQ(e.payload->errorMessage, Protocol::errorMessage(*e.payload->errorCode));
        }
        words.append(word);
    }
    return words;
}
} // namespace

TEST_F(WiFiTransferServiceTest, OffersAndPayloadsAreAnsweredByTheRulesAndAtMostFourWait)
{
    storeAnalysis(QStringLiteral("match.mp4"));
    const qint64 max = kTransferMaximumDocumentBytes;
    Protocol::Payload unknownMedia;
    unknownMedia.mediaId = QUuid::createUuid();
    unknownMedia.displayTitle = QStringLiteral("Nuevo");
    QStringList script{
        sendLine(envelope(Protocol::MessageType::analysisOffer, unknownMedia)),
        sendLine(envelope(Protocol::MessageType::analysisOffer,
                          videoOffer(QStringLiteral(" Match.MP4 ")))),
        QStringLiteral("wait 300"),
        sendLine(envelope(Protocol::MessageType::analysisOffer,
                          videoOffer(QStringLiteral("match.mov")))),
        sendLine(envelope(Protocol::MessageType::analysisOffer, videoOffer(QStringLiteral("  ")))),
        sendLine(envelope(Protocol::MessageType::hello, std::nullopt, 2)),
        sendLine(envelope(Protocol::MessageType::analysisPayload)),
        sendLine(envelope(Protocol::MessageType::analysisPayload, Protocol::Payload{})),
        sendLine(envelope(Protocol::MessageType::analysisPayload, analysisText({}))),
        sendLine(envelope(Protocol::MessageType::analysisPayload,
                          analysisText(QString(max + 1, u'a')))),
        sendLine(envelope(Protocol::MessageType::analysisPayload,
                          analysisText(QString(max, u'a'), QStringLiteral("Grande")))),
        QStringLiteral("text not an envelope"),
        sendLine(envelope(Protocol::MessageType::ack)),
    };
    for (int i = 0; i < 4; ++i)
        script << sendLine(envelope(Protocol::MessageType::analysisPayload,
                                    analysisText(QStringLiteral("{} video=v%1.mp4").arg(i))));
    script << QStringLiteral("wait 30000");
    QList<std::optional<WiFiAnalysisConflictPrompt>> conflicts;
    QObject::connect(&service(), &Service::pendingConflictChanged,
                     [&] { conflicts.append(service().pendingConflict()); });
    auto tablet = invitingTablet(script);
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(waitForMessages(*tablet, 13, 30000));
    EXPECT_EQ(replyWords(messages(*tablet)),
              (QStringList{"offerAccepted", "offerAccepted", "offerAccepted",
                           "error:unsupportedVersion", "error:invalidPayload",
                           "error:invalidPayload", "error:invalidPayload", "error:payloadTooLarge",
                           "ack", "ack", "ack", "ack", "error:receiverBusy"}));
    // The video-name conflict came and went with the next offer.
    ASSERT_EQ(conflicts.size(), 2);
    ASSERT_TRUE(conflicts[0]);
    EXPECT_EQ(conflicts[0]->existingTitle, QStringLiteral("match.mp4"));
    EXPECT_EQ(conflicts[0]->proposedRename,
              QStringLiteral("Match (iPad %1)")
                  .arg(QLocale().toString(kToday.date(), QStringLiteral("d/M/yy"))));
    EXPECT_FALSE(conflicts[1]);
    EXPECT_EQ(messages(*tablet)[8].payload->importedDisplayName, QStringLiteral("Grande"));

    // Arrival order; each opened or discarded one shows the next.
    ASSERT_EQ(service().waitingAnalysisCount(), 4);
    EXPECT_EQ(service().receivedAnalysis()->analysisData.size(), max);
    EXPECT_FALSE(service().receivedAnalysis()->renamedDisplayName);
    for (int i = 0; i < 3; ++i) {
        service().clearReceivedAnalysis();
        EXPECT_EQ(service().receivedAnalysis()->suggestedVideoFilename,
                  QStringLiteral("v%1.mp4").arg(i));
    }
    service().clearReceivedAnalysis();
    EXPECT_FALSE(service().receivedAnalysis());
}

TEST_F(WiFiTransferServiceTest, OffersAreHandledInArrivalOrderWhateverTheirStoreReadsCost)
{
    // The store is read on a worker: an offer of a known media id is answered from the index,
    // one of a new video reads every stored analysis, and still the later offer decides.
    const AnalysisSnapshot stored = storeAnalysis(QStringLiteral("final.mp4"));
    for (int i = 0; i < 20; ++i)
        storeAnalysis(QStringLiteral("partido %1.mp4").arg(i));
    store().listAnalysisFiles();
    Protocol::Payload known;
    known.mediaId = stored.media.id;
    Protocol::Payload unknown = videoOffer(QStringLiteral("otro.mp4"));
    unknown.mediaId = QUuid::createUuid();
    QList<std::optional<WiFiAnalysisConflictPrompt>> conflicts;
    QObject::connect(&service(), &Service::pendingConflictChanged,
                     [&] { conflicts.append(service().pendingConflict()); });
    auto tablet = invitingTablet({sendLine(envelope(Protocol::MessageType::analysisOffer, known)),
                                  sendLine(envelope(Protocol::MessageType::analysisOffer, unknown)),
                                  QStringLiteral("wait 20000")});
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(waitForMessages(*tablet, 1));
    EXPECT_FALSE(waitForMessages(*tablet, 2, 300));
    EXPECT_EQ(replyWords(messages(*tablet)), QStringList{"offerAccepted"});
    ASSERT_EQ(conflicts.size(), 2);
    EXPECT_TRUE(conflicts[0]);
    EXPECT_FALSE(conflicts[1]);
}

TEST_F(WiFiTransferServiceTest, ADeclinedConflictCancelsTheImportAndForgetsTheOffer)
{
    const AnalysisSnapshot stored = storeAnalysis(QStringLiteral("final.mp4"));
    Protocol::Payload offer;
    offer.mediaId = stored.media.id;
    auto tablet = invitingTablet({sendLine(envelope(Protocol::MessageType::analysisOffer, offer)),
                                  QStringLiteral("wait 1500"),
                                  sendLine(envelope(Protocol::MessageType::analysisPayload,
                                                    analysisText("{}", QStringLiteral("Suyo")))),
                                  QStringLiteral("wait 20000")});
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service().pendingConflict().has_value(); }, 10000));
    EXPECT_EQ(service().pendingConflict()->existingTitle, QStringLiteral("Análisis"));
    service().respondToConflict(false);
    ASSERT_TRUE(waitForMessages(*tablet, 2));
    EXPECT_EQ(replyWords(messages(*tablet)), (QStringList{"error:conflictCancelled", "ack"}));
    EXPECT_EQ(messages(*tablet)[1].payload->importedDisplayName, QStringLiteral("Suyo"));
    EXPECT_FALSE(service().receivedAnalysis()->renamedDisplayName);
    // Nothing left to answer: a late answer sends nothing.
    service().respondToConflict(true);
    EXPECT_FALSE(waitForMessages(*tablet, 3, 300));
}

TEST_F(WiFiTransferServiceTest, AnotherPeersPayloadGetsNoneOfTheAcceptedRename)
{
    const AnalysisSnapshot stored = storeAnalysis(QStringLiteral("final.mp4"));
    Protocol::Payload offer;
    offer.mediaId = stored.media.id;
    offer.displayTitle = QStringLiteral("Final");
    auto offering = invitingTablet(
        {sendLine(envelope(Protocol::MessageType::analysisOffer, offer)), QStringLiteral("wait 4000"),
         sendLine(envelope(Protocol::MessageType::analysisPayload, analysisText("{\"a\":1}"))),
         QStringLiteral("wait 20000")},
        QStringLiteral("iPad de Ana"));
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service().pendingConflict().has_value(); }, 10000));
    const QString title = service().pendingConflict()->proposedRename;
    service().respondToConflict(true);
    auto other = invitingTablet(
        {sendLine(envelope(Protocol::MessageType::analysisPayload,
                           analysisText("{\"b\":2}", QStringLiteral("Ajeno")))),
         QStringLiteral("wait 20000")},
        QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(waitForMessages(*other, 1));
    EXPECT_EQ(messages(*other)[0].payload->importedDisplayName, QStringLiteral("Ajeno"));
    ASSERT_TRUE(waitForMessages(*offering, 3));
    EXPECT_EQ(messages(*offering)[2].payload->importedDisplayName, title);
    ASSERT_EQ(service().waitingAnalysisCount(), 2);
    EXPECT_EQ(service().receivedAnalysis()->peerDisplayName, QStringLiteral("iPad de Luis"));
    EXPECT_FALSE(service().receivedAnalysis()->renamedDisplayName);
    service().clearReceivedAnalysis();
    EXPECT_EQ(service().receivedAnalysis()->renamedDisplayName, title);
}

TEST_F(WiFiTransferServiceTest, OnlyAPairedChalkvaneKeyIsLetInWithoutAskingAndASecondAskDeclinesTheFirst)
{
    const QString name = QStringLiteral("Chalkvane de Ana");
    const QString keyFolder = TestEnvironment::makeTempFolder(QStringLiteral("chalkvane"));
    QString error;
    const auto key = PeerIdentity::loadOrCreate(QDir(keyFolder).filePath(QStringLiteral("key.pem")),
                                                name, &error);
    ASSERT_TRUE(key);
    pairings->pair(PeerId{name, key->fingerprint});
    auto paired = invitingTablet({}, name, keyFolder);
    EXPECT_TRUE(paired->waitForLine(QStringLiteral("state Quillmere · Prueba 2")));
    EXPECT_FALSE(service().pendingInvitation());

    // The same name under another key asks; so does a newer invitation, declining the older.
    auto impostor = invitingTablet({}, name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service().pendingInvitation().has_value(); }, 10000));
    EXPECT_EQ(service().pendingInvitation()->peerDisplayName, name);
    const QUuid first = service().pendingInvitation()->id;
    auto later = invitingTablet({}, QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service().pendingInvitation()->id != first; }, 10000));
    EXPECT_TRUE(impostor->waitForLine(QStringLiteral("state Quillmere · Prueba 0")));
    EXPECT_FALSE(impostor->waitForLine(QStringLiteral("state Quillmere · Prueba 2"), 200));
    service().respondToInvitation(true);
    EXPECT_TRUE(later->waitForLine(QStringLiteral("state Quillmere · Prueba 2")));
    EXPECT_FALSE(service().pendingInvitation());
}

TEST_F(WiFiTransferServiceTest, DataOnTheTransferSessionIsIgnored)
{
    service().startListening();
    EXPECT_NE(service().listenerSession(), nullptr);
    service().startBrowsing();
    ASSERT_NE(service().transferSession(), nullptr);
    emit service().transferSession()->dataReceived(envelope(Protocol::MessageType::analysisPayload,
                                                            analysisText("{}")),
                                                   PeerId{QStringLiteral("iPad"), {}});
    QTest::qWait(100);
    EXPECT_FALSE(service().receivedAnalysis());
    service().stopListening();
    EXPECT_FALSE(service().isListening());
    EXPECT_EQ(service().listenerSession(), nullptr);
}

namespace {
// A production of the given lists, each of `clips` clips linked to marks; lists named in
// `markless` have their marks gone.
ProductionSnapshot sendableProduction(int lists, int clips = 1, QSet<int> markless = {})
{
    ProductionSnapshot production;
    production.mediaId = QUuid::createUuid();
    production.customName = QStringLiteral("Partido");
    for (int i = 0; i < lists; ++i) {
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista %1").arg(i);
        for (int c = 0; c < clips; ++c) {
            const Mark mark = makeMark(*production.mediaId, 1000 * c, 1000 * c + 500);
            if (!markless.contains(i))
                production.marks.append(mark);
            list.items.append(makeClipItem(mark.id, c));
        }
        production.manualLists.append(list);
    }
    return production;
}

// The same production grown to exactly `bytes` bytes of package.
ProductionSnapshot productionOfSize(qint64 bytes)
{
    ProductionSnapshot production = sendableProduction(1);
    const qint64 base = PersistenceManager::buildIPadProductionPackage(production)->size();
    // Grown where no screen shows it: the sheet lists the names.
    production.manualLists[0].items[0].clipDescription = QString(bytes - base - 21, u'x');
    EXPECT_EQ(PersistenceManager::buildIPadProductionPackage(production)->size(), bytes);
    return production;
}

struct AdvertisingTablet {
    std::unique_ptr<TabletSimulatorProcess> process;
    PeerId peer;
};
} // namespace

class WiFiTransferSendTest : public WiFiTransferServiceTest {
protected:
    // A tablet advertising on 127.0.0.1, found by the browsing service.
    AdvertisingTablet advertisingTablet(QStringList arguments, const QString& name = {})
    {
        AdvertisingTablet tablet;
        const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("tablet-received"));
        arguments << QStringLiteral("--advertise") << QStringLiteral("--resource-folder")
                  << folder;
        if (!name.isEmpty())
            arguments << QStringLiteral("--name") << name;
        tablet.process = std::make_unique<TabletSimulatorProcess>(arguments);
        const auto port = tablet.process->waitForLine(QStringLiteral("port "));
        const auto fingerprint = tablet.process->waitForLine(QStringLiteral("fingerprint "));
        EXPECT_TRUE(port && fingerprint);
        if (!port || !fingerprint)
            return tablet;
        const QString shown = name.isEmpty() ? QStringLiteral("iPad de prueba") : name;
        const qsizetype before = service().discoverediPadPeers().size();
        discovery.addService({shown + *fingerprint,
                              QStringLiteral("127.0.0.1"),
                              quint16(port->toUInt()),
                              {{QStringLiteral("role"), "ipad"},
                               {QStringLiteral("name"), shown.toUtf8()},
                               {QStringLiteral("fp"), fingerprint->toLatin1()},
                               {QStringLiteral("v"), "1"}}});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return service().discoverediPadPeers().size() > before; }, 2000));
        if (service().discoverediPadPeers().size() > before)
            tablet.peer = service().discoverediPadPeers().last();
        return tablet;
    }

    // Sends and returns every status the send published, the last one final.
    QStringList send(const ProductionSnapshot& production, const PeerId& peer,
                     int timeoutMs = 20000)
    {
        QStringList statuses;
        auto connection = QObject::connect(&service(), &Service::lastTransferStatusChanged, [&] {
            statuses.append(service().lastTransferStatus().value_or(QString()));
        });
        service().sendProduction(production, peer);
        EXPECT_TRUE(service().isSendingToiPad());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !service().isSendingToiPad(); }, timeoutMs));
        QObject::disconnect(connection);
        return statuses;
    }
};

TEST_F(WiFiTransferSendTest, AProductionReachesTheTabletAsOfferThenIdenticalResource)
{
    service().startBrowsing();
    auto tablet = advertisingTablet({});
    ASSERT_FALSE(tablet.peer.displayName.isEmpty());
    const ProductionSnapshot production = productionOfSize(5000);
    const QByteArray package = *PersistenceManager::buildIPadProductionPackage(production);
    const QStringList statuses = send(production, tablet.peer);
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Conectando con el iPad…"),
                                     QStringLiteral("Enviando listas (4 KB)…"),
                                     QStringLiteral("Listas enviadas a iPad de prueba.")}));
    EXPECT_EQ(tablet.process->waitForLine(QStringLiteral("resource ")),
              QStringLiteral("quillmere-production.json 5000 %1").arg(digest(package)));
    const auto offers = messages(*tablet.process);
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0].messageType, Protocol::MessageType::productionOffer);
    Protocol::Payload offer;
    offer.mediaId = production.mediaId;
    offer.displayTitle = QStringLiteral("Partido");
    offer.byteCount = 5000;
    EXPECT_EQ(offers[0].payload, offer);
    EXPECT_TRUE(leftTemporaryFolders().isEmpty()) << leftTemporaryFolders().join(u' ').toStdString();

    // Connected already: sent again without a second invitation.
    EXPECT_EQ(send(sendableProduction(2), tablet.peer).last(),
              QStringLiteral("Listas enviadas a iPad de prueba."));
    EXPECT_EQ(tablet.process->lines().filter(QStringLiteral("invitation ")).size(), 1);
    EXPECT_TRUE(leftTemporaryFolders().isEmpty());
}

TEST_F(WiFiTransferSendTest, EveryFailureEndsWithItsSentenceAndNothingLeftBehind)
{
    WiFiTransferTimings quick;
    quick.connectionWaitMs = 600;
    quick.invitationTimeoutMs = 600;
    service(quick).startBrowsing();
    const QString failed = QStringLiteral("No se pudo enviar: ");
    struct Case {
        const char* name;
        QStringList tabletArguments; // no tablet when empty
        ProductionSnapshot production;
        QString status;
        bool stopBrowsing = false;
    };
    const QList<Case> cases{
        {"declining", {QStringLiteral("--answer"), QStringLiteral("decline")},
         sendableProduction(1), failed + transferFailureDescription(TransferFailure::connectionTimeout)},
        {"never answering", {QStringLiteral("--answer"), QStringLiteral("ignore")},
         sendableProduction(1), failed + transferFailureDescription(TransferFailure::connectionTimeout)},
        {"browser stopped", {QStringLiteral("--answer"), QStringLiteral("accept")},
         sendableProduction(1), failed + transferFailureDescription(TransferFailure::browserInactive),
         true},
        {"too large", {}, productionOfSize(kTransferMaximumDocumentBytes + 1),
         QStringLiteral("La producción es demasiado grande para enviar por Wi\u2011Fi.")},
        {"lists lost", {}, sendableProduction(3, 1, {1}),
         QStringLiteral("Solo 2 de 3 listas tienen marcas válidas para enviar.")},
        {"no lists", {}, ProductionSnapshot{},
         QStringLiteral("No se pudo preparar la producción: las listas no tienen marcas enlazadas "
                        "al análisis.")},
        {"no marks", {}, sendableProduction(2, 1, {0, 1}),
         QStringLiteral("No se pudo preparar la producción para el iPad.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertisingTablet tablet;
        PeerId peer{QStringLiteral("iPad ausente"), QString(64, u'a')};
        if (!c.tabletArguments.isEmpty()) {
            tablet = advertisingTablet(c.tabletArguments, QStringLiteral("iPad ") + c.name);
            peer = tablet.peer;
        }
        if (c.stopBrowsing)
            service().stopBrowsing();
        EXPECT_EQ(send(c.production, peer).last(), c.status);
        EXPECT_TRUE(leftTemporaryFolders().isEmpty());
        if (c.stopBrowsing)
            service().startBrowsing();
        if (tablet.process) {
            EXPECT_FALSE(tablet.process->waitForLine(QStringLiteral("resource "), 50));
        }
    }
}

TEST_F(WiFiTransferSendTest, ATabletLeavingMidResourceFailsTheSend)
{
    service().startBrowsing();
    auto tablet = advertisingTablet(
        {QStringLiteral("--drop-resource-after"), QString::number(1024 * 1024)});
    const QStringList statuses = send(productionOfSize(8 * 1024 * 1024), tablet.peer, 30000);
    EXPECT_TRUE(statuses.last().startsWith(QStringLiteral("No se pudo enviar: ")))
        << statuses.last().toStdString();
    EXPECT_TRUE(tablet.process->waitForLine(QStringLiteral("dropping")));
    EXPECT_TRUE(leftTemporaryFolders().isEmpty());
}

TEST_F(WiFiTransferSendTest, AnEarlierWaitsTimerNeverEndsALaterWait)
{
    WiFiTransferTimings timings;
    timings.connectionWaitMs = 1500;
    timings.invitationTimeoutMs = 1500;
    service(timings).startBrowsing();
    auto quick = advertisingTablet({}, QStringLiteral("iPad rápido"));
    auto silent = advertisingTablet({QStringLiteral("--answer"), QStringLiteral("ignore")},
                                    QStringLiteral("iPad mudo"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(send(sendableProduction(1), quick.peer).last(),
              QStringLiteral("Listas enviadas a iPad rápido."));
    const qint64 secondStart = clock.elapsed();
    send(sendableProduction(1), silent.peer);
    // Its own full wait, not what was left of the first one's.
    EXPECT_GE(clock.elapsed() - secondStart, 1400);
}

namespace {
// The lists of `production` offered by the sheet, and a builder that keeps the asked lists as
// the store's would (lists are looked up at the moment of the press).
struct SheetLists {
    ProductionSnapshot production;
    QList<WiFiSendableProductionList> offered;
    int builds = 0;
    WiFiSendToiPadSheet::SnapshotBuilder builder()
    {
        return [this](const QList<QUuid>& ids) -> std::optional<ProductionSnapshot> {
            ++builds;
            ProductionSnapshot kept = production;
            kept.manualLists.clear();
            for (const ProductionList& list : production.manualLists)
                if (ids.contains(list.id) && !list.items.isEmpty())
                    kept.manualLists.append(list);
            if (kept.manualLists.isEmpty())
                return std::nullopt;
            return kept;
        };
    }
    explicit SheetLists(ProductionSnapshot p) : production(std::move(p))
    {
        for (const ProductionList& list : production.manualLists)
            offered.append({list.id, list.name, int(list.items.size())});
    }
    // The tablet's line for the package of these lists as the production stands now.
    QString resourceLine(const QList<int>& chosen)
    {
        QList<QUuid> ids;
        for (int i : chosen)
            ids.append(production.manualLists[i].id);
        const int counted = builds;
        const QByteArray package = *PersistenceManager::buildIPadProductionPackage(*builder()(ids));
        builds = counted;
        return QStringLiteral("quillmere-production.json %1 %2").arg(package.size()).arg(digest(package));
    }
};

// The resources the tablet received, in order, as "name size digest".
QStringList receivedResources(const TabletSimulatorProcess& tablet)
{
    QStringList found;
    for (const QString& line : tablet.lines())
        if (line.startsWith(u"resource "))
            found.append(line.mid(9));
    return found;
}
} // namespace

TEST_F(WiFiTransferSendTest, TheSheetSendsTheTickedListsToThePressedTablet)
{
    SheetLists lists(sendableProduction(3, 2));
    WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
    sheet.show();
    EXPECT_TRUE(service().isBrowsing());
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("3 listas · 6 clips seleccionados"));
    auto first = advertisingTablet({}, QStringLiteral("iPad de Ana"));
    auto second = advertisingTablet({}, QStringLiteral("iPad de Luis"));
    QPushButton* row = sheet.tabletRow(QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(row && sheet.tabletRow(QStringLiteral("iPad de Ana")));

    sheet.findChild<QPushButton*>(QStringLiteral("selectNoLists"))->click();
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("Selecciona al menos una lista."));
    EXPECT_FALSE(row->isEnabled());
    sheet.findChild<QPushButton*>(QStringLiteral("selectAllLists"))->click();
    EXPECT_TRUE(row->isEnabled());

    // One list lost its clip after the sheet was built, and the store said so.
    lists.production.manualLists[2].items.clear();
    sheet.productionChanged();
    row->click();
    EXPECT_FALSE(service().isSendingToiPad());
    EXPECT_EQ(service().lastTransferStatus(),
              QStringLiteral("Solo 2 de 3 listas tienen clips con marcas válidas."));
    auto* status = sheet.findChild<QLabel*>(QStringLiteral("transferStatus"));
    EXPECT_TRUE(status->isVisibleTo(&sheet));
    EXPECT_FALSE(WiFiSendToiPadSheet::isFailureStatus(status->text()));

    // Untick the lost one: the two left go.
    auto checks = sheet.findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 3);
    checks[2]->click();
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("2 listas · 4 clips seleccionados"));
    row->click();
    EXPECT_TRUE(service().isSendingToiPad());
    EXPECT_FALSE(sheet.findChild<QPushButton*>(QStringLiteral("tabletRow")) &&
                 sheet.tabletRow(QStringLiteral("iPad de Ana"))->isVisibleTo(&sheet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isSendingToiPad(); }, 20000));
    EXPECT_EQ(status->text(), QStringLiteral("Listas enviadas a iPad de Luis."));
    EXPECT_TRUE(second.process->waitForLine(QStringLiteral("resource quillmere-production.json")));
    EXPECT_FALSE(first.process->waitForLine(QStringLiteral("invitation"), 50));
    sheet.dismiss();
    EXPECT_FALSE(service().isBrowsing());
    EXPECT_TRUE(service().discoverediPadPeers().isEmpty());
}

TEST_F(WiFiTransferSendTest, AListWhoseMarksAreGoneIsCountedOutBeforeTheSend)
{
    SheetLists lists(sendableProduction(3, 1, {1}));
    WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
    sheet.show();
    sheet.sendTo(PeerId{QStringLiteral("iPad"), QString(64, u'b')});
    EXPECT_FALSE(service().isSendingToiPad());
    EXPECT_EQ(service().lastTransferStatus(),
              QStringLiteral("Solo 2 de 3 listas tienen clips con marcas válidas."));

    SheetLists none(ProductionSnapshot{});
    WiFiSendToiPadSheet empty(&service(), none.offered, none.builder());
    empty.show();
    EXPECT_FALSE(empty.findChild<QLabel*>(QStringLiteral("selectionSummary")));
    for (const QString& text : {QStringLiteral("No se pudo enviar: x"),
                                QStringLiteral("Upload FAILED"), QStringLiteral("could NOT")})
        EXPECT_TRUE(WiFiSendToiPadSheet::isFailureStatus(text));
    EXPECT_FALSE(WiFiSendToiPadSheet::isFailureStatus(QStringLiteral("Listas enviadas a X.")));
}

namespace {
// Lists of two clips each, the first clip large enough that a preparation is still running when
// the choice changes.
ProductionSnapshot slowToPrepare(int lists)
{
    ProductionSnapshot production = sendableProduction(lists, 2);
    production.manualLists[0].items[0].clipDescription = QString(4 * 1024 * 1024, u'x');
    return production;
}
} // namespace

TEST_F(WiFiTransferSendTest, TheSheetSendsThePackagePreparedForTheNewestChoice)
{
    SheetLists lists(slowToPrepare(3));
    WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
    sheet.show();
    auto tablet = advertisingTablet({});
    QPushButton* row = sheet.tabletRow(QStringLiteral("iPad de prueba"));
    ASSERT_TRUE(row);
    // Answers how many snapshots the press itself took. The sheet prepares again once the send
    // is over, so later counts tell nothing of the press.
    const auto sendAndWait = [&](qsizetype resources) {
        const int before = lists.builds;
        row->click();
        const int builtByThePress = lists.builds - before;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !service().isSendingToiPad(); }, 20000));
        EXPECT_EQ(service().lastTransferStatus(),
                  QStringLiteral("Listas enviadas a iPad de prueba."));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return receivedResources(*tablet.process).size() == resources; }, 5000));
        return builtByThePress;
    };

    // Prepared while the sheet is open: the press builds nothing and the package goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    EXPECT_EQ(leftTemporaryFolders().size(), 1);
    const int builds = lists.builds;
    EXPECT_EQ(sendAndWait(1), 0);
    EXPECT_EQ(receivedResources(*tablet.process).value(0), lists.resourceLine({0, 1, 2}));

    // Prepared again once the send is over; the choice changes while that runs, and the press
    // comes before the new choice's package is written: only the newest goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.builds > builds; }, 5000));
    auto checks = sheet.findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 3);
    checks[0]->click();
    sendAndWait(2);
    EXPECT_EQ(receivedResources(*tablet.process).value(1), lists.resourceLine({1, 2}));

    // A change of the production after its package was written: the changed one goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    lists.production.manualLists[1].name = QStringLiteral("Defensa");
    sheet.productionChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    sendAndWait(3);
    EXPECT_EQ(receivedResources(*tablet.process).value(2), lists.resourceLine({1, 2}));
    EXPECT_NE(lists.resourceLine({1, 2}), receivedResources(*tablet.process).value(1));

    // Every package prepared and not sent is gone with its folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    sheet.dismiss();
    EXPECT_TRUE(QTest::qWaitFor([&] { return leftTemporaryFolders().isEmpty(); }, 5000))
        << leftTemporaryFolders().join(u' ').toStdString();
}

TEST_F(WiFiTransferSendTest, APreparedFileGoesWithAChangedChoiceAClosedSheetAndTheService)
{
    SheetLists lists(slowToPrepare(2));
    {
        WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
        auto checks = sheet.findChildren<QCheckBox*>();
        for (QCheckBox* check : {checks[0], checks[1], checks[0], checks[1]}) {
            check->click();
            QTest::qWait(5);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return leftTemporaryFolders().size() == 1; }, 5000));
        sheet.dismiss();
        EXPECT_TRUE(leftTemporaryFolders().isEmpty());
    }
    {
        // Closed while its package is still being written.
        auto sheet = std::make_unique<WiFiSendToiPadSheet>(&service(), lists.offered,
                                                           lists.builder());
        sheet->show();
        QCoreApplication::processEvents();
        sheet.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return leftTemporaryFolders().isEmpty(); }, 5000));
    }
    {
        // The application quits with the sheet open.
        WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
        m_service.reset();
        EXPECT_TRUE(leftTemporaryFolders().isEmpty());
        EXPECT_FALSE(sheet.isSendPrepared());
    }
}

TEST_F(WiFiTransferSendTest, AFailureFoundWhilePreparingIsTheStatusOfThePress)
{
    struct Case {
        const char* name;
        ProductionSnapshot production;
        bool builds;
        QString status;
    };
    const QList<Case> cases{
        {"too large", productionOfSize(kTransferMaximumDocumentBytes + 1), true,
         QStringLiteral("La producción es demasiado grande para enviar por Wi\u2011Fi.")},
        {"no snapshot", sendableProduction(1), false,
         QStringLiteral("No se pudieron preparar las listas seleccionadas (faltan marcas en el "
                        "análisis).")},
        {"marks gone", sendableProduction(2, 1, {0}), true,
         QStringLiteral("Solo 1 de 2 listas tienen clips con marcas válidas.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetLists lists(c.production);
        WiFiSendToiPadSheet::SnapshotBuilder builder = lists.builder();
        if (!c.builds)
            builder = [](const QList<QUuid>&) { return std::optional<ProductionSnapshot>(); };
        WiFiSendToiPadSheet sheet(&service(), lists.offered, builder);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
        sheet.sendTo(PeerId{QStringLiteral("iPad ausente"), QString(64, u'c')});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !service().isSendingToiPad(); }, 10000));
        EXPECT_EQ(service().lastTransferStatus(), c.status);
        auto* status = sheet.findChild<QLabel*>(QStringLiteral("transferStatus"));
        EXPECT_EQ(status->text(), c.status);
        EXPECT_TRUE(status->isVisibleTo(&sheet));
        EXPECT_TRUE(leftTemporaryFolders().isEmpty());
        sheet.dismiss();
    }
}

TEST(WiFiReceivedAnalysisBanner, ShowsTheNameAsPlainTextAndOnlyCallsItsActions)
{
    int opened = 0;
    int dismissed = 0;
    const QString name = QStringLiteral("<a href='file:///etc'>%1 \u202Eevil</a>");
    WiFiReceivedAnalysisBanner banner(name, [&] { ++opened; }, [&] { ++dismissed; });
    banner.resize(600, banner.sizeHint().height());
    banner.show();
    auto* label = banner.findChild<QLabel*>(QStringLiteral("receivedAnalysisPeerName"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    banner.openButton()->click();
    banner.dismissButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(banner.isVisible());
    // The side margins let clicks through.
    EXPECT_FALSE(banner.mask().contains(QPoint(4, 10)));
    EXPECT_TRUE(banner.mask().contains(QPoint(300, 10)));
}
