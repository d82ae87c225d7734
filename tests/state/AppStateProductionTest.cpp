#include "AppStateFixture.h"

#include "model/JsonCoding.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST_F(AppStateTest, StandaloneProductionIsCreatedAndSavedUnderItsCleanedName)
{
    AppState& s = makeState();
    ProductionProjectionSession session = ProductionProjectionSession::defaultSession();
    session.showFilters = false;
    s.setProductionProjectionSession(session); // left over from another production
    s.createStandaloneProduction(QStringLiteral("Liga: J1"));
    EXPECT_EQ(s.activeProductionCustomName(), QStringLiteral("Liga: J1"));
    ASSERT_TRUE(s.activeProductionFileURL());
    EXPECT_EQ(QFileInfo(s.activeProductionFileURL()->toLocalFile()).fileName(),
              QStringLiteral("Liga_ J1.pr"));
    const auto saved = storage->readProduction(*s.activeProductionFileURL());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->projectionSession->showFilters);
    // A second creation while it is open is refused.
    s.createStandaloneProduction(QStringLiteral("Otra"));
    EXPECT_EQ(s.activeProductionCustomName(), QStringLiteral("Liga: J1"));
    drainEvents();
    EXPECT_EQ(storage->persistedProductions.size(), 1);
}

TEST_F(AppStateTest, SuppressedPersistWritesNothing)
{
    AppState& s = makeState();
    s.suppressProductionPersistDepth = 1;
    DiagnosticLines log{"quillmere.state"};
    s.createStandaloneProduction(QStringLiteral("Copa"));
    EXPECT_TRUE(log.contains(
        QString::fromUtf8("💾 persistCurrentProductionSnapshot omitido (batch de carga)")));
    EXPECT_TRUE(filesIn(QDir(root).filePath("Produccion")).isEmpty());
}

TEST_F(AppStateTest, UnknownVideoNamesNeverShareOneFile)
{
    AppState& s = makeState();
    for (int i = 0; i < 2; ++i) {
        s.closeActiveProduction();
        const QUuid mediaId = QUuid::createUuid();
        s.setManualLists({});
        // A production of a video the store knows nothing about.
        s.loadProduction(std::nullopt, false);
        AnalysisSnapshot analysis = makeAnalysis(makeMedia(""), {}, {});
        analysis.id = mediaId;
        analysis.media.id = mediaId;
        s.upsertAnalysisSnapshot(analysis);
        s.createProductionFromAnalysis(mediaId);
    }
    const QStringList files = filesIn(QDir(root).filePath("Produccion"));
    EXPECT_EQ(files.size(), 2);
    EXPECT_FALSE(files.contains(QStringLiteral("unknown.pr")));
}

TEST_F(AppStateTest, UndecodableProductionIsCopiedAsideBeforeBeingReplaced)
{
    const Media media = makeMedia("Partido.mp4");
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    storage->writeAnalysisFile(
        makeAnalysis(media, {makeMark(media.id, category.id, 0, 3000)}, {category}));
    QFile damaged(productionPath("Partido.pr"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"manualLists\": [");
    damaged.close();
    AppState& s = makeState();
    s.loadProduction(media.id, false);
    s.persistCurrentProductionSnapshot();
    const QStringList files = filesIn(QDir(root).filePath("Produccion"));
    EXPECT_EQ(files.size(), 2);
    const bool copied = std::any_of(files.cbegin(), files.cend(), [](const QString& name) {
        return name.startsWith(QStringLiteral("Partido.unreadable-")) && name.endsWith(".pr");
    });
    EXPECT_TRUE(copied) << files.join(", ").toStdString();
    EXPECT_TRUE(storage->readProduction(QUrl::fromLocalFile(productionPath("Partido.pr"))));
    // The copy is announced as a copy, not as a failed save.
    ASSERT_EQ(storage->failures.size(), 1);
    EXPECT_EQ(storage->failures[0].title,
              QStringLiteral("app.se.aparto.una.copia.de.un.archivo.ilegible"));
}

TEST_F(AppStateTest, OpeningAProductionFromElsewhereKeepsTheVideosOwnProduction)
{
    const Media media = makeMedia("Partido.mp4");
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Mark mark = makeMark(media.id, category.id, 0, 3000);
    storage->writeAnalysisFile(makeAnalysis(media, {mark}, {category}));
    ProductionSnapshot own;
    own.mediaId = media.id;
    own.manualLists = {listOf("Mía", {clipOf(mark, 0)})};
    storage->writeProductionFile("Partido.pr", own);

    ProductionSnapshot colleague;
    colleague.mediaId = media.id;
    colleague.manualLists = {listOf("Del compañero", {clipOf(mark, 0)})};
    ProductionProjectionSession session = ProductionProjectionSession::defaultSession();
    session.sortOrderRaw = QStringLiteral("Tiempo");
    colleague.projectionSession = session;
    const QString elsewhere = TestEnvironment::makeTempFolder() + "/Copia.pr";
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJsonDocument(colleague.toJson()));
    }
    AppState& s = makeState();
    s.openProductionFile(QUrl::fromLocalFile(elsewhere));
    EXPECT_EQ(s.activeProductionMediaId(), media.id);
    EXPECT_EQ(s.activeProductionFileURL(), QUrl::fromLocalFile(elsewhere));
    EXPECT_EQ(s.productionProjectionSession().sortOrderRaw, QStringLiteral("Tiempo"));
    const auto ownAfter =
        storage->readProduction(QUrl::fromLocalFile(productionPath("Partido.pr")));
    ASSERT_TRUE(ownAfter);
    EXPECT_EQ(ownAfter->manualLists[0].name, QStringLiteral("Mía"));
    const auto opened = storage->readProduction(QUrl::fromLocalFile(elsewhere));
    EXPECT_TRUE(opened->lastOpenedAt.has_value());
    EXPECT_EQ(opened->manualLists[0].name, QStringLiteral("Del compañero"));
}

