// The transfer service as the application wires it: the window's alerts answer it, its banner
// shows what arrived, and the production screen's sheet sends through it.

#include "ShellFixture.h"

#include "app/AppProductionScreen.h"
#include "app/ServiceWiFiTransfer.h"
#include "platform/peer/PeerPairings.h"
#include "support/PeerTestRig.h"
#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/QuillmereWiFiTransferService.h"
#include "transfer/WiFiReceivedAnalysisBanner.h"
#include "transfer/WiFiSendToiPadSheet.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
using Protocol = OrvendaleTransferProtocol;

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
        ShellFixture::TearDown();
        adapter.reset();
        service.reset();
    }

    QMessageBox* alert(const QString& name)
    {
        QMessageBox* found = nullptr;
        QTest::qWaitFor(
            [&] {
                for (auto* box : view->findChildren<QMessageBox*>(name))
                    if (box->isVisible())
                        found = box;
                return found != nullptr;
            },
            5000);
        return found;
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

    // A tablet on the same loopback link finds the computer and invites it.
    PeerIdentity tabletIdentity = makeTestPeerIdentity(QStringLiteral("iPad de Ana"));
    LoopbackPeerDiscovery tabletDiscovery;
    PeerBrowser browser(tabletIdentity, &tabletDiscovery);
    PeerSession tablet;
    QList<Protocol::Envelope> received;
    QObject::connect(&tablet, &PeerSession::dataReceived, &tablet,
                     [&](const QByteArray& data, const PeerId&) {
                         received.append(Protocol::Envelope::decode(data));
                     });
    PeerId computer;
    QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                     [&](const PeerId& peer, const QVariantMap&) { computer = peer; });
    browser.start(QStringLiteral("ov-analysis"));
    tabletDiscovery.addService(*discovery.publishedRecord());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !computer.displayName.isEmpty(); }, 2000));
    browser.invite(computer, &tablet, "hola", 5000);

    QMessageBox* invitation = alert(QStringLiteral("wifiInvitationAlert"));
    ASSERT_TRUE(invitation);
    EXPECT_TRUE(invitation->informativeText().contains(QStringLiteral("iPad de Ana")));
    press(invitation, QMessageBox::AcceptRole);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tablet.connectedPeers().size() == 1; }, 5000));

    Protocol::Payload offer;
    offer.mediaId = stored.media.id;
    offer.displayTitle = QStringLiteral("Final");
    ASSERT_FALSE(
        tablet.send(Protocol::Envelope::make(Protocol::MessageType::analysisOffer, offer).encode(),
                    computer));
    QMessageBox* conflict = alert(QStringLiteral("wifiConflictAlert"));
    ASSERT_TRUE(conflict);
    press(conflict, QMessageBox::AcceptRole);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(received[0].messageType, Protocol::MessageType::conflictResponse);
    EXPECT_EQ(received[1].messageType, Protocol::MessageType::offerAccepted);

    Protocol::Payload analysis;
    analysis.snapshotJSON = QStringLiteral("{}");
    ASSERT_FALSE(tablet.send(
        Protocol::Envelope::make(Protocol::MessageType::analysisPayload, analysis).encode(),
        computer));
    WiFiReceivedAnalysisBanner* banner = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (banner = view->findChild<WiFiReceivedAnalysisBanner*>()) != nullptr; },
        5000));
    EXPECT_TRUE(banner->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received[2].payload->importedDisplayName, received[0].payload->renameTo);
    banner->dismissButton()->click();
    settle();
    EXPECT_FALSE(service->receivedAnalysis());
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
