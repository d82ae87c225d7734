#include "storage/JsonTextReaders.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

struct StringFieldCase {
    const char* name;
    const char* key;
    const char* text;
    std::optional<QString> expected;
};

class ExtractStringField : public ::testing::TestWithParam<StringFieldCase> {};

TEST_P(ExtractStringField, FindsTheFirstStringValueAnywhere)
{
    const auto& row = GetParam();
    EXPECT_EQ(extractJSONStringField(row.key, QByteArrayView(row.text)), row.expected) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtractStringField,
    ::testing::Values(
        StringFieldCase{"nested first wins", "videoPath",
                        R"({"media":{"videoPath":"inner"},"videoPath":"outer"})", "inner"},
        StringFieldCase{"skips a number value", "k", R"({"k":12,"x":{"k":"text"}})", "text"},
        StringFieldCase{"spaces around colon", "k", "{\"k\" \t:\n \"v\"}", "v"},
        StringFieldCase{"unicode space before colon", "k", "{\"k\"\xC2\xA0:\"v\"}", "v"},
        StringFieldCase{"empty value", "k", R"({"k":""})", QString()},
        StringFieldCase{"escaped quote and backslash", "k", R"({"k":"a\"b\\c"})", "a\"b\\c"},
        StringFieldCase{"escaped slashes are undone", "videoURL",
                        R"({"videoURL":"file:\/\/\/home\/u\/Partido%203.mp4"})",
                        "file:///home/u/Partido%203.mp4"},
        StringFieldCase{"newline and tab escapes", "k", R"({"k":"a\nb\tc"})", "a\nb\tc"},
        StringFieldCase{"unicode escapes with a surrogate pair", "k",
                        R"({"k":"Cl\u00e1sico \ud83c\udfc0"})",
                        QString::fromUtf8("Clásico \xF0\x9F\x8F\x80")},
        StringFieldCase{"regex characters in the key are literal", "a.b",
                        R"({"aXb":"no","a.b":"yes"})", "yes"},
        StringFieldCase{"unterminated value", "k", R"({"k":"abc)", std::nullopt},
        StringFieldCase{"missing key", "k", R"({"j":"v"})", std::nullopt},
        StringFieldCase{"empty text", "k", "", std::nullopt}),
    [](const auto& info) { return std::to_string(info.index); });

struct NumberFieldCase {
    const char* text;
    std::optional<double> expected;
};

class ExtractNumberField : public ::testing::TestWithParam<NumberFieldCase> {};

TEST_P(ExtractNumberField, ReadsTheFirstNumberMatch)
{
    EXPECT_EQ(extractJSONNumberField("n", QByteArrayView(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ExtractNumberField,
                         ::testing::Values(NumberFieldCase{R"({"n":12})", 12.0},
                                           NumberFieldCase{R"({"n": -1.5e+3})", -1500.0},
                                           NumberFieldCase{R"({"n":"7","x":{"n":3}})", 3.0},
                                           NumberFieldCase{R"({"n":+4,"m":{"n":5}})", 5.0},
                                           NumberFieldCase{R"({"n":.5})", std::nullopt},
                                           NumberFieldCase{R"({"n":2.,"z":1})", 2.0},
                                           NumberFieldCase{"", std::nullopt}));

TEST(ReadTopLevelJSONValue, ReadsOnlyMembersOfTheOutermostObject)
{
    const QByteArray text = R"({"media":{"id":"inner"},"id":"outer"})";
    const auto value = readTopLevelJSONValue("id", text);
    ASSERT_TRUE(value.isString());
    EXPECT_EQ(value.string, "outer");
    EXPECT_EQ(readTopLevelJSONValue("id", QByteArray(R"([{"id":"x"}])")).kind,
              TopLevelJSONValue::Kind::absent);
}

TEST(ReadTopLevelJSONValue, KindsOfValues)
{
    const QByteArray text =
        R"({"s":"a\/b","n":-2.5,"z":null,"t":true,"o":{},"a":[],"u":"never closed)";
    EXPECT_EQ(readTopLevelJSONValue("s", text).string, "a/b");
    EXPECT_EQ(readTopLevelJSONValue("n", text).number, -2.5);
    EXPECT_EQ(readTopLevelJSONValue("z", text).kind, TopLevelJSONValue::Kind::null);
    for (const char* key : {"t", "o", "a", "u", "missing"})
        EXPECT_EQ(readTopLevelJSONValue(key, text).kind, TopLevelJSONValue::Kind::absent) << key;
    EXPECT_EQ(readTopLevelJSONValue("k", "").kind, TopLevelJSONValue::Kind::absent);
}

TEST(ReadTopLevelJSONValue, WalksOverEscapedQuotesThatLookLikeTheKey)
{
    const QByteArray text = R"({"note":"say \"id\": \"fake\"","id":"real"})";
    EXPECT_EQ(readTopLevelJSONValue("id", text).string, "real");
}

TEST(ReadTopLevelJSONValueFromEnd, FindsMembersAfterNestedDataInATailWindow)
{
    // The window starts inside a nested string and nested objects hold the same key.
    const QByteArray text =
        R"(ed text","lastOpenedAt":5}]},{"items":[]}],"customName":"Final \"A\"","lastOpenedAt":86400})";
    const auto opened = readTopLevelJSONValueFromEnd("lastOpenedAt", text);
    ASSERT_TRUE(opened.isNumber());
    EXPECT_EQ(opened.number, 86400.0);
    EXPECT_EQ(readTopLevelJSONValueFromEnd("customName", text).string, "Final \"A\"");
    EXPECT_EQ(readTopLevelJSONValueFromEnd("items", text).kind, TopLevelJSONValue::Kind::absent);
    EXPECT_EQ(readTopLevelJSONValueFromEnd("x", "not json").kind, TopLevelJSONValue::Kind::absent);
}

