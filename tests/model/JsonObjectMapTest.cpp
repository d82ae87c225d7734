#include "model/AnalysisSnapshot.h"
#include "model/JsonCoding.h"
#include "model/ProductionSnapshot.h"

#include "ModelTestSupport.h"

#include <string>

namespace {

// {"k0":0,"k1":1,...}: 128,000 keys make 1.9 MB of text.
std::string manyKeysObject(int count, const std::string& prefix = "k", bool textValues = false)
{
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        const std::string number = std::to_string(i);
        text += '"' + prefix + number + "\":" + (textValues ? '"' + number + '"' : number);
    }
    text += '}';
    return text;
}

} // namespace

TEST(JsonObjectMap, KeepsInsertionOrderAndFindsEveryKeyAtEverySize)
{
    Json object = Json::object();
    for (int i = 0; i < 200; ++i) {
        object["key" + std::to_string(199 - i)] = i;
        // Every key written so far is found, before and after the index starts.
        for (int j = 0; j <= i; j += 7)
            ASSERT_EQ(object.at("key" + std::to_string(199 - j)), j) << i;
        ASSERT_FALSE(object.contains("key" + std::to_string(200)));
    }
    const auto keys = keysOf(object);
    ASSERT_EQ(keys.size(), 200u);
    EXPECT_EQ(keys.front(), "key199");
    EXPECT_EQ(keys.back(), "key0");
    EXPECT_TRUE(object.get_ref<const Json::object_t&>().isIndexed());
    EXPECT_FALSE(Json::parse(R"({"a":1,"b":2})").get_ref<const Json::object_t&>().isIndexed());
}

TEST(JsonObjectMap, DuplicateKeysKeepTheFirstPlaceAndTheLastValue)
{
    for (const int size : {3, 40}) {
        std::string text = manyKeysObject(size);
        text.back() = ',';
        text += R"("k1":"again"})";
        const Json object = parseJsonDocument(QByteArray::fromStdString(text));
        EXPECT_EQ(object.size(), size_t(size));
        EXPECT_EQ(object["k1"], "again");
        EXPECT_EQ(keysOf(object)[1], "k1");
    }
}

TEST(JsonObjectMap, ErasingCopyingAndMovingKeepLookupsRight)
{
    Json object = parseJsonDocument(QByteArray::fromStdString(manyKeysObject(50)));
    EXPECT_EQ(object.erase("k10"), 1u);
    EXPECT_EQ(object.erase("k10"), 0u);
    object.erase(object.find("k0"));
    EXPECT_EQ(object.size(), 48u);
    EXPECT_EQ(keysOf(object).front(), "k1");
    EXPECT_FALSE(object.contains("k10"));
    for (int i = 11; i < 50; ++i)
        ASSERT_EQ(object.at("k" + std::to_string(i)), i);

    Json copy = object;
    copy["new"] = true;
    EXPECT_FALSE(object.contains("new"));
    EXPECT_EQ(copy.at("k49"), 49);
    const Json moved = std::move(copy);
    EXPECT_EQ(moved.at("new"), true);
    EXPECT_EQ(moved.at("k20"), 20);

    // Equality and writing follow the order of the keys, as before.
    EXPECT_EQ(Json::parse(R"({"a":1,"b":2})").dump(), R"({"a":1,"b":2})");
    EXPECT_NE(Json::parse(R"({"a":1,"b":2})"), Json::parse(R"({"b":2,"a":1})"));
    EXPECT_EQ(Json::parse(manyKeysObject(30)), Json::parse(manyKeysObject(30)));
}

// A file of one object with 128,000 keys used to take minutes to read, freezing the window (the
// time is measured in bench/ModelCodingBench; a quadratic read would end here in the test timeout).
TEST(JsonObjectMap, AnObjectOfManyKeysIsReadOrRefused)
{
    const std::string keys = manyKeysObject(128000);
    ASSERT_GT(keys.size(), 1400000u);
    const QByteArray production = QByteArray::fromStdString(
        R"({"manualLists":[],"autoListCustomNames":)" +
        manyKeysObject(128000, "descriptor:", true) +
        R"(,"deletedAutoListIds":[],"marks":[],"categories":[],"descriptors":[]})");
    const QByteArray analysisWithJunk = QByteArray::fromStdString(keys).insert(1, R"("id":1,)");

    EXPECT_EQ(parseJsonDocument(QByteArray::fromStdString(keys)).size(), 128000u);
    EXPECT_EQ(
        ProductionSnapshot::fromJson(parseJsonDocument(production)).autoListCustomNames.size(),
        128000);
    EXPECT_THROW(AnalysisSnapshot::fromJson(parseJsonDocument(analysisWithJunk)), DecodingError);
}
