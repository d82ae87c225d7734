// What the Wi-Fi transfer service makes the user wait for, over the real store in a temporary
// folder, the service wired as the application wires it (its video name reader, its adapter and
// its banner) and the tablet simulator as another process on 127.0.0.1:
//  - a 16 MiB analysis sent by the tablet, from its send until the banner is on screen;
//  - a production whose package is 16 MiB sent to the tablet, from the press until "Listas
//    enviadas a …", against the same bytes through a bare TLS socket in the same run, and the
//    steps of the send that no socket does: building the package and the sheet's list count;
//  - an analysis offer answered with 500 analyses in the store: with no conflict, until the
//    tablet has offerAccepted; with one by video name, until the conflict prompt is published.
// "stall_ms" is the longest the main loop went without running a 1 ms timer during the work,
// "busy_ms" the most processor time the main thread spent in one such gap.

#include "TransferBenchSupport.h"

#include "app/AppProductionScreen.h"
#include "app/OutsideFileImporters.h"
#include "app/ServiceWiFiTransfer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/peer/PeerDiscovery.h"
#include "storage/IPadProductionPackageWriter.h"
#include "storage/PersistenceManager.h"
#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/QuillmereWiFiTransferService.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <memory>

using namespace transferbench;
using Protocol = OrvendaleTransferProtocol;

namespace {
constexpr qint64 kMaximumBytes = 16 * 1024 * 1024;
constexpr int kIterations = 10;
const QString kTabletName = QStringLiteral("iPad de prueba");

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The service over a store of its own, as the application makes it.
struct ServiceRig {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.ini"))};
    NotificationCenter notifications;
    PersistenceManager store{folder.filePath(QStringLiteral("Movies/Quillmere")),
                             folder.filePath(QStringLiteral("Support/Quillmere")), defaults,
                             notifications};
    OutsideFileImporters importers;
    LoopbackPeerDiscovery discovery;
    std::unique_ptr<QuillmereWiFiTransferService> service;

    ServiceRig()
    {
        QuillmereWiFiTransferService::Dependencies d;
        d.identity = identity(folder, QStringLiteral("Quillmere-Banco"));
        d.discovery = &discovery;
        d.persistence = &store;
        d.videoFilename = [this](const QByteArray& data) {
            return importers.chalkvaneVideoFilename(data);
        };
        d.listenAddress = QStringLiteral("127.0.0.1");
        service = std::make_unique<QuillmereWiFiTransferService>(std::move(d));
    }

    // A tablet that invites the listening service, accepted as the user would, and that sends
    // `message` each time it is told to on its standard input.
    std::unique_ptr<Receiver> invitingTablet(const QByteArray& message)
    {
        service->startListening();
        QStringList script;
        const QString path = writeFile(folder, QStringLiteral("message.json"), message);
        for (int i = 0; i < kIterations + 2; ++i)
            script << QStringLiteral("input") << QStringLiteral("send ") + path;
        auto tablet = std::make_unique<Receiver>(
            QStringLiteral(QM_TABLET_SIMULATOR),
            QStringList{QStringLiteral("--invite-port"),
                        QString::number(service->listenerPort()),
                        QStringLiteral("--invite-fp"), service->identity().fingerprint,
                        QStringLiteral("--invite-name"), service->identity().displayName,
                        QStringLiteral("--script"),
                        writeFile(folder, QStringLiteral("script.txt"),
                                  script.join(u'\n').toUtf8()),
                        QStringLiteral("--key"), folder.filePath(QStringLiteral("tablet.pem")),
                        QStringLiteral("--timeout-ms"), QString::number(3600 * 1000)});
        waitFor([&] { return service->pendingInvitation().has_value(); }, 20000);
        service->respondToInvitation(true);
        tablet->line(QStringLiteral("state "));
        return tablet;
    }
};

// A partial snapshot of the drawing application just under 16 MiB, with its video's name.
QByteArray tabletAnalysis()
{
    const QString category = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QByteArray marks;
    for (int i = 0; marks.size() < kMaximumBytes - 4096; ++i) {
        if (i > 0)
            marks += ',';
        marks += QStringLiteral("{\"id\":\"%1\",\"tInMs\":%2,\"tOutMs\":%3,\"categoryId\":\"%4\","
                                "\"note\":\"Bloqueo directo y continuación\",\"author\":\"iPad\"}")
                     .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                     .arg(i * 1000)
                     .arg(i * 1000 + 6000)
                     .arg(category)
                     .toUtf8();
    }
    return QStringLiteral("{\"snapshot\":{\"media\":{\"id\":\"%1\",\"videoFilename\":"
                          "\"Final.mp4\"},\"categories\":[{\"id\":\"%2\",\"name\":\"Ataque\","
                          "\"colorHex\":\"#FF3B30\"}],\"marks\":[")
               .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), category)
               .toUtf8() +
           marks + "]}}";
}

