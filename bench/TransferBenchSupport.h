#pragma once

// What the transfer benches share: the main-loop stall probe, a wait that turns the loop as the
// application's does, the programs on the other end (read line by line, fed on standard input)
// and the bare TLS floor: the same bytes through a QSslSocket pair, its receiver in another
// process, as the tablet is.

#include "platform/peer/PeerIdentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace transferbench {

inline double clockSeconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The longest gap between two runs of a 1 ms timer while it lives, and the most processor time
// the main thread spent in one gap: on a loaded machine a gap is mostly waiting for a processor,
// the busy time is what the code itself held the loop for. With QM_STALL_TRACE set,
// every gap of 8 ms or more is printed with its CLOCK_MONOTONIC end, to be lined up with
// `perf record -k CLOCK_MONOTONIC`, and the main thread's processor time in it.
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
            m_busiestMs = qMax(m_busiestMs, (cpu - m_cpu) * 1e3);
            m_cpu = cpu;
            m_longestMs = qMax(m_longestMs, gap);
        });
        m_timer.start(1);
    }
    qint64 longestMs() const { return m_longestMs; }
    double busiestMs() const { return m_busiestMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longestMs = 0;
    double m_busiestMs = 0;
    double m_cpu = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    bool m_trace = qEnvironmentVariableIsSet("QM_STALL_TRACE");
};

// The worst of every iteration's probe, reported as the bench's counters.
struct StallRecord {
    qint64 stallMs = 0;
    double busyMs = 0;
    void add(const StallProbe& probe)
    {
        stallMs = qMax(stallMs, probe.longestMs());
        busyMs = qMax(busyMs, probe.busiestMs());
    }
    void report(benchmark::State& state) const
    {
        state.counters["stall_ms"] = double(stallMs);
        state.counters["busy_ms"] = busyMs;
    }
};

// Turns the loop as the application's does, waiting for events. (QTest::qWaitFor sleeps 10 ms
// between turns: every stall would count that sleep, and a sender would wait on it.)
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!done() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

inline PeerIdentity identity(const QTemporaryDir& folder, const QString& name)
{
    return *PeerIdentity::loadOrCreate(folder.filePath(name + QStringLiteral(".pem")), name,
                                       nullptr);
}

inline QSslConfiguration configuration(const PeerIdentity& own)
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setProtocol(QSsl::TlsV1_3OrLater);
    c.setLocalCertificate(QSslCertificate(own.certificatePem));
    c.setPrivateKey(QSslKey(own.privateKeyPem, QSsl::Ec));
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    return c;
}

// Another program on 127.0.0.1, whose lines are read as they come.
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
    // How many lines so far start with `prefix` and hold `part`.
    qsizetype count(const QString& prefix, const QString& part = {}) const
    {
        qsizetype n = 0;
        for (const QString& line : m_lines)
            n += line.startsWith(prefix) && line.contains(part);
        return n;
    }
    // A line on the program's standard input.
    void say(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(1000);
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
};

inline const QString kBareReceiverOption = QStringLiteral("--bare-tls-receiver");

// The bare floor's other end, run as the bench's own program with kBareReceiverOption and a byte
// count: it prints its port, takes one TLS connection and answers one byte for every that many
// bytes it reads.
class BareReceiver : public QTcpServer {
public:
    explicit BareReceiver(qint64 answerEveryBytes) : m_every(answerEveryBytes)
    {
        listen(QHostAddress::LocalHost);
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSslConfiguration(configuration(m_identity));
        socket->setSocketDescriptor(descriptor);
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            for (m_received += socket->readAll().size(); m_received >= m_every;
                 m_received -= m_every)
                socket->write("1", 1);
        });
        QObject::connect(socket, &QSslSocket::disconnected, qApp, &QCoreApplication::quit);
        socket->startServerEncryption();
    }

private:
    QTemporaryDir m_folder;
    PeerIdentity m_identity = identity(m_folder, QStringLiteral("b"));
    qint64 m_every;
    qint64 m_received = 0;
};

// The receiver's side of the program, when it was started as one; -1 otherwise.
inline int runBareReceiverIfAsked()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(kBareReceiverOption);
    if (at < 0 || at + 1 >= arguments.size())
        return -1;
    BareReceiver receiver(arguments.at(at + 1).toLongLong());
    std::printf("port %u\n", unsigned(receiver.serverPort()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Sends `bytes` once per iteration through a bare TLS socket to a receiver process, waiting for
// its one-byte answer; reports the longest main-loop stall.
inline void sendThroughBareTlsSocket(benchmark::State& state, const QByteArray& bytes)
{
    QTemporaryDir folder;
    Receiver bare(QCoreApplication::applicationFilePath(),
                  {kBareReceiverOption, QString::number(bytes.size())});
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
    StallRecord stalls;
    for (auto _ : state) {
        StallProbe probe;
        const qint64 before = answers;
        client.write(bytes);
        waitFor([&] { return answers > before; });
        stalls.add(probe);
    }
    stalls.report(state);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The benches' main: a temporary home, the application object (`App`), then either the bare
// receiver this program was started as or the benchmarks.
template <typename App> int runTransferBenchmarks(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    App application(argc, argv);
    if (const int status = runBareReceiverIfAsked(); status >= 0)
        return status;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace transferbench
