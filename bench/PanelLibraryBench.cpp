// The layout library and the pickers on a large data folder, over the real store in a temporary
// folder:
// - reloading a library of 500 layouts of 30 buttons: every file decoded (target <= 250 ms), and
//   again with nothing changed, decoding none (target <= 50 ms);
// - the system picker's first draw with 1,000 library plays and 50 playbooks (target <= 50 ms),
//   with the store's playbooks already read (as while marking) and from a fresh store;
// - the player picker's roster sync of 40 used players, which must write the roster file once;
// - a flow layout pass over 300 tiles (target <= 5 ms).

#include "app/AppPlayLibraryPlugIns.h"
#include "buttonpanel/ButtonLayoutFileSummaries.h"
#include "buttonpanel/ButtonLayoutLibrary.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/ButtonPanelSystemPickerModal.h"
#include "buttonpanel/FlowLayout.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "buttonpanel/PlayerPickerModel.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "model/JsonCoding.h"
#include "model/PlayPlayer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "state/StoreOnDisk.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QByteArray panelOfThirtyButtons(int seed)
{
    ButtonLayoutSnapshot panel;
    for (int i = 0; i < 30; ++i) {
        ButtonDefinition button;
        button.id = QUuid::createUuid();
        button.title = QStringLiteral("Botón %1-%2").arg(seed).arg(i);
        button.type = i % 3 ? ButtonType::category : ButtonType::descriptor;
        button.frame = {12.0 + 126 * (i % 6), 8.0 + 40 * (i / 6), 118, 36};
        button.backgroundColor = QStringLiteral("#D2691E");
        button.foregroundColor = QStringLiteral("#FFFFFF");
        panel.buttons.append(button);
    }
    panel.createdAt = Date{700000000.0};
    return dumpJsonDocument(panel.toJson());
}

struct LibraryFolder {
    QTemporaryDir root;
    std::unique_ptr<UserDefaults> defaults;
    NotificationCenter center;
    std::unique_ptr<PersistenceManager> store;

    LibraryFolder()
    {
        defaults = std::make_unique<UserDefaults>(root.filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(root.filePath("data"),
                                                     root.filePath("internal"), *defaults, center);
        QDir().mkpath(store->buttonLayoutFolder());
        for (int i = 0; i < 500; ++i)
            writeFileAtomically(
                QDir(store->buttonLayoutFolder()).filePath(QStringLiteral("Botonera %1.bt").arg(i)),
                panelOfThirtyButtons(i));
    }
};

void BM_ReloadFiveHundredLayoutsEveryFileDecoded(benchmark::State& state)
{
    LibraryFolder folder;
    ButtonLayoutLibrary library(*folder.store, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        ButtonLayoutFileSummaries::shared().clear();
        state.ResumeTiming();
        library.reloadLayouts();
    }
    state.counters["layouts"] = double(library.layouts().size());
}
BENCHMARK(BM_ReloadFiveHundredLayoutsEveryFileDecoded)->Unit(benchmark::kMillisecond);

void BM_ReloadFiveHundredLayoutsNothingChanged(benchmark::State& state)
{
    LibraryFolder folder;
    ButtonLayoutLibrary library(*folder.store, nullptr);
    library.reloadLayouts();
    const int decoded = ButtonLayoutFileSummaries::shared().decodeCount();
    for (auto _ : state)
        library.reloadLayouts();
    state.counters["decoded"] = double(ButtonLayoutFileSummaries::shared().decodeCount() - decoded);
}
BENCHMARK(BM_ReloadFiveHundredLayoutsNothingChanged)->Unit(benchmark::kMillisecond);

struct PlaybookFolder {
    QTemporaryDir root;
    std::unique_ptr<UserDefaults> defaults;
    NotificationCenter center;
    std::unique_ptr<PersistenceManager> store;
    QUuid rival;

