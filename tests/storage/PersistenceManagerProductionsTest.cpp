#include "StoreTestSupport.h"

namespace {

class ProductionStore : public StoreFixture {
protected:
    QString writeProductionFile(const QString& name, const ProductionSnapshot& production)
    {
        const QString path = productionPath(name);
        writeFile(path, encodedProduction(production));
        return path;
    }

    ProductionSnapshot decodeFile(const QString& path)
    {
        return ProductionSnapshot::fromJson(parseJsonDocument(readFile(path)));
    }

    // A production file of about `bytes` bytes whose lists carry long notes, with the
    // top-level members written at the end as the record writes them.
    QString writeLargeProduction(const QString& name, qint64 bytes, const QUuid& mediaId)
    {
        ProductionSnapshot production = makeProduction(mediaId, 1, 1);
        production.customName = QString::fromUtf8("Clásico");
        production.lastOpenedAt = Date{86400};
        while (encodedProduction(production).size() < bytes) {
            Mark mark = makeMark(QUuid::createUuid());
            mark.note = QString::fromUtf8("ñ").repeated(200);
            production.marks.append(mark);
        }
        return writeProductionFile(name, production);
    }
};

struct NameCase {
    const char* name;
    const char* file;
};

class ProductionFileNameTable : public ProductionStore,
                                public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProductionFileNameTable, NamesBecomeFilesInTheProductionsFolder)
{
    EXPECT_EQ(store().productionFileURL(QString::fromUtf8(GetParam().name)),
              productionPath(QString::fromUtf8(GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProductionFileNameTable,
    ::testing::Values(NameCase{"Partido 1.5", "Partido 1.pr"}, NameCase{"Final.pr", "Final.pr"},
                      NameCase{"A/B: C", "A_B_ C.pr"},
                      NameCase{"Clásico – Liga", "Clásico _ Liga.pr"},
                      NameCase{"X_actions", "X.pr"}, NameCase{"X_actions_players", "X_actions.pr"},
                      NameCase{"_players", "Produccion.pr"}, NameCase{"   ", "untitled.pr"}));

TEST(Sanitizer, Table)
{
    const QList<std::pair<QString, QString>> rows{{"???", "___"},
                                                  {"a – b", "a _ b"},
                                                  {"a   b", "a  b"},
                                                  {"a    b", "a  b"},
                                                  {"  x  ", "x"},
                                                  {"   ", "untitled"},
                                                  {"a:b/c\\d%e*f|g\"h<i>j", "a_b_c_d_e_f_g_h_i_j"},
                                                  // No name is hidden or cut short.
                                                  {".oculto", "oculto"},
                                                  {"..", "untitled"},
                                                  {".._x", "_x"},
                                                  {". .x", "x"},
                                                  {QString("Par") + QChar(0) + "tido", "Partido"},
                                                  {QChar(0) + QString("x"), "x"},
                                                  {QString(QChar(0)), "untitled"},
                                                  {"a\nb\tc\x7f\x1b", "abc"},
                                                  {QString("a") + QChar(0x85) + QChar(0x2028) + "b", "ab"},
                                                  {"Clásico ñ", "Clásico ñ"}};
    for (const auto& [name, expected] : rows)
        EXPECT_EQ(PersistenceManager::sanitizedFileName(name), expected) << name.toStdString();
    const struct {
        QString name;
        QString expected;
    } withExtension[] = {
        {"Partido.mp4", "Partido.mp4"},
        {QString("Par") + QChar(0) + "tido.mp4\n", "Partido.mp4"},
        {".mp4", "mp4"},
        {QString(300, u'a') + ".mp4", QString(251, u'a') + ".mp4"},
        {QString(200, QChar(0x00F1)) + ".mov", QString(125, QChar(0x00F1)) + ".mov"},
        {"x." + QString(300, u'e'), "x." + QString(300, u'e').left(253)},
    };
    for (const auto& row : withExtension)
        EXPECT_EQ(PersistenceManager::sanitizedFileNameWithExtension(row.name), row.expected)
            << row.name.toStdString();
}

TEST_F(ProductionStore, LookupAndExistingFileRules)
{
    writeProductionFile("Partido_players.pr", makeProduction(std::nullopt));
    EXPECT_EQ(store().lookupProductionFileURL("Partido"), productionPath("Partido_players.pr"));
    EXPECT_EQ(store().existingProductionFileURL("Partido", productionPath("Otro.pr")),
              productionPath("Otro.pr"));
    EXPECT_EQ(store().existingProductionFileURL("Partido", productionPath("Partido_actions.pr")),
              productionPath("Partido.pr"));
    EXPECT_EQ(store().existingProductionFileURL("Partido", productionPath("Otro.json")),
              productionPath("Partido.pr"));
    writeProductionFile("Partido.pr", makeProduction(std::nullopt));
    EXPECT_EQ(store().existingProductionFileURL("Partido", productionPath("Otro.pr")),
              productionPath("Partido.pr"));
}

// The home counts a video's production by its file's stem, however either name composes its
// accents.
TEST_F(ProductionStore, AProductionMatchesItsVideoByStemInAnyComposition)
{
    const QString composed = QString::fromUtf8("Clásico");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    ASSERT_NE(composed, decomposed);
    writeProductionFile(decomposed + ".pr", makeProduction(std::nullopt));
    writeProductionFile("Final_players.pr", makeProduction(std::nullopt));
    const QSet<QString> stems = store().productionFileStems();
    const struct {
        QString video;
        bool matches;
    } rows[] = {
        {composed + ".mp4", true}, {decomposed + ".mov", true}, {"Final.mp4", true},
        {"Final_actions.mp4", false}, {"Clasico.mp4", false},
    };
    for (const auto& row : rows) {
        Media media;
        media.videoFilename = row.video;
        EXPECT_EQ(PersistenceManager::productionNameMatchesMedia(media, stems), row.matches)
            << row.video.toStdString();
    }
}

TEST_F(ProductionStore, DefaultNamesNeverCollide)
{
    const QString first =
        store().productionSaveURL(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(lastPathComponent(first).startsWith("Produccion_20"));
    writeFile(first, encodedProduction(makeProduction(std::nullopt)));
    const QString second =
        store().productionSaveURL(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_NE(first, second);
    EXPECT_EQ(
        PersistenceManager::defaultProductionName(QDateTime(QDate(2025, 3, 7), QTime(18, 45, 2))),
        "Produccion_2025-03-07_184502");
}

TEST_F(ProductionStore, TheProductionOfAMediaIsChosenByKindSizeAndDates)
{
    const QUuid media = QUuid::createUuid();
    auto small = makeProduction(media);
    small.lastOpenedAt = Date{100};
    auto large = makeProduction(media, 4, 10);
    large.lastOpenedAt = Date{900};
    writeProductionFile("Partido.pr", small);
    writeProductionFile("Partido_actions.pr", large);
    EXPECT_EQ(store().productionFileURLForMedia(media), productionPath("Partido.pr"));
    writeProductionFile("Partido copia.pr", large);
    EXPECT_EQ(store().productionFileURLForMedia(media), productionPath("Partido copia.pr"));
    // An independent production whose marks belong to the video is not its production.
    auto independent = makeProduction(std::nullopt, 6, 10);
    independent.marks.append(makeMark(media));
    writeProductionFile("Montaje.pr", independent);
    EXPECT_EQ(store().productionFileURLForMedia(media), productionPath("Partido copia.pr"));
    EXPECT_EQ(store().readProductionSummary(productionPath("Montaje.pr"), false)->mediaId,
              std::nullopt);
}

TEST_F(ProductionStore, QuickSummariesOfLargeFilesReadTheirWindows)
{
    const QUuid media = QUuid::createUuid();
    const QString path = writeLargeProduction("Grande_actions.pr", 100000, media);
    const auto summary = store().readProductionSummary(path, false);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->mediaId, media);
    EXPECT_EQ(summary->lastOpenedAt, Date{86400});
    EXPECT_EQ(summary->displayName, QString::fromUtf8("Clásico"));
    EXPECT_EQ(summary->listCount, 0);
    const auto full = store().readProductionSummary(path, true);
    EXPECT_EQ(full->listCount, 1);
    EXPECT_EQ(full->itemCount, 1);
    EXPECT_EQ(full->lastOpenedAt, Date{86400});
}

TEST_F(ProductionStore, AWindowCutInsideACharacterStillGivesItsFields)
{
    const QUuid media = QUuid::createUuid();
    QByteArray text =
        R"({"mediaId":")" + uuidText(media).toUtf8() + R"(","customName":"Clásico","pad":")";
    text.append(QByteArray(8191 - text.size(), 'a'));
    while (text.size() < 40000)
        text.append("ñ"); // the head window ends after the first byte of one
    text.append(R"(","lastOpenedAt":86400})");
    writeFile(productionPath("Cortado.pr"), text);
    const auto summary = store().readProductionSummary(productionPath("Cortado.pr"), false);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->mediaId, media);
    EXPECT_EQ(summary->displayName, QString::fromUtf8("Clásico"));
    EXPECT_EQ(summary->lastOpenedAt, Date{86400});
}

// Each member comes from the head of a large file where the head holds a usable value, else
// from its tail, whatever the tail holds for the others.
TEST_F(ProductionStore, QuickSummaryMembersComeFromTheHeadFirstThenTheTail)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QByteArray idA = R"("mediaId":")" + uuidText(a).toUtf8() + '"';
    const QByteArray idB = R"("mediaId":")" + uuidText(b).toUtf8() + '"';
    const QByteArray tailAll = R"("customName":"Tail",)" + idB + R"(,"lastOpenedAt":200)";
    QByteArray marks = R"("marks":[)";
    while (marks.size() < 45000)
        marks += R"({"mediaId":"x","customName":"nested","lastOpenedAt":9},)";
    marks += "{}]";
    const struct {
        const char* name;
        QByteArray head;
        QByteArray tail;
        QString displayName;
        std::optional<QUuid> mediaId;
        std::optional<Date> lastOpenedAt;
    } cases[] = {
        {"all in the head", R"("customName":"Head",)" + idA + R"(,"lastOpenedAt":100)", tailAll,
         "Head", a, Date{100}},
        {"only the date left to the tail", R"("customName":"Head",)" + idA, tailAll, "Head", a,
         Date{200}},
        {"nothing in the head", R"("other":1)", tailAll, "Tail", b, Date{200}},
        {"a head name that is a number", R"("customName":5,)" + idA + R"(,"lastOpenedAt":100)",
         tailAll, "Tail", a, Date{100}},
        {"a damaged head id", R"("customName":"Head","mediaId":"nope","lastOpenedAt":100)", tailAll,
         "Head", b, Date{100}},
        {"a head date that is no date",
         R"("customName":"Head",)" + idA + R"(,"lastOpenedAt":"soon")", tailAll, "Head", a,
         Date{200}},
        {"nothing in the tail", R"("customName":"Head",)" + idA, R"("other":1)", "Head", a,
         std::nullopt},
    };
    int number = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("Caso %1.pr").arg(++number);
        writeFile(productionPath(name), "{" + c.head + "," + marks + "," + c.tail + "}");
        const auto summary = store().readProductionSummary(productionPath(name), false);
        ASSERT_TRUE(summary) << c.name;
        EXPECT_EQ(summary->displayName, c.displayName) << c.name;
        EXPECT_EQ(summary->mediaId, c.mediaId) << c.name;
        EXPECT_EQ(summary->lastOpenedAt, c.lastOpenedAt) << c.name;
    }
}

