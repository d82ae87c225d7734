#include "model/DetailedEditConfig.h"
#include "model/FreezeFrameEvent.h"
#include "model/FreezeFrameNormalization.h"

#include "ModelTestSupport.h"

#include <limits>

using Kind = DecodingError::Kind;

namespace {

std::string objectJson(const char* type, const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA + R"(","type":")" + type +
           R"(","position":{"x":0.2,"y":0.3},"size":{"width":-0.1,"height":0.4},)" +
           R"("colorHex":"#FF0000")" + extra + "}";
}

std::string eventJson(const std::string& objects, const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdB + R"(","markId":")" + kIdC +
           R"(","timestampMs":1200,"durationMs":3000,"objects":)" + objects +
           R"(,"canvasSize":{"width":1280,"height":720})" + extra + "}";
}

FreezeFrameObject object(FreezeFrameObjectType type, double x, double y, double w, double h)
{
    FreezeFrameObject result;
    result.id = QUuid::createUuid();
    result.type = type;
    result.position = {x, y};
    result.size = {w, h};
    result.colorHex = QStringLiteral("#FFFFFF");
    return result;
}

} // namespace

TEST(FreezeFrameRecords, MinimalObjectKeepsOnlyRequiredKeysAndSigns)
{
    const auto decoded = FreezeFrameObject::fromJson(json(objectJson("arrow")));
    EXPECT_EQ(decoded.size.width, -0.1);
    EXPECT_FALSE(decoded.rotation || decoded.text || decoded.fontSize || decoded.pathStyle ||
                 decoded.strokeWidth || decoded.opacity || decoded.midNormY);
    EXPECT_EQ(keysOf(decoded.toJson()),
              (std::vector<std::string>{"id", "type", "position", "size", "colorHex"}));
    EXPECT_EQ(throughText(decoded).size.width, -0.1);
}

TEST(FreezeFrameRecords, FullObjectWritesEveryKeyInFieldOrder)
{
    const std::string extra =
        R"(,"midNormY":0.5,"midNormX":0.4,"pathStyle":"curved","textBackgroundOpacity":0.5,)"
        R"("opacity":0.9,"fillColorHex":"#00FF00","strokeWidth":0.004,)"
        R"("textBackgroundColorHex":"#000000","fontName":"Inter","textHasBackground":true,)"
        R"("fontSize":0.05,"text":"Bloqueo","rotation":null)";
    const auto decoded = FreezeFrameObject::fromJson(json(objectJson("text", extra)));
    EXPECT_EQ(decoded.type, FreezeFrameObjectType::text);
    EXPECT_EQ(decoded.pathStyle, PlayPathStyle::curved);
    EXPECT_FALSE(decoded.rotation);
    EXPECT_EQ(
        keysOf(decoded.toJson()),
        (std::vector<std::string>{"id", "type", "position", "size", "colorHex", "text", "fontSize",
                                  "textHasBackground", "fontName", "textBackgroundColorHex",
                                  "strokeWidth", "fillColorHex", "opacity", "textBackgroundOpacity",
                                  "pathStyle", "midNormX", "midNormY"}));
}

