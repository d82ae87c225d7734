#include "model/JsonCoding.h"
#include "ModelTestSupport.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Inner {
    QUuid categoryId;
    static Inner fromJson(const Json& json)
    {
        JsonReader reader(json);
        return Inner{reader.requiredUuid("categoryId")};
    }
};

struct Outer {
    QList<Inner> marks;
    static Outer fromJson(const Json& json)
    {
        JsonReader reader(json);
        return Outer{reader.requiredList<Inner>("marks")};
    }
};

using Kind = DecodingError::Kind;

DecodingError decodeError(const char* text)
{
    try {
        Outer::fromJson(parseJsonDocument(QByteArray(text)));
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded without error: " << text;
    return DecodingError(Kind::dataCorrupted, {}, {});
}

} // namespace

TEST(JsonCoding, ErrorsNameKindAndPath)
{
    struct Row {
        std::string json;
        Kind kind;
        QString path;
    };
    const std::string good = "{\"categoryId\":\"" + kId + "\"}";
    const Row rows[] = {
        {"{}", Kind::keyNotFound, "marks"},
        {"{\"marks\":null}", Kind::valueNotFound, "marks"},
        {"{\"marks\":{}}", Kind::typeMismatch, "marks"},
        {"{\"marks\":[" + good + ",{}]}", Kind::keyNotFound, "marks[1].categoryId"},
        {"{\"marks\":[" + good + "," + good + "," + good + ",{\"categoryId\":7}]}",
         Kind::typeMismatch, "marks[3].categoryId"},
        {"{\"marks\":[{\"categoryId\":\"not-a-uuid\"}]}", Kind::dataCorrupted,
         "marks[0].categoryId"},
        {"{\"marks\":[3]}", Kind::typeMismatch, "marks[0]"},
        {"{\"marks\":[", Kind::dataCorrupted, ""},
        {"[]", Kind::typeMismatch, ""},
    };
    for (const auto& row : rows) {
        const DecodingError error = decodeError(row.json.c_str());
        EXPECT_EQ(error.kind(), row.kind) << row.json;
        EXPECT_EQ(error.codingPath(), row.path) << row.json;
    }
}

TEST(JsonCoding, IntegersAndReals)
{
    EXPECT_EQ(intFromJson(Json::parse("12")), 12);
    EXPECT_EQ(intFromJson(Json::parse("12.0")), 12);
    EXPECT_EQ(intFromJson(Json::parse("-3")), -3);
    EXPECT_EQ(intFromJson(Json::parse("1e3")), 1000);
    for (const char* bad : {"12.5", "1e300", "18446744073709551615"}) {
        try {
            intFromJson(Json::parse(bad));
            ADD_FAILURE() << bad;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), Kind::dataCorrupted) << bad;
        }
    }
    EXPECT_THROW(intFromJson(Json::parse("\"12\"")), DecodingError);
    EXPECT_THROW(intFromJson(Json::parse("true")), DecodingError);
    EXPECT_DOUBLE_EQ(doubleFromJson(Json::parse("7")), 7.0);
    EXPECT_DOUBLE_EQ(doubleFromJson(Json::parse("7.25")), 7.25);
    EXPECT_THROW(doubleFromJson(Json::parse("\"7\"")), DecodingError);
    EXPECT_THROW(boolFromJson(Json::parse("1")), DecodingError);
}

TEST(JsonCoding, OptionalsAndDefaults)
{
    const Json json = Json::parse(R"({"a":null,"b":5,"c":"x"})");
    JsonReader reader(json);
    EXPECT_FALSE(reader.optionalInt("a").has_value());
    EXPECT_FALSE(reader.optionalInt("missing").has_value());
    EXPECT_EQ(reader.optionalInt("b"), 5);
    EXPECT_EQ(reader.intOr("missing", 9), 9);
    EXPECT_EQ(reader.intOr("a", 9), 9);
    // A present value of the wrong type is an error even for an optional read.
    EXPECT_THROW(reader.optionalInt("c"), DecodingError);
    EXPECT_THROW(reader.intOr("c", 1), DecodingError);
}

TEST(JsonCoding, UuidReadsEitherCaseAndWritesUpperCase)
{
    const QUuid upper = uuidFromJson(Json(kId));
    const QUuid lower = uuidFromJson(Json(QString::fromStdString(kId).toLower().toStdString()));
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(jsonFromUuid(lower).get<std::string>(), kId);
    for (const char* bad : {"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", "3F2504E04F8911D39A0C0305E82C3301",
                            "", "3F2504E0-4F89-11D3-9A0C-0305E82C330Z"})
        EXPECT_THROW(uuidFromJson(Json(bad)), DecodingError) << bad;
}

