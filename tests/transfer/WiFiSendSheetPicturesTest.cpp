// The send-to-tablet sheet as the user meets it, over a window on a real display with a window
// manager: searching, two tablets found, sending, failed and done, each with its texts whole.
// scripts/pictures keeps a picture of the screen for each (wifi-send-sheet-*.png).

#include "WiFiTransferServiceFixture.h"

#include "storage/StoreTestSupport.h"
#include "support/CoachView.h"
#include "support/PeerTestRig.h"
#include "support/RealDisplay.h"
#include "support/ScopedInterfaceLanguage.h"

#include "platform/peer/AvahiPeerDiscovery.h"
#include "transfer/QuillmereWiFiTransferService.h"
#include "transfer/TransferFailure.h"
#include "transfer/WiFiSendToiPadSheet.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {
class WiFiSendSheetPicturesDisplay : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        m_savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", TestEnvironment::makeTempFolder(QStringLiteral("tmp")).toUtf8());
        QuillmereWiFiTransferService::Dependencies d;
        d.identity = makeTestPeerIdentity(QStringLiteral("Quillmere · Prueba"));
        d.discovery = &discovery;
        d.persistence = &store();
        d.listenAddress = QStringLiteral("127.0.0.1");
        d.timings.connectionWaitMs = 1500;
        d.timings.invitationTimeoutMs = 1500;
        service = std::make_unique<QuillmereWiFiTransferService>(std::move(d));
    }
    void TearDown() override
    {
        service.reset();
        if (m_savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmp);
        StoreFixture::TearDown();
    }

    void addTablet(const QString& name, quint16 port, const QString& fingerprint)
    {
        discovery.addService({name,
                              QStringLiteral("127.0.0.1"),
                              port,
                              {{QStringLiteral("role"), "ipad"},
                               {QStringLiteral("name"), name.toUtf8()},
                               {QStringLiteral("fp"), fingerprint.toLatin1()},
                               {QStringLiteral("v"), "1"}}});
    }

    // The sheet's texts are whole; the screen is kept as `name` when pictures are wanted.
    static void look(QWidget& sheet, const char* name)
    {
        QTest::qWait(300);
        EXPECT_TRUE(CoachView::cutTexts(sheet).isEmpty())
            << name << ": " << CoachView::cutTexts(sheet).join(u'\n').toStdString();
        EXPECT_TRUE(CoachView::overlappingControls(sheet).isEmpty())
            << name << ": " << CoachView::overlappingControls(sheet).join(u'\n').toStdString();
        if (CoachView::picturesWanted())
            CoachView::savePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                   QString::fromUtf8(name));
    }

    QByteArray m_savedTmp;
    LoopbackPeerDiscovery discovery;
    std::unique_ptr<QuillmereWiFiTransferService> service;
};

// Three lists of one video, each clip linked to a mark.
ProductionSnapshot threeLists()
{
    ProductionSnapshot production;
    production.mediaId = QUuid::createUuid();
    production.customName = QStringLiteral("Final de liga");
    const QStringList names{QStringLiteral("Ataque posicional"), QStringLiteral("Transiciones"),
                            QStringLiteral("Defensa zonal 2-3")};
    for (int l = 0; l < names.size(); ++l) {
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = names[l];
        for (int c = 0; c <= l * 4; ++c) {
            const Mark mark = makeMark(*production.mediaId, 1000 * c, 1000 * c + 500);
            production.marks.append(mark);
            list.items.append(makeClipItem(mark.id, c));
        }
        production.manualLists.append(list);
    }
    return production;
}
} // namespace