void BM_AnalysisFromTabletReachesTheBanner(benchmark::State& state)
{
    ServiceRig rig;
    const QByteArray analysis = tabletAnalysis();
    Protocol::Payload payload;
    payload.displayTitle = QStringLiteral("Final");
    payload.snapshotJSON = QString::fromUtf8(analysis);
    const auto tablet = rig.invitingTablet(
        Protocol::Envelope::make(Protocol::MessageType::analysisPayload, payload).encode());

    // The window's banner, as the shell puts it up for the first waiting analysis.
    ServiceWiFiTransfer adapter(*rig.service);
    AppScreenFactory screens;
    QWidget window;
    window.resize(1100, 700);
    window.show();
    QWidget* banner = nullptr;
    QObject::connect(&adapter, &ShellWiFiTransfer::receivedAnalysisChanged, &window, [&] {
        if (const auto received = adapter.receivedAnalysis(); received && !banner) {
            banner = screens.makeReceivedAnalysisBanner(received->peerDisplayName, {}, {},
                                                        &window);
            banner->show();
        }
    });
    StallRecord stalls;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        tablet->say("go");
        if (!waitFor([&] { return banner && banner->isVisible(); })) {
            state.SkipWithError("No banner came.");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        stalls.add(probe);
        const auto received = rig.service->receivedAnalysis();
        if (received->analysisData != analysis ||
            received->suggestedVideoFilename != QStringLiteral("Final.mp4")) {
            state.SkipWithError("The analysis did not arrive whole.");
            return;
        }
        delete banner;
        banner = nullptr;
        rig.service->clearReceivedAnalysis();
    }
    stalls.report(state);
    state.SetBytesProcessed(state.iterations() * analysis.size());
}
BENCHMARK(BM_AnalysisFromTabletReachesTheBanner)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A production of one video whose package for the tablet is just under 16 MiB: two lists over
// the analysis's marks.
struct LargeProduction {
    ProductionSnapshot snapshot;
    QByteArray package;

    LargeProduction()
    {
        int marks = 2000;
        for (;;) {
            build(marks);
            package = *PersistenceManager::buildIPadProductionPackage(snapshot);
            if (package.size() > kMaximumBytes - 64 * 1024 && package.size() <= kMaximumBytes)
                return;
            marks = int(double(marks) * double(kMaximumBytes - 32 * 1024) / double(package.size()));
        }
    }

    void build(int markCount)
    {
        snapshot = {};
        snapshot.mediaId = QUuid::createUuid();
        snapshot.customName = QStringLiteral("Final de liga");
        const Category attack{QUuid::createUuid(), QStringLiteral("Ataque"),
                              QStringLiteral("#FF3B30")};
        snapshot.categories = {attack};
        for (int i = 0; i < markCount; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = *snapshot.mediaId;
            mark.tInMs = i * 1000;
            mark.tOutMs = i * 1000 + 6000;
            mark.categoryId = attack.id;
            mark.note = QStringLiteral("Bloqueo directo y continuación");
            snapshot.marks.append(mark);
        }
        for (int l = 0; l < 2; ++l) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QStringLiteral("Lista %1").arg(l + 1);
            for (int i = l; i < markCount; i += 2) {
                ProductionItem item;
                item.id = QUuid::createUuid();
                item.markId = snapshot.marks[i].id;
                item.position = i / 2;
                item.clipDescription = QStringLiteral("Salida de presión");
                list.items.append(item);
            }
            snapshot.manualLists.append(list);
        }
    }
};

const LargeProduction& largeProduction()
{
    static const LargeProduction production;
    return production;
}

