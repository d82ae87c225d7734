// The transfer service as the application wires it: the window's alerts answer it, its banner
// shows what arrived, and the production screen's sheet sends through it.

#include "ShellFixture.h"

#include "app/AppProductionScreen.h"
#include "app/ServiceWiFiTransfer.h"
#include "platform/peer/PeerAdvertiser.h"
#include "platform/peer/PeerPairings.h"
#include "storage/PersistenceManager.h"
#include "support/CoachView.h"
#include "support/PeerTestRig.h"
#include "support/RealDisplay.h"
#include "support/ScopedInterfaceLanguage.h"
#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/QuillmereWiFiTransferService.h"
#include "transfer/WiFiReceivedAnalysisBanner.h"
#include "transfer/WiFiSendToiPadSheet.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {
using Protocol = OrvendaleTransferProtocol;

// A tablet on the same loopback link: it finds the computer, invites it and keeps what it gets.
struct InProcessTablet {
    PeerIdentity identity = makeTestPeerIdentity(QStringLiteral("iPad de Ana"));
    LoopbackPeerDiscovery discovery;
    PeerBrowser browser{identity, &discovery};
    PeerSession session;
    QList<Protocol::Envelope> received;
    PeerId computer;

    explicit InProcessTablet(LoopbackPeerDiscovery& computersDiscovery)
    {
        QObject::connect(&session, &PeerSession::dataReceived, &session,
                         [this](const QByteArray& data, const PeerId&) {
                             received.append(Protocol::Envelope::decode(data));
                         });
        QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                         [this](const PeerId& peer, const QVariantMap&) { computer = peer; });
        browser.start(QStringLiteral("ov-analysis"));
        discovery.addService(*computersDiscovery.publishedRecord());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !computer.displayName.isEmpty(); }, 2000));
        browser.invite(computer, &session, "hola", 5000);
    }
    bool waitConnected()
    {
        return QTest::qWaitFor([&] { return session.connectedPeers().size() == 1; }, 5000);
    }
    bool send(Protocol::MessageType type, const Protocol::Payload& payload)
    {
        return !session.send(Protocol::Envelope::make(type, payload).encode(), computer);
    }
};

class WiFiTransferWiring : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        pairings = std::make_unique<PeerPairings>(*defaults);
        QuillmereWiFiTransferService::Dependencies d;
        d.identity = makeTestPeerIdentity(QStringLiteral("Quillmere · Prueba"));
        d.discovery = &discovery;
        d.persistence = persistence.get();
        d.pairings = pairings.get();
        d.listenAddress = QStringLiteral("127.0.0.1");
        service = std::make_unique<QuillmereWiFiTransferService>(std::move(d));
        adapter = std::make_unique<ServiceWiFiTransfer>(*service);
        services.wifiTransfer = adapter.get();
    }
    void TearDown() override
    {
        // The window shows the adapter's prompts; the service's workers read the store, so it
        // ends (and waits for them) before the store goes.
        view.reset();
        adapter.reset();
        service.reset();
        ShellFixture::TearDown();
    }

    QMessageBox* alert(const QString& name)
    {
        QMessageBox* found = nullptr;
        // Null when none shows in time: every caller checks the box it gets.
        (void)QTest::qWaitFor(
            [&] {
                for (auto* box : view->findChildren<QMessageBox*>(name))
                    if (box->isVisible())
                        found = box;
                return found != nullptr;
            },
            5000);
        return found;
    }
    // The tablet's invitation, accepted from the window's alert, and the link up.
    bool acceptFromTheAlert(InProcessTablet& tablet)
    {
        QMessageBox* invitation = alert(QStringLiteral("wifiInvitationAlert"));
        if (!invitation)
            return false;
        press(invitation, QMessageBox::AcceptRole);
        return tablet.waitConnected();
    }
    static void press(QMessageBox* box, QMessageBox::ButtonRole role)
    {
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == role) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no such button";
    }

    LoopbackPeerDiscovery discovery;
    std::unique_ptr<PeerPairings> pairings;
    std::unique_ptr<QuillmereWiFiTransferService> service;
    std::unique_ptr<ServiceWiFiTransfer> adapter;
};
} // namespace

