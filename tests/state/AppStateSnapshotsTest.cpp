#include "AppStateFixture.h"

#include "model/JsonCoding.h"

namespace {

ProductionItem slide(ProductionItemKind kind, qint64 position)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.position = position;
    return item;
}

QList<QUuid> markIdsOf(const MarkList& marks)
{
    QList<QUuid> ids;
    for (const Mark& mark : marks)
        ids.append(mark.id);
    return ids;
}

} // namespace

TEST_F(AppStateTest, VideoFileNamesAreLookedUpInOrder)
{
    const Media listed = makeMedia("Listado.mp4");
    const Media onDisk = makeMedia("Disco.mp4");
    storage->writeAnalysisFile(makeAnalysis(onDisk, {}, {}));
    AppState& state = makeState();
    EXPECT_FALSE(state.videoFilenamesForMediaIds({}));

    // Known to the store under another name than the one listed.
    AnalysisSnapshot held = makeAnalysis(listed, {}, {});
    held.media.videoFilename = QStringLiteral("Antiguo.mp4");
    state.upsertAnalysisSnapshot(held);
    state.setMediaItems({listed});
    const Media storeOnly = makeMedia("Tienda.mp4");
    state.upsertAnalysisSnapshot(makeAnalysis(storeOnly, {}, {}));
    state.setMediaItems({listed});
    const QUuid lowerKeyed = QUuid::createUuid();
    state.setProductionMediaIdToFilename({{uuidText(lowerKeyed).toLower(), "Minúsculas.mp4"}});
    const QUuid unknown = QUuid::createUuid();

    const auto names =
        state.videoFilenamesForMediaIds({listed.id, storeOnly.id, lowerKeyed, onDisk.id, unknown});
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (MediaIdTextMap{{uuidText(listed.id), "Listado.mp4"},
                                      {uuidText(storeOnly.id), "Tienda.mp4"},
                                      {uuidText(lowerKeyed), "Minúsculas.mp4"},
                                      {uuidText(onDisk.id), "Disco.mp4"}}));
    EXPECT_FALSE(state.videoFilenamesForMediaIds({unknown}));
}

TEST_F(AppStateTest, MarksAreGatheredFromEverySourceAndTheStoresWin)
{
    const Media media = makeMedia("Partido.mp4");
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Mark inAnalysis = makeMark(media.id, category.id, 0, 2000);
    Mark edited = makeMark(media.id, category.id, 3000, 5000);
    edited.note = QStringLiteral("en el archivo");
    const Mark onlyInProduction = makeMark(media.id, category.id, 6000, 8000);
    storage->writeAnalysisFile(makeAnalysis(media, {inAnalysis, edited}, {category}));
    ProductionSnapshot production;
    production.mediaId = media.id;
    production.manualLists = {listOf("L", {clipOf(edited, 0), clipOf(onlyInProduction, 1)})};
    production.embeddedAnalysisSnapshot =
        EmbeddedAnalysisSnapshot{{edited, onlyInProduction}, {category}, {}};
    storage->writeProductionFile("Partido.pr", production);

    AppState& state = makeState();
    state.ensureAnalysisInStore(media.id);
    state.loadProduction(media.id, false);
    ASSERT_EQ(state.activeProductionMediaId(), media.id);
    // An edit not written yet: the store's copy is the one that counts.
    Mark storeCopy = edited;
    storeCopy.note = QStringLiteral("editada");
    state.setMarks({inAnalysis, storeCopy});

    EXPECT_TRUE(state.marksForMarkIds({}).isEmpty());
    const QUuid nowhere = QUuid::createUuid();
    const MarkList marks =
        state.marksForMarkIds({inAnalysis.id, edited.id, onlyInProduction.id, nowhere});
    ASSERT_EQ(marks.size(), 3);
    QHash<QUuid, Mark> byId;
    for (const Mark& mark : marks)
        byId.insert(mark.id, mark);
    EXPECT_TRUE(byId.contains(inAnalysis.id));
    EXPECT_TRUE(byId.contains(onlyInProduction.id));
    EXPECT_EQ(byId.value(edited.id).note, "editada");
}

TEST_F(AppStateTest, MarksOfAnIndependentProductionComeFromItsOpenedFile)
{
    const Media media = makeMedia("Partido.mp4");
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Mark mark = makeMark(media.id, category.id, 0, 2000);
    ProductionSnapshot production;
    production.customName = QStringLiteral("Fuera");
    production.manualLists = {listOf("L", {clipOf(mark, 0)})};
    production.marks = {mark};
    production.categories = {category};
    // Opened from outside the productions folder, under an upper-case extension.
    const QString outside = QDir(root).filePath("fuera/Fuera.PR");
    QDir().mkpath(QFileInfo(outside).absolutePath());
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dumpJsonDocument(production.toJson()));
    file.close();

    AppState& state = makeState();
    state.openProductionFile(QUrl::fromLocalFile(outside));
    ASSERT_EQ(state.activeProductionFileURL(), QUrl::fromLocalFile(outside));
    state.setMarks({});
    EXPECT_EQ(markIdsOf(state.marksForMarkIds({mark.id})), QList<QUuid>{mark.id});
}

TEST_F(AppStateTest, SendableListsKeepOnlyClipsWithMarks)
{
    const Media media = makeMedia("Partido.mp4");
    const QUuid category = QUuid::createUuid();
    const Mark a = makeMark(media.id, category, 0, 1000);
    const Mark b = makeMark(media.id, category, 0, 1000);
    const Mark c = makeMark(media.id, category, 0, 1000);
    ProductionItem external = clipOf(a, 0);
    external.markId.reset();
    external.externalVideoFilename = QStringLiteral("fuera.mp4");
    const ProductionList mixed =
        listOf("Mixta", {slide(ProductionItemKind::titleCard, 0), clipOf(a, 1)});
    const ProductionList slides =
        listOf("Diapositivas",
               {slide(ProductionItemKind::titleCard, 0), slide(ProductionItemKind::staticImage, 1),
                slide(ProductionItemKind::diagram, 2), external});
    ProductionList tied = listOf("Empates", {clipOf(a, 5), clipOf(b, 2), clipOf(c, 2)});
    AppState& state = makeState();
    state.setManualLists({mixed, slides, tied});

    const QList<ProductionList> sendable = state.wiFiSendableManualLists();
    ASSERT_EQ(sendable.size(), 2);
    EXPECT_EQ(sendable[0].id, mixed.id);
    ASSERT_EQ(sendable[0].items.size(), 1);
    EXPECT_EQ(sendable[0].items[0].id, mixed.items[1].id);
    EXPECT_EQ(sendable[0].items[0].position, 0);
    const bool bFirst = uuidText(tied.items[1].id) < uuidText(tied.items[2].id);
    const QList<QUuid> expected = {tied.items[bFirst ? 1 : 2].id, tied.items[bFirst ? 2 : 1].id,
                                   tied.items[0].id};
    ASSERT_EQ(sendable[1].items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sendable[1].items[i].id, expected[i]);
        EXPECT_EQ(sendable[1].items[i].position, i);
    }
    EXPECT_EQ(sendable[1].name, tied.name);
    EXPECT_EQ(sendable[1].createdAt, tied.createdAt);
    // The store's own lists are left as they were.
    EXPECT_EQ(state.manualLists()[2], tied);
}
