// The transfer service over a real store and the tablet simulator: the fixtures its tests share.
#pragma once

#include "transfer/TabletSimulatorProcess.h"

#include "storage/StoreTestSupport.h"
#include "support/PeerTestRig.h"

#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerPairings.h"
#include "transfer/QuillmereWiFiTransferService.h"
#include "transfer/TransferFailure.h"
#include "transfer/WiFiReceivedAnalysisBanner.h"
#include "transfer/WiFiSendToiPadSheet.h"
#include "ui/UiStyle.h"

#include <QCryptographicHash>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Protocol = OrvendaleTransferProtocol;
using Service = QuillmereWiFiTransferService;

inline QString writeTempFile(const QByteArray& bytes, const QString& name)
{
    const QString path = QDir(TestEnvironment::makeTempFolder()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

inline QByteArray envelope(Protocol::MessageType type, std::optional<Protocol::Payload> payload = {},
                    qint64 version = 1)
{
    auto e = Protocol::Envelope::make(type, std::move(payload));
    e.protocolVersion = version;
    return e.encode();
}

// The service's private temporary folders that are still there.
inline QStringList leftTemporaryFolders()
{
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("quillmere-wifi-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

inline QString digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Whether a label of the send sheet (its status line) shows in red.
inline bool shownRed(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText) == uiSystemRed();
}

inline const QDateTime kToday(QDate(2026, 3, 7), QTime(12, 0));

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
            d.discovery = discoveryInUse ? discoveryInUse : &discovery;
            d.persistence = &store();
            d.pairings = pairings.get();
            d.videoFilename = videoFilenameInUse ? videoFilenameInUse : [](const QByteArray& data) -> std::optional<QString> {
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

    // A tablet process that invites the listening service and runs `script` once connected; it
    // ends itself `lifetimeMs` after its start.
    std::unique_ptr<TabletSimulatorProcess> invitingTablet(const QStringList& script,
                                                            const QString& name = {},
                                                            const QString& keyFolder = {},
                                                            int lifetimeMs = 30000)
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
        return std::make_unique<TabletSimulatorProcess>(arguments, lifetimeMs, keyFolder);
    }

    // A script line that sends this envelope.
    static QString sendLine(const QByteArray& bytes)
    {
        return QStringLiteral("send ") + writeTempFile(bytes, QStringLiteral("message.json"));
    }

    // The folder of a tablet key that the user paired under that name, for invitingTablet.
    QString pairedKeyFolder(const QString& name)
    {
        const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("chalkvane"));
        QString error;
        const auto key = PeerIdentity::loadOrCreate(
            QDir(folder).filePath(QStringLiteral("key.pem")), name, &error);
        EXPECT_TRUE(key) << error.toStdString();
        if (key)
            pairings->pair(PeerId{name, key->fingerprint});
        return folder;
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
    PeerDiscovery* discoveryInUse = nullptr; // another than `discovery`, set before service()
    WiFiAnalysisVideoFilename videoFilenameInUse; // another reader, set before service()
    std::unique_ptr<PeerPairings> pairings;
    std::unique_ptr<Service> m_service;
};

// A production of the given lists, each of `clips` clips linked to marks; lists named in
// `markless` have their marks gone.
inline ProductionSnapshot sendableProduction(int lists, int clips = 1, QSet<int> markless = {})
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
inline ProductionSnapshot productionOfSize(qint64 bytes)
{
    ProductionSnapshot production = sendableProduction(1);
    const qint64 base = PersistenceManager::buildIPadProductionPackage(production)->size();
    // Grown where no screen shows it: the sheet lists the names.
    production.manualLists[0].items[0].clipDescription = QString(bytes - base - 21, u'x');
    EXPECT_EQ(PersistenceManager::buildIPadProductionPackage(production)->size(), bytes);
    return production;
}

// The lists of a production as the sheet offers them.
inline QList<WiFiSendableProductionList> offeredLists(const ProductionSnapshot& production)
{
    QList<WiFiSendableProductionList> offered;
    for (const ProductionList& list : production.manualLists)
        offered.append({list.id, list.name, int(list.items.size())});
    return offered;
}

// While it lives, Avahi is pointed at a system bus socket that is not there: it finds no daemon,
// whether or not one runs on this machine, and nothing reaches the network.
class WithoutDiscoveryDaemon {
public:
    WithoutDiscoveryDaemon() : m_saved(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"))
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS",
                "unix:path=" + QDir(TestEnvironment::makeTempFolder()).filePath("no-bus").toUtf8());
    }
    ~WithoutDiscoveryDaemon()
    {
        if (m_saved.isNull())
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_saved);
    }
    WithoutDiscoveryDaemon(const WithoutDiscoveryDaemon&) = delete;
    WithoutDiscoveryDaemon& operator=(const WithoutDiscoveryDaemon&) = delete;

private:
    QByteArray m_saved;
};

struct AdvertisingTablet {
    std::unique_ptr<TabletSimulatorProcess> process;
    PeerId peer;
};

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