    PlaybookFolder()
    {
        defaults = std::make_unique<UserDefaults>(root.filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(root.filePath("data"),
                                                     root.filePath("internal"), *defaults, center);
        PlaybookDocument library = store->defaultPlaybookLibrary();
        for (int i = 0; i < 1000; ++i) {
            Play play;
            play.id = QUuid::createUuid();
            play.name = QStringLiteral("Sistema %1").arg(i);
            play.team = i % 10 == 0 ? QStringLiteral("Otro") : QStringLiteral("Rival");
            play.season = QStringLiteral("24-25");
            play.group = QStringLiteral("Ataque");
            play.sortOrder = i;
            PlayStep step;
            step.id = QUuid::createUuid();
            if (i % 2)
                step.players.append(PlayPlayer{QUuid::createUuid()});
            play.steps = {step};
            library.plays.append(play);
        }
        store->savePlaybook(library);
        for (int i = 0; i < 49; ++i) {
            const auto playbook = createOpponentPlaybook(*store, QStringLiteral("Rival %1").arg(i));
            if (i == 0)
                rival = playbook->id;
        }
    }

    // A store over the same folders that has read nothing yet.
    std::unique_ptr<PersistenceManager> freshStore()
    {
        return std::make_unique<PersistenceManager>(root.filePath("data"),
                                                    root.filePath("internal"), *defaults, center);
    }
};

void drawSystemPicker(PersistenceManager& store, PlayLibraryMetadataCatalog& catalog,
                      ButtonPanelPickerSessionMemory& memory, QImage& image)
{
    ButtonPanelSystemPickerModal picker(memory, catalog, store, 2, 2, {});
    picker.resize(picker.sizeHint());
    picker.ensurePolished();
    QPainter painter(&image);
    picker.render(&painter);
}

void BM_SystemPickerFirstDrawStoreAlreadyRead(benchmark::State& state)
{
    PlaybookFolder folder;
    PlayLibraryMetadataCatalog catalog(*folder.defaults, *folder.store);
    ButtonPanelPickerSessionMemory memory;
    memory.setPlaybookId(folder.rival);
    memory.setTeamFilter(QStringLiteral("Rival"));
    QImage image(920, 640, QImage::Format_ARGB32_Premultiplied);
    drawSystemPicker(*folder.store, catalog, memory, image);
    for (auto _ : state)
        drawSystemPicker(*folder.store, catalog, memory, image);
}
BENCHMARK(BM_SystemPickerFirstDrawStoreAlreadyRead)->Unit(benchmark::kMillisecond);

void BM_SystemPickerFirstDrawFreshStore(benchmark::State& state)
{
    PlaybookFolder folder;
    ButtonPanelPickerSessionMemory memory;
    memory.setPlaybookId(folder.rival);
    memory.setTeamFilter(QStringLiteral("Rival"));
    QImage image(920, 640, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = folder.freshStore();
        PlayLibraryMetadataCatalog catalog(*folder.defaults, *store);
        state.ResumeTiming();
        drawSystemPicker(*store, catalog, memory, image);
    }
}
BENCHMARK(BM_SystemPickerFirstDrawFreshStore)->Unit(benchmark::kMillisecond);

void BM_RosterSyncOfFortyUsedPlayers(benchmark::State& state)
{
    QTemporaryDir root;
    UserDefaults defaults(root.filePath("defaults.ini"));
    NotificationCenter center;
    StoreOnDisk disk(root.filePath("data"), root.filePath("internal"), defaults, center);
    AppStateServices services;
    services.storage = &disk.storage;
    services.userDefaults = &defaults;
    services.notifications = &center;
    AppState appState(services);
    PlayLibraryMetadataCatalog catalog(defaults, disk.persistence);
    int writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QDir(disk.persistence.playbookFolder()).filePath("team-player-rosters.json"));
        TeamPlayerRosterCatalog roster(disk.persistence);
        ButtonPanelPickerSessionMemory memory;
        DynamicButtonPalette palette;
        for (int i = 0; i < 40; ++i) {
            DynamicPaletteEntry entry;
            entry.playId = QUuid::createUuid();
            entry.playbookId = playerEntryPlaybookId();
            entry.displayName = playerDisplayLabel(QStringLiteral("Jugador %1").arg(i),
                                                   QString::number(i), QStringLiteral("F"));
            entry.colorHex = QStringLiteral("#5856D6");
            entry.descriptorId = QUuid::createUuid();
            entry.playerName = QStringLiteral("Jugador %1").arg(i);
            entry.playerNumber = QString::number(i);
            entry.playerPosition = QStringLiteral("F");
            palette.players.append(entry);
        }
        memory.restore(palette);
        memory.setTeamFilter(QStringLiteral("Rival"));
        PlayerPickerModel model(memory, appState, catalog, roster, disk.persistence, {});
        const int before = roster.saveCount();
        state.ResumeTiming();
        model.prepareRoster();
        state.PauseTiming();
        writes = roster.saveCount() - before;
        state.ResumeTiming();
    }
    state.counters["rosterWrites"] = writes;
}
BENCHMARK(BM_RosterSyncOfFortyUsedPlayers)->Unit(benchmark::kMillisecond);

void BM_FlowLayoutOfThreeHundredTiles(benchmark::State& state)
{
    QWidget host;
    auto* flow = new FlowLayout(10, &host);
    for (int i = 0; i < 300; ++i) {
        PickerPaletteButton::Config config;
        config.title = QStringLiteral("Sistema número %1").arg(i);
        config.colorHex = QStringLiteral("#FF9500");
        config.foregroundHex = QStringLiteral("#FFFFFF");
        flow->addWidget(new PickerPaletteButton(config, &host));
    }
    int width = 864;
    for (auto _ : state) {
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        width = width == 864 ? 863 : 864;
    }
}
BENCHMARK(BM_FlowLayoutOfThreeHundredTiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installPlayLibraryPlugIns(); // as the application does at start
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