TEST(JsonCoding, DatesRoundTripExactly)
{
    const char* text = R"({"at":726843912.123456789})";
    const Json json = parseJsonDocument(text);
    const Date date = JsonReader(json).requiredDate("at");
    Json out = Json::object();
    out["at"] = jsonFromDate(date);
    EXPECT_EQ(parseJsonDocument(dumpJsonDocument(out))["at"].get<double>(),
              json["at"].get<double>());
    EXPECT_EQ(Date{0}.iso8601(), "2001-01-01T00:00:00Z");
}

TEST(JsonCoding, Iso8601WithAndWithoutFractions)
{
    struct Row {
        const char* text;
        std::optional<double> unixSeconds;
    };
    const Row rows[] = {
        {"2024-03-01T10:00:00Z", 1709287200.0},
        {"2024-03-01T10:00:00.250Z", 1709287200.25},
        {"2024-03-01T11:00:00+01:00", 1709287200.0},
        {"2024-03-01 10:00:00", std::nullopt},
        {"2024-02-30T10:00:00Z", std::nullopt},
    };
    for (const auto& row : rows) {
        const auto date = Date::fromIso8601(row.text);
        ASSERT_EQ(date.has_value(), row.unixSeconds.has_value()) << row.text;
        if (date) {
            EXPECT_DOUBLE_EQ(date->unixSeconds(), *row.unixSeconds) << row.text;
        }
    }
    EXPECT_EQ(Date::fromUnixSeconds(1709287200.7).iso8601(), "2024-03-01T10:00:00Z");
}

TEST(JsonCoding, BytesAndUrls)
{
    EXPECT_EQ(bytesFromJson(Json("aGVsbG8=")), QByteArray("hello"));
    EXPECT_THROW(bytesFromJson(Json("@@@")), DecodingError);
    EXPECT_EQ(jsonFromBytes("hello").get<std::string>(), "aGVsbG8=");

    const QUrl url = QUrl::fromLocalFile("/home/coach/Partido 3.mp4");
    const Json json = jsonFromUrl(url);
    EXPECT_EQ(json.get<std::string>(), "file:///home/coach/Partido%203.mp4");
    EXPECT_EQ(urlFromJson(json), url);
    EXPECT_THROW(urlFromJson(Json("")), DecodingError);
}

TEST(JsonCoding, WriterKeepsOrderOmitsAbsentAndRejectsNonFinite)
{
    Json object = Json::object();
    object["zeta"] = 1;
    object["alpha"] = QStringLiteral("a/b");
    putOptional(object, "missing", std::optional<double>());
    putOptional(object, "present", std::optional<double>(2.5));
    EXPECT_EQ(dumpJsonDocument(object), R"({"zeta":1,"alpha":"a/b","present":2.5})");
    EXPECT_THROW(jsonFromDouble(std::nan("")), EncodingError);
    EXPECT_THROW(putOptional(object, "x", std::optional<double>(INFINITY)), EncodingError);
}

TEST(JsonCoding, EnumTextsMatchExactly)
{
    enum class Side { left, right };
    static constexpr EnumText<Side> table[] = {{Side::left, "leftHoop"}, {Side::right, "rightHoop"}};
    EXPECT_EQ(enumFromJson<Side>(Json("rightHoop"), table, "Side"), Side::right);
    EXPECT_THROW(enumFromJson<Side>(Json("RightHoop"), table, "Side"), DecodingError);
    EXPECT_STREQ(enumText<Side>(Side::left, table), "leftHoop");
}

// A reader that reads a value of the wrong type straight from the library still fails with a
// DecodingError that names where, never with the library's own exception.
TEST(JsonCoding, ErrorsOfTheJsonLibraryBecomeDecodingErrors)
{
    struct Careless {
        static Careless fromJson(const Json& json)
        {
            JsonReader reader(json);
            decodingAt("count", [&] { return reader.json().at("count").get<int>(); });
            decodingAt("name", [&] { return reader.json().at("name").get<std::string>(); });
            return {};
        }
    };
    struct Row {
        const char* json;
        Kind kind;
        QString path;
    };
    const Row rows[] = {
        {R"({"list":[{"count":"3","name":""}]})", Kind::typeMismatch, "list[0].count"},
        {R"({"list":[{"count":3,"name":""},{"count":3}]})", Kind::keyNotFound, "list[1].name"},
        {R"({"list":[{"count":3,"name":null}]})", Kind::typeMismatch, "list[0].name"},
    };
    for (const Row& row : rows) {
        try {
            JsonReader(parseJsonDocument(row.json)).requiredList<Careless>("list");
            ADD_FAILURE() << "decoded: " << row.json;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), row.kind) << row.json;
            EXPECT_EQ(error.codingPath(), row.path) << row.json;
        } catch (const std::exception& error) {
            ADD_FAILURE() << row.json << " threw " << error.what();
        }
    }
}
