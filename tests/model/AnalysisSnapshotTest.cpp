#include "model/AnalysisSnapshot.h"

#include "ModelTestSupport.h"

#include <QSet>

using Kind = DecodingError::Kind;

namespace {

std::string mediaJson()
{
    return std::string(R"({"id":")") + kIdB +
           R"(","videoFilename":"p.mp4","fps":25,"durationMs":1000,"hash":"","createdAt":1})";
}

std::string analysisMarkJson()
{
    return std::string(R"({"id":")") + kIdC + R"(","mediaId":")" + kIdB +
           R"(","tInMs":1,"tOutMs":2,"categoryId":")" + kIdA +
           R"(","note":"","author":"","createdAt":3,"descriptorIds":[]})";
}

std::string analysisJson(const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA + R"(","media":)" + mediaJson() + R"(,"marks":[)" +
           analysisMarkJson() + R"(],"manualLists":[])" + extra + "}";
}

const std::vector<std::string> kMinimalKeys = {
    "id", "media", "marks", "manualLists", "categories", "descriptors", "iaSupersededMarkPasses"};

} // namespace

TEST(AnalysisSnapshot, MinimalDocumentGetsDefaultsAndSevenKeys)
{
    const auto analysis = AnalysisSnapshot::fromJson(json(analysisJson()));
    EXPECT_EQ(analysis.marks.size(), 1);
    EXPECT_TRUE(analysis.categories.isEmpty() && analysis.descriptors.isEmpty() &&
                analysis.iaSupersededMarkPasses.isEmpty());
    EXPECT_FALSE(analysis.activeProductionListId || analysis.videoURL || analysis.markingState ||
                 analysis.buttonLayoutName || analysis.xmlFileType || analysis.chalkvaneImport ||
                 analysis.courtCoordinatesEnabled || analysis.courtEnvironmentV11 ||
                 analysis.activeIaSegmentationPassId || analysis.dynamicButtonPalette);
    EXPECT_EQ(keysOf(analysis.toJson()), kMinimalKeys);

    const auto nulls = AnalysisSnapshot::fromJson(
        json(analysisJson(R"(,"categories":null,"buttonLayoutName":null,"unknownKey":{"a":1})")));
    EXPECT_TRUE(nulls.categories.isEmpty());
    EXPECT_FALSE(nulls.buttonLayoutName);
}

