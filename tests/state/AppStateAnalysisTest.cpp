#include "AppStateFixture.h"

#include <QFile>

TEST_F(AppStateTest, MediaItemsDedupeByNameAndSortNewestFirst)
{
    Media older = makeMedia("Partido.mp4");
    older.createdAt = Date{100.0};
    Media twin = makeMedia(" partido.MP4");
    twin.createdAt = Date{300.0};
    Media newest = makeMedia("Otro.mp4");
    newest.createdAt = Date{200.0};
    newest.lastOpenedAt = Date{500.0};
    Media blank = makeMedia("   ");
    const QUuid category = QUuid::createUuid();
    storage->writeAnalysisFile(makeAnalysis(older, {makeMark(older.id, category, 0, 1000)}, {}));
    storage->writeAnalysisFile(makeAnalysis(twin, {}, {}));
    storage->writeAnalysisFile(makeAnalysis(newest, {}, {}));
    storage->writeAnalysisFile(makeAnalysis(blank, {}, {}));
    AppState& s = makeState();
    ASSERT_EQ(s.mediaItems().size(), 2);
    EXPECT_EQ(s.mediaItems()[0].id, newest.id);
    // Both are summaries with no marks: one of the two stays; hydrating the one with marks wins.
    s.hydratedAnalysisSnapshot(older.id);
    s.rebuildMediaItems();
    EXPECT_EQ(s.mediaItems()[1].id, older.id);
}

TEST_F(AppStateTest, HydratedAnalysisSurvivesReloadWhileItsFileExists)
{
    const Media media = makeMedia("Partido.mp4");
    storage->writeAnalysisFile(
        makeAnalysis(media, {makeMark(media.id, QUuid::createUuid(), 0, 1000)}, {}));
    AppState& s = makeState();
    EXPECT_TRUE(s.analysisSnapshotForMediaId(media.id)->marks.isEmpty()); // a summary entry
    // The listing says neither the video's rate nor its length: unknown, not a guess.
    EXPECT_EQ(s.analysisSnapshotForMediaId(media.id)->media.fps, 0.0);
    EXPECT_EQ(s.analysisSnapshotForMediaId(media.id)->media.durationMs, 0);
    EXPECT_EQ(s.hydratedAnalysisSnapshot(media.id)->marks.size(), 1);
    EXPECT_EQ(s.analysisSnapshotForMediaId(media.id)->media.fps, 25.0);
    EXPECT_EQ(s.analysisSnapshotForMediaId(media.id)->media.durationMs, 60000);
    s.reloadAnalysisStore();
    EXPECT_TRUE(s.hydratedAnalysisIds().contains(media.id));
    QFile::remove(storage->analysisFilePath(media.id));
    s.reloadAnalysisStore();
    EXPECT_FALSE(s.analysisSnapshotForMediaId(media.id));
    EXPECT_TRUE(s.mediaItems().isEmpty());
}

TEST_F(AppStateTest, UndecodableAnalysisIsNeverOpenedEmptyOrSavedOver)
{
    const QUuid mediaId = QUuid::createUuid();
    const QByteArray damaged = R"({"id": "broken", "marks": [)";
    storage->writeRawAnalysisFile(mediaId, damaged);
    AppState& s = makeState();
    ASSERT_TRUE(s.analysisSnapshotForMediaId(mediaId));
    s.loadAnalysis(mediaId, false);
    EXPECT_FALSE(s.currentMedia());
    s.ensureAnalysisInStore(mediaId);
    EXPECT_FALSE(s.hydratedAnalysisIds().contains(mediaId));
    s.loadProduction(mediaId, false);
    s.persistCurrentProductionSnapshot();
    EXPECT_TRUE(storage->savedAnalyses.isEmpty());
    QFile file(storage->analysisFilePath(mediaId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    ASSERT_EQ(storage->failures.size(), 1); // told once, not per lookup
    EXPECT_EQ(storage->failures[0].title, QStringLiteral("app.no.se.pudo.cargar.el.analisis"));
}

TEST_F(AppStateTest, LoadAnalysisAdoptsItAndStampsTheFile)
{
    const Media media = makeMedia("Partido.mp4");
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Mark unknownCategory = makeMark(media.id, QUuid::createUuid(), 5000, 6000);
    AnalysisSnapshot analysis = makeAnalysis(
        media, {makeMark(media.id, category.id, 125000, 126000), unknownCategory}, {category});
    analysis.buttonLayoutName = QStringLiteral("Ataque");
    storage->writeAnalysisFile(analysis);
    AppState& s = makeState();
    DiagnosticLines log{"quillmere.state"};
    s.loadAnalysis(media.id, false);
    ASSERT_TRUE(s.currentMedia());
    EXPECT_TRUE(s.currentMedia()->lastOpenedAt.has_value());
    EXPECT_EQ(s.marks().size(), 2);
    EXPECT_EQ(s.categories().size(), 2); // a placeholder for the unknown id
    EXPECT_TRUE(s.categories().last().name.startsWith(QStringLiteral("Categoría ")));
    EXPECT_EQ(s.categories().last().colorHex, QStringLiteral("#999999"));
    EXPECT_TRUE(log.contains(
        QString::fromUtf8("ℹ️ Botonera «Ataque» no encontrada; se usa la preferida")));
    EXPECT_TRUE(storage->findAnalysisForVideo(media.id)->media.lastOpenedAt.has_value());
    // No video path: no player and the missing-video signal.
    EXPECT_FALSE(s.player());
    EXPECT_TRUE(s.missingVideosRelinkNonce());
}

TEST_F(AppStateTest, SaveCurrentAnalysisCarriesOverStoredFields)
{
    const Media media = makeMedia("Jugadores.mp4");
    AnalysisSnapshot analysis = makeAnalysis(media, {}, {});
    analysis.xmlFileType = InstanceXMLFileType::players;
    analysis.chalkvaneImport = true;
    analysis.courtCoordinatesEnabled = true;
    analysis.activeIaSegmentationPassId = QUuid::createUuid();
    storage->writeAnalysisFile(analysis);
    AppState& s = makeState();
    s.saveCurrentAnalysis(false); // no current media: nothing
    EXPECT_EQ(storage->queuedSaves, 0);
    s.loadAnalysis(media.id, false);
    s.saveCurrentAnalysis(true);
    const AnalysisSnapshot saved = storage->savedAnalyses.last();
    EXPECT_EQ(saved.xmlFileType, InstanceXMLFileType::players);
    EXPECT_FALSE(saved.chalkvaneImport.has_value());
    EXPECT_EQ(saved.courtCoordinatesEnabled, true);
    EXPECT_EQ(saved.activeIaSegmentationPassId, analysis.activeIaSegmentationPassId);
    EXPECT_EQ(saved.buttonLayoutName, QStringLiteral("default"));
}

TEST_F(AppStateTest, CourtEnvironmentDefaultsToHomeAttackingLeft)
{
    AppState& s = makeState();
    const CourtEnvironmentSessionV11 environment = s.currentCourtEnvironment();
    ASSERT_TRUE(environment.possession);
    EXPECT_EQ(environment.possession->attackingTeam, CourtPossessionTeamRole::home);
    EXPECT_TRUE(environment.safeRegions.isEmpty());
    const Media media = makeMedia("Nuevo.mp4");
    s.setCurrentMedia(media);
    s.setCourtEnvironment(CourtEnvironmentSessionV11{});
    const auto saved = storage->findAnalysisForVideo(media.id);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->courtEnvironmentV11.has_value());
    EXPECT_FALSE(saved->courtCoordinatesEnabled.has_value());
}
