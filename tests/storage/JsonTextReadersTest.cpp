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

// A key is looked for by its rarest byte: the same answers where that byte is everywhere in the
// text (the search then goes on another way), nowhere, or just under that rate, on either side.
TEST(ExtractStringField, AKeyIsFoundHoweverOftenItsRarestByteOccurs)
{
    const QByteArray key = R"("videoURL":"found")";
    const QByteArray crowd(5000, 'U');
    QByteArray sparse;
    for (int i = 0; i < 150; ++i)
        sparse += QByteArray(69, ' ') + 'U';
    QByteArray partials;
    for (int i = 0; i < 800; ++i)
        partials += R"("videoUR" "videoURLs" )";
    const struct {
        const char* name;
        QByteArray text;
        std::optional<QString> expected;
    } cases[] = {
        {"at the start", "{" + key + "}", "found"},
        {"after a crowd", "{\"n\":\"" + crowd + "\"," + key + "}", "found"},
        {"after sparse places", "{\"n\":\"" + sparse + "\"," + key + "}", "found"},
        {"after partial keys", "{\"n\":[" + partials + "]," + key + "}", "found"},
        {"the key cut at the end", "{\"n\":\"" + crowd + "\",\"videoURL", std::nullopt},
        {"not there", "{\"n\":\"" + crowd + sparse + "\"}", std::nullopt},
        {"a number first, the text after a crowd",
         R"({"videoURL":1,"n":")" + crowd + "\"," + key + "}", "found"},
        {"a text first, before a crowd", "{" + key + ",\"n\":\"" + crowd + "\"}", "found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extractJSONStringField("videoURL", c.text), c.expected) << c.name;
    // The key right after the place where the search changes its way.
    for (int crowded = 10; crowded <= 24; ++crowded) {
        EXPECT_EQ(extractJSONStringField("videoURL", "{\"n\":" + QByteArray(crowded, 'U') + key),
                  "found")
            << crowded;
    }
    EXPECT_TRUE(containsChalkvaneImportMarker(QByteArray(3000, 'k') + R"("chalkvaneImport":true)"));
    EXPECT_FALSE(containsChalkvaneImportMarker(QByteArray(3000, 'k') + R"("chalkvaneImport")"));
}

// The key of every mark, passed over two hundred times and more on the way to the one with a text
// value, wherever that one falls among the blocks of places the search tests at once, up to the
// text's last bytes; and keys packed closer than a block.
TEST(ExtractStringField, AKeyOfEveryMarkIsPassedOverToItsTextValue)
{
    QByteArray marks;
    for (int i = 0; i < 300; ++i)
        marks += R"({"categoryId":"C","createdAt":0.0,"descriptorIds":[]},)";
    QByteArray packed;
    for (int i = 0; i < 300; ++i)
        packed += R"("createdAt":0,)";
    for (const QByteArray& before : {marks, packed}) {
        for (int pad = 0; pad < 40; ++pad) {
            const QByteArray lead = "[" + before + QByteArray(pad, ' ');
            EXPECT_EQ(extractJSONStringField("createdAt", lead + R"({"createdAt":"2024"}])"),
                      "2024")
                << pad;
            EXPECT_EQ(extractJSONStringField("createdAt", lead + R"({"createdAt" : "2025"}])"),
                      "2025")
                << pad;
            EXPECT_EQ(extractJSONStringField("createdAt", lead + R"("createdAt")"), std::nullopt)
                << pad;
            EXPECT_EQ(extractJSONNumberField("createdAt", lead), 0.0) << pad;
        }
    }
}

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

// Several keys in one walk answer as one key at a time does: forward the first member, back from
// the end the last, nested members and what follows the outermost object never.
TEST(ReadTopLevelJSONValues, SeveralKeysInOneWalkAnswerAsEachAlone)
{
    const QByteArrayView texts[] = {
        R"({"customName":"A","x":{"mediaId":"n"},"mediaId":"m","lastOpenedAt":5,"customName":"B"})",
        R"({"lastOpenedAt":"2024","list":[{"customName":"n"}]} {"customName":"after"})",
        R"({"mediaId" : null, "customName": "q\"uote"})",
        R"(,"items":[1,2]},"mediaId":"tail","customName":"C"})",
        R"({"x":"customName","y":1})",
        "",
    };
    for (const QByteArrayView text : texts) {
        const TopLevelJSONValues forward =
            readTopLevelJSONValues({"customName", "mediaId", "lastOpenedAt"}, text);
        const TopLevelJSONValues backward =
            readTopLevelJSONValuesFromEnd({"customName", "mediaId", "lastOpenedAt"}, text);
        ASSERT_EQ(forward.size(), 3u);
        ASSERT_EQ(backward.size(), 3u);
        const char* keys[] = {"customName", "mediaId", "lastOpenedAt"};
        for (int k = 0; k < 3; ++k) {
            const TopLevelJSONValue one = readTopLevelJSONValue(keys[k], text);
            const TopLevelJSONValue oneBack = readTopLevelJSONValueFromEnd(keys[k], text);
            EXPECT_EQ(forward[k].kind, one.kind) << text.data() << ' ' << keys[k];
            EXPECT_EQ(forward[k].string, one.string) << text.data() << ' ' << keys[k];
            EXPECT_EQ(backward[k].kind, oneBack.kind) << text.data() << ' ' << keys[k];
            EXPECT_EQ(backward[k].string, oneBack.string) << text.data() << ' ' << keys[k];
        }
    }
    const TopLevelJSONValues first = readTopLevelJSONValues({"customName", "mediaId"}, texts[0]);
    EXPECT_EQ(first[0].string, "A");
    EXPECT_EQ(first[1].string, "m");
    const TopLevelJSONValues last =
        readTopLevelJSONValuesFromEnd({"customName", "mediaId"}, texts[0]);
    EXPECT_EQ(last[0].string, "B");
    EXPECT_EQ(last[1].string, "m");
    EXPECT_EQ(readTopLevelJSONValues({"customName"}, texts[1])[0].kind,
              TopLevelJSONValue::Kind::absent);
    const TopLevelJSONValues tail =
        readTopLevelJSONValuesFromEnd({"mediaId", "customName"}, texts[3]);
    EXPECT_EQ(tail[0].string, "tail");
    EXPECT_EQ(tail[1].string, "C");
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

