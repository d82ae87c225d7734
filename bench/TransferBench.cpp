// What the Wi-Fi transfer makes the user wait for, on loopback, each against its floor in the
// same run:
//  - a 16 MiB production sent as a resource through the peer layer (framing, pacing, digest,
//    the receiver's file written and acknowledged), against the same bytes through a bare TLS
//    socket pair with the same keys;
//  - an envelope holding 16 MiB of snapshotJSON (all double quotes, so twice that escaped)
//    decoded, against one parseJsonDocument of its bytes.
// "stall_ms" is the longest the main loop went without running a 1 ms timer during the work.

#include "model/JsonCoding.h"
#include "platform/peer/PeerAdvertiser.h"
#include "platform/peer/PeerBrowser.h"
#include "platform/peer/PeerDiscovery.h"
#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerSession.h"
#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/TransferEnvelopeReceipt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr qint64 kBytes = 16 * 1024 * 1024;

// The longest gap between two runs of a 1 ms timer while it lives.
class StallProbe {
public:
    StallProbe()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer,
                         [this] { m_longestMs = qMax(m_longestMs, m_clock.restart()); });
        m_timer.start(1);
    }
    qint64 longestMs() const { return m_longestMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longestMs = 0;
};

bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

PeerIdentity identity(const QTemporaryDir& folder, const QString& name)
{
    return *PeerIdentity::loadOrCreate(folder.filePath(name + QStringLiteral(".pem")), name,
                                       nullptr);
}

QSslConfiguration configuration(const PeerIdentity& own)
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setProtocol(QSsl::TlsV1_3OrLater);
    c.setLocalCertificate(QSslCertificate(own.certificatePem));
    c.setPrivateKey(QSslKey(own.privateKeyPem, QSsl::Ec));
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    return c;
}

class DescriptorServer : public QTcpServer {
public:
    qintptr descriptor = -1;

protected:
    void incomingConnection(qintptr socketDescriptor) override { descriptor = socketDescriptor; }
};

struct LayerPair {
    QTemporaryDir folder;
    PeerIdentity computerIdentity = identity(folder, QStringLiteral("computer"));
    PeerIdentity tabletIdentity = identity(folder, QStringLiteral("tablet"));
    LoopbackPeerDiscovery computerDiscovery;
    LoopbackPeerDiscovery tabletDiscovery;
    PeerAdvertiser advertiser{tabletIdentity, &tabletDiscovery};
    PeerBrowser browser{computerIdentity, &computerDiscovery};
    PeerSession computer;
    PeerSession tablet;
    PeerId tabletPeer;

    LayerPair()
    {
        tablet.setResourceFolder(folder.path());
        advertiser.setListenAddress(QStringLiteral("127.0.0.1"));
        QObject::connect(&advertiser, &PeerAdvertiser::invitationReceived, &advertiser,
                         [this](const PeerId&, const QByteArray&,
                                const PeerInvitationAnswer& answer) { answer(true, &tablet); });
        QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                         [this](const PeerId& peer, const QVariantMap&) { tabletPeer = peer; });
        advertiser.start(QStringLiteral("ov-analysis"), {});
        browser.start(QStringLiteral("ov-analysis"));
        computerDiscovery.addService(*tabletDiscovery.publishedRecord());
        waitFor([this] { return !tabletPeer.displayName.isEmpty(); });
        browser.invite(tabletPeer, &computer, {}, 5000);
        waitFor([this] { return !computer.connectedPeers().isEmpty(); });
    }
};

QString productionFile(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("production.json"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes(kBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char("{}[],:\"a1 "[i % 10]);
    file.write(bytes);
    return path;
}

void BM_ResourceThroughPeerLayer(benchmark::State& state)
{
    LayerPair pair;
    const QString path = productionFile(pair.folder);
    qint64 stall = 0;
    for (auto _ : state) {
        StallProbe probe;
        bool done = false;
        pair.computer.sendResource(path, QStringLiteral("quillmere-production.json"),
                                   pair.tabletPeer, [&](const std::optional<QString>& error) {
                                       done = true;
                                       if (error)
                                           state.SkipWithError(qPrintable(*error));
                                   });
        waitFor([&] { return done; });
        stall = qMax(stall, probe.longestMs());
    }
    state.counters["stall_ms"] = double(stall);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ResourceThroughPeerLayer)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SameBytesThroughBareTlsSockets(benchmark::State& state)
{
    QTemporaryDir folder;
    const PeerIdentity a = identity(folder, QStringLiteral("a"));
    const PeerIdentity b = identity(folder, QStringLiteral("b"));
    DescriptorServer server;
    server.listen(QHostAddress::LocalHost);
    QSslSocket client;
    client.setSslConfiguration(configuration(a));
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());
    waitFor([&] { return server.descriptor >= 0; });
    QSslSocket receiver;
    receiver.setSslConfiguration(configuration(b));
    receiver.setSocketDescriptor(server.descriptor);
    receiver.startServerEncryption();
    waitFor([&] { return client.isEncrypted() && receiver.isEncrypted(); });
    qint64 received = 0;
    QObject::connect(&receiver, &QSslSocket::readyRead, &receiver,
                     [&] { received += receiver.readAll().size(); });
    const QByteArray bytes(kBytes, 'x');
    qint64 stall = 0;
    for (auto _ : state) {
        StallProbe probe;
        received = 0;
        client.write(bytes);
        waitFor([&] { return received >= kBytes; });
        stall = qMax(stall, probe.longestMs());
    }
    state.counters["stall_ms"] = double(stall);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_SameBytesThroughBareTlsSockets)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

QByteArray snapshotEnvelope()
{
    OrvendaleTransferProtocol::Payload payload;
    payload.snapshotJSON = QString(kBytes, u'"');
    return OrvendaleTransferProtocol::Envelope::make(
               OrvendaleTransferProtocol::MessageType::analysisPayload, payload)
        .encode();
}

void BM_DecodeSnapshotEnvelopeOffMainThread(benchmark::State& state)
{
    const QByteArray bytes = snapshotEnvelope();
    QObject receiver;
    qint64 stall = 0;
    for (auto _ : state) {
        StallProbe probe;
        std::optional<TransferReceipt> receipt;
        classifyReceivedMessageOffMainThread(bytes, &receiver,
                                             [&](TransferReceipt r) { receipt = std::move(r); });
        waitFor([&] { return receipt.has_value(); });
        benchmark::DoNotOptimize(receipt->envelope->payload->snapshotJSON->size());
        stall = qMax(stall, probe.longestMs());
    }
    state.counters["stall_ms"] = double(stall);
}
BENCHMARK(BM_DecodeSnapshotEnvelopeOffMainThread)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ParseJsonDocumentOnce(benchmark::State& state)
{
    const QByteArray bytes = snapshotEnvelope();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJsonDocument(bytes));
}
BENCHMARK(BM_ParseJsonDocumentOnce)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