TEST_F(WiFiSendSheetPicturesDisplay, SearchingTwoTabletsSendingFailedAndDone)
{
    QM_REQUIRE_REAL_DISPLAY();
    const ProductionSnapshot production = threeLists();
    const QList<WiFiSendableProductionList> offered = offeredLists(production);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillmere"));
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WiFiSendToiPadSheet sheet(service.get(), offered,
                              [&](const QList<QUuid>&) { return std::optional(production); },
                              &window);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    auto* progress = sheet.findChild<QLabel*>(QStringLiteral("tabletProgressText"));
    auto* status = sheet.findChild<QLabel*>(QStringLiteral("transferStatus"));
    ASSERT_TRUE(progress && status);
    EXPECT_TRUE(progress->isVisible());
    look(sheet, "wifi-send-sheet-searching");
    const QSize searchingSize = sheet.size();

    // A tablet that never answers (nothing listens on its port) and one that takes the lists.
    TabletSimulatorProcess tablet({QStringLiteral("--advertise"), QStringLiteral("--name"),
                                   QStringLiteral("iPad de Luis"),
                                   QStringLiteral("--resource-folder"),
                                   TestEnvironment::makeTempFolder(QStringLiteral("received"))});
    const auto port = tablet.waitForLine(QStringLiteral("port "));
    const auto fingerprint = tablet.waitForLine(QStringLiteral("fingerprint "));
    ASSERT_TRUE(port && fingerprint);
    addTablet(QStringLiteral("iPad de Ana"), 9, QString(64, u'a'));
    addTablet(QStringLiteral("iPad de Luis"), quint16(port->toUInt()), *fingerprint);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->discoverediPadPeers().size() == 2; }, 3000));
    QPushButton* ana = sheet.tabletRow(QStringLiteral("iPad de Ana"));
    QPushButton* luis = sheet.tabletRow(QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(ana && luis);
    look(sheet, "wifi-send-sheet-two-tablets");
    EXPECT_TRUE(luis->isVisible() && luis->isEnabled());
    // Tablets coming do not move the sheet's buttons under the pointer.
    EXPECT_EQ(sheet.size(), searchingSize);

    ana->click();
    ASSERT_TRUE(service->isSendingToiPad());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(luis->isVisible());
    look(sheet, "wifi-send-sheet-sending");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->isSendingToiPad(); }, 10000));
    EXPECT_EQ(status->text(),
              QStringLiteral("No se pudo enviar: ") +
                  transferFailureDescription(TransferFailure::connectionTimeout));
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(shownRed(status));
    look(sheet, "wifi-send-sheet-failed");

    luis->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->isSendingToiPad(); }, 20000));
    EXPECT_EQ(status->text(), QStringLiteral("Listas enviadas a iPad de Luis."));
    EXPECT_TRUE(tablet.waitForLine(QStringLiteral("resource quillmere-production.json")));
    look(sheet, "wifi-send-sheet-done");
    sheet.dismiss();
}

// In both languages: the lists and their summary while searching, and the one sentence that takes
// the search's place when the discovery service is missing
// (wifi-send-sheet-{searching,no-discovery}-{es,en}.png).
TEST_F(WiFiSendSheetPicturesDisplay, InBothLanguagesSearchingAndWithoutTheDiscoveryService)
{
    QM_REQUIRE_REAL_DISPLAY();
    const ProductionSnapshot production = threeLists();
    const QList<WiFiSendableProductionList> offered = offeredLists(production);
    const WithoutDiscoveryDaemon noDaemon;
    AvahiPeerDiscovery avahi;
    QuillmereWiFiTransferService::Dependencies d;
    d.identity = makeTestPeerIdentity(QStringLiteral("Quillmere · Prueba"));
    d.discovery = &avahi;
    d.persistence = &store();
    d.listenAddress = QStringLiteral("127.0.0.1");
    QuillmereWiFiTransferService withoutDiscovery(std::move(d));
    for (const QuillmereLanguagePreference preference :
         {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english}) {
        ScopedInterfaceLanguage language(preference);
        const QString code = languageCode(preference);
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Quillmere"));
        window.resize(1100, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (QuillmereWiFiTransferService* used : {service.get(), &withoutDiscovery}) {
            const bool missing = used == &withoutDiscovery;
            WiFiSendToiPadSheet sheet(used, offered,
                                      [&](const QList<QUuid>&) { return std::optional(production); },
                                      &window);
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            if (missing) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return !used->isBrowsing(); }, 5000));
            }
            auto* progress = sheet.findChild<QLabel*>(QStringLiteral("tabletProgressText"));
            auto* status = sheet.findChild<QLabel*>(QStringLiteral("transferStatus"));
            ASSERT_TRUE(progress && status);
            EXPECT_EQ(progress->isVisible(), !missing);
            EXPECT_EQ(status->isVisible(), missing);
            look(sheet, qPrintable((missing ? QStringLiteral("wifi-send-sheet-no-discovery-")
                                            : QStringLiteral("wifi-send-sheet-searching-")) +
                                   code));
            sheet.dismiss();
        }
    }
}