TEST_F(AppStateTest, StandaloneFileWithoutNameGetsItsFileName)
{
    ProductionSnapshot standalone;
    const Mark mark = makeMark(QUuid::createUuid(), QUuid::createUuid(), 0, 3000);
    standalone.manualLists = {listOf("Uno", {clipOf(mark, 3)}), listOf("Dos", {})};
    standalone.marks = {mark};
    const QString folder = TestEnvironment::makeTempFolder();
    const QString path = folder + QString::fromUtf8("/Liga: J1 – Final.pr");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJsonDocument(standalone.toJson()));
    }
    AppState& s = makeState();
    s.openProductionFile(QUrl::fromLocalFile(path));
    EXPECT_EQ(s.activeProductionCustomName(), QString::fromUtf8("Liga_ J1 _ Final"));
    EXPECT_EQ(s.activeProductionListId(), s.manualLists()[0].id);
    EXPECT_EQ(s.manualLists()[0].items[0].position, 0);
    EXPECT_EQ(s.marks().size(), 1);
    EXPECT_TRUE(s.categories().isEmpty());
    EXPECT_EQ(storage->readProduction(QUrl::fromLocalFile(path))->customName,
              QString::fromUtf8("Liga_ J1 _ Final"));
}

TEST_F(AppStateTest, MergeJoinsSameNamedListsInSelectionOrder)
{
    const QUuid mediaId = QUuid::createUuid();
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    QList<Mark> marks;
    for (int i = 0; i < 5; ++i)
        marks.append(makeMark(mediaId, category.id, i * 1000, i * 1000 + 900));
    ProductionSnapshot first;
    first.customName = QStringLiteral("A");
    first.manualLists = {
        listOf("Ataque", {clipOf(marks[0], 1), clipOf(marks[1], 2), clipOf(marks[2], 3)})};
    first.marks = {marks[0], marks[1], marks[2]};
    first.categories = {category};
    ProductionSnapshot second;
    second.customName = QStringLiteral("B");
    second.manualLists = {listOf("Ataque", {clipOf(marks[3], 1), clipOf(marks[4], 2)}),
                          listOf("ataque", {})};
    Mark changed = marks[0];
    changed.tInMs = 99;
    second.marks = {changed, marks[3], marks[4]};
    storage->writeProductionFile("A.pr", first);
    storage->writeProductionFile("B.pr", second);
    const QUrl a = QUrl::fromLocalFile(productionPath("A.pr"));
    const QUrl b = QUrl::fromLocalFile(productionPath("B.pr"));

    AppState& s = makeState();
    DiagnosticLines log{"quillmere.state"};
    s.createMergedProduction(QStringLiteral("Fusión"), {a, a});
    EXPECT_TRUE(log.contains(
        QString::fromUtf8("❌ createMergedProduction: se necesitan al menos 2 archivos .pr")));
    s.createMergedProduction(QStringLiteral("Liga: Final"), {a, b, a});
    ASSERT_EQ(s.manualLists().size(), 2);
    const ProductionList merged = s.manualLists()[0];
    ASSERT_EQ(merged.items.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(merged.items[i].position, i);
        EXPECT_EQ(merged.items[i].markId, marks[i].id);
    }
    EXPECT_NE(merged.id, first.manualLists[0].id);
    EXPECT_EQ(s.marks().size(), 5);
    EXPECT_EQ(s.markWithId(marks[0].id)->tInMs, 0); // the first file's copy wins
    EXPECT_EQ(s.activeProductionCustomName(), QStringLiteral("Liga: Final"));
    EXPECT_TRUE(QFileInfo::exists(productionPath("Liga_ Final.pr")));
}