TEST_F(ProductionStore, SummariesOfBadFilesKeepTheirName)
{
    writeFile(productionPath("Vacio.pr"), "");
    writeFile(productionPath("Roto_players.pr"), "{\"customName\":\"Mi montaje\", broken");
    writeFile(productionPath("Final.PR"), "{}");
    EXPECT_EQ(store().readProductionSummary(productionPath("Vacio.pr"), false)->displayName,
              "Vacio");
    EXPECT_EQ(store().readProductionSummary(productionPath("Roto_players.pr"), true)->displayName,
              "Mi montaje");
    EXPECT_FALSE(store().readProductionSummary(productionPath("Final.PR"), false));
    EXPECT_EQ(store().listProductionSummaries(false).size(), 2);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ProductionStore, RecentListCollapsesOneProductionPerVideoAndName)
{
    const QUuid media = QUuid::createUuid();
    auto opened = makeProduction(media);
    opened.lastOpenedAt = Date{500};
    writeProductionFile("Partido.pr", makeProduction(media));
    writeProductionFile("Partido_actions.pr", opened);
    writeProductionFile("Partido_players.pr", makeProduction(std::nullopt));
    auto other = makeProduction(std::nullopt);
    other.customName = "  otro ";
    writeProductionFile("X.pr", other);
    auto otherCase = makeProduction(std::nullopt);
    otherCase.customName = "OTRO";
    writeProductionFile("Y.pr", otherCase);
    const auto recent = store().recentProductionSummaries(100);
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0].url, QUrl::fromLocalFile(productionPath("Partido_actions.pr")));
    EXPECT_TRUE(store().recentProductionSummaries(-1).isEmpty());
    store().deleteProductionFile(productionPath("Partido_actions.pr"));
    EXPECT_EQ(store().recentProductionSummaries(100).size(), 1);
}

