#include "model/CGRectCodable.h"
#include "model/Mark.h"

#include "ModelTestSupport.h"

using Kind = DecodingError::Kind;

namespace {

std::string markJson(const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA + R"(","mediaId":")" + kIdB +
           R"(","tInMs":5000,"tOutMs":1000,"categoryId":")" + kIdC +
           R"(","note":"","author":"coach","createdAt":7.5e8,"descriptorIds":[])" + extra + "}";
}

} // namespace

TEST(GeometryRecords, ReadNumbersAndWriteKeysInOrder)
{
    const auto point = CGPointCodable::fromJson(json(R"({"x":3,"y":4.5})"));
    EXPECT_EQ(point, (CGPointCodable{3.0, 4.5}));
    EXPECT_EQ(keysOf(point.toJson()), (std::vector<std::string>{"x", "y"}));

    const auto rect = CGRectCodable::fromJson(
        json(R"({"height":4,"extra":true,"width":3,"originY":2,"originX":1})"));
    EXPECT_EQ(rect, (CGRectCodable{1, 2, 3, 4}));
    EXPECT_EQ(keysOf(rect.toJson()),
              (std::vector<std::string>{"originX", "originY", "width", "height"}));
    EXPECT_FALSE(rect == (CGRectCodable{1, 2, 3, 5}));

    const auto size = CGSizeCodable::fromJson(json(R"({"width":-2,"height":0})"));
    EXPECT_EQ(size.width, -2.0);
    EXPECT_EQ(keysOf(size.toJson()), (std::vector<std::string>{"width", "height"}));
}

TEST(GeometryRecords, MissingOrWrongValuesFail)
{
    struct Row {
        const char* text;
        Kind kind;
        const char* path;
    };
    const Row rows[] = {
        {R"({"x":1})", Kind::keyNotFound, "y"},
        {R"({"x":1,"y":null})", Kind::valueNotFound, "y"},
        {R"({"x":"1","y":2})", Kind::typeMismatch, "x"},
        {R"([1,2])", Kind::typeMismatch, ""},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<CGPointCodable>(json(row.text));
        EXPECT_TRUE(failure.failed) << row.text;
        EXPECT_EQ(failure.kind, row.kind) << row.text;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.text;
    }
    EXPECT_TRUE(
        decodeFailure<CGRectCodable>(json(R"({"originX":0,"originY":0,"width":1})")).failed);
}

TEST(TagRecords, MarkWithoutOptionalsRoundTripsWithoutThem)
{
    const Mark mark = Mark::fromJson(json(markJson()));
    EXPECT_EQ(mark.tInMs, 5000);
    EXPECT_EQ(mark.tOutMs, 1000); // out before in is kept
    EXPECT_TRUE(mark.note.isEmpty());
    EXPECT_TRUE(mark.descriptorIds.isEmpty());
    EXPECT_FALSE(mark.courtNormX || mark.courtNormY || mark.iaSegmentationPassId ||
                 mark.linkedPlayId || mark.linkedPlaybookId);
    const Json written = mark.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "mediaId", "tInMs", "tOutMs", "categoryId", "note",
                                        "author", "createdAt", "descriptorIds"}));
    EXPECT_EQ(written["note"], "");
    EXPECT_EQ(written["id"], kIdA);
}

TEST(TagRecords, MarkOptionalsReadNullAsAbsentAndKeepOrder)
{
    const Mark absent = Mark::fromJson(json(markJson(R"(,"courtNormX":null)")));
    EXPECT_FALSE(absent.courtNormX);

    const std::string full = markJson(
        std::string(R"(,"linkedPlaybookId":")") + kIdA + R"(","courtNormY":0.25,"courtNormX":0.5)" +
        R"(,"iaSegmentationPassId":")" + kIdB + R"(","linkedPlayId":")" + kIdC + "\"");
    const Mark mark = Mark::fromJson(json(full));
    EXPECT_EQ(mark.courtNormX, 0.5);
    EXPECT_EQ(mark.iaSegmentationPassId, uuid(kIdB));
    const auto keys = keysOf(mark.toJson());
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
              (std::vector<std::string>{"courtNormX", "courtNormY", "iaSegmentationPassId",
                                        "linkedPlayId", "linkedPlaybookId"}));
    const Mark again = throughText(mark);
    EXPECT_EQ(again.linkedPlaybookId, mark.linkedPlaybookId);
    EXPECT_EQ(again.createdAt, mark.createdAt);
}