TEST_F(AppStateTest, SyncMovesClipsOfRecategorisedMarksAndDropsDeletedOnes)
{
    const Media media = makeMedia("Partido.mp4");
    const Category attack{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Category defence{QUuid::createUuid(), "Defensa", "#0000FF"};
    Mark moved = makeMark(media.id, defence.id, 1000, 2000);
    const Mark kept = makeMark(media.id, attack.id, 500, 900);
    const Mark deleted = makeMark(media.id, attack.id, 3000, 4000);
    ProductionItem titleCard;
    titleCard.id = QUuid::createUuid();
    titleCard.kind = ProductionItemKind::titleCard;
    titleCard.position = 2;
    const Descriptor block{QUuid::createUuid(), "Bloqueo", "#00FF00"};
    AnalysisSnapshot analysis = makeAnalysis(media, {moved, kept}, {attack, defence}, {block});
    storage->writeAnalysisFile(analysis);
    ProductionSnapshot production;
    production.mediaId = media.id;
    production.manualLists = {
        listOf("C · Ataque", {clipOf(kept, 0), clipOf(moved, 1), titleCard, clipOf(deleted, 3)}),
        listOf(QString::fromUtf8("Categoría · Defensa"), {}),
        listOf("Mi lista", {clipOf(deleted, 0)})};
    storage->writeProductionFile("Partido.pr", production);

    AppState& s = makeState();
    s.loadProduction(media.id, false);
    EXPECT_TRUE(s.lastLoadedProductionHadMarkChanges());
    s.syncProductionListsWithAnalysis();
    const ProductionListList lists = s.manualLists();
    ASSERT_EQ(lists.size(), 4); // the missing descriptor list is seeded
    EXPECT_EQ(lists[3].name, QStringLiteral("D · Bloqueo"));
    ASSERT_EQ(lists[0].items.size(), 2);
    EXPECT_EQ(lists[0].items[0].markId, kept.id);
    EXPECT_EQ(lists[0].items[1].kind, ProductionItemKind::titleCard);
    EXPECT_EQ(lists[0].items[1].position, 2);
    ASSERT_EQ(lists[1].items.size(), 1);
    EXPECT_EQ(lists[1].items[0].markId, moved.id);
    EXPECT_TRUE(lists[2].items.isEmpty());
    const auto saved = storage->readProduction(QUrl::fromLocalFile(productionPath("Partido.pr")));
    ASSERT_TRUE(saved && saved->embeddedAnalysisSnapshot);
    EXPECT_EQ(saved->embeddedAnalysisSnapshot->marks.size(), 2);
    EXPECT_EQ(storage->findAnalysisForVideo(media.id)->manualLists.size(), 4);

    DiagnosticLines log{"quillmere.state"};
    s.syncProductionListsWithAnalysis();
    EXPECT_FALSE(
        log.contains(QString::fromUtf8("✅ Listas de producción sincronizadas con el análisis")));
}

TEST_F(AppStateTest, ProductionFromAnalysisIsSeededPerCategoryAndDescriptor)
{
    const Media media = makeMedia("Partido.mp4");
    const Category attack{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Descriptor counter{QUuid::createUuid(), "Contra", "#00FF00"};
    storage->writeAnalysisFile(
        makeAnalysis(media,
                     {makeMark(media.id, attack.id, 5000, 6000, {counter.id}),
                      makeMark(media.id, attack.id, 1000, 2000)},
                     {attack}, {counter}));
    AppState& s = makeState();
    s.hydratedAnalysisSnapshot(media.id);
    s.createProductionFromAnalysis(media.id);
    ASSERT_EQ(s.manualLists().size(), 2);
    EXPECT_EQ(s.manualLists()[0].name, QStringLiteral("C · Ataque"));
    EXPECT_EQ(s.manualLists()[0].items.size(), 2);
    EXPECT_EQ(s.manualLists()[1].name, QStringLiteral("D · Contra"));
    EXPECT_EQ(s.activeProductionListId(), s.manualLists()[0].id);
    EXPECT_TRUE(QFileInfo::exists(productionPath("Partido.pr")));
}

TEST_F(AppStateTest, DeletingTheOpenProductionClosesIt)
{
    AppState& s = makeState();
    s.createStandaloneProduction(QStringLiteral("Copa"));
    const QUrl url = *s.activeProductionFileURL();
    EXPECT_FALSE(s.deleteProduction(QUrl::fromLocalFile(productionPath("Otra.pr"))));
    EXPECT_TRUE(s.deleteProduction(url));
    EXPECT_FALSE(s.activeProductionCustomName());
    EXPECT_FALSE(QFileInfo::exists(url.toLocalFile()));
}
