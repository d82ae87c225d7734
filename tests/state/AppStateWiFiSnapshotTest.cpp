#include "AppStateFixture.h"

#include "model/JsonCoding.h"
#include "state/WiFiSendSnapshot.h"
#include "storage/PersistenceManager.h"

// The production sent to the tablet, over the fake storage: an independent production opened
// from its file and a production of a video.
class WiFiSnapshotTest : public AppStateTest {
protected:
    void SetUp() override
    {
        AppStateTest::SetUp();
        first = makeMedia("Partido A.mp4");
        second = makeMedia("Partido B.mp4");
        attack = Category{QUuid::createUuid(), "Ataque", "#FF0000"};
        defence = Category{QUuid::createUuid(), "Defensa", "#0000FF"};
        unused = Category{QUuid::createUuid(), "Sin usar", "#00FF00"};
        pau = Descriptor{QUuid::createUuid(), "Pau", "#111111"};
        marc = Descriptor{QUuid::createUuid(), "Marc", "#222222"};
        markA = makeMark(first.id, attack.id, 0, 2000, {pau.id});
        markB = makeMark(second.id, defence.id, 3000, 5000, {pau.id});
        clips = listOf("Clips", {clipOf(markA, 0), titleCard(1), clipOf(markB, 2)});
        ghosts = listOf("Fantasmas", {clipOf(makeMark(first.id, attack.id, 0, 1000), 0)});
    }

    static ProductionItem titleCard(qint64 position)
    {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.kind = ProductionItemKind::titleCard;
        item.position = position;
        return item;
    }

    AppState& makeStateAt(double nowSeconds)
    {
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = defaults.get();
        services.timings = {0, 0, 0};
        services.now = [nowSeconds] { return Date{nowSeconds}.toDateTime(); };
        state = std::make_unique<AppState>(services);
        return *state;
    }

    // An independent production "Prod" of the two videos, opened by name.
    AppState& openIndependentProduction(const MediaIdTextMap& namesInFile = {})
    {
        ProductionSnapshot production;
        production.customName = QStringLiteral("Prod");
        production.manualLists = {clips, ghosts};
        production.activeListId = ghosts.id;
        production.autoListCustomNames = {{"category:x", "Mío"}};
        production.deletedAutoListIds = {"descriptor:y"};
        production.marks = {markA, markB};
        production.categories = {attack, defence, unused};
        production.descriptors = {pau, marc};
        if (!namesInFile.isEmpty())
            production.mediaIdToVideoFilename = namesInFile;
        storage->writeProductionFile("Prod.pr", production);
        AppState& s = makeStateAt(5000.0);
        s.openStandaloneProduction("Prod");
        return s;
    }

    Media first;
    Media second;
    Category attack;
    Category defence;
    Category unused;
    Descriptor pau;
    Descriptor marc;
    Mark markA;
    Mark markB;
    ProductionList clips;
    ProductionList ghosts;
};

TEST_F(WiFiSnapshotTest, NothingToSendGivesNothing)
{
    AppState& closed = makeState();
    EXPECT_FALSE(closed.productionSnapshotForWiFiSend(std::nullopt)); // no open production

    AppState& s = openIndependentProduction();
    struct Case {
        const char* what;
        std::optional<QList<QUuid>> ids;
        bool sent;
    };
    const QList<Case> cases = {
        {"no ids: every sendable list", std::nullopt, true},
        {"an empty choice", QList<QUuid>{}, false},
        {"ids of no sendable list", QList<QUuid>{QUuid::createUuid()}, false},
        {"only clips whose marks exist nowhere", QList<QUuid>{ghosts.id}, false},
        {"with a list whose marks exist", QList<QUuid>{ghosts.id, clips.id}, true},
    };
    for (const Case& row : cases)
        EXPECT_EQ(s.productionSnapshotForWiFiSend(row.ids).has_value(), row.sent) << row.what;
}

