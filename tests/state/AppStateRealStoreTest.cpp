// Flows of the store over the real on-disk store and its save queues: which file a production
// goes to, what the user is told, and that queued writes keep their order and reach the disk.

#include "RealStoreFixture.h"

#include "model/JsonCoding.h"
#include "state/AnalysisStoreContents.h"
#include "state/StoreOnDisk.h"
#include "support/FakeAppStatePlayer.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace {

// The store's players, each with its video and whether the read ahead had ended when it was made.
class RecordingPlayers : public AppStatePlayerFactory {
public:
    struct Made {
        QUrl url;
        bool afterRead = false;
        std::weak_ptr<FakeAppStatePlayer> player;
    };
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& url) override
    {
        auto player = std::make_shared<FakeAppStatePlayer>();
        player->url = url;
        made.append({url, readEnded, player});
        return player;
    }
    void prepareToMakePlayer() override { ++prepared; }

    QList<Made> made;
    bool readEnded = false;
    int prepared = 0;
};

struct ProductionFlow {
    const char* name;
    std::function<void(AppState&, const QUuid&)> open;
};

void PrintTo(const ProductionFlow& flow, std::ostream* out)
{
    *out << flow.name;
}

class SecondVideoOfOneName : public RealStoreTest,
                             public ::testing::WithParamInterface<ProductionFlow> {};

