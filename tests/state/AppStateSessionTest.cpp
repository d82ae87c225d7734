#include "AppStateFixture.h"
#include "platform/NotificationCenter.h"
#include "support/FakeAppStatePlayer.h"

namespace {

class OnePlayerFactory : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl&) override { return player; }
    std::shared_ptr<FakeAppStatePlayer> player = std::make_shared<FakeAppStatePlayer>();
};

} // namespace

TEST_F(AppStateTest, ClearingTheSessionEmptiesWhatIsOpenButKeepsTheAnalyses)
{
    const Media media = makeMedia("Partido.mp4");
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Mark mark = makeMark(media.id, category.id, 1000, 4000);
    AnalysisSnapshot analysis = makeAnalysis(media, {mark}, {category});
    // The player needs a file where the video should be.
    const QString videoPath = QDir(root).filePath("Partido.mp4");
    QFile video(videoPath);
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.close();
    analysis.videoURL = QUrl::fromLocalFile(videoPath);
    storage->writeAnalysisFile(analysis);
    OnePlayerFactory players;
    AppStateServices services;
    services.storage = storage.get();
    services.userDefaults = defaults.get();
    services.playerFactory = &players;
    services.timings = {0, 0, 0};
    state = std::make_unique<AppState>(services);
    state->loadAnalysis(media.id, false);
    state->loadProduction(media.id, false);
    state->setAutoListCustomNames({{"category:x", "Mío"}});
    state->setManualLists({listOf("Lista", {clipOf(mark, 0)})});
    state->rebuildAutoLists();
    ASSERT_TRUE(state->currentMedia());
    ASSERT_TRUE(state->player());
    ASSERT_FALSE(state->productionLists().isEmpty());
    const auto storeBefore = state->analysisStore().keys();

    DiagnosticLines log{"quillmere.state"};
    state->clearActiveSession();
    EXPECT_FALSE(state->currentMedia());
    EXPECT_FALSE(state->activeProductionMediaId());
    EXPECT_FALSE(state->activeProductionCustomName());
    EXPECT_FALSE(state->activeProductionFileURL());
    EXPECT_TRUE(state->productionMediaIdToFilename().isEmpty());
    EXPECT_TRUE(state->productionMediaResolvedPaths().isEmpty());
    EXPECT_TRUE(state->marks().isEmpty());
    EXPECT_FALSE(state->markWithId(mark.id));
    EXPECT_TRUE(state->categories().isEmpty());
    EXPECT_TRUE(state->descriptors().isEmpty());
    EXPECT_TRUE(state->manualLists().isEmpty());
    EXPECT_TRUE(state->autoLists().isEmpty());
    EXPECT_TRUE(state->productionLists().isEmpty());
    EXPECT_FALSE(state->activeProductionListId());
    EXPECT_FALSE(state->player());
    EXPECT_GE(players.player->pauses, 1);
    EXPECT_FALSE(state->latestMarkingState());
    // Kept: the analyses, the names of the automatic lists.
    EXPECT_EQ(state->analysisStore().keys(), storeBefore);
    EXPECT_EQ(state->autoListCustomNames().value("category:x"), "Mío");
    EXPECT_TRUE(state->analysisHasVideoReference(media.id));
    EXPECT_EQ(state->mediaItems().size(), 1);
    EXPECT_TRUE(log.contains("🧹 Sesión activa limpiada (marcaje/producción en memoria)"));
}

TEST_F(AppStateTest, AnalysisListingOrderAndVideoReference)
{
    const auto analysisAt = [](std::optional<double> opened, double created) {
        AnalysisSnapshot analysis;
        analysis.media.createdAt = Date{created};
        if (opened)
            analysis.media.lastOpenedAt = Date{*opened};
        return analysis;
    };
    struct Case {
        AnalysisSnapshot first;
        AnalysisSnapshot second;
        bool firstSortsFirst;
    };
    const QList<Case> orders = {
        {analysisAt(500, 100), analysisAt(400, 100), true},
        {analysisAt(std::nullopt, 600), analysisAt(500, 100), true}, // never opened: created
        {analysisAt(std::nullopt, 100), analysisAt(std::nullopt, 200), false},
        {analysisAt(std::nullopt, 100), analysisAt(std::nullopt, 100), false}, // no order
    };
    for (const Case& row : orders) {
        EXPECT_EQ(AppState::analysisOpenedMoreRecently(row.first, row.second), row.firstSortsFirst);
    }

    AppState& state = makeState();
    struct Reference {
        std::optional<QUrl> videoURL;
        std::optional<QUrl> videoPath;
        bool known;
    };
    const QList<Reference> references = {
        {std::nullopt, std::nullopt, false},
        {QUrl::fromLocalFile("/v/a.mp4"), std::nullopt, true},
        {std::nullopt, QUrl::fromLocalFile("/v/a.mp4"), true},
    };
    for (const Reference& row : references) {
        AnalysisSnapshot analysis = makeAnalysis(makeMedia("a.mp4"), {}, {});
        analysis.videoURL = row.videoURL;
        analysis.media.videoPath = row.videoPath;
        state.upsertAnalysisSnapshot(analysis);
        EXPECT_EQ(state.analysisHasVideoReference(analysis.media.id), row.known);
    }
    EXPECT_FALSE(state.analysisHasVideoReference(QUuid::createUuid()));
}

TEST_F(AppStateTest, UpsertAndDeleteKeepTheImportBadgesInStep)
{
    AppState& state = makeState();
    struct Case {
        std::optional<bool> chalkvaneImport;
        bool badged;
    };
    for (const Case& row : QList<Case>{{std::nullopt, false}, {false, false}, {true, true}}) {
        AnalysisSnapshot analysis = makeAnalysis(makeMedia("a.mp4"), {}, {});
        analysis.chalkvaneImport = row.chalkvaneImport;
        state.upsertAnalysisSnapshot(analysis);
        EXPECT_EQ(state.chalkvaneImportMediaIds().contains(analysis.media.id), row.badged);
        EXPECT_TRUE(state.hydratedAnalysisIds().contains(analysis.media.id));
        state.deleteAnalysis(analysis.media.id);
        EXPECT_FALSE(state.chalkvaneImportMediaIds().contains(analysis.media.id));
        EXPECT_FALSE(state.analysisStore().contains(analysis.media.id));
        EXPECT_EQ(storage->deletedAnalyses.last(), analysis.media.id);
    }
    EXPECT_TRUE(state.mediaItems().isEmpty());
}

TEST_F(AppStateTest, FinishingMarkingWithoutMediaStillRunsThePendingSideEffects)
{
    AppState& state = makeState();
    int notices = 0;
    QObject receiver;
    NotificationCenter::defaultCenter().observe(AppState::marksExternallyMutatedNotification,
                                                &receiver, [&](const QVariantMap&) { ++notices; });
    state.scheduleMarkMutationSideEffects({MarkMutationSideEffects::notifyMarksMutated});
    DiagnosticLines log{"quillmere.state"};
    state.finishMarkingSave();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(storage->synchronousSaves, 0);
    EXPECT_FALSE(log.containsPrefix("💾 Análisis guardado (sin finalizar)"));

    state.setCurrentMedia(makeMedia("Partido.mp4"));
    state.finishMarkingSave();
    EXPECT_EQ(storage->synchronousSaves, 1);
    EXPECT_TRUE(log.contains("💾 Análisis guardado (sin finalizar) para Partido.mp4"));
}
