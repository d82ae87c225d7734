// The transfer service over a real store: offers, payloads and received analyses from the tablet
// simulator, and productions sent to it.

#include "WiFiTransferServiceFixture.h"

#include "support/ScopedInterfaceLanguage.h"

#include <QDirIterator>
#include <QLoggingCategory>

#include <mutex>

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
    EXPECT_FALSE(service().pendingConflict()->untitledOffer);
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
    ASSERT_TRUE(waitForMessages(*tablet, 12, 30000));
    EXPECT_EQ(replyWords(messages(*tablet)),
              (QStringList{"offerAccepted", "offerAccepted", "offerAccepted",
                           "error:unsupportedVersion", "error:invalidPayload",
                           "error:invalidPayload", "error:payloadTooLarge", "ack", "ack", "ack",
                           "ack", "error:receiverBusy"}));
    // The video-name conflict came and went with the next offer.
    ASSERT_EQ(conflicts.size(), 2);
    ASSERT_TRUE(conflicts[0]);
    EXPECT_EQ(conflicts[0]->existingTitle, QStringLiteral("match.mp4"));
    EXPECT_EQ(conflicts[0]->proposedRename,
              QStringLiteral("Match (iPad %1)")
                  .arg(QLocale().toString(kToday.date(), QStringLiteral("d/M/yy"))));
    EXPECT_FALSE(conflicts[1]);
    EXPECT_EQ(messages(*tablet)[7].payload->importedDisplayName, QStringLiteral("Grande"));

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

namespace {
// Every line this process logs while it lives, of any category.
class LoggedLines {
public:
    LoggedLines()
    {
        {
            const std::lock_guard lock(s_mutex);
            s_lines.clear();
        }
        s_previous = qInstallMessageHandler(&LoggedLines::keep);
    }
    ~LoggedLines()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules({});
    }
    // The lines that mention the Wi-Fi transfer.
    static QStringList transferLines()
    {
        const std::lock_guard lock(s_mutex);
        return s_lines.filter(QStringLiteral("Wi\u2011Fi"));
    }

private:
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        const std::lock_guard lock(s_mutex);
        s_lines.append(QString::fromUtf8(context.category ? context.category : "") + u' ' + text);
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
} // namespace

TEST_F(WiFiTransferServiceTest, AnEmptyAnalysisTextIsReceivedAndDiagnosticsAreWrittenOnlyWhenAsked)
{
    LoggedLines logged;
    auto tablet = invitingTablet(
        {QStringLiteral("text not an envelope"),
         sendLine(envelope(Protocol::MessageType::analysisPayload,
                           analysisText({}, QStringLiteral("Vacío")))),
         QStringLiteral("wait 20000")});
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(waitForMessages(*tablet, 1));
    EXPECT_EQ(replyWords(messages(*tablet)), QStringList{"ack"});
    EXPECT_EQ(messages(*tablet)[0].payload->importedDisplayName, QStringLiteral("Vacío"));
    ASSERT_TRUE(service().receivedAnalysis());
    EXPECT_TRUE(service().receivedAnalysis()->analysisData.isEmpty());
    EXPECT_FALSE(service().receivedAnalysis()->suggestedVideoFilename);
    EXPECT_EQ(service().receivedAnalysis()->peerDisplayName, QStringLiteral("iPad de prueba"));
    // The undecodable message and the connection wrote nothing.
    EXPECT_EQ(logged.transferLines(), QStringList{});

    // Asked for, the lines come under the transfer's category.
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.transfer.debug=true"));
    auto other = invitingTablet({QStringLiteral("text {\"protocolVersion\":1}"),
                                 sendLine(envelope(Protocol::MessageType::hello)),
                                 QStringLiteral("wait 20000")},
                                QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(acceptInvitation());
    ASSERT_TRUE(waitForMessages(*other, 1));
    const QStringList lines = logged.transferLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("quillmere.transfer 📡 Wi\u2011Fi sesión iPad de Luis: 2"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("quillmere.transfer ⚠️ Wi\u2011Fi decode: ")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("messageType"))) << lines[1].toStdString();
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
    EXPECT_TRUE(service().pendingConflict()->untitledOffer);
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
    const QString keyFolder = pairedKeyFolder(name);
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


// The computer uses no resource a tablet sends: each is refused before any of it is written, so
// a kill leaves nothing of one anywhere.
TEST_F(WiFiTransferServiceTest, AResourceFromATabletIsRefusedBeforeAnyOfItIsWritten)
{
    const QString file =
        writeTempFile(QByteArray(4 * 1024 * 1024, 'x'), QStringLiteral("production.json"));
    auto tablet = invitingTablet({QStringLiteral("resource %1 quillmere-production.json").arg(file),
                                  QStringLiteral("wait 20000")});
    ASSERT_TRUE(acceptInvitation());
    EXPECT_EQ(tablet->waitForLine(QStringLiteral("resource-failed ")),
              QStringLiteral("Resources are not accepted."));
    for (const QString& root : {dataRoot, internalRoot, QString::fromLocal8Bit(qgetenv("TMPDIR"))}) {
        QDirIterator entries(root,
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            EXPECT_FALSE(entries.fileName().startsWith(QStringLiteral(".resource")))
                << path.toStdString();
        }
    }
}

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

    // The same statuses in English; none of them a failure.
    const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    EXPECT_EQ(send(production, tablet.peer),
              (QStringList{QStringLiteral("Connecting to the iPad…"),
                           QStringLiteral("Sending lists (4 KB)…"),
                           QStringLiteral("Lists sent to iPad de prueba.")}));
    EXPECT_FALSE(service().lastTransferStatusIsFailure());
}