TEST(FreezeFrameRecords, BadObjectsFailTheirFreezeFrame)
{
    struct Row {
        std::string object;
        Kind kind;
        const char* path;
    };
    const Row rows[] = {
        {objectJson("star"), Kind::dataCorrupted, "objects[1].type"},
        {objectJson("Arrow"), Kind::dataCorrupted, "objects[1].type"},
        {objectJson("line", R"(,"pathStyle":"zigzag")"), Kind::dataCorrupted,
         "objects[1].pathStyle"},
        {objectJson("line", R"(,"opacity":"1")"), Kind::typeMismatch, "objects[1].opacity"},
        {std::string(R"({"id":")") + kIdA + R"(","type":"line","position":{"x":1,"y":2}})",
         Kind::keyNotFound, "objects[1].size"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<FreezeFrameEvent>(
            json(eventJson("[" + objectJson("circle") + "," + row.object + "]")));
        EXPECT_EQ(failure.kind, row.kind) << row.object;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.object;
    }
}

TEST(FreezeFrameRecords, EventOptionalBytesAndKeyOrder)
{
    const auto event = FreezeFrameEvent::fromJson(json(eventJson("[]")));
    EXPECT_TRUE(event.objects.isEmpty());
    EXPECT_FALSE(event.capturedImageData || event.drawingData);
    EXPECT_TRUE(event.toJson()["objects"].is_array());

    const auto withBytes = FreezeFrameEvent::fromJson(
        json(eventJson("[]", R"(,"drawingData":"AAE=","capturedImageData":"iVBO")")));
    EXPECT_EQ(withBytes.drawingData, QByteArray("\x00\x01", 2));
    EXPECT_EQ(
        keysOf(withBytes.toJson()),
        (std::vector<std::string>{"id", "markId", "timestampMs", "durationMs", "capturedImageData",
                                  "drawingData", "objects", "canvasSize"}));
    EXPECT_EQ(decodeFailure<FreezeFrameEvent>(json(eventJson("[]", R"(,"drawingData":"%%")"))).kind,
              Kind::dataCorrupted);

    Json noCanvas = json(eventJson("[]"));
    noCanvas.erase("canvasSize");
    EXPECT_EQ(decodeFailure<FreezeFrameEvent>(noCanvas).path, "canvasSize");
    Json noObjects = json(eventJson("[]"));
    noObjects.erase("objects");
    EXPECT_EQ(decodeFailure<FreezeFrameEvent>(noObjects).path, "objects");
}

TEST(FreezeFrameNormalization, DetectsObjectsStillInCanvasPoints)
{
    using Type = FreezeFrameObjectType;
    struct Row {
        FreezeFrameObject object;
        bool needs;
        const char* why;
    };
    auto withFont = [](double fontSize, Type type) {
        auto o = object(type, 0.5, 0.5, 0.1, 0.1);
        o.fontSize = fontSize;
        return o;
    };
    auto withStroke = [](double strokeWidth) {
        auto o = object(Type::line, 0.5, 0.5, 0.1, 0.1);
        o.strokeWidth = strokeWidth;
        return o;
    };
    const Row rows[] = {
        {object(Type::arrow, 0.5, 0.5, 0.2, -0.3), false, "fractions"},
        {object(Type::arrow, 1.05, 1.05, 1.05, -1.05), false, "at the threshold"},
        {object(Type::arrow, 1.06, 0.5, 0.1, 0.1), true, "x"},
        {object(Type::arrow, 0.5, 400, 0.1, 0.1), true, "y"},
        {object(Type::arrow, 0.5, 0.5, -1.2, 0.1), true, "negative width"},
        {object(Type::arrow, -0.04, 0.5, 0.1, 0.1), false, "slightly left"},
        {object(Type::arrow, -70, 0.5, 0.1, 0.1), true, "far left"},
        {withFont(2.5, Type::text), true, "text font"},
        {withFont(2.5, Type::circle), false, "font of a circle"},
        {withStroke(1.0), false, "stroke 1"},
        {withStroke(3.0), true, "stroke 3"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(freezeFrameObjectsNeedNormalization({row.object}, 1280, 720), row.needs)
            << row.why;
    EXPECT_FALSE(freezeFrameObjectsNeedNormalization({}, 1280, 720));
    EXPECT_FALSE(freezeFrameObjectsNeedNormalization({object(Type::arrow, 500, 5, 9, 9)}, 1, 720));
}

TEST(FreezeFrameNormalization, ConvertsPointsAndKeepsFractions)
{
    auto points = object(FreezeFrameObjectType::text, 640, 360, -128, 72);
    points.fontSize = 36;
    points.rotation = 15;
    auto thickStroke = object(FreezeFrameObjectType::line, 640, 360, 10, 10);
    thickStroke.strokeWidth = 72;
    auto thinStroke = object(FreezeFrameObjectType::line, 640, 360, 10, 10);
    thinStroke.strokeWidth = 0.3; // up to 0.02 stays, above is scaled
    auto circleFont = object(FreezeFrameObjectType::circle, 640, 360, 10, 10);
    circleFont.fontSize = 36;
    const auto fractions = object(FreezeFrameObjectType::circle, 0.5, 0.5, 0.1, 0.1);

    const auto result = normalizedFreezeFrameObjects(
        {points, thickStroke, thinStroke, circleFont, fractions}, 1280, 720);
    ASSERT_EQ(result.size(), 5);
    EXPECT_DOUBLE_EQ(result[0].position.x, 0.5);
    EXPECT_DOUBLE_EQ(result[0].position.y, 0.5);
    EXPECT_DOUBLE_EQ(result[0].size.width, -0.1);
    EXPECT_DOUBLE_EQ(result[0].size.height, 0.1);
    EXPECT_DOUBLE_EQ(*result[0].fontSize, 0.05);
    EXPECT_DOUBLE_EQ(*result[0].strokeWidth, 0.0035);
    EXPECT_EQ(result[0].rotation, 15.0);
    EXPECT_EQ(result[0].id, points.id);
    EXPECT_DOUBLE_EQ(*result[1].strokeWidth, 0.02);  // 72 / 720 limited to 0.02
    EXPECT_DOUBLE_EQ(*result[2].strokeWidth, 0.001); // 0.3 / 720 raised to 0.001
    EXPECT_EQ(result[3].fontSize, 36.0);
    EXPECT_EQ(result[4].position.x, 0.5);
    EXPECT_EQ(result[4].strokeWidth, 0.0035); // every normalised object carries a stroke width

    const auto unchanged = normalizedFreezeFrameObjects({points}, 1280, 1);
    EXPECT_EQ(unchanged[0].position.x, 640.0);
}

TEST(FreezeFrameNormalization, BringsUnitObjectsOntoTheCanvasAndKeepsStrokeEnds)
{
    using Type = FreezeFrameObjectType;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        FreezeFrameObject object;
        CGPointCodable position;
        double width;
        double height;
        const char* why;
    };
    const Row rows[] = {
        {object(Type::circle, -50, 0.5, 0.2, 0.1), {0, 0.5}, 0.2, 0.1, "x left within 5 %"},
        {object(Type::circle, 0.5, 1.04, 0.2, 0.1), {0.5, 1}, 0.2, 0.1, "y below"},
        {object(Type::circle, nan, 0.5, 0.2, nan), {0, 0.5}, 0.2, 0, "not a number"},
        {object(Type::arrow, -0.04, 0.5, 0.5, 0.2), {0, 0.5}, 0.46, 0.2, "the end stays"},
        {object(Type::line, 0.9, 1.04, 0.1, -0.5), {0.9, 1}, 0.1, -0.46, "the end stays"},
        {object(Type::arrow, -50, 0.5, 0.8, 0), {0, 0.5}, 0, 0, "an end off the canvas"},
        {object(Type::dribble, 0.2, nan, 0.3, 0.3), {0.2, 0}, 0.3, 0, "start not a number"},
    };
    for (const Row& row : rows) {
        const auto normalised = normalizedFreezeFrameObjects({row.object}, 1920, 1080);
        ASSERT_EQ(normalised.size(), 1);
        const FreezeFrameObject& result = normalised[0];
        EXPECT_DOUBLE_EQ(result.position.x, row.position.x) << row.why;
        EXPECT_DOUBLE_EQ(result.position.y, row.position.y) << row.why;
        EXPECT_NEAR(result.size.width, row.width, 1e-12) << row.why;
        EXPECT_NEAR(result.size.height, row.height, 1e-12) << row.why;
        // Normalised objects need nothing more: a second pass leaves them as they are.
        EXPECT_FALSE(freezeFrameObjectsNeedNormalization(normalised, 1920, 1080)) << row.why;
        const auto again = normalizedFreezeFrameObjects(normalised, 1920, 1080);
        EXPECT_EQ(again[0].toJson(), result.toJson()) << row.why;
    }
}

TEST(FreezeFrameNormalization, PixelObjectsLargerThanTheCanvasStayUnitObjects)
{
    // An arrow drawn past the right edge in pixels: converted, then kept on the canvas so that
    // the next normalisation does not take it for pixels again.
    auto wide = object(FreezeFrameObjectType::arrow, 100, 540, 2400, 0);
    auto big = object(FreezeFrameObjectType::circle, 960, 540, 2300, 100);
    const auto result = normalizedFreezeFrameObjects({wide, big}, 1920, 1080);
    EXPECT_FALSE(freezeFrameObjectsNeedNormalization(result, 1920, 1080));
    EXPECT_DOUBLE_EQ(result[0].position.x + result[0].size.width, 1.0);
    EXPECT_DOUBLE_EQ(result[1].size.width, 1.0);
    EXPECT_DOUBLE_EQ(result[1].position.x, 0.5);
}

TEST(FreezeFrameNormalization, ExplicitConversionsRoundTrip)
{
    auto text = object(FreezeFrameObjectType::text, 960, 270, 120, 24);
    text.fontSize = 54;
    text.strokeWidth = 5.4;
    const FreezeFrameObject units = freezeFrameObjectConvertedToUnits(text, 1920, 1080);
    EXPECT_DOUBLE_EQ(units.position.x, 0.5);
    EXPECT_DOUBLE_EQ(units.position.y, 0.25);
    EXPECT_DOUBLE_EQ(*units.fontSize, 0.05);
    EXPECT_DOUBLE_EQ(*units.strokeWidth, 0.005);
    const FreezeFrameObject pixels = freezeFrameObjectConvertedToPixels(units, 1920, 1080);
    EXPECT_DOUBLE_EQ(pixels.position.x, 960);
    EXPECT_DOUBLE_EQ(pixels.size.height, 24);
    EXPECT_DOUBLE_EQ(*pixels.fontSize, 54);
    EXPECT_DOUBLE_EQ(*pixels.strokeWidth, 5.4);

    // No guess: a small object in pixels near the top-left corner is still converted.
    const auto small = object(FreezeFrameObjectType::line, 1, 1, 0.5, 0.5);
    EXPECT_DOUBLE_EQ(freezeFrameObjectConvertedToUnits(small, 100, 50).position.y, 0.02);
    // A canvas without size converts nothing.
    EXPECT_DOUBLE_EQ(freezeFrameObjectConvertedToPixels(small, 0, 50).position.x, 1);
}

TEST(DetailedFreezeFrame, ConvertsToEventForDisplay)
{
    DetailedFreezeFrame frame;
    frame.id = uuid(kIdA);
    frame.outputTimeMs = 2500;
    frame.durationMs = 1500;
    frame.drawingData = QByteArray("d");
    frame.objects = {object(FreezeFrameObjectType::arrow, 640, 360, 128, 72)};
    struct Row {
        CGSizeCodable canvas;
        double expectedX;
    };
    const Row rows[] = {{{1280, 720}, 0.5}, {{1, 1}, 640}, {{0.5, 720}, 640}};
    for (const Row& row : rows) {
        frame.canvasSize = row.canvas;
        const FreezeFrameEvent event = frame.toFreezeFrameEvent(uuid(kIdC));
        EXPECT_EQ(event.id, frame.id);
        EXPECT_EQ(event.markId, uuid(kIdC));
        EXPECT_EQ(event.timestampMs, 0);
        EXPECT_EQ(event.durationMs, 1500);
        EXPECT_EQ(event.drawingData, frame.drawingData);
        EXPECT_DOUBLE_EQ(event.objects[0].position.x, row.expectedX);
    }
    EXPECT_EQ(frame.objects[0].position.x, 640.0); // the freeze frame is not changed

    frame.canvasSize = {1280, 720};
    frame.objects = {object(FreezeFrameObjectType::arrow, 0.25, 0.5, 0.1, 0.1)};
    EXPECT_EQ(frame.toFreezeFrameEvent(uuid(kIdC)).objects[0].position.x, 0.25);
}