// The media object's id is looked for within its first 4000 characters, not bytes: the same
// text in accented letters gives the same answer, on either side of that limit.
TEST(ExtractAnalysisMediaId, TheMediaWindowCountsCharacters)
{
    const QString own = "22222222-2222-2222-2222-222222222222";
    const QString media = "11111111-1111-1111-1111-111111111111";
    // The media id's closing quote is the window's last character with a filler of 3938.
    const struct {
        int length;
        bool inWindow;
    } cases[] = {{3900, true}, {3937, true}, {3938, true}, {3939, false}, {3960, false}};
    // Characters repeated in turn: the emoji is one character of four bytes.
    const QStringList fillers[] = {
        {"a"},
        {QString::fromUtf8("ñ")},
        {"a", QString::fromUtf8("€"), QString::fromUtf8("ñ"), QString::fromUtf8("😀")}};
    for (const auto& c : cases) {
        for (const QStringList& pattern : fillers) {
            QString filler;
            for (int i = 0; i < c.length; ++i)
                filler += pattern.at(i % pattern.size());
            const QString text =
                QString(R"({"id":"%1","media":{"note":"%2","id":"%3"}})").arg(own, filler, media);
            EXPECT_EQ(extractAnalysisMediaId(text.toUtf8()), QUuid(c.inWindow ? media : own))
                << c.length << ' ' << pattern.join(QString()).toStdString();
        }
    }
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
    // A date written as text wins over earlier ones in seconds; a key that is not there, or
    // holds neither, gives none.
    const auto dates = readAnalysisFileMetadata(
        R"({"marks":[{"createdAt":5},{"createdAt":6}],"createdAt":"2024-05-01T10:00:00Z",)"
        R"("lastOpenedAt":null,"x":"lastOpenedAt"})");
    EXPECT_EQ(dates.createdAt, Date::fromIso8601("2024-05-01T10:00:00Z"));
    EXPECT_EQ(dates.lastOpenedAt, std::nullopt);
    EXPECT_EQ(readAnalysisFileMetadata(R"({"marks":[{"createdAt":5}],"createdAt" : 6})").createdAt,
              Date{5.0});
    QByteArray broken = text;
    broken.append("\xC3");
    EXPECT_EQ(readAnalysisFileMetadata(broken).mediaId, std::nullopt);
}

TEST(ChalkvaneMarkers, PlainByteSearch)
{
    const struct {
        QByteArrayView text;
        bool importMarker;
        bool authorMarker;
    } cases[] = {
        {R"({"chalkvaneImport" : true})", true, false},
        {R"({"note":"x","author":"Chalkvane"})", true, true},
        {R"({"chalkvaneImport":false})", false, false},
        {R"({"chalkvaneImport":true})", true, false},
        {R"({"author" : "Chalkvane"})", true, true},
        // At the very start and the very end, and cut short at the end.
        {R"("chalkvaneImport":true)", true, false},
        {R"({"x":1,"author":"Chalkvane")", true, true},
        {R"({"x":1,"author":"Chalkvan)", false, false},
        // Found after other places that share its letters.
        {R"({"note":"Chalkvane halkvane chalkvaneImport","author":"Chalkvanes",)"
         R"("chalkvaneImport":true})",
         true, false},
        {R"({"note":"halkvanehalkvane","author":"Chalkvane"})", true, true},
        {R"({"author":"chalkvane","name":"Chalkvane"})", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(containsChalkvaneImportMarker(c.text), c.importMarker) << c.text.data();
        EXPECT_EQ(containsChalkvaneAuthorMarker(c.text), c.authorMarker) << c.text.data();
    }
}

// Whole runs of ASCII are checked sixty-four, thirty-two and eight bytes at a time: a bad byte or
// a good sequence at any place around such a run is still told apart.
TEST(Utf8Windows, ABadByteIsFoundWhereverItFallsAmongLongAsciiRuns)
{
    const QByteArray ascii(160, 'a');
    const QByteArray accented = QString::fromUtf8("ñ€😀").toUtf8();
    const QByteArray bad[] = {"\xFF", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\x80"};
    for (qsizetype at = 0; at <= 81; ++at) {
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
