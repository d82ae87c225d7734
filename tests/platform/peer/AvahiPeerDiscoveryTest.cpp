#include "support/PeerTestRig.h"
#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"

#include "platform/peer/AvahiPeerDiscovery.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
bool insideTheNamespace()
{
    return qEnvironmentVariable("QM_AVAHI_NAMESPACE") == QLatin1String("1");
}

// Every avahi-daemon process in this process's network namespace.
QStringList avahiDaemonsHere()
{
    const QString ownNamespace = QFileInfo(QStringLiteral("/proc/self/ns/net")).symLinkTarget();
    QStringList found;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString folder = processes.next();
        QFile comm(folder + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("avahi-daemon"))
            continue;
        if (QFileInfo(folder + QStringLiteral("/ns/net")).symLinkTarget() == ownNamespace)
            found.append(QFileInfo(folder).fileName());
    }
    return found;
}

QString missingTool()
{
    for (const char* tool : {"unshare", "ip", "dbus-daemon", "avahi-daemon", "mount"}) {
        const QString name = QString::fromLatin1(tool);
        if (QStandardPaths::findExecutable(name).isEmpty() &&
            QStandardPaths::findExecutable(name,
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                .isEmpty())
            return name;
    }
    return {};
}
} // namespace

TEST(AvahiPeerDiscovery, WithoutADaemonPublishingAndBrowsingFailWithAvahisText)
{
    if (insideTheNamespace())
        GTEST_SKIP() << "outside the namespace only";
    // Avahi is reached over the system bus: pointed at a socket that is not there, it finds no
    // daemon even where one runs, and nothing is published on the network.
    const QByteArray savedBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS",
            "unix:path=" + QDir(TestEnvironment::makeTempFolder()).filePath("no-bus").toUtf8());
    {
        AvahiPeerDiscovery discovery;
        QString publishText;
        QString browseText;
        std::optional<PeerDiscoveryFault> publishFault;
        std::optional<PeerDiscoveryFault> browseFault;
        QObject::connect(&discovery, &PeerDiscovery::publishFailed, &discovery,
                         [&](const QString& text, PeerDiscoveryFault fault) {
                             publishText = text;
                             publishFault = fault;
                         });
        QObject::connect(&discovery, &PeerDiscovery::browseFailed, &discovery,
                         [&](const QString& text, PeerDiscoveryFault fault) {
                             browseText = text;
                             browseFault = fault;
                         });
        discovery.publish(QStringLiteral("ov-analysis"), QStringLiteral("Quillmere · Prueba"),
                          4242, {});
        discovery.browse(QStringLiteral("ov-analysis"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !publishText.isEmpty() && !browseText.isEmpty(); }, 5000));
        EXPECT_EQ(publishText, QStringLiteral("Daemon not running"));
        // What the user can mend by starting the daemon is told apart from other faults.
        EXPECT_EQ(publishFault, PeerDiscoveryFault::serviceUnavailable);
        EXPECT_EQ(browseFault, PeerDiscoveryFault::serviceUnavailable);
    }
    if (savedBus.isNull())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", savedBus);
    EXPECT_EQ(dnsSdServiceType(QStringLiteral("ov-analysis")), QByteArray("_ov-analysis._tcp"));
}

// Runs the test below in a network namespace of its own; skips where that cannot be made.
TEST(AvahiPeerDiscovery, PublishesFindsAndLosesAServiceInAPrivateNetworkNamespace)
{
    if (insideTheNamespace())
        GTEST_SKIP() << "this is the outer half";
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace needs root";
    if (const QString tool = missingTool(); !tool.isEmpty())
        GTEST_SKIP() << "the namespace needs " << tool.toStdString();
    const QStringList before = avahiDaemonsHere();
    SpawnedProgram program;
    program.program = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    program.arguments = {QStringLiteral("--net"),
                         QStringLiteral("--mount"),
                         QStringLiteral("--pid"),
                         QStringLiteral("--fork"),
                         QStringLiteral("--mount-proc"),
                         TestEnvironment::sourceFolder() +
                             QStringLiteral("/tests/platform/peer/avahi-namespace.sh"),
                         QCoreApplication::applicationFilePath(),
                         QStringLiteral("--gtest_filter=AvahiPeerDiscoveryInNamespace.*")};
    // A sharded parent would hand its shard to the child, which then may run no test.
    program.environment = SpawnedProgram::currentEnvironment(
        {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"},
        {"QM_AVAHI_NAMESPACE=1"});
    program.output = SpawnedProgram::Output::Both;
    program.timeoutMs = 60000;
    const auto result = program.run();
    if (result.output.contains("Operation not permitted"))
        GTEST_SKIP() << "this machine does not let root make a network namespace";
    EXPECT_TRUE(result.finished && result.exited && result.exitCode == 0)
        << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("[  PASSED  ] 1 test")) << result.output.toStdString();
    // The daemon started inside is gone with the namespace, and none runs out here.
    EXPECT_EQ(avahiDaemonsHere(), before);
    EXPECT_TRUE(avahiDaemonsHere().isEmpty());
}

TEST(AvahiPeerDiscoveryInNamespace, AnAdvertisedPeerIsFoundWithItsEntriesAndLostAfterStop)
{
    if (!insideTheNamespace())
        GTEST_SKIP() << "runs inside the namespace that the test above makes";
    const PeerIdentity computer = makeTestPeerIdentity(QStringLiteral("Quillmere · Sala"));
    const PeerIdentity tablet = makeTestPeerIdentity(QStringLiteral("iPad"));
    AvahiPeerDiscovery advertising;
    AvahiPeerDiscovery browsing;
    PeerAdvertiser advertiser(computer, &advertising);
    advertiser.setListenAddress(QStringLiteral("127.0.0.1"));
    PeerBrowser browser(tablet, &browsing);
    QString failure;
    QObject::connect(&advertiser, &PeerAdvertiser::startFailed, &advertiser,
                     [&](const QString& text) { failure = text; });
    QList<QVariantMap> found;
    QList<PeerId> foundPeers;
    QList<PeerId> lost;
    QList<PeerServiceRecord> records;
    QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                     [&](const PeerId& peer, const QVariantMap& info) {
                         foundPeers.append(peer);
                         found.append(info);
                     });
    QObject::connect(&browser, &PeerBrowser::peerLost, &browser,
                     [&](const PeerId& peer) { lost.append(peer); });
    QObject::connect(&browsing, &PeerDiscovery::serviceFound, &browsing,
                     [&](const PeerServiceRecord& record) { records.append(record); });
    advertiser.start(QStringLiteral("ov-analysis"),
                     {{QStringLiteral("role"), QStringLiteral("mac")},
                      {QStringLiteral("app"), QStringLiteral("quillmere")}});
    browser.start(QStringLiteral("ov-analysis"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found.isEmpty() || !failure.isEmpty(); }, 20000));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(foundPeers[0], (PeerId{computer.displayName, computer.fingerprint}));
    EXPECT_EQ(found[0].value(QStringLiteral("role")), QStringLiteral("mac"));
    EXPECT_EQ(found[0].value(QStringLiteral("app")), QStringLiteral("quillmere"));
    EXPECT_EQ(found[0].value(QStringLiteral("fp")), computer.fingerprint);
    EXPECT_EQ(found[0].value(QStringLiteral("v")), QStringLiteral("1"));
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records[0].port, advertiser.port());
    EXPECT_EQ(records[0].instanceName, computer.displayName);

    advertiser.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, 20000));
    EXPECT_EQ(lost.value(0), foundPeers[0]);
}
