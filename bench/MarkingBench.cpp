// What the analyst waits for while marking, over the real store and on-disk store in a temporary
// folder and the real player on 1080p videos made with the ffmpeg program at start:
// - a category tap with 5,000 actions in the list, from the press to the store's marks;
// - the resynchronisation after one outside change among 5,000 marks, and a full rebuild;
// - a shortcut key to the stored tag with a 200-button panel.
// Timeline drags are measured on a shown player surface by ScrubBench.

#include "marking/MarkingKeyPress.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "BenchFfmpeg.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/MediaAppStatePlayer.h"
#include "state/StoreOnDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

constexpr int kActions = 5000;
constexpr int kPanelButtons = 200;
constexpr int kVideoSeconds = 30;

// 1080p at 30 fps with a key frame every `keyFrameSeconds`.
bool makeVideo(const QString& path, int keyFrameSeconds)
{
    return runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(kVideoSeconds),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
         QStringLiteral("veryfast"), QStringLiteral("-g"), QString::number(30 * keyFrameSeconds),
         QStringLiteral("-keyint_min"), QString::number(30 * keyFrameSeconds),
         QStringLiteral("-sc_threshold"), QStringLiteral("0"), QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv420p"), path});
}

class RealPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& url) override
    {
        return std::make_shared<MediaAppStatePlayer>(url);
    }
};

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return condition();
}

// The store, session and view model wired as the window wires them.
struct Workspace {
    QTemporaryDir folder;
    NotificationCenter notifications;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    StoreOnDisk disk{folder.filePath("data"), folder.filePath("internal"), defaults,
                     notifications};
    RealPlayers players;
    std::unique_ptr<AppState> store;
    MarkingViewModel model;
    std::unique_ptr<MarkingWorkspaceSession> session;
    int published = 0;

    explicit Workspace(const QString& video)
    {
        AppStateServices services;
        services.storage = &disk.storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        services.playerFactory = &players;
        store = std::make_unique<AppState>(services);
        session = std::make_unique<MarkingWorkspaceSession>(defaults, notifications);
        model.onPersist = [this](const PersistenceEvent& event) {
            store->setLatestMarkingState(model.makeViewState());
            store->applyPersistenceEvent(event, model.makeViewState());
            session->resolvePendingSystemDiagramLink(*store);
        };
        QObject::connect(&model, &MarkingViewModel::actionsChanged, [this] { ++published; });
        store->loadVideo(QUrl::fromLocalFile(video));
        waitUntil([&] { return store->currentMedia().has_value(); });
        session->attachPlayerObservers(*store);
        waitUntil([&] { return session->isVideoReadyForPlayback(); });
        session->markPlayerSurfaceReady(*store);
    }

    void fillActions(int count)
    {
        const QUuid categoryId = QUuid::createUuid();
        CategoryList categories = {Category{categoryId, "Ataque", "#AA0000"}};
        MarkList marks;
        for (int i = 0; i < count; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = store->currentMedia()->id;
            mark.tInMs = i * 500;
            mark.tOutMs = i * 500 + 400;
            mark.categoryId = categoryId;
            mark.author = "Quillmere";
            marks.append(mark);
        }
        store->setCategories(categories);
        store->setMarks(marks);
        model.restoreFromMarks(store->marks(), store->categories(), store->descriptors());
    }
};

QString g_video2s;

void BM_CategoryTap_5000Actions(benchmark::State& state)
{
    Workspace workspace(g_video2s);
    workspace.fillActions(kActions);
    workspace.model.recordPlaybackTime(1.0);
    workspace.model.handleMasterTap();
    int i = 0;
    for (auto _ : state) {
        workspace.model.recordPlaybackTime(2.0 + (i++ % 20));
        workspace.model.handleCategoryTap(i % 2 ? "Ataque" : "Defensa", 1.0, 1.0);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["marks"] = double(workspace.store->marks().size());
}

void BM_ResyncOneOutsideChange_5000Marks(benchmark::State& state)
{
    Workspace workspace(g_video2s);
    workspace.fillActions(kActions);
    MarkList marks = workspace.store->marks();
    int i = 0;
    workspace.published = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Mark& changed = marks[(i * 37) % marks.size()];
        changed.tOutMs += 1000; // one mark trimmed elsewhere: its line changes
        ++i;
        state.ResumeTiming();
        workspace.model.restoreFromMarks(marks, workspace.store->categories(),
                                         workspace.store->descriptors());
    }
    state.counters["publications_per_resync"] = double(workspace.published) / double(i);
}

void BM_FullRebuild_5000Marks(benchmark::State& state)
{
    Workspace workspace(g_video2s);
    workspace.fillActions(kActions);
    for (auto _ : state)
        workspace.model.rebuildMetadataFromMarks(workspace.store->marks(),
                                                 workspace.store->categories(),
                                                 workspace.store->descriptors());
}

void BM_ShortcutKeyToStoredTag_200Buttons(benchmark::State& state)
{
    Workspace workspace(g_video2s);
    workspace.fillActions(kActions);
    ButtonLayoutSnapshot panel;
    for (int i = 0; i < kPanelButtons; ++i) {
        ButtonDefinition button;
        button.id = QUuid::createUuid();
        button.title = QStringLiteral("Botón %1").arg(i);
        button.type = i % 2 ? ButtonType::descriptor : ButtonType::category;
        button.frame = CGRectCodable{double(i % 10) * 90, double(i / 10) * 40, 80, 36};
        button.backgroundColor = "#336699";
        button.foregroundColor = "#FFFFFF";
        if (i == kPanelButtons - 2)
            button.shortcut = QStringLiteral("q"); // the last category button
        if (i == 0) {
            button.type = ButtonType::master;
            button.shortcut = QStringLiteral("w");
        }
        panel.buttons.append(button);
    }
    panel.createdAt = Date{1.0};
    QDir().mkpath(workspace.folder.filePath("data/Botonera"));
    QFile file(workspace.store->buttonLayoutFileUrl("default").toLocalFile());
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(panel.toJson().dump()));
    file.close();

    MarkingKeyPress master;
    master.info.keyCode = int(PlatformKeyCode::w);
    master.info.charactersIgnoringModifiers = "w";
    MarkingKeyPress category;
    category.info.keyCode = int(PlatformKeyCode::q);
    category.info.charactersIgnoringModifiers = "q";
    workspace.session->handleKeyEvent(master, workspace.model, *workspace.store);
    qsizetype stored = 0;
    for (auto _ : state) {
        workspace.session->handleKeyEvent(category, workspace.model, *workspace.store);
        state.PauseTiming();
        stored = workspace.store->marks().size();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["marks"] = double(stored);
}

} // namespace

BENCHMARK(BM_CategoryTap_5000Actions)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ResyncOneOutsideChange_5000Marks)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_FullRebuild_5000Marks)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShortcutKeyToStoredTag_200Buttons)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    QTemporaryDir videos;
    g_video2s = videos.filePath("match-1080p-gop2s.mp4");
    if (!makeVideo(g_video2s, 2)) {
        std::fprintf(stderr, "could not make the 1080p video with the ffmpeg program\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