struct GuardCase {
    int oldLists;
    int oldItems;
    int newLists;
    int newItems;
    bool copy;
};

class ProductionGuardCopy : public ProductionStore,
                            public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ProductionGuardCopy, OnlyASaveThatEmptiesTheProductionKeepsACopy)
{
    const auto row = GetParam();
    const QString path =
        writeProductionFile("P.pr", makeProduction(std::nullopt, row.oldLists, row.oldItems));
    const auto written = store().writeProduction(
        makeProduction(std::nullopt, row.newLists, row.newItems), std::nullopt, std::nullopt, path);
    EXPECT_EQ(written, path);
    EXPECT_EQ(QFile::exists(path + ".bak"), row.copy);
}

INSTANTIATE_TEST_SUITE_P(Table, ProductionGuardCopy,
                         ::testing::Values(GuardCase{2, 8, 0, 0, true},
                                           GuardCase{1, 4, 1, 0, false},
                                           GuardCase{1, 5, 1, 0, true},
                                           GuardCase{0, 0, 0, 0, false},
                                           GuardCase{1, 5, 1, 1, false}));

TEST_F(ProductionStore, AnUnreadableProductionIsSetAsideNotOverwritten)
{
    const QString path = productionPath("Partido.pr");
    writeFile(path, "{\"manualLists\": [trunc");
    const QUuid media = QUuid::createUuid();
    EXPECT_FALSE(store().loadProductionForMedia(media));
    store().writeProduction(makeProduction(media), QStringLiteral("Partido.mp4"));
    const QStringList names = namesIn(dataRoot + "/Produccion");
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(readFile(productionPath(names[1])), "{\"manualLists\": [trunc");
}

