// Deeply nested JSON: refused before it is parsed, and never copied level by level when an
// object grows.

#include "model/JsonCoding.h"

#include "ModelTestSupport.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <string>

namespace {

std::string nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner = "0")
{
    std::string text;
    text.reserve(size_t(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// {"k0":0,...,"k9":0,"deep":<value>}: the shape that broke every reader when its map grew.
std::string manyKeysAround(const std::string& value)
{
    std::string text = "{";
    for (int i = 0; i < 10; ++i)
        text += "\"k" + std::to_string(i) + "\":0,";
    return text + "\"deep\":" + value + "}";
}

// Built value by value, never parsed: what a reader could hold if the parse let it through.
Json deepArray(int depth)
{
    Json value = 0;
    for (int i = 0; i < depth; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

} // namespace

TEST(JsonNesting, DocumentsDeeperThanTheLimitAreRefused)
{
    const int limit = kMaximumJsonNesting;
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } rows[] = {
        {"arrays at the limit", nested(limit, "[", "]"), true},
        {"objects at the limit", nested(limit, "{\"a\":", "}"), true},
        {"arrays past the limit", nested(limit + 1, "[", "]"), false},
        {"objects past the limit", nested(limit + 1, "{\"a\":", "}"), false},
        {"100,000 levels among ten keys", manyKeysAround(nested(100000, "[", "]")), false},
        {"60,000 objects among ten keys", manyKeysAround(nested(60000, "{\"x\":", "}")), false},
        {"unclosed, deep", nested(100000, "[", ""), false},
        {"brackets inside a text", "\"" + std::string(100000, '[') + "\"", true},
        {"escaped quote before brackets", "[\"\\\"" + std::string(5000, '{') + "\"]", true},
        {"escaped backslash ends the text",
         "[\"\\\\\"," + nested(limit, "[", "]") + "]", false},
    };
    for (const auto& row : rows) {
        const QByteArray bytes = QByteArray::fromStdString(row.text);
        EXPECT_EQ(parseJsonDocumentIfValid(bytes).has_value(), row.accepted) << row.name;
        if (row.accepted)
            continue;
        try {
            parseJsonDocument(bytes);
            ADD_FAILURE() << row.name;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << row.name;
        }
    }
}

TEST(JsonNesting, AGrowingObjectMovesItsValues)
{
    // Growing from 8 to 16 and 32 keys once copied every value, one stack frame per level.
    Json object = Json::object();
    object["deep"] = deepArray(200000);
    for (int i = 0; i < 40; ++i)
        object["k" + std::to_string(i)] = i;
    ASSERT_EQ(object.size(), 41u);
    EXPECT_TRUE(object.at("deep").is_array());
    EXPECT_EQ(object.at("k39"), 39);
    const auto keys = keysOf(object);
    EXPECT_EQ(keys.front(), "deep");
    EXPECT_EQ(keys.back(), "k39");
}

TEST(JsonNesting, EveryParseOfDocumentBytesGoesThroughTheOneEntry)
{
    // Only the JSON layer parses; the language tables are the application's own resources.
    static const QRegularExpression parse(
        QStringLiteral(R"(\bjson::parse\s*\(|\bJson::parse\s*\(|QJsonDocument::fromJson)"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList allowed = {QStringLiteral("src/model/JsonCoding.cpp"),
                                 QStringLiteral("src/platform/Localization.cpp")};
    QStringList offenders;
    const QString source = TestEnvironment::sourceFolder();
    QDirIterator it(source + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(source.size() + 1);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        if (!allowed.contains(relative) && parse.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders << relative;
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}