TEST_F(WiFiSnapshotTest, IndependentProductionCarriesItsMarksAndWhatTheyUse)
{
    storage->writeAnalysisFile(makeAnalysis(first, {markA}, {attack}));
    // The file's name for the first video never replaces the one found in the store.
    AppState& s = openIndependentProduction({{uuidText(first.id), "Viejo.mp4"}});
    s.reloadAnalysisStore();
    const QUuid third = QUuid::createUuid();
    s.setProductionMediaIdToFilename({{uuidText(third), "Tercero.mp4"}});

    const auto sent = s.productionSnapshotForWiFiSend(QList<QUuid>{ghosts.id, clips.id, clips.id});
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->mediaId);
    EXPECT_EQ(sent->customName, "Prod");
    ASSERT_EQ(sent->manualLists.size(), 3); // in the given order, a repeated id twice
    EXPECT_EQ(sent->manualLists[0].id, ghosts.id);
    EXPECT_EQ(sent->manualLists[0].items.size(), 1); // kept, although its mark is nowhere
    EXPECT_EQ(sent->manualLists[1].id, clips.id);
    EXPECT_EQ(sent->manualLists[1].items.size(), 2); // the title card stays home
    EXPECT_EQ(sent->activeListId, ghosts.id);
    EXPECT_EQ(sent->autoListCustomNames, (QMap<QString, QString>{{"category:x", "Mío"}}));
    EXPECT_EQ(sent->deletedAutoListIds, QList<QString>{"descriptor:y"});
    EXPECT_EQ(sent->lastOpenedAt, Date{5000.0});
    EXPECT_EQ(sent->projectionSession, s.productionProjectionSession());
    EXPECT_FALSE(sent->embeddedAnalysisSnapshot);
    EXPECT_EQ(sent->marks.size(), 2);
    // Only what the marks use, once each, in the store's order.
    ASSERT_EQ(sent->categories.size(), 2);
    EXPECT_EQ(sent->categories[0].id, attack.id);
    EXPECT_EQ(sent->categories[1].id, defence.id);
    ASSERT_EQ(sent->descriptors.size(), 1);
    EXPECT_EQ(sent->descriptors[0].id, pau.id);
    EXPECT_EQ(sent->mediaIdToVideoFilename, (MediaIdTextMap{{uuidText(first.id), "Partido A.mp4"},
                                                            {uuidText(third), "Tercero.mp4"}}));
}

TEST_F(WiFiSnapshotTest, TheFirstChosenListIsActiveWhenTheActiveOneStaysHome)
{
    AppState& s = openIndependentProduction();
    s.setActiveProductionListId(ghosts.id);
    EXPECT_EQ(s.productionSnapshotForWiFiSend(QList<QUuid>{clips.id})->activeListId, clips.id);
    EXPECT_EQ(s.productionSnapshotForWiFiSend(std::nullopt)->activeListId, ghosts.id);
}

TEST_F(WiFiSnapshotTest, SendableRowsCountTheClipsThatTravel)
{
    AppState& s = openIndependentProduction();
    ProductionList slides = listOf("Diapositivas", {titleCard(0)});
    s.setManualLists({clips, slides, ghosts});
    const QList<WiFiSendableProductionList> rows = s.wiFiSendableProductionLists();
    EXPECT_EQ(rows, (QList<WiFiSendableProductionList>{{clips.id, "Clips", 2},
                                                       {ghosts.id, "Fantasmas", 1}}));
}