TEST_F(ProductionStore, AnotherVideosProductionKeepsItsFile)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    store().writeProduction(makeProduction(first), QStringLiteral("Partido.mp4"));
    const auto written =
        store().writeProduction(makeProduction(second), QStringLiteral("Partido.mp4"));
    EXPECT_EQ(written, productionPath("Partido (2).pr"));
    EXPECT_EQ(decodeFile(productionPath("Partido.pr")).mediaId, first);
}

// When the name asked for is another document's, a numbered name is free only when nothing lies
// there or it holds this very production; a standalone production is known by its name alone.
TEST_F(ProductionStore, NumberedNamesNeverTakeAnotherDocumentsFile)
{
    const QUuid mine = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    enum class Holds { standalone, otherVideo, thisVideo, garbage };
    const struct {
        const char* name;
        std::optional<QUuid> mediaId;
        const char* requested;
        QList<std::pair<const char*, Holds>> files;
        const char* expected;
    } rows[] = {
        {"standalone moved off a video's file", std::nullopt, "A (2).pr",
         {{"A (2).pr", Holds::otherVideo}, {"A.pr", Holds::standalone}}, "A (3).pr"},
        {"standalone over another standalone", std::nullopt, "B.pr",
         {{"B.pr", Holds::standalone}}, "B.pr"},
        {"standalone moved off a damaged file", std::nullopt, "C.pr",
         {{"C.pr", Holds::otherVideo}, {"C (2).pr", Holds::garbage}}, "C (3).pr"},
        {"video past a damaged file", mine, "D.pr",
         {{"D.pr", Holds::otherVideo}, {"D (2).pr", Holds::garbage}}, "D (3).pr"},
        {"video back to its numbered file", mine, "E.pr",
         {{"E.pr", Holds::otherVideo}, {"E (2).pr", Holds::standalone}, {"E (3).pr", Holds::thisVideo}},
         "E (3).pr"},
        {"video past a standalone", mine, "F (2).pr",
         {{"F (2).pr", Holds::otherVideo}, {"F.pr", Holds::standalone}}, "F (3).pr"},
    };
    for (const auto& row : rows) {
        for (const auto& [file, holds] : row.files) {
            switch (holds) {
            case Holds::standalone:
                writeProductionFile(file, makeProduction(std::nullopt));
                break;
            case Holds::otherVideo:
                writeProductionFile(file, makeProduction(other));
                break;
            case Holds::thisVideo:
                writeProductionFile(file, makeProduction(mine));
                break;
            case Holds::garbage:
                writeFile(productionPath(file), "{\"mediaId\": tr");
                break;
            }
        }
        EXPECT_EQ(store().productionWriteTarget(row.mediaId, productionPath(row.requested)),
                  productionPath(row.expected))
            << row.name;
    }
}

