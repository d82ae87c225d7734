// What the Wi-Fi transfer service makes the user wait for, over the real store in a temporary
// folder, the service wired as the application wires it (its video name reader, its adapter and
// its banner) and the tablet simulator as another process on 127.0.0.1:
//  - a 16 MiB analysis sent by the tablet, from its send until the banner is on screen;
//  - a production whose package is 16 MiB sent to the tablet from the sheet of the store's open
//    production, which prepared the package while it was open, from the press until "Listas
//    enviadas a …"; the same send with the package built after the press; the same bytes
//    through a bare TLS socket in the same run; and the steps of the send that no socket does:
//    building the package, the sheet's list count and the store's snapshot of the lists;
//  - an analysis offer answered with 500 analyses in the store: with no conflict, until the
//    tablet has offerAccepted; with one by video name, until the conflict prompt is published.
// "stall_ms" is the longest the main loop went without running a 1 ms timer during the work,
// "busy_ms" the most processor time the main thread spent in one such gap; a send's
// "resource_ms" is its part from "Enviando listas" on (the file on the wire until the tablet's
// answer).

#include "TransferBenchSupport.h"

#include "app/AppProductionScreen.h"
#include "transfer/WiFiReceivedAnalysisBanner.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "transfer/WiFiSendToiPadSheet.h"
#include "ui/FileChooser.h"
#include "app/OutsideFileImporters.h"
#include "app/ServiceWiFiTransfer.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/IPadProductionPackageWriter.h"
#include "storage/PersistenceManager.h"
#include "support/LoopbackPeerDiscovery.h"
#include "transfer/OrvendaleTransferProtocol.h"
#include "transfer/QuillmereWiFiTransferService.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>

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
    QWidget window;
    window.resize(1100, 700);
    window.show();
    QWidget* banner = nullptr;
    QObject::connect(&adapter, &ShellWiFiTransfer::receivedAnalysisChanged, &window, [&] {
        if (const auto received = adapter.receivedAnalysis(); received && !banner) {
            banner = new WiFiReceivedAnalysisBanner(received->peerDisplayName, {}, {}, &window);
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

// A production of one video whose package for the tablet is just under 16 MiB (room left for
// what the store adds: video names, paths): two lists over the analysis's marks.
struct LargeProduction {
    ProductionSnapshot snapshot;
    QByteArray package;

    LargeProduction()
    {
        int marks = 2000;
        for (;;) {
            build(marks);
            package = *PersistenceManager::buildIPadProductionPackage(snapshot);
            if (package.size() > kMaximumBytes - 320 * 1024 &&
                package.size() <= kMaximumBytes - 256 * 1024)
                return;
            marks = int(double(marks) * double(kMaximumBytes - 288 * 1024) / double(package.size()));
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

// The large production open in the store, as loaded from its analysis and production file,
// and the production screen's sheet over it, made as the application makes it.
struct OpenProduction {
    ServiceRig& rig;
    AnalysisDiskSaveQueue analysisQueue{rig.store};
    ProductionDiskSaveQueue productionQueue{rig.store};
    PersistenceAppStateStorage storage{rig.store, analysisQueue, productionQueue};
    std::unique_ptr<AppState> state;
    DialogFileChooser chooser{[] { return nullptr; }};
    std::unique_ptr<AppProductionScreenPresenters> presenters;
    QList<QUuid> listIds;

    explicit OpenProduction(ServiceRig& serviceRig) : rig(serviceRig)
    {
        const LargeProduction& large = largeProduction();
        AnalysisSnapshot analysis;
        analysis.media.id = *large.snapshot.mediaId;
        analysis.id = analysis.media.id;
        analysis.media.videoFilename = QStringLiteral("Final de liga.mp4");
        analysis.media.durationMs = 3'600'000;
        analysis.categories = large.snapshot.categories;
        analysis.marks = large.snapshot.marks;
        rig.store.saveAnalysis(analysis, std::nullopt);
        ProductionSnapshot production;
        production.mediaId = analysis.media.id;
        production.manualLists = large.snapshot.manualLists;
        production.embeddedAnalysisSnapshot =
            EmbeddedAnalysisSnapshot{analysis.marks, analysis.categories, {}};
        rig.store.writeProductionFile(production, rig.store.productionFolder() +
                                                      QStringLiteral("/Final de liga.pr"));
        for (const ProductionList& list : production.manualLists)
            listIds.append(list.id);

        AppStateServices services;
        services.storage = &storage;
        services.userDefaults = &rig.defaults;
        services.notifications = &rig.notifications;
        state = std::make_unique<AppState>(services);
        state->ensureAnalysisInStore(analysis.media.id);
        state->loadProduction(analysis.media.id, false);
        storage.waitForPendingWrites();
        QCoreApplication::processEvents();
        presenters = std::make_unique<AppProductionScreenPresenters>(
            *state, rig.store, rig.defaults, chooser, [] { return nullptr; }, nullptr);
        presenters->setWiFiTransferService(rig.service.get());
    }

    // What the store hands the sheet for the lists, on the main thread.
    std::optional<ProductionSnapshot> snapshot() { return state->productionSnapshotForWiFiSend(listIds); }
};

// The service browsing, the tablet advertising on 127.0.0.1 and found.
struct AdvertisedTablet {
    Receiver process;
    PeerId peer;

    explicit AdvertisedTablet(ServiceRig& rig)
        : process(QStringLiteral(QM_TABLET_SIMULATOR),
                  {QStringLiteral("--advertise"), QStringLiteral("--resource-folder"),
                   rig.folder.path(), QStringLiteral("--key"),
                   rig.folder.filePath(QStringLiteral("tablet.pem")),
                   QStringLiteral("--timeout-ms"), QString::number(3600 * 1000)})
    {
        const QString fingerprint = process.line(QStringLiteral("fingerprint "));
        const quint16 port = quint16(process.line(QStringLiteral("port ")).toUInt());
        rig.service->startBrowsing();
        rig.discovery.addService({kTabletName,
                                  QStringLiteral("127.0.0.1"),
                                  port,
                                  {{QStringLiteral("role"), "ipad"},
                                   {QStringLiteral("name"), kTabletName.toUtf8()},
                                   {QStringLiteral("fp"), fingerprint.toLatin1()},
                                   {QStringLiteral("v"), "1"}}});
        waitFor([&] { return !rig.service->discoverediPadPeers().isEmpty(); });
        peer = rig.service->discoverediPadPeers().value(0);
    }
};

const QString& sentStatus()
{
    // In the interface's language, as the service writes it.
    static const QString sent =
        localizedAppFormat(QStringLiteral("system.listas.enviadas.a.fmt"), {kTabletName});
    return sent;
}

// Runs `press` and answers the time from it until the service published "Listas enviadas a …"
// (the sheet shows it on that signal), or nothing when the send ended otherwise. `resourceNs`
// adds the part of it from "Enviando listas" on: the file on the wire until the tablet's answer.
std::optional<qint64> timeToSent(QuillmereWiFiTransferService& service,
                                 const std::function<void()>& press, qint64* resourceNs = nullptr)
{
    QElapsedTimer clock;
    std::optional<qint64> sentAt;
    std::optional<qint64> resourceAt;
    const QString connecting = localizedAppString(QStringLiteral("system.conectando.con.el.ipad"));
    const auto connection = QObject::connect(
        &service, &QuillmereWiFiTransferService::lastTransferStatusChanged, [&] {
            const QString status = service.lastTransferStatus().value_or(QString());
            // The status after "Conectando con el iPad…" is "Enviando listas (… KB)…".
            if (status != connecting && status != sentStatus() && !resourceAt)
                resourceAt = clock.nsecsElapsed();
            if (status == sentStatus() && !sentAt)
                sentAt = clock.nsecsElapsed();
        });
    clock.start();
    press();
    const bool ended = waitFor([&] { return !service.isSendingToiPad(); });
    QObject::disconnect(connection);
    if (resourceNs && sentAt && resourceAt)
        *resourceNs += *sentAt - *resourceAt;
    return ended ? sentAt : std::nullopt;
}

// The user's send from the sheet of the open production: the sheet prepared the package while
// the user chose (not timed: it ran while the sheet was open), then the press of the tablet's
// row until "Listas enviadas a …". The first send connects; later sends find the tablet
// connected.
void BM_ProductionToTabletThroughService(benchmark::State& state)
{
    ServiceRig rig;
    OpenProduction open(rig);
    AdvertisedTablet tablet(rig);
    std::unique_ptr<ModalSheet> modal(open.presenters->makeSendToiPadSheet({}, nullptr));
    auto* sheet = qobject_cast<WiFiSendToiPadSheet*>(modal.get());
    sheet->show();
    qint64 resourceNs = 0;
    // The press once the sheet's preparation is over, until the final status.
    const auto send = [&](StallRecord* stalls) -> std::optional<qint64> {
        QPushButton* row = sheet->tabletRow(kTabletName);
        if (!waitFor([&] { return sheet->isSendPrepared(); }) || !row)
            return std::nullopt;
        StallProbe probe;
        const std::optional<qint64> elapsed =
            timeToSent(*rig.service, [&] { row->click(); }, stalls ? &resourceNs : nullptr);
        if (elapsed && stalls)
            stalls->add(probe);
        return elapsed;
    };
    if (!send(nullptr)) {
        state.SkipWithError(qPrintable(rig.service->lastTransferStatus().value_or(
            QStringLiteral("The sheet prepared nothing."))));
        return;
    }
    StallRecord stalls;
    for (auto _ : state) {
        const std::optional<qint64> elapsed = send(&stalls);
        if (!elapsed) {
            state.SkipWithError(qPrintable(rig.service->lastTransferStatus().value_or(QString())));
            return;
        }
        state.SetIterationTime(double(*elapsed) / 1e9);
    }
    stalls.report(state);
    state.counters["resource_ms"] = double(resourceNs) / 1e6 / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * largeProduction().package.size());
    modal->close();
}
BENCHMARK(BM_ProductionToTabletThroughService)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The same send with nothing prepared, from a snapshot at hand: the package built and its file
// written after the press, as a send without the sheet's preparation goes.
void BM_ProductionToTabletBuiltAtThePress(benchmark::State& state)
{
    const LargeProduction& production = largeProduction();
    ServiceRig rig;
    AdvertisedTablet tablet(rig);
    qint64 resourceNs = 0;
    bool timed = false;
    const auto send = [&] {
        return timeToSent(
            *rig.service, [&] { rig.service->sendProduction(production.snapshot, tablet.peer); },
            timed ? &resourceNs : nullptr);
    };
    if (!send()) {
        state.SkipWithError(qPrintable(rig.service->lastTransferStatus().value_or(QString())));
        return;
    }
    StallRecord stalls;
    timed = true;
    for (auto _ : state) {
        StallProbe probe;
        const std::optional<qint64> elapsed = send();
        if (!elapsed) {
            state.SkipWithError(qPrintable(rig.service->lastTransferStatus().value_or(QString())));
            return;
        }
        state.SetIterationTime(double(*elapsed) / 1e9);
        stalls.add(probe);
    }
    stalls.report(state);
    state.counters["resource_ms"] = double(resourceNs) / 1e6 / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * production.package.size());
}
BENCHMARK(BM_ProductionToTabletBuiltAtThePress)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Where the send's time goes besides the wire, in the same run: the package built from the
// lists (on a worker; the writer also gives its list count), the count of the lists the
// package keeps and the store's snapshot of the lists, both of which the sheet makes on the
// main thread when the choice changes.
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

void BM_StoreSnapshotOfTheSentLists(benchmark::State& state)
{
    ServiceRig rig;
    OpenProduction open(rig);
    const auto first = open.snapshot();
    if (!first) {
        state.SkipWithError("The store gave no snapshot.");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(open.snapshot());
        // Main-thread calls queued by the store while building are paid too.
        QCoreApplication::processEvents();
    }
    state.counters["package_bytes"] = double(
        PersistenceManager::buildIPadProductionPackage(*first).value_or(QByteArray()).size());
}
BENCHMARK(BM_StoreSnapshotOfTheSentLists)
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
