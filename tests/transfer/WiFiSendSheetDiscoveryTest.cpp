// The send sheet when the computer's discovery service is missing, with the service on the
// discovery the application gives it.

#include "WiFiTransferServiceFixture.h"

#include "platform/peer/AvahiPeerDiscovery.h"
#include "support/ScopedInterfaceLanguage.h"

TEST_F(WiFiTransferServiceTest, WithoutTheDiscoveryServiceTheSheetNamesItAndStopsSearching)
{
    const WithoutDiscoveryDaemon noDaemon;
    AvahiPeerDiscovery avahi;
    discoveryInUse = &avahi;
    struct Case {
        QuillmereLanguagePreference language;
        QString advertising;
        QString searching;
    };
    const QList<Case> cases{
        {QuillmereLanguagePreference::spanish,
         QStringLiteral("No se pudo anunciar en la red local: el servicio de descubrimiento "
                        "(avahi-daemon) no está en marcha. Inícialo con «sudo systemctl start "
                        "avahi-daemon»."),
         QStringLiteral("No se pudo buscar iPad: el servicio de descubrimiento de la red local "
                        "(avahi-daemon) no está en marcha. Inícialo con «sudo systemctl start "
                        "avahi-daemon» y vuelve a abrir esta ventana.")},
        {QuillmereLanguagePreference::english,
         QStringLiteral("Could not announce this computer on the local network: the discovery "
                        "service (avahi-daemon) is not running. Start it with “sudo systemctl "
                        "start avahi-daemon”."),
         QStringLiteral("Could not search for iPads: the local network’s discovery service "
                        "(avahi-daemon) is not running. Start it with “sudo systemctl start "
                        "avahi-daemon”, then open this window again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        ScopedInterfaceLanguage language(c.language);
        // The window starts listening as it shows.
        service().startListening();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isListening(); }, 5000));
        EXPECT_EQ(service().lastTransferStatus(), c.advertising);

        const ProductionSnapshot production = sendableProduction(2);
        WiFiSendToiPadSheet sheet(&service(), offeredLists(production),
                                  [&](const QList<QUuid>&) { return std::optional(production); });
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isBrowsing(); }, 5000));
        auto* progress = sheet.findChild<QLabel*>(QStringLiteral("tabletProgressText"));
        auto* status = sheet.findChild<QLabel*>(QStringLiteral("transferStatus"));
        ASSERT_TRUE(progress && status);
        // One sentence, red, and no search going on beside it.
        EXPECT_FALSE(progress->isVisibleTo(&sheet));
        EXPECT_TRUE(status->isVisibleTo(&sheet));
        EXPECT_EQ(status->text(), c.searching);
        EXPECT_TRUE(shownRed(status));
        EXPECT_TRUE(service().discoverediPadPeers().isEmpty());
        sheet.dismiss();
    }
    m_service.reset();
}