TEST(AnalysisSnapshot, DocumentFailuresNameTheirKey)
{
    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    const Row rows[] = {
        {std::string(R"({"id":")") + kIdA + R"(","media":)" + mediaJson() + R"(,"manualLists":[]})",
         Kind::keyNotFound, "marks"},
        {std::string(R"({"id":")") + kIdA + R"(","media":)" + mediaJson() + R"(,"marks":[]})",
         Kind::keyNotFound, "manualLists"},
        {analysisJson(R"(,"xmlFileType":"teams")"), Kind::dataCorrupted, "xmlFileType"},
        {analysisJson(R"(,"chalkvaneImport":"true")"), Kind::typeMismatch, "chalkvaneImport"},
        {analysisJson(R"(,"categories":{})"), Kind::typeMismatch, "categories"},
        {analysisJson(R"(,"markingState":{"actions":[],"stageRawValue":""})"), Kind::keyNotFound,
         "markingState.currentDescriptors"},
        {analysisJson(std::string(R"(,"iaSupersededMarkPasses":[{"id":")") + kIdA +
                      R"(","marks":[]}])"),
         Kind::keyNotFound, "iaSupersededMarkPasses[0].archivedAt"},
        {analysisJson(R"(,"courtEnvironmentV11":{"safeRegions":[]})"), Kind::keyNotFound,
         "courtEnvironmentV11.paintStrokes"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<AnalysisSnapshot>(json(row.text));
        EXPECT_EQ(failure.kind, row.kind) << row.text;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.text;
    }
}

TEST(AnalysisSnapshot, FullDocumentRoundTripsInFieldOrder)
{
    const std::string extra =
        std::string(R"(,"dynamicButtonPalette":{"systems":[],"players":[],"playerRoster":[]},)") +
        R"("iaSupersededMarkPasses":[{"id":")" + kIdC + R"(","archivedAt":5,"marks":[)" +
        analysisMarkJson() + R"(]}],"activeIaSegmentationPassId":")" + kIdC +
        R"(","courtEnvironmentV11":{"safeRegions":[],"paintStrokes":[]},)"
        R"("courtCoordinatesEnabled":false,"chalkvaneImport":false,"xmlFileType":"players",)"
        R"("buttonLayoutName":"default","descriptors":[],"categories":[{"id":")" +
        kIdA +
        R"(","name":"Ataque","colorHex":"#FF0000"}],)"
        R"("markingState":{"actions":["a","b"],"selectedActionIndex":1,"currentDescriptors":[],)"
        R"("stageRawValue":"Categoría asignada","currentCategory":"Ataque"},)"
        R"("videoURL":"file:///home/u/Partido%203.mp4","activeProductionListId":")" +
        kIdB + "\"";
    const auto analysis = AnalysisSnapshot::fromJson(json(analysisJson(extra)));
    EXPECT_EQ(analysis.xmlFileType, InstanceXMLFileType::players);
    EXPECT_EQ(analysis.chalkvaneImport, false);
    EXPECT_EQ(analysis.markingState->stageRawValue, QStringLiteral("Categoría asignada"));
    const Json written = analysis.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{
                  "id", "media", "marks", "manualLists", "activeProductionListId", "videoURL",
                  "markingState", "categories", "descriptors", "buttonLayoutName", "xmlFileType",
                  "chalkvaneImport", "courtCoordinatesEnabled", "courtEnvironmentV11",
                  "activeIaSegmentationPassId", "iaSupersededMarkPasses", "dynamicButtonPalette"}));
    EXPECT_EQ(written["chalkvaneImport"], false);
    // The store's text readers find the media's fields first and "chalkvaneImport" as a plain
    // boolean.
    const QByteArray text = dumpJsonDocument(written);
    EXPECT_TRUE(text.startsWith(QByteArray("{\"id\":\"") + kIdA + "\",\"media\":{\"id\":"));
    EXPECT_TRUE(text.contains("\"chalkvaneImport\":false"));
    EXPECT_TRUE(text.contains("\"videoURL\":\"file:///home/u/Partido%203.mp4\""));
    EXPECT_EQ(throughText(analysis).toJson(), written);
}

TEST(MarkingViewState, StagesAndOptionalSelection)
{
    MarkingViewState state;
    state.actions = {QStringLiteral("Ataque · 00:12")};
    state.stageRawValue = QString(""); // descriptors stage
    const Json written = state.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"actions", "currentDescriptors", "stageRawValue"}));
    EXPECT_EQ(written["stageRawValue"], "");
    const auto again = throughText(state);
    EXPECT_EQ(again.stageRawValue, QString(""));
    EXPECT_FALSE(again.selectedActionIndex);

    const auto unknownStage = MarkingViewState::fromJson(json(
        R"({"actions":[],"selectedActionIndex":7,"currentDescriptors":["x"],"stageRawValue":"?"})"));
    EXPECT_EQ(unknownStage.stageRawValue, "?");
    EXPECT_EQ(unknownStage.selectedActionIndex, 7);
}

TEST(AnalysisFileSummary, IdentityEqualityAndHash)
{
    AnalysisFileSummary a;
    a.url = QUrl::fromLocalFile(QStringLiteral("/tmp/Analisis/a.ay"));
    a.mediaId = uuid(kIdA);
    a.videoFilename = QStringLiteral("a.mp4");
    a.createdAt = Date{1};
    AnalysisFileSummary b = a;
    b.contentModificationDate = Date{2};
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, AnalysisFileSummary(a));
    EXPECT_EQ(qHash(a), qHash(AnalysisFileSummary(a)));
    EXPECT_NE(qHash(a), qHash(b));
    AnalysisFileSummary c = a;
    c.lastOpenedAt = Date{2}; // same value, other optional field
    EXPECT_NE(qHash(b), qHash(c));
    EXPECT_EQ(QSet<AnalysisFileSummary>({a, b, AnalysisFileSummary(a)}).size(), 2);
}

TEST(InstanceXMLFileType, Texts)
{
    EXPECT_EQ(storedText(InstanceXMLFileType::actions), "actions");
    EXPECT_EQ(instanceXMLFileTypeFromText("players"), InstanceXMLFileType::players);
    EXPECT_FALSE(instanceXMLFileTypeFromText("Players"));
    EXPECT_EQ(toJson(InstanceXMLFileType::players), "players");
}