TEST_F(WiFiSnapshotTest, ProductionOfAVideoEmbedsItsMarks)
{
    const Media own = makeMedia("Propio.mp4");
    // The video's own analysis holds no mark that travels; the clips point to another video.
    storage->writeAnalysisFile(makeAnalysis(own, {}, {attack, defence, unused}));
    storage->writeAnalysisFile(makeAnalysis(first, {markA}, {attack}, {pau}));
    ProductionSnapshot production;
    production.mediaId = own.id;
    production.manualLists = {listOf("L", {clipOf(markA, 0)})};
    production.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{{markA}, {attack}, {pau}};
    storage->writeProductionFile("Propio.pr", production);
    AppState& s = makeState();
    s.ensureAnalysisInStore(own.id);
    s.loadProduction(own.id, false);
    ASSERT_EQ(s.activeProductionMediaId(), own.id);
    s.setCategories({attack, defence, unused});
    s.setDescriptors({pau, marc});
    s.setProductionMediaResolvedPaths({{uuidText(own.id), "/v/Propio.mp4"}});

    const auto sent = s.productionSnapshotForWiFiSend(std::nullopt);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->mediaId, own.id);
    EXPECT_TRUE(sent->marks.isEmpty());
    EXPECT_TRUE(sent->categories.isEmpty());
    EXPECT_TRUE(sent->descriptors.isEmpty());
    ASSERT_TRUE(sent->embeddedAnalysisSnapshot);
    ASSERT_EQ(sent->embeddedAnalysisSnapshot->marks.size(), 1);
    EXPECT_EQ(sent->embeddedAnalysisSnapshot->marks[0].id, markA.id);
    ASSERT_EQ(sent->embeddedAnalysisSnapshot->categories.size(), 1);
    EXPECT_EQ(sent->embeddedAnalysisSnapshot->categories[0].id, attack.id);
    ASSERT_EQ(sent->embeddedAnalysisSnapshot->descriptors.size(), 1);
    EXPECT_EQ(sent->embeddedAnalysisSnapshot->descriptors[0].id, pau.id);
    EXPECT_EQ(sent->mediaIdToVideoFilename, (MediaIdTextMap{{uuidText(first.id), "Partido A.mp4"},
                                                            {uuidText(own.id), "Propio.mp4"}}));
    EXPECT_EQ(sent->mediaIdToResolvedVideoPath,
              (MediaIdTextMap{{uuidText(own.id), "/v/Propio.mp4"}}));
}

// The sheet reads the store once for every list and takes each choice out of that: what it takes
// is what the store builds for the choice, down to the package's bytes.
TEST_F(WiFiSnapshotTest, AChoiceTakenOutOfEveryListIsWhatTheStoreBuildsForIt)
{
    const Media own = makeMedia("Propio.mp4");
    storage->writeAnalysisFile(makeAnalysis(own, {}, {attack, defence, unused}));
    storage->writeAnalysisFile(makeAnalysis(first, {markA}, {attack}, {pau}));
    storage->writeAnalysisFile(makeAnalysis(second, {markB}, {defence}, {pau}));
    const ProductionList onFirst = listOf("Primero", {clipOf(markA, 0)});
    const ProductionList onSecond = listOf("Segundo", {clipOf(markB, 0)});
    ProductionSnapshot production;
    production.mediaId = own.id;
    production.manualLists = {onFirst, onSecond, ghosts};
    production.embeddedAnalysisSnapshot =
        EmbeddedAnalysisSnapshot{{markA, markB}, {attack, defence}, {pau}};
    storage->writeProductionFile("Propio.pr", production);
    AppState& video = makeState();
    video.ensureAnalysisInStore(own.id);
    video.loadProduction(own.id, false);
    video.setCategories({attack, defence, unused});
    video.setDescriptors({pau, marc});
    video.setActiveProductionListId(onSecond.id);
    const auto compare = [](AppState& s, const QList<QList<QUuid>>& choices) {
        const auto all = s.productionSnapshotForWiFiSend(std::nullopt);
        ASSERT_TRUE(all);
        for (const QList<QUuid>& ids : choices) {
            SCOPED_TRACE(ids.size());
            const auto store = s.productionSnapshotForWiFiSend(ids);
            const auto taken = wiFiSnapshotOfLists(*all, ids);
            ASSERT_EQ(taken.has_value(), store.has_value());
            if (!store)
                continue;
            EXPECT_EQ(PersistenceManager::buildIPadProductionPackage(*taken),
                      PersistenceManager::buildIPadProductionPackage(*store));
            EXPECT_EQ(taken->activeListId, store->activeListId);
            EXPECT_EQ(taken->mediaIdToVideoFilename, store->mediaIdToVideoFilename);
            EXPECT_EQ(taken->mediaIdToResolvedVideoPath, store->mediaIdToResolvedVideoPath);
        }
    };
    compare(video, {{onFirst.id},
                    {onSecond.id},
                    {onSecond.id, onFirst.id},
                    {onFirst.id, onFirst.id},
                    {ghosts.id},
                    {ghosts.id, onFirst.id},
                    {QUuid::createUuid()}});

    AppState& independent = openIndependentProduction();
    compare(independent, {{clips.id}, {ghosts.id}, {ghosts.id, clips.id}});
}
