// What the Wi-Fi transfer makes the user wait for, on loopback, each against its floor in the
// same run:
//  - a 16 MiB production sent as a resource through the peer layer (framing, pacing, digest,
//    the receiver's file written and acknowledged) to the tablet simulator, against the same
//    bytes through a bare TLS socket to a receiver that answers one byte. Both receivers run in
//    another process, as the tablet does, so the main loop measured is the computer's alone;
//  - an envelope holding 16 MiB of snapshotJSON (all double quotes, so twice that escaped)
//    decoded, against one parseJsonDocument of its bytes.
// "stall_ms" is the longest the main loop went without running a 1 ms timer during the work.
// With QM_STALL_TRACE set, every gap of 8 ms or more is printed with its CLOCK_MONOTONIC end,
// to be lined up with `perf record -k CLOCK_MONOTONIC`, and the main thread's CPU time in it.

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
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {
constexpr qint64 kBytes = 16 * 1024 * 1024;

double clockSeconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The longest gap between two runs of a 1 ms timer while it lives.
class StallProbe {
public:
    StallProbe()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            const qint64 gap = m_clock.restart();
            const double cpu = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            // How much of the gap the main thread ran tells work from waiting for a processor.
            if (gap >= 8 && m_trace)
                std::fprintf(stderr, "STALL %lld ms ending %.6f, %.1f ms of it on a processor\n",
                             qlonglong(gap), clockSeconds(CLOCK_MONOTONIC), (cpu - m_cpu) * 1e3);
            m_cpu = cpu;
            m_longestMs = qMax(m_longestMs, gap);
        });
        m_timer.start(1);
    }
    qint64 longestMs() const { return m_longestMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longestMs = 0;
    double m_cpu = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    bool m_trace = qEnvironmentVariableIsSet("QM_STALL_TRACE");
};

// Turns the loop as the application's does, waiting for events. (QTest::qWaitFor sleeps 10 ms
// between turns: every stall would count that sleep, and a sender would wait on it.)
bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!done() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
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

// The receiving end as the user meets it: another program on 127.0.0.1, whose lines are read
// as they come.
class Receiver {
public:
    Receiver(const QString& program, const QStringList& arguments)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            m_buffer += m_process.readAllStandardOutput();
            for (qsizetype end; (end = m_buffer.indexOf('\n')) >= 0; m_buffer.remove(0, end + 1))
                m_lines.append(QString::fromUtf8(m_buffer.left(end)));
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
    }
    ~Receiver()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    // The rest of the first line that starts with `prefix`, waiting for it.
    QString line(const QString& prefix)
    {
        QString found;
        waitFor([&] {
            for (const QString& line : std::as_const(m_lines))
                if (line.startsWith(prefix))
                    found = line.mid(prefix.size());
            return !found.isEmpty();
        });
        return found;
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
};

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

const QString kBareReceiverOption = QStringLiteral("--bare-tls-receiver");

// The bare floor's other end, run as this program with kBareReceiverOption: it prints its port,
// takes one TLS connection and answers one byte for every kBytes it reads.
class BareReceiver : public QTcpServer {
public:
    BareReceiver() { listen(QHostAddress::LocalHost); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSslConfiguration(configuration(m_identity));
        socket->setSocketDescriptor(descriptor);
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            for (m_received += socket->readAll().size(); m_received >= kBytes; m_received -= kBytes)
                socket->write("1", 1);
        });
        QObject::connect(socket, &QSslSocket::disconnected, qApp, &QCoreApplication::quit);
        socket->startServerEncryption();
    }

private:
    QTemporaryDir m_folder;
    PeerIdentity m_identity = identity(m_folder, QStringLiteral("b"));
    qint64 m_received = 0;
};

int runBareReceiver()
{
    BareReceiver receiver;
    std::printf("port %u\n", unsigned(receiver.serverPort()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

void BM_SameBytesThroughBareTlsSockets(benchmark::State& state)
{
    QTemporaryDir folder;
    Receiver bare(QCoreApplication::applicationFilePath(), {kBareReceiverOption});
    const quint16 port = quint16(bare.line(QStringLiteral("port ")).toUInt());
    QSslSocket client;
    client.setSslConfiguration(configuration(identity(folder, QStringLiteral("a"))));
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    if (!waitFor([&] { return client.isEncrypted(); })) {
        state.SkipWithError("The bare receiver did not connect.");
        return;
    }
    qint64 answers = 0;
    QObject::connect(&client, &QSslSocket::readyRead, &client,
                     [&] { answers += client.readAll().size(); });
    const QByteArray bytes(kBytes, 'x');
    qint64 stall = 0;
    for (auto _ : state) {
        StallProbe probe;
        const qint64 before = answers;
        client.write(bytes);
        waitFor([&] { return answers > before; });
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
    if (application.arguments().contains(kBareReceiverOption))
        return runBareReceiver();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