TEST_F(ProductionStore, DidPersistIsPostedAfterTheSaveReturns)
{
    QObject receiver;
    QList<QUrl> posted;
    center->observe(PersistenceNotification::productionDidPersist, &receiver,
                    [&](const QVariantMap& info) {
                        posted.append(info.value(PersistenceFailureAlert::objectKey()).toUrl());
                    });
    const auto written = store().writeProduction(makeProduction(std::nullopt), std::nullopt,
                                                 QStringLiteral("Mi montaje"));
    EXPECT_TRUE(posted.isEmpty());
    processEvents();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], QUrl::fromLocalFile(*written));
}

TEST_F(ProductionStore, SaveProductionWritesOnlyWhenItemsChange)
{
    auto production = makeProduction(QUuid::createUuid());
    const QString path = writeProductionFile("P.pr", production);
    EXPECT_FALSE(store().saveProduction(production, path));
    ProductionItem card;
    card.id = QUuid::createUuid();
    card.kind = ProductionItemKind::titleCard;
    card.staticDurationMs = 90000;
    production.manualLists[0].items.append(card);
    writeProductionFile("P.pr", production);
    EXPECT_TRUE(store().saveProduction(production, path));
    EXPECT_EQ(decodeFile(path).manualLists[0].items[1].staticDurationMs, 30000);
    EXPECT_FALSE(store().saveProduction(production, path));
}

