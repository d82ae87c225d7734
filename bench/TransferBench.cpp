// What the peer layer of the Wi-Fi transfer makes the user wait for, on loopback, each against
// its floor in the same run:
//  - a 16 MiB production sent as a resource through the peer layer (framing, pacing, digest,
//    the receiver's file written and acknowledged) to the tablet simulator, against the same
//    bytes through a bare TLS socket to a receiver that answers one byte. Both receivers run in
//    another process, as the tablet does, so the main loop measured is the computer's alone;
//  - an envelope holding 16 MiB of snapshotJSON (all double quotes, so twice that escaped)
//    decoded, against one parseJsonDocument of its bytes: both read the same 32 MiB, the
//    decode into the record's UTF-16 text (32 MiB written), the parse into a document's UTF-8
//    string (16 MiB). BM_DecodeSnapshotEnvelopeAgainstOneParse times the two in one run,
//    alternating, and reports their ratio;
//  - that envelope sent by the layer to the tablet simulator, which reports its digest.
// "stall_ms" is the longest the main loop went without running a 1 ms timer during the work,
// "busy_ms" the most processor time the main thread spent in one such gap
// (QM_STALL_TRACE prints each long one, see TransferBenchSupport.h).
// The service's own benches are in TransferServiceBench.

#include "model/JsonCoding.h"
#include "platform/peer/PeerAdvertiser.h"
#include "platform/peer/PeerBrowser.h"
#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerSession.h"
#include "support/LoopbackPeerDiscovery.h"
#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/TransferEnvelopeReceipt.h"

#include "TransferBenchSupport.h"

#include <QFile>

#include <memory>

using namespace transferbench;

namespace {
constexpr qint64 kBytes = 16 * 1024 * 1024;

// The computer's session connected to the tablet simulator, which keeps what it receives.
struct TabletPair {
    QTemporaryDir folder;
    PeerIdentity computerIdentity = identity(folder, QStringLiteral("computer"));
    LoopbackPeerDiscovery discovery;
    PeerBrowser browser{computerIdentity, &discovery};
    PeerSession computer;
    Receiver tablet{QStringLiteral(QM_TABLET_SIMULATOR),
                    {QStringLiteral("--advertise"), QStringLiteral("--resource-folder"),
                     folder.path(), QStringLiteral("--key"), folder.filePath(u"tablet.pem"_qs),
                     QStringLiteral("--timeout-ms"), QString::number(3600 * 1000)}};
    PeerId tabletPeer;

    TabletPair()
    {
        const QString fingerprint = tablet.line(QStringLiteral("fingerprint "));
        const quint16 port = quint16(tablet.line(QStringLiteral("port ")).toUInt());
        QObject::connect(&browser, &PeerBrowser::peerFound, &browser,
                         [this](const PeerId& peer, const QVariantMap&) { tabletPeer = peer; });
        browser.start(QStringLiteral("ov-analysis"));
        discovery.addService({QStringLiteral("iPad de prueba"),
                              QStringLiteral("127.0.0.1"),
                              port,
                              {{QStringLiteral("role"), "ipad"},
                               {QStringLiteral("name"), "iPad de prueba"},
                               {QStringLiteral("fp"), fingerprint.toLatin1()},
                               {QStringLiteral("v"), "1"}}});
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
    TabletPair pair;
    if (pair.computer.connectedPeers().isEmpty()) {
        state.SkipWithError("The tablet simulator did not connect.");
        return;
    }
    const QString path = productionFile(pair.folder);
    StallRecord stalls;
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
        stalls.add(probe);
    }
    stalls.report(state);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ResourceThroughPeerLayer)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SameBytesThroughBareTlsSockets(benchmark::State& state)
{
    sendThroughBareTlsSocket(state, QByteArray(kBytes, 'x'));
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
    StallRecord stalls;
    for (auto _ : state) {
        StallProbe probe;
        std::optional<TransferReceipt> receipt;
        classifyReceivedMessageOffMainThread(bytes, &receiver,
                                             [&](TransferReceipt r) { receipt = std::move(r); });
        waitFor([&] { return receipt.has_value(); });
        benchmark::DoNotOptimize(receipt->envelope->payload->snapshotJSON->size());
        stalls.add(probe);
    }
    stalls.report(state);
}
BENCHMARK(BM_DecodeSnapshotEnvelopeOffMainThread)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The decode against its floor in one run, one of each per iteration (which goes first
// alternates): the decode as the listener runs it, off the main thread until its receipt is
// handed back, and one parseJsonDocument of the same bytes on the main thread. Each is timed
// from the bytes to the value in hand; what it made is freed outside the timing for both.
void BM_DecodeSnapshotEnvelopeAgainstOneParse(benchmark::State& state)
{
    const QByteArray bytes = snapshotEnvelope();
    QObject receiver;
    StallRecord stalls;
    double decodeMs = 0;
    double parseMs = 0;
    const auto decode = [&] {
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        std::optional<TransferReceipt> receipt;
        classifyReceivedMessageOffMainThread(bytes, &receiver,
                                             [&](TransferReceipt r) { receipt = std::move(r); });
        waitFor([&] { return receipt.has_value(); });
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(receipt->envelope->payload->snapshotJSON->size());
        stalls.add(probe);
        decodeMs += ms;
        return ms;
    };
    const auto parse = [&] {
        QElapsedTimer clock;
        clock.start();
        const Json document = parseJsonDocument(bytes);
        parseMs += double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(document.size());
    };
    bool decodeFirst = true;
    for (auto _ : state) {
        double ms = 0;
        if (decodeFirst) {
            ms = decode();
            parse();
        } else {
            parse();
            ms = decode();
        }
        decodeFirst = !decodeFirst;
        state.SetIterationTime(ms / 1e3);
    }
    stalls.report(state);
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decodeMs / n;
    state.counters["parse_ms"] = parseMs / n;
    state.counters["ratio"] = decodeMs / parseMs;
}
BENCHMARK(BM_DecodeSnapshotEnvelopeAgainstOneParse)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The large envelope the other way: the main loop hands it to the socket a piece at a time.
void BM_SnapshotEnvelopeThroughPeerLayer(benchmark::State& state)
{
    TabletPair pair;
    if (pair.computer.connectedPeers().isEmpty()) {
        state.SkipWithError("The tablet simulator did not connect.");
        return;
    }
    const QByteArray bytes = snapshotEnvelope();
    StallRecord stalls;
    for (auto _ : state) {
        StallProbe probe;
        const qsizetype before = pair.tablet.count(QStringLiteral("data "));
        if (const auto error = pair.computer.send(bytes, pair.tabletPeer)) {
            state.SkipWithError(qPrintable(*error));
            return;
        }
        waitFor([&] { return pair.tablet.count(QStringLiteral("data ")) > before; });
        stalls.add(probe);
    }
    stalls.report(state);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_SnapshotEnvelopeThroughPeerLayer)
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
    return transferbench::runTransferBenchmarks<QCoreApplication>(argc, argv);
}