// Two videos named "Partido.mp4" in two folders: the second one's production gets a numbered
// file of its own and keeps it; the first one's file is never written by it.
TEST_P(SecondVideoOfOneName, GetsANumberedProductionFileAndKeepsIt)
{
    const Media first = makeMedia("Partido.mp4", root + "/a");
    const Media second = makeMedia("Partido.mp4", root + "/b");
    saveAnalysisOf(first, 3);
    saveAnalysisOf(second, 2);
    AppState& s = makeState();
    s.createProductionFromAnalysis(first.id);
    settle();
    ASSERT_TRUE(productionIn("Partido.pr"));
    const QByteArray firstFile = *readWholeFile(productionPath("Partido.pr"));

    GetParam().open(s, second.id);
    settle();
    EXPECT_EQ(s.activeProductionFileURL(), QUrl::fromLocalFile(productionPath("Partido (2).pr")));
    s.persistCurrentProductionSnapshot();
    settle();
    EXPECT_EQ(s.activeProductionFileURL(), QUrl::fromLocalFile(productionPath("Partido (2).pr")));
    EXPECT_EQ(*readWholeFile(productionPath("Partido.pr")), firstFile);
    const auto secondProduction = productionIn("Partido (2).pr");
    ASSERT_TRUE(secondProduction);
    EXPECT_EQ(secondProduction->mediaId, second.id);
    EXPECT_FALSE(QFileInfo::exists(productionPath("Partido (3).pr")));
    EXPECT_TRUE(alerts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Flows, SecondVideoOfOneName,
                         ::testing::Values(ProductionFlow{"createProductionFromAnalysis",
                                                          [](AppState& s, const QUuid& id) {
                                                              s.createProductionFromAnalysis(id);
                                                          }},
                                           ProductionFlow{"loadProduction",
                                                          [](AppState& s, const QUuid& id) {
                                                              s.loadProduction(id, false);
                                                              s.persistCurrentProductionSnapshot();
                                                          }},
                                           ProductionFlow{"reopenedProduction",
                                                          [](AppState& s, const QUuid& id) {
                                                              s.createProductionFromAnalysis(id);
                                                              s.closeActiveProduction();
                                                              s.loadProduction(id, false);
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A video renamed to the name of another video keeps writing the production file it has: the
// other video's file is passed over without leaving a copy under a numbered name, which a later
// opening could pass over in turn for the stale file.
TEST_F(RealStoreTest, ARenamedVideoKeepsItsProductionFile)
{
    const Media first = makeMedia("Partido.mp4", root + "/a");
    const Media other = makeMedia("Final.mp4", root + "/b");
    saveAnalysisOf(first, 3);
    saveAnalysisOf(other, 2);
    const QList<std::function<void(AppState&)>> openings = {
        [&](AppState& s) { s.loadProduction(first.id, false); },
        [&](AppState& s) { s.createProductionFromAnalysis(first.id); },
    };
    AppState& s = makeState();
    s.createProductionFromAnalysis(other.id);
    s.closeActiveProduction();
    s.createProductionFromAnalysis(first.id);
    s.closeActiveProduction();
    s.renameAnalysis(first.id, "Final.mp4");
    settle();
    for (qsizetype way = 0; way < openings.size(); ++way) {
        SCOPED_TRACE(way);
        openings[way](s);
        s.persistCurrentProductionSnapshot();
        settle();
        EXPECT_EQ(s.activeProductionFileURL().value_or(QUrl()),
                  QUrl::fromLocalFile(productionPath("Partido.pr")));
        EXPECT_EQ(QDir(store->productionFolder()).entryList(QDir::Files),
                  QStringList({"Final.pr", "Partido.pr"}));
        EXPECT_EQ(productionIn("Partido.pr")->mediaId, first.id);
        EXPECT_EQ(productionIn("Final.pr")->mediaId, other.id);
        s.closeActiveProduction();
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(RealStoreTest, AnUnreadableProductionIsSetAsideWithTheStoragesAlert)
{
    const Media media = makeMedia("Partido.mp4", root + "/a");
    saveAnalysisOf(media, 2);
    QDir().mkpath(store->productionFolder());
    QFile damaged(productionPath("Partido.pr"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"manualLists\": [");
    damaged.close();
    AppState& s = makeState();
    s.loadProduction(media.id, false);
    s.persistCurrentProductionSnapshot();
    settle();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("app.se.aparto.una.copia.de.un.archivo.ilegible"));
    const QStringList names = QDir(store->productionFolder()).entryList(QDir::Files);
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(productionIn("Partido.pr")->mediaId, media.id);
}

TEST_F(RealStoreTest, TheStoreAndStorageShareOnePanelFileRule)
{
    AppState& s = makeState();
    for (const QString& name : {QStringLiteral("Zona."), QStringLiteral("Panel/"),
                                QString::fromUtf8("Equipo:  A/B – 2.bt")}) {
        EXPECT_EQ(s.buttonLayoutFileUrl(name),
                  QUrl::fromLocalFile(store->buttonLayoutFileURL(name)))
            << name.toStdString();
    }
    EXPECT_TRUE(s.buttonLayoutFileUrl("Zona.").toLocalFile().endsWith("/Botonera/Zona.bt"));
    EXPECT_TRUE(s.buttonLayoutFileUrl("Panel/").toLocalFile().endsWith("/Botonera/Panel.bt"));
    QFile panel(store->buttonLayoutFileURL("Zona"));
    ASSERT_TRUE(panel.open(QIODevice::WriteOnly));
    panel.write(R"({"buttons":[],"createdAt":0})");
    panel.close();
    EXPECT_TRUE(s.isValidButtonLayoutName("Zona."));
}

// The active panel rewritten as the store writes panels (a new file renamed over it): the store's
// colour lookups over the real storage see each change.
TEST_F(RealStoreTest, AColourChangedInTheActivePanelIsSeenByTheNextTap)
{
    AppState& s = makeState();
    const QString path = store->buttonLayoutFileURL(QStringLiteral("Zona"));
    const auto writePanel = [&path](const QString& color) {
        ButtonDefinition button;
        button.id = QUuid::createUuid();
        button.title = QStringLiteral("Tiro");
        button.type = ButtonType::category;
        button.backgroundColor = color;
        ButtonLayoutSnapshot panel;
        panel.buttons = {button};
        ASSERT_TRUE(writeFileAtomically(path, dumpJsonDocument(panel.toJson())));
    };
    writePanel(QStringLiteral("#123456"));
    s.selectButtonLayout(QStringLiteral("Zona"));
    ASSERT_EQ(s.activeButtonLayoutName(), QStringLiteral("Zona"));
    for (const QString& color : {QStringLiteral("#123456"), QStringLiteral("#654321"),
                                 QStringLiteral("#ABCDEF")}) {
        writePanel(color);
        for (int tap = 0; tap < 3; ++tap)
            EXPECT_EQ(s.layoutColorForCategory(QStringLiteral("Tiro")), color);
    }
    EXPECT_TRUE(alerts.isEmpty());
}

// A production write still waiting must not bring a deleted file back, and a read made right
// after a save sees that save.
TEST_F(RealStoreTest, ReadsAndDeletionsWaitForQueuedWrites)
{
    const Media media = makeMedia("Partido.mp4", root + "/a");
    saveAnalysisOf(media, 4);
    AppState& s = makeState();
    s.loadProduction(media.id, false);
    s.seedProductionListsIfEmpty();
    s.persistCurrentProductionSnapshot();
    const auto found = storage->loadProductionForMedia(media.id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->snapshot.manualLists.size(), s.manualLists().size());

    s.persistCurrentProductionSnapshot();
    EXPECT_TRUE(s.deleteProduction(*s.activeProductionFileURL()));
    settle();
    EXPECT_TRUE(QDir(store->productionFolder()).entryList(QDir::Files).isEmpty());
}

// The window's close and quit run the side effects still waiting for their timer and wait for
// the queues, so the last taps reach the disk.
TEST_F(RealStoreTest, DrainingWritesWhatTheLastTapsLeftPending)
{
    AppStateServices services;
    services.storage = storage.get();
    services.userDefaults = defaults.get();
    services.notifications = &notifications;
    state = std::make_unique<AppState>(services); // the real 400 ms delay
    const Media media = makeMedia("Partido.mp4", root + "/a");
    state->setCurrentMedia(media);
    for (int tap = 0; tap < 3; ++tap) {
        PersistenceEvent event;
        event.id = QUuid::createUuid();
        event.categoryName = QStringLiteral("Ataque");
        event.startMs = 1000 * tap;
        event.endMs = 1000 * tap + 4000;
        state->applyPersistenceEvent(event, std::nullopt);
    }
    EXPECT_TRUE(state->hasMarkMutationSideEffectsTask());
    state->drainPendingSaves();
    EXPECT_FALSE(state->hasMarkMutationSideEffectsTask());
    const auto saved = store->findAnalysisForVideo(media.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->marks.size(), 3);
}

// The home list's click reads and decodes the analysis on a worker; the load then shows what was
// read without reading the file again. A read-ahead that a later one replaced does nothing, and a
// video whose file the store does not know yet is read by the load itself.
TEST_F(RealStoreTest, TheLoadShowsWhatTheReadAheadRead)
{
    const Media first = makeMedia("Partido.mp4", root + "/a");
    saveAnalysisOf(first, 4);
    const Media second = makeMedia("Otro.mp4", root + "/b");
    saveAnalysisOf(second, 2);
    AppState& s = makeState();
    const auto waitFor = [](const int& count) {
        QElapsedTimer clock;
        clock.start();
        while (count == 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    int firstReady = 0;
    int secondReady = 0;
    s.readAnalysisAhead(first.id, [&] { ++firstReady; });
    s.readAnalysisAhead(second.id, [&] {
        ++secondReady;
        // Gone from the disk once read: only what was read ahead can show its marks.
        ASSERT_TRUE(QFile::remove(*store->cachedAnalysisURL(second.id)));
        s.loadAnalysis(second.id, false);
    });
    waitFor(secondReady);
    settle();
    EXPECT_EQ(firstReady, 0);
    EXPECT_EQ(secondReady, 1);
    EXPECT_EQ(s.marksForMediaId(second.id).size(), 2);

    // A store that has not found the file yet: the load reads it on the main thread.
    const Media third = makeMedia("Tercero.mp4", root + "/c");
    saveAnalysisOf(third, 3);
    store->analysisIndexCache().remove(third.id);
    int thirdReady = 0;
    s.readAnalysisAhead(third.id, [&] {
        ++thirdReady;
        s.loadAnalysis(third.id, false);
    });
    waitFor(thirdReady);
    EXPECT_EQ(s.marksForMediaId(third.id).size(), 3);
}

// The home list's click opens the analysis's video as the read starts, so that the video opens
// while the analysis decodes, and the load plays that player. When the analysis read names
// another video, or is not opened, the early player is let go.
TEST_F(RealStoreTest, TheVideoOpensWhileItsAnalysisIsReadAhead)
{
    struct Row {
        const char* name;
        bool videoOnDisk;
        bool videoMovedSinceListed;
        bool opened;
    };
    const QList<Row> rows{
        {"its video", true, false, true},
        {"a video moved since the store listed it", true, true, true},
        {"an analysis not opened", true, false, false},
        {"a video not on disk", false, false, true},
    };
    RecordingPlayers players;
    playerFactory = &players;
    int folder = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString listedFolder = root + QStringLiteral("/videos%1").arg(++folder);
        const QString movedFolder = listedFolder + QStringLiteral("/moved");
        QDir().mkpath(movedFolder);
        Media media = makeMedia("Partido.mp4", listedFolder);
        AnalysisSnapshot analysis = saveAnalysisOf(media, 3);
        const QUrl moved = QUrl::fromLocalFile(movedFolder + "/Partido.mp4");
        if (row.videoOnDisk) {
            writeFileAtomically(media.videoPath->toLocalFile(), "x");
            writeFileAtomically(moved.toLocalFile(), "x");
        }
        players.made.clear();
        players.readEnded = false;
        players.prepared = 0;
        AppState& s = makeState();
        if (row.videoMovedSinceListed) {
            analysis.media.videoPath = moved;
            store->saveAnalysis(analysis, std::nullopt);
            settle();
        }
        bool ready = false;
        s.readAnalysisAhead(media.id, [&] {
            ready = true;
            players.readEnded = true;
            if (row.opened)
                s.loadAnalysis(media.id, false);
        });
        QElapsedTimer clock;
        clock.start();
        while (!ready && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(ready);
        settle();

        if (!row.videoOnDisk) {
            EXPECT_TRUE(players.made.isEmpty());
            EXPECT_EQ(players.prepared, 1);
            EXPECT_FALSE(s.player());
            continue;
        }
        ASSERT_FALSE(players.made.isEmpty());
        EXPECT_FALSE(players.made.first().afterRead);
        EXPECT_EQ(players.made.first().url, *media.videoPath);
        if (!row.opened) {
            EXPECT_EQ(players.made.size(), 1);
            EXPECT_FALSE(s.player());
            EXPECT_TRUE(players.made.first().player.expired());
            continue;
        }
        const RecordingPlayers::Made& played = players.made.last();
        EXPECT_EQ(players.made.size(), row.videoMovedSinceListed ? 2 : 1);
        EXPECT_EQ(played.url, row.videoMovedSinceListed ? moved : *media.videoPath);
        ASSERT_TRUE(s.player());
        EXPECT_EQ(s.player().get(), played.player.lock().get());
        EXPECT_TRUE(s.player()->isMuted());
        if (row.videoMovedSinceListed) {
            EXPECT_TRUE(players.made.first().player.expired());
        }
    }
    state.reset();
}

} // namespace

// A start builds the store's first contents from its startup listing on a worker while the
// application object starts: the store opens on what it would have built itself (one entry per
// video name, newest first, imports marked), and contents begun for another store are never
// taken.
TEST_F(RealStoreTest, TheStoreBuiltAheadAtStartIsTheStoreItWouldHaveBuilt)
{
    Media older = makeMedia("Partido.mp4", root + "/a");
    saveAnalysisOf(older, 1);
    Media sameName = makeMedia(" partido.MP4", root + "/b");
    sameName.createdAt = Date{2000.0};
    saveAnalysisOf(sameName, 1);
    Media opened = makeMedia("Otro.mp4", root + "/c");
    opened.lastOpenedAt = Date{9000.0};
    saveAnalysisOf(opened, 2);
    Media imported = makeMedia("Importado.mp4", root + "/d");
    imported.createdAt = Date{5000.0};
    AnalysisSnapshot importedAnalysis = saveAnalysisOf(imported, 0);
    importedAnalysis.chalkvaneImport = true;
    store->saveAnalysis(importedAnalysis, std::nullopt);

    const auto ids = [](const AppState& s) {
        QList<QUuid> result;
        for (const Media& media : s.mediaItems())
            result.append(media.id);
        return result;
    };
    AppState& reference = makeState();
    const QList<QUuid> expected = ids(reference);
    const UuidSet expectedImports = reference.chalkvaneImportMediaIds();
    const QList<QUuid> expectedStore = reference.analysisStore().keys();
    // The two of one name list no marks: either may stand for the video.
    ASSERT_EQ(expected.size(), 3);
    ASSERT_EQ(expected.mid(0, 2), (QList<QUuid>{opened.id, imported.id}));
    ASSERT_TRUE(expected[2] == sameName.id || expected[2] == older.id);
    ASSERT_EQ(expectedImports, UuidSet{imported.id});
    state.reset();

    // Wired as a start wires it: the store on disk, its startup reads, the contents begun ahead.
    const auto startOver = [this] {
        return std::make_unique<StoreOnDisk>(QDir(root).filePath("data"),
                                             QDir(root).filePath("internal"), *defaults,
                                             notifications);
    };
    std::unique_ptr<StoreOnDisk> started = startOver();
    started->persistence.beginStartupReads();
    beginPreparingStartupAnalysisStore(started->persistence);
    ASSERT_TRUE(hasPreparedStartupAnalysisStore(started->persistence));

    // Another store (a second window's, a test's) lists its own files.
    std::unique_ptr<StoreOnDisk> other = startOver();
    EXPECT_FALSE(other->storage.takePreparedAnalysisStore());
    EXPECT_TRUE(hasPreparedStartupAnalysisStore(started->persistence));

    AppStateServices services;
    services.storage = &started->storage;
    services.userDefaults = defaults.get();
    services.notifications = &notifications;
    services.timings = {0, 0, 0};
    AppState ahead(services);
    EXPECT_FALSE(hasPreparedStartupAnalysisStore(started->persistence));
    EXPECT_EQ(ids(ahead), expected);
    EXPECT_EQ(ahead.chalkvaneImportMediaIds(), expectedImports);
    QList<QUuid> aheadStore = ahead.analysisStore().keys();
    QList<QUuid> sortedExpected = expectedStore;
    std::sort(aheadStore.begin(), aheadStore.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(aheadStore, sortedExpected);
    EXPECT_TRUE(ahead.hydratedAnalysisIds().isEmpty());

    // Later reloads list the folder again: an analysis saved since shows.
    const Media later = makeMedia("Nuevo.mp4", root + "/e");
    saveAnalysisOf(later, 1);
    ahead.reloadAnalysisStore();
    EXPECT_TRUE(ids(ahead).contains(later.id));
}