TEST(TagRecords, MarkRejectsMissingOrMistypedRequiredValues)
{
    struct Row {
        const char* remove;
        const char* replaceWith; // null: the key is removed
        Kind kind;
        const char* path;
    };
    const Row rows[] = {
        {"note", nullptr, Kind::keyNotFound, "note"},
        {"author", nullptr, Kind::keyNotFound, "author"},
        {"descriptorIds", nullptr, Kind::keyNotFound, "descriptorIds"},
        {"note", "null", Kind::valueNotFound, "note"},
        {"tInMs", "\"5000\"", Kind::typeMismatch, "tInMs"},
        {"tInMs", "1.5", Kind::dataCorrupted, "tInMs"},
        {"descriptorIds", "[\"nope\"]", Kind::dataCorrupted, "descriptorIds[0]"},
        {"descriptorIds", "{}", Kind::typeMismatch, "descriptorIds"},
        {"categoryId", "\"3F2504E0\"", Kind::dataCorrupted, "categoryId"},
    };
    for (const Row& row : rows) {
        Json value = json(markJson());
        if (row.replaceWith)
            value[row.remove] = json(row.replaceWith);
        else
            value.erase(row.remove);
        const auto failure = decodeFailure<Mark>(value);
        EXPECT_TRUE(failure.failed) << row.remove;
        EXPECT_EQ(failure.kind, row.kind) << row.remove;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.remove;
    }
    Json badOptional = json(markJson(R"(,"linkedPlayId":"x")"));
    EXPECT_EQ(decodeFailure<Mark>(badOptional).path, "linkedPlayId");
}

TEST(TagRecords, MediaOptionalsAndEmptyHash)
{
    const std::string base = std::string(R"({"id":")") + kIdA +
                             R"(","videoFilename":"Partido 3.mp4","fps":29.97,)" +
                             R"("durationMs":60000,"createdAt":0)";
    const Media media = Media::fromJson(json(base + R"(,"hash":""})"));
    EXPECT_FALSE(media.videoPath);
    EXPECT_FALSE(media.lastOpenedAt);
    EXPECT_EQ(keysOf(media.toJson()),
              (std::vector<std::string>{"id", "videoFilename", "fps", "durationMs", "hash",
                                        "createdAt"}));
    EXPECT_EQ(decodeFailure<Media>(json(base + "}")).path, "hash");

    Media withPath = media;
    withPath.videoPath = QUrl::fromLocalFile(QStringLiteral("/home/u/Partido 3.mp4"));
    withPath.lastOpenedAt = Date{12.25};
    const Json written = withPath.toJson();
    EXPECT_EQ(written["videoPath"], "file:///home/u/Partido%203.mp4");
    EXPECT_EQ(keysOf(written)[2], "videoPath");
    EXPECT_EQ(keysOf(written).back(), "lastOpenedAt");
    const Media again = throughText(withPath);
    EXPECT_EQ(again.videoPath, withPath.videoPath);
    EXPECT_EQ(again.lastOpenedAt, withPath.lastOpenedAt);
}

TEST(TagRecords, CategoryIgnoresExtraKeys)
{
    const auto category = Category::fromJson(json(
        std::string(R"({"id":")") + kIdA + R"(","name":"Ataque","colorHex":"#FF0000","x":1})"));
    EXPECT_EQ(keysOf(category.toJson()), (std::vector<std::string>{"id", "name", "colorHex"}));
    EXPECT_TRUE(
        decodeFailure<Descriptor>(json(std::string(R"({"id":")") + kIdA + R"(","name":"x"})"))
            .failed);
}