void BM_ProductionToTabletThroughService(benchmark::State& state)
{
    const LargeProduction& production = largeProduction();
    ServiceRig rig;
    Receiver tablet(QStringLiteral(QM_TABLET_SIMULATOR),
                    {QStringLiteral("--advertise"), QStringLiteral("--resource-folder"),
                     rig.folder.path(), QStringLiteral("--key"),
                     rig.folder.filePath(QStringLiteral("tablet.pem")),
                     QStringLiteral("--timeout-ms"), QString::number(3600 * 1000)});
    const QString fingerprint = tablet.line(QStringLiteral("fingerprint "));
    const quint16 port = quint16(tablet.line(QStringLiteral("port ")).toUInt());
    rig.service->startBrowsing();
    rig.discovery.addService({kTabletName,
                              QStringLiteral("127.0.0.1"),
                              port,
                              {{QStringLiteral("role"), "ipad"},
                               {QStringLiteral("name"), kTabletName.toUtf8()},
                               {QStringLiteral("fp"), fingerprint.toLatin1()},
                               {QStringLiteral("v"), "1"}}});
    waitFor([&] { return !rig.service->discoverediPadPeers().isEmpty(); });
    const PeerId peer = rig.service->discoverediPadPeers().value(0);
    const QString sent = QStringLiteral("Listas enviadas a ") + kTabletName + u'.';
    const auto send = [&] {
        rig.service->sendProduction(production.snapshot, peer);
        return waitFor([&] { return !rig.service->isSendingToiPad(); }) &&
               rig.service->lastTransferStatus() == sent;
    };
    // The first send connects; the user's later sends find the tablet connected.
    if (!send()) {
        state.SkipWithError(qPrintable(rig.service->lastTransferStatus().value_or(QString())));
        return;
    }
    StallRecord stalls;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        if (!send()) {
            state.SkipWithError(qPrintable(rig.service->lastTransferStatus().value_or(QString())));
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        stalls.add(probe);
    }
    stalls.report(state);
    state.SetBytesProcessed(state.iterations() * production.package.size());
}
BENCHMARK(BM_ProductionToTabletThroughService)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Where the send's time goes besides the wire, in the same run: the package built from the
// lists (on a worker; the writer also gives its list count), and the count of the lists the
// package keeps that the sheet makes on the main thread when a tablet is pressed.
void BM_ProductionPackageBuilt(benchmark::State& state)
{
    const LargeProduction& production = largeProduction();
    for (auto _ : state)
        benchmark::DoNotOptimize(PersistenceManager::buildIPadProductionPackage(production.snapshot));
}
BENCHMARK(BM_ProductionPackageBuilt)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SheetCountsThePackagesLists(benchmark::State& state)
{
    const LargeProduction& production = largeProduction();
    for (auto _ : state)
        benchmark::DoNotOptimize(iPadProductionPackageListCount(production.snapshot));
}
BENCHMARK(BM_SheetCountsThePackagesLists)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SameProductionBytesThroughBareTlsSocket(benchmark::State& state)
{
    sendThroughBareTlsSocket(state, largeProduction().package);
}
BENCHMARK(BM_SameProductionBytesThroughBareTlsSocket)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int kStoredAnalyses = 500;

// 500 analyses of 150 marks each, as a season's store holds them, listed once as the home
// screen does at start.
void fillStore(PersistenceManager& store)
{
    const Category attack{QUuid::createUuid(), QStringLiteral("Ataque"),
                          QStringLiteral("#FF3B30")};
    for (int a = 0; a < kStoredAnalyses; ++a) {
        AnalysisSnapshot analysis;
        analysis.media.id = QUuid::createUuid();
        analysis.media.videoFilename = QStringLiteral("Partido %1.mp4").arg(a + 1);
        analysis.media.durationMs = 3'600'000;
        analysis.id = analysis.media.id;
        analysis.categories = {attack};
        for (int i = 0; i < 150; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = analysis.media.id;
            mark.tInMs = i * 10'000;
            mark.tOutMs = i * 10'000 + 6'000;
            mark.categoryId = attack.id;
            mark.note = QStringLiteral("Bloqueo directo y continuación");
            analysis.marks.append(mark);
        }
        store.saveAnalysis(analysis, std::nullopt);
    }
    store.listAnalysisFiles();
}

// Arg 0: an offer of a new video, answered offerAccepted; arg 1: one whose video name a stored
// analysis has, answered with the conflict prompt.
void BM_OfferConflictCheckWith500Analyses(benchmark::State& state)
{
    const bool conflicting = state.range(0) == 1;
    ServiceRig rig;
    fillStore(rig.store);
    Protocol::Payload offer;
    offer.mediaId = QUuid::createUuid();
    offer.displayTitle = QStringLiteral("Nuevo");
    offer.videoFilename = conflicting ? QStringLiteral(" partido 250.MP4 ")
                                      : QStringLiteral("Partido nuevo.mp4");
    const auto tablet = rig.invitingTablet(
        Protocol::Envelope::make(Protocol::MessageType::analysisOffer, offer).encode());
    StallRecord stalls;
    for (auto _ : state) {
        StallProbe probe;
        const qsizetype before = tablet->count(QStringLiteral("message "), u"offerAccepted"_qs);
        QElapsedTimer clock;
        clock.start();
        tablet->say("go");
        const bool answered = waitFor([&] {
            return conflicting ? rig.service->pendingConflict().has_value()
                               : tablet->count(QStringLiteral("message "),
                                               u"offerAccepted"_qs) > before;
        });
        if (!answered) {
            state.SkipWithError("The offer was not answered.");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        stalls.add(probe);
        if (conflicting)
            rig.service->respondToConflict(false);
    }
    stalls.report(state);
}
BENCHMARK(BM_OfferConflictCheckWith500Analyses)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return transferbench::runTransferBenchmarks<QApplication>(argc, argv);
}