TEST_F(WiFiTransferWiring, TheWindowsAlertsAnswerTheTabletAndItsBannerShowsTheAnalysis)
{
    const AnalysisSnapshot stored = saveAnalysis(QStringLiteral("Final.mp4"));
    showView();
    service->startListening();
    ASSERT_TRUE(service->isListening());

    InProcessTablet tablet(discovery);
    QMessageBox* invitation = alert(QStringLiteral("wifiInvitationAlert"));
    ASSERT_TRUE(invitation);
    EXPECT_TRUE(invitation->informativeText().contains(QStringLiteral("iPad de Ana")));
    press(invitation, QMessageBox::AcceptRole);
    ASSERT_TRUE(tablet.waitConnected());

    Protocol::Payload offer;
    offer.mediaId = stored.media.id;
    offer.displayTitle = QStringLiteral("Final");
    ASSERT_TRUE(tablet.send(Protocol::MessageType::analysisOffer, offer));
    QMessageBox* conflict = alert(QStringLiteral("wifiConflictAlert"));
    ASSERT_TRUE(conflict);
    press(conflict, QMessageBox::AcceptRole);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tablet.received.size() == 2; }, 5000));
    EXPECT_EQ(tablet.received[0].messageType, Protocol::MessageType::conflictResponse);
    EXPECT_EQ(tablet.received[1].messageType, Protocol::MessageType::offerAccepted);

    Protocol::Payload analysis;
    analysis.snapshotJSON = QStringLiteral("{}");
    ASSERT_TRUE(tablet.send(Protocol::MessageType::analysisPayload, analysis));
    WiFiReceivedAnalysisBanner* banner = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (banner = view->findChild<WiFiReceivedAnalysisBanner*>()) != nullptr; },
        5000));
    EXPECT_TRUE(banner->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tablet.received.size() == 3; }, 5000));
    EXPECT_EQ(tablet.received[2].payload->importedDisplayName, tablet.received[0].payload->renameTo);
    banner->dismissButton()->click();
    settle();
    EXPECT_FALSE(service->receivedAnalysis());
}

// An offer with neither title nor file name is named in the interface's language, while its
// copy keeps the name it is stored and told to the tablet under.
TEST_F(WiFiTransferWiring, TheConflictAlertNamesAnUntitledOfferInTheInterfacesLanguage)
{
    const AnalysisSnapshot stored = saveAnalysis(QStringLiteral("Final.mp4"));
    showView();
    service->startListening();
    InProcessTablet tablet(discovery);
    ASSERT_TRUE(acceptFromTheAlert(tablet));

    const std::pair<QuillmereLanguagePreference, const char*> questions[] = {
        {QuillmereLanguagePreference::english,
         "You already have “Analysis”. It will be imported as “%1”."},
        {QuillmereLanguagePreference::spanish, "Ya tienes «Análisis». Se importará como «%1»."},
    };
    for (const auto& [language, question] : questions) {
        const ScopedInterfaceLanguage scoped(language);
        Protocol::Payload offer;
        offer.mediaId = stored.media.id;
        const qsizetype before = tablet.received.size();
        ASSERT_TRUE(tablet.send(Protocol::MessageType::analysisOffer, offer));
        QMessageBox* conflict = alert(QStringLiteral("wifiConflictAlert"));
        ASSERT_TRUE(conflict);
        const QString rename = service->pendingConflict()->proposedRename;
        EXPECT_TRUE(rename.startsWith(QStringLiteral("Análisis (iPad "))) << rename.toStdString();
        EXPECT_EQ(conflict->informativeText(), QString::fromUtf8(question).arg(rename));
        press(conflict, QMessageBox::AcceptRole);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tablet.received.size() == before + 2; }, 5000));
        EXPECT_EQ(tablet.received[before].payload->renameTo, rename);
        settle();
    }
}