TEST_F(WiFiTransferSendTest, EveryFailureEndsWithItsSentenceAndNothingLeftBehind)
{
    WiFiTransferTimings quick;
    quick.connectionWaitMs = 600;
    quick.invitationTimeoutMs = 600;
    service(quick).startBrowsing();
    struct Case {
        const char* name;
        QStringList tabletArguments; // no tablet when empty
        ProductionSnapshot production;
        QString spanish;
        QString english;
        bool failure = true;
        bool stopBrowsing = false;
    };
    const QList<Case> cases{
        {"declining", {QStringLiteral("--answer"), QStringLiteral("decline")},
         sendableProduction(1), QStringLiteral("No se pudo enviar: No se pudo conectar con el iPad por Wi-Fi."),
         QStringLiteral("Could not send: Could not connect to the tablet over Wi-Fi.")},
        {"never answering", {QStringLiteral("--answer"), QStringLiteral("ignore")},
         sendableProduction(1), QStringLiteral("No se pudo enviar: No se pudo conectar con el iPad por Wi-Fi."),
         QStringLiteral("Could not send: Could not connect to the tablet over Wi-Fi.")},
        {"browser stopped", {QStringLiteral("--answer"), QStringLiteral("accept")},
         sendableProduction(1), QStringLiteral("No se pudo enviar: La búsqueda de iPad no está activa."),
         QStringLiteral("Could not send: The search for tablets is not running."), true, true},
        {"too large", {}, productionOfSize(kTransferMaximumDocumentBytes + 1),
         QStringLiteral("La producción es demasiado grande para enviar por Wi\u2011Fi."),
         QStringLiteral("The production is too large to send over Wi\u2011Fi."), false},
        {"lists lost", {}, sendableProduction(3, 1, {1}),
         QStringLiteral("Solo 2 de 3 listas tienen marcas válidas para enviar."),
         QStringLiteral("Only 2 of 3 lists have valid marks to send."), false},
        {"one list left", {}, sendableProduction(2, 1, {1}),
         QStringLiteral("Solo 1 de 2 listas tiene marcas válidas para enviar."),
         QStringLiteral("Only 1 of 2 lists has valid marks to send."), false},
        {"no lists", {}, ProductionSnapshot{},
         QStringLiteral("No se pudo preparar la producción: las listas no tienen marcas enlazadas "
                        "al análisis."),
         QStringLiteral("Could not prepare the production: the lists have no marks linked to the "
                        "analysis.")},
        {"no marks", {}, sendableProduction(2, 1, {0, 1}),
         QStringLiteral("No se pudo preparar la producción para el iPad."),
         QStringLiteral("Could not prepare the production for the iPad.")},
    };
    for (const QuillmereLanguagePreference language :
         {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english}) {
        const ScopedInterfaceLanguage chosen(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(rawValue(language).toStdString() + " " + c.name);
            AdvertisingTablet tablet;
            PeerId peer{QStringLiteral("iPad ausente"), QString(64, u'a')};
            if (!c.tabletArguments.isEmpty()) {
                // A tablet of its own name in each language: a name found once stays listed.
                tablet = advertisingTablet(c.tabletArguments, QStringLiteral("iPad %1 %2")
                                                                  .arg(c.name, rawValue(language)));
                peer = tablet.peer;
            }
            if (c.stopBrowsing)
                service().stopBrowsing();
            EXPECT_EQ(send(c.production, peer).last(),
                      language == QuillmereLanguagePreference::english ? c.english : c.spanish);
            EXPECT_EQ(service().lastTransferStatusIsFailure(), c.failure);
            EXPECT_TRUE(leftTemporaryFolders().isEmpty());
            if (c.stopBrowsing)
                service().startBrowsing();
            if (tablet.process) {
                EXPECT_FALSE(tablet.process->waitForLine(QStringLiteral("resource "), 50));
            }
        }
    }
}

// The peer layer's own English reason stays in the diagnostics: the status says it in the
// interface's language.
TEST_F(WiFiTransferSendTest, ATabletLeavingMidResourceFailsTheSend)
{
    service().startBrowsing();
    const std::pair<QuillmereLanguagePreference, const char*> rows[] = {
        {QuillmereLanguagePreference::spanish, "No se pudo enviar: El iPad no recibió lo enviado."},
        {QuillmereLanguagePreference::english,
         "Could not send: The tablet did not receive what was sent."}};
    for (const auto& [language, status] : rows) {
        SCOPED_TRACE(status);
        const ScopedInterfaceLanguage chosen(language);
        // A tablet of its own name in each language: a name found once stays listed.
        auto tablet = advertisingTablet(
            {QStringLiteral("--drop-resource-after"), QString::number(1024 * 1024)},
            QStringLiteral("iPad que se va %1").arg(rawValue(language)));
        const QStringList statuses = send(productionOfSize(8 * 1024 * 1024), tablet.peer, 30000);
        EXPECT_EQ(statuses.last(), QString::fromUtf8(status));
        EXPECT_TRUE(service().lastTransferStatusIsFailure());
        EXPECT_TRUE(tablet.process->waitForLine(QStringLiteral("dropping")));
        EXPECT_TRUE(leftTemporaryFolders().isEmpty());
    }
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
