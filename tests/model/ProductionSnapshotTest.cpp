#include "model/ProductionSnapshot.h"

#include "ModelTestSupport.h"

#include <QSet>

using Kind = DecodingError::Kind;

namespace {

const std::string kRequired = R"("manualLists":[],"autoListCustomNames":{},)"
                              R"("deletedAutoListIds":[],"marks":[],"categories":[],)"
                              R"("descriptors":[])";

std::string productionJson(const std::string& extra = {})
{
    return "{" + kRequired + extra + "}";
}

std::string sessionJson(const std::string& omit = {})
{
    Json session = json(std::string(R"({"sortOrderRaw":"Tiempo","selectedListIds":[")") + kIdA +
                        R"("],"showLinkedDiagram":true,"animateDiagramSteps":false,)" +
                        R"("showFilters":true})");
    if (!omit.empty())
        session.erase(omit);
    return session.dump();
}

} // namespace

TEST(ProductionSnapshot, MinimalDocumentWritesSixKeys)
{
    const auto production = ProductionSnapshot::fromJson(json(productionJson(R"(,"x":1)")));
    EXPECT_FALSE(production.mediaId || production.customName || production.activeListId ||
                 production.embeddedAnalysisSnapshot || production.mediaIdToVideoFilename ||
                 production.mediaIdToResolvedVideoPath || production.lastOpenedAt ||
                 production.projectionSession);
    const Json written = production.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"manualLists", "autoListCustomNames", "deletedAutoListIds",
                                        "marks", "categories", "descriptors"}));
    EXPECT_TRUE(written["autoListCustomNames"].is_object());
    EXPECT_TRUE(ProductionSnapshot::fromJson(json(productionJson(R"(,"projectionSession":null)")))
                    .projectionSession == std::nullopt);
}

TEST(ProductionSnapshot, FailuresNameTheirKey)
{
    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    Json noNames = json(productionJson());
    noNames.erase("autoListCustomNames");
    Json noDeleted = json(productionJson());
    noDeleted.erase("deletedAutoListIds");
    const Row rows[] = {
        {noNames.dump(), Kind::keyNotFound, "autoListCustomNames"},
        {noDeleted.dump(), Kind::keyNotFound, "deletedAutoListIds"},
        {productionJson(R"(,"projectionSession":{})"), Kind::keyNotFound,
         "projectionSession.sortOrderRaw"},
        {productionJson(R"(,"projectionSession":)" + sessionJson("showFilters")), Kind::keyNotFound,
         "projectionSession.showFilters"},
        {productionJson(R"(,"embeddedAnalysisSnapshot":{"marks":[],"categories":[]})"),
         Kind::keyNotFound, "embeddedAnalysisSnapshot.descriptors"},
        {productionJson(R"(,"mediaIdToVideoFilename":{"A":1})"), Kind::typeMismatch,
         "mediaIdToVideoFilename.A"},
        {productionJson(R"(,"mediaIdToResolvedVideoPath":[])"), Kind::typeMismatch,
         "mediaIdToResolvedVideoPath"},
        {productionJson(R"(,"mediaId":"nope")"), Kind::dataCorrupted, "mediaId"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<ProductionSnapshot>(json(row.text));
        EXPECT_EQ(failure.kind, row.kind) << row.text;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.text;
    }
}

TEST(ProductionSnapshot, FullDocumentRoundTripsInFieldOrder)
{
    const std::string text =
        std::string(R"({"projectionSession":)") + sessionJson() +
        R"(,"lastOpenedAt":800000000,"mediaIdToResolvedVideoPath":{"k":"/v/a.mp4"},)" +
        R"("mediaIdToVideoFilename":{")" + kIdB + R"(":"a.mp4","b":"b.mp4"},)" +
        R"("embeddedAnalysisSnapshot":{"marks":[],"categories":[],"descriptors":[]},)" +
        R"("descriptors":[],"categories":[],"marks":[],)" +
        R"("deletedAutoListIds":["category:X","category:X"],)" +
        R"("autoListCustomNames":{"descriptor:Y":"Mis tiros"},"activeListId":")" + kIdC +
        R"(","manualLists":[],"customName":"Scouting","mediaId":")" + kIdB + "\"}";
    const auto production = ProductionSnapshot::fromJson(json(text));
    EXPECT_EQ(production.deletedAutoListIds.size(), 2);
    EXPECT_EQ(production.autoListCustomNames.value(QStringLiteral("descriptor:Y")), "Mis tiros");
    EXPECT_EQ(production.mediaIdToVideoFilename->value(QString::fromLatin1(kIdB)), "a.mp4");
    EXPECT_EQ(production.projectionSession->sortOrderRaw, "Tiempo");
    const Json written = production.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"mediaId", "customName", "manualLists", "activeListId",
                                        "autoListCustomNames", "deletedAutoListIds", "marks",
                                        "categories", "descriptors", "embeddedAnalysisSnapshot",
                                        "mediaIdToVideoFilename", "mediaIdToResolvedVideoPath",
                                        "lastOpenedAt", "projectionSession"}));
    EXPECT_EQ(throughText(production).toJson(), written);
}

TEST(ProductionProjectionSession, DefaultsEqualityAndUnknownSortText)
{
    const auto& fresh = ProductionProjectionSession::defaultSession();
    EXPECT_EQ(fresh.sortOrderRaw, "Original");
    EXPECT_TRUE(fresh.selectedListIds.isEmpty());
    EXPECT_FALSE(fresh.currentClipItemId || fresh.showLinkedDiagram || fresh.animateDiagramSteps);
    EXPECT_TRUE(fresh.showFilters);
    EXPECT_EQ(&fresh, &ProductionProjectionSession::defaultSession());
    EXPECT_EQ(keysOf(fresh.toJson()),
              (std::vector<std::string>{"sortOrderRaw", "selectedListIds", "showLinkedDiagram",
                                        "animateDiagramSteps", "showFilters"}));

    ProductionProjectionSession a = fresh;
    a.sortOrderRaw = QStringLiteral("Aleatorio");
    a.selectedListIds = {uuid(kIdA), uuid(kIdB)};
    EXPECT_EQ(throughText(a), a);
    ProductionProjectionSession b = a;
    b.selectedListIds = {uuid(kIdB), uuid(kIdA)};
    EXPECT_NE(a, b);
}

TEST(ProductionFileSummary, IdentityEqualityAndHash)
{
    ProductionFileSummary old;
    old.url = QUrl::fromLocalFile(QStringLiteral("/tmp/Produccion/p.pr"));
    old.displayName = QStringLiteral("p");
    old.itemCount = 3;
    ProductionFileSummary changed = old;
    changed.itemCount = 4;
    EXPECT_EQ(old.id(), changed.id());
    EXPECT_NE(old, changed);
    EXPECT_NE(qHash(old), qHash(changed));
    EXPECT_EQ(QSet<ProductionFileSummary>({old, changed, ProductionFileSummary(old)}).size(), 2);
}