TEST(ExtractAnalysisMediaId, ThreeWaysInOrder)
{
    const QString media = "11111111-1111-1111-1111-111111111111";
    const QString own = "22222222-2222-2222-2222-222222222222";
    const QString mark = "33333333-3333-3333-3333-333333333333";
    const auto read = [](const QString& text) { return extractAnalysisMediaId(text.toUtf8()); };
    EXPECT_EQ(read(QString(R"({"id":"%1","media":{"id":"%2"}})").arg(own, media)), QUuid(media));
    // A media object without its own id takes the first id that follows.
    EXPECT_EQ(read(QString(R"({"media":{"fps":1},"marks":[{"id":"%1"}]})").arg(mark)), QUuid(mark));
    EXPECT_EQ(read(QString(R"({"id":"%1","media":"x"})").arg(own)), QUuid(own));
    EXPECT_EQ(read(QString(R"({"x":{"id":"%1"}})").arg(mark)), QUuid(mark));
    EXPECT_EQ(read(R"({"id":"not-a-uuid"})"), std::nullopt);
}

TEST(ReadAnalysisFileMetadata, DatesPathsAndInvalidText)
{
    const QByteArray text = R"({"snapshot":{"id":"22222222-2222-2222-2222-222222222222","media":{
        "id":"11111111-1111-1111-1111-111111111111","videoFilename":"Partido 3.mp4",
        "videoPath":"\/videos\/Partido 3.mp4","createdAt":86400,
        "lastOpenedAt":"2024-05-01T10:00:00.123Z"},"videoURL":"file:\/\/\/videos\/Partido%203.mp4"}})";
    const auto metadata = readAnalysisFileMetadata(text);
    EXPECT_EQ(metadata.mediaId, QUuid("11111111-1111-1111-1111-111111111111"));
    EXPECT_EQ(metadata.videoFilename, "Partido 3.mp4");
    EXPECT_EQ(metadata.videoPath, QUrl::fromLocalFile("/videos/Partido 3.mp4"));
    EXPECT_EQ(metadata.videoURL, QUrl::fromLocalFile("/videos/Partido 3.mp4"));
    EXPECT_EQ(metadata.createdAt, Date{86400.0});
    EXPECT_EQ(metadata.lastOpenedAt, Date::fromIso8601("2024-05-01T10:00:00.123Z"));
    EXPECT_EQ(readAnalysisFileMetadata(R"({"createdAt":"2024-05-01"})").createdAt, std::nullopt);
    QByteArray broken = text;
    broken.append("\xC3");
    EXPECT_EQ(readAnalysisFileMetadata(broken).mediaId, std::nullopt);
}

TEST(ChalkvaneMarkers, PlainByteSearch)
{
    EXPECT_TRUE(containsChalkvaneImportMarker(R"({"chalkvaneImport" : true})"));
    EXPECT_TRUE(containsChalkvaneImportMarker(R"({"note":"x","author":"Chalkvane"})"));
    EXPECT_FALSE(containsChalkvaneImportMarker(R"({"chalkvaneImport":false})"));
    EXPECT_FALSE(containsChalkvaneAuthorMarker(R"({"chalkvaneImport":true})"));
    EXPECT_TRUE(containsChalkvaneAuthorMarker(R"({"author" : "Chalkvane"})"));
}

// Whole runs of ASCII are checked eight bytes at a time: a bad byte or a good sequence at any
// place around such a run is still told apart.
TEST(Utf8Windows, ABadByteIsFoundWhereverItFallsAmongLongAsciiRuns)
{
    const QByteArray ascii(40, 'a');
    const QByteArray accented = QString::fromUtf8("ñ€😀").toUtf8();
    const QByteArray bad[] = {"\xFF", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\x80"};
    for (qsizetype at = 0; at <= 17; ++at) {
        QByteArray good = ascii;
        good.insert(at, accented);
        EXPECT_TRUE(isValidUtf8(good)) << at;
        for (const QByteArray& broken : bad) {
            QByteArray text = ascii;
            text.insert(at, broken);
            EXPECT_FALSE(isValidUtf8(text)) << at << ' ' << broken.toHex().constData();
            EXPECT_FALSE(isValidUtf8(ascii.left(at) + broken)) << at;
        }
    }
}

TEST(Utf8Windows, CutCharactersAreDroppedAtTheEdges)
{
    const QByteArray accented = QString::fromUtf8("ñandú").toUtf8(); // c3 b1 ... c3 ba
    const QByteArray cutEnd = accented.left(accented.size() - 1);
    EXPECT_FALSE(isValidUtf8(cutEnd));
    EXPECT_TRUE(isValidUtf8(trimCutUtf8Sequences(cutEnd, false, true)));
    const QByteArray cutStart = accented.mid(1);
    EXPECT_EQ(trimCutUtf8Sequences(cutStart, true, false), QByteArrayView("andú"));
    EXPECT_FALSE(isValidUtf8("\xFF"));
}

} // namespace