// The application holds listening back until its window has been painted: a start asked for
// meanwhile waits for the release, and one stopped meanwhile does not happen.
TEST_F(WiFiTransferWiring, AStartAskedForWhileHeldWaitsForTheRelease)
{
    adapter->holdStarts();
    adapter->startListening();
    EXPECT_FALSE(adapter->isListening());
    adapter->releaseStarts();
    EXPECT_TRUE(service->isListening());

    adapter->stopListening();
    adapter->holdStarts();
    adapter->startListening();
    adapter->stopListening();
    adapter->releaseStarts();
    EXPECT_FALSE(service->isListening());
}

// The application's view gets its service after the first frame: a start asked for before waits
// for the service (and, while held, for the release too), and one stopped meanwhile does not
// happen.
TEST_F(WiFiTransferWiring, AStartAskedForBeforeTheServiceComesWaitsForIt)
{
    struct Row {
        const char* name;
        bool held;
        bool stoppedBefore;
        bool listensOnAttach;
    };
    for (const Row& row : {Row{"released", false, false, true}, Row{"held", true, false, false},
                           Row{"stopped", false, true, false}}) {
        SCOPED_TRACE(row.name);
        ServiceWiFiTransfer late;
        if (row.held)
            late.holdStarts();
        late.startListening();
        if (row.stoppedBefore)
            late.stopListening();
        EXPECT_FALSE(late.isListening());
        EXPECT_FALSE(late.receivedAnalysis());
        late.attach(*service);
        EXPECT_EQ(late.isListening(), row.listensOnAttach);
        if (row.held) {
            late.releaseStarts();
            EXPECT_TRUE(service->isListening());
        }
        late.stopListening();
        EXPECT_FALSE(service->isListening());
    }
}

TEST_F(WiFiTransferWiring, TheProductionScreensSheetIsTheServicesOwn)
{
    AppProductionScreenPresenters presenters(*store, *persistence, *defaults, chooser,
                                             [] { return nullptr; }, nullptr);
    presenters.setWiFiTransferService(service.get());
    bool closed = false;
    std::unique_ptr<ModalSheet> sheet(presenters.makeSendToiPadSheet([&] { closed = true; },
                                                                      nullptr));
    ASSERT_TRUE(qobject_cast<WiFiSendToiPadSheet*>(sheet.get()));
    sheet->show();
    EXPECT_TRUE(service->isBrowsing());
    sheet->dismiss();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(service->isBrowsing());
}

namespace {
// A tablet on the loopback link that the computer finds and invites, and that keeps the files it
// is sent.
struct ReceivingTablet {
    PeerIdentity identity = makeTestPeerIdentity(QStringLiteral("iPad de Luis"));
    LoopbackPeerDiscovery published;
    PeerAdvertiser advertiser{identity, &published};
    PeerSession session;
    QTemporaryDir received;
    QList<QByteArray> files;

    explicit ReceivingTablet(LoopbackPeerDiscovery& computersDiscovery)
    {
        session.setResourceFolder(received.path());
        QObject::connect(&advertiser, &PeerAdvertiser::invitationReceived, &advertiser,
                         [this](const PeerId&, const QByteArray&,
                                const PeerInvitationAnswer& answer) { answer(true, &session); });
        QObject::connect(&session, &PeerSession::resourceReceived, &session,
                         [this](const QString&, const QString& path, const PeerId&) {
                             QFile file(path);
                             files.append(file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                         : QByteArray());
                         });
        advertiser.setListenAddress(QStringLiteral("127.0.0.1"));
        advertiser.start(QStringLiteral("ov-analysis"), {{QStringLiteral("role"), "ipad"}});
        computersDiscovery.addService(*published.publishedRecord());
    }
};
} // namespace