TEST_F(ProductionStore, RenamesNeverDeleteTheFileJustWritten)
{
    const auto written = store().writeProduction(makeProduction(std::nullopt), std::nullopt,
                                                 QStringLiteral("Ataque 2.1"));
    ASSERT_EQ(written, productionPath("Ataque 2.pr"));
    store().deleteProduction(QStringLiteral("Ataque 2.0"), *written);
    EXPECT_TRUE(QFile::exists(*written));
    writeProductionFile("Viejo_actions.pr", makeProduction(std::nullopt));
    writeProductionFile("Viejo.pr", makeProduction(std::nullopt));
    store().deleteProduction(QStringLiteral("Viejo"));
    EXPECT_EQ(namesIn(dataRoot + "/Produccion"), QStringList{"Ataque 2.pr"});
    EXPECT_FALSE(store().deleteProductionFile(productionPath("Ataque 2.json")));
}

TEST_F(ProductionStore, FindByNameSkipsUndecodableCandidates)
{
    writeFile(productionPath("Partido.pr"), "nope");
    auto production = makeProduction(std::nullopt);
    production.customName = "Good";
    writeProductionFile("Partido_actions.pr", production);
    const auto found = store().findProductionFile("Partido");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->url, productionPath("Partido_actions.pr"));
    EXPECT_EQ(readFile(productionPath("Partido.pr")), "nope");
}

// Items at one position go in the order of their ids' text, whatever their stored order.
TEST(IPadPackage, ItemsAtOnePositionFollowTheirIdsText)
{
    ProductionSnapshot production;
    const QUuid media = QUuid::createUuid();
    Mark a = makeMark(media);
    Mark b = makeMark(media);
    production.marks = {a, b};
    auto late = makeClipItem(a.id, 1);
    late.id = QUuid(QStringLiteral("{f0000000-0000-0000-0000-000000000000}"));
    auto early = makeClipItem(b.id, 1);
    early.id = QUuid(QStringLiteral("{0a000000-0000-0000-0000-000000000000}"));
    ProductionList list = makeList("Lista", 0);
    list.items = {late, early};
    production.manualLists = {list};
    const auto bytes = PersistenceManager::buildIPadProductionPackage(production);
    ASSERT_TRUE(bytes);
    const Json package = Json::parse(bytes->toStdString());
    const Json& items = package["manualLists"][0]["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["id"], uuidText(early.id).toStdString());
    EXPECT_EQ(items[1]["id"], uuidText(late.id).toStdString());
}

TEST(IPadPackage, QualifyingClipsAndPositions)
{
    ProductionSnapshot production;
    const QUuid media = QUuid::createUuid();
    production.mediaId = media;
    Mark a = makeMark(media);
    Mark c = makeMark(media);
    production.marks = {a, c};
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = "Lista";
    auto first = makeClipItem(a.id, 9);
    auto missing = makeClipItem(QUuid::createUuid(), 5);
    auto third = makeClipItem(c.id, 2);
    third.titleOverride = "  Título \n";
    ProductionItem card;
    card.id = QUuid::createUuid();
    card.kind = ProductionItemKind::titleCard;
    list.items = {first, missing, third, card};
    production.manualLists = {list, makeList("Sin marcas", 0)};
    const auto bytes = PersistenceManager::buildIPadProductionPackage(production);
    ASSERT_TRUE(bytes);
    const Json package = Json::parse(bytes->toStdString());
    ASSERT_EQ(package["manualLists"].size(), 1u);
    const Json& items = package["manualLists"][0]["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["position"], 0);
    EXPECT_EQ(items[0]["titleOverride"], "Título");
    EXPECT_EQ(items[1]["position"], 2);
    EXPECT_FALSE(items[1].contains("titleOverride"));
    EXPECT_EQ(package["mediaId"], uuidText(media).toStdString());
    EXPECT_FALSE(package["embeddedAnalysisSnapshot"]["marks"][0].contains("descriptorIds"));
    production.marks.clear();
    EXPECT_FALSE(PersistenceManager::buildIPadProductionPackage(production));
}

} // namespace