// The sheet of the store's open production prepares its package while open; what goes at the
// press is the package of the store's production as it stands, an edit of the store included.
TEST_F(WiFiTransferWiring, TheSheetPreparesFromTheStoreAndSendsItsProductionAsItStands)
{
    const AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Final.mp4"), 4);
    ProductionSnapshot production;
    production.mediaId = analysis.media.id;
    for (int l = 0; l < 2; ++l) {
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista %1").arg(l + 1);
        for (int i = l; i < 4; i += 2) {
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = analysis.marks[i].id;
            item.position = list.items.size();
            list.items.append(item);
        }
        production.manualLists.append(list);
    }
    production.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{analysis.marks, {}, {}};
    writeFile(QDir(persistence->productionFolder()).filePath(QStringLiteral("Final.pr")),
              dumpJsonDocument(production.toJson()));
    store->ensureAnalysisInStore(analysis.media.id);
    store->loadProduction(analysis.media.id, false);
    settle();
    ASSERT_EQ(store->wiFiSendableProductionLists().size(), 2);

    AppProductionScreenPresenters presenters(*store, *persistence, *defaults, chooser,
                                             [] { return nullptr; }, nullptr);
    presenters.setWiFiTransferService(service.get());
    std::unique_ptr<ModalSheet> modal(presenters.makeSendToiPadSheet({}, nullptr));
    auto* sheet = qobject_cast<WiFiSendToiPadSheet*>(modal.get());
    ASSERT_TRUE(sheet);
    ReceivingTablet tablet(discovery);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isSendPrepared(); }, 5000));
    // Prepared once: nothing the store does of itself makes it stale again.
    settle(20);
    EXPECT_TRUE(sheet->isSendPrepared());

    // The store's mark changes after the package was written: the changed production goes.
    MarkList marks = store->marks();
    ASSERT_FALSE(marks.isEmpty());
    marks[0].note = QStringLiteral("Corregida");
    store->setMarks(marks);
    EXPECT_FALSE(sheet->isSendPrepared());
    const QList<QUuid> ids{production.manualLists[0].id, production.manualLists[1].id};
    const QByteArray expected =
        *PersistenceManager::buildIPadProductionPackage(*store->productionSnapshotForWiFiSend(ids));
    EXPECT_TRUE(expected.contains("Corregida"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->tabletRow(QStringLiteral("iPad de Luis")); },
                                5000));
    sheet->tabletRow(QStringLiteral("iPad de Luis"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->isSendingToiPad(); }, 10000));
    EXPECT_EQ(service->lastTransferStatus(), QStringLiteral("Lists sent to iPad de Luis."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tablet.files.size() == 1; }, 5000));
    EXPECT_EQ(tablet.files[0], expected);
    modal->close();
    settle();
}

namespace {
class WiFiTransferPicturesDisplay : public WiFiTransferWiring {};
} // namespace

// The banner over the window's home as the user sees it under a window manager, its texts whole;
// scripts/pictures keeps the screen (wifi-received-analysis-banner.png).
TEST_F(WiFiTransferPicturesDisplay, TheReceivedAnalysisBannerOverTheHome)
{
    QM_REQUIRE_REAL_DISPLAY();
    showView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    service->startListening();
    InProcessTablet tablet(discovery);
    ASSERT_TRUE(acceptFromTheAlert(tablet));
    Protocol::Payload analysis;
    analysis.snapshotJSON = QStringLiteral("{}");
    analysis.displayTitle = QStringLiteral("Final");
    ASSERT_TRUE(tablet.send(Protocol::MessageType::analysisPayload, analysis));
    WiFiReceivedAnalysisBanner* banner = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (banner = view->findChild<WiFiReceivedAnalysisBanner*>()) != nullptr; },
        5000));
    // Shown and laid out over the content, however long the machine takes to get there.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return banner->isVisible() && CoachView::cutTexts(*banner).isEmpty() &&
                   view->rect().contains(banner->geometry());
        },
        20000));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(CoachView::cutTexts(*banner).isEmpty())
        << CoachView::cutTexts(*banner).join(u'\n').toStdString();
    // The banner lies within the window, over its content.
    EXPECT_TRUE(view->rect().contains(banner->geometry()));
    if (CoachView::picturesWanted())
        CoachView::savePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                               QStringLiteral("wifi-received-analysis-banner"));
}
