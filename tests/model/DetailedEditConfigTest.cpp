#include "model/DetailedEditConfig.h"

#include "ModelTestSupport.h"

using Kind = DecodingError::Kind;

namespace {

std::string slowJson(bool before, bool after, const std::string& extra = {})
{
    return std::string(R"({"slowStartMs":1000,"slowEndMs":2000,"factor":0.5,"rampMs":250,)") +
           R"("repeatNormalBefore":)" + (before ? "true" : "false") + R"(,"repeatNormalAfter":)" +
           (after ? "true" : "false") + extra + "}";
}

DetailedFreezeFrame freezeFrame(const char* id, qint64 durationMs)
{
    DetailedFreezeFrame frame;
    frame.id = uuid(id);
    frame.durationMs = durationMs;
    frame.canvasSize = {1280, 720};
    return frame;
}

} // namespace

TEST(SlowMotionConfig, ReplayBadgeDefaultsToEitherRepeat)
{
    struct Row {
        bool before, after;
        const char* badge;
        bool expected;
    };
    const Row rows[] = {
        {false, false, "", false},
        {true, false, "", true},
        {false, true, ",\"showReplayBadge\":null", true},
        {true, true, ",\"showReplayBadge\":false", false},
        {false, false, ",\"showReplayBadge\":true", true},
    };
    for (const Row& row : rows) {
        const auto config =
            SlowMotionConfig::fromJson(json(slowJson(row.before, row.after, row.badge)));
        EXPECT_EQ(config.showReplayBadge, row.expected) << row.before << row.after << row.badge;
        EXPECT_EQ(config.toJson()["showReplayBadge"], row.expected);
    }
    const auto written = SlowMotionConfig::fromJson(json(slowJson(true, false))).toJson();
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"slowStartMs", "slowEndMs", "factor",
                                                         "rampMs", "repeatNormalBefore",
                                                         "repeatNormalAfter", "showReplayBadge"}));
}

TEST(SlowMotionConfig, FactorIsOneOfThreeValues)
{
    EXPECT_EQ(allSlowMotionFactors(),
              (QList<SlowMotionFactor>{SlowMotionFactor::quarter, SlowMotionFactor::half,
                                       SlowMotionFactor::threeQ}));
    struct Row {
        const char* factor;
        std::optional<SlowMotionFactor> expected;
        Kind kind;
    };
    const Row rows[] = {
        {"0.25", SlowMotionFactor::quarter, {}},
        {"0.5", SlowMotionFactor::half, {}},
        {"0.75", SlowMotionFactor::threeQ, {}},
        {"1", std::nullopt, Kind::dataCorrupted},
        {"0.3", std::nullopt, Kind::dataCorrupted},
        {"\"0.5\"", std::nullopt, Kind::typeMismatch},
        // Beyond the range of float: no factor, and no undefined conversion on the way.
        {"1e300", std::nullopt, Kind::dataCorrupted},
        {"-1e39", std::nullopt, Kind::dataCorrupted},
    };
    for (const Row& row : rows) {
        Json value = json(slowJson(false, false));
        value["factor"] = json(row.factor);
        if (row.expected) {
            const auto config = SlowMotionConfig::fromJson(value);
            EXPECT_EQ(config.factor, *row.expected);
            EXPECT_EQ(config.toJson()["factor"], json(row.factor));
        } else {
            const auto failure = decodeFailure<SlowMotionConfig>(value);
            EXPECT_EQ(failure.kind, row.kind) << row.factor;
            EXPECT_EQ(failure.path, "factor");
        }
    }
}

TEST(SlowMotionConfig, EveryOtherKeyIsRequired)
{
    for (const char* key : {"slowStartMs", "slowEndMs", "factor", "rampMs", "repeatNormalBefore",
                            "repeatNormalAfter"}) {
        Json value = json(slowJson(true, true));
        value.erase(key);
        const auto failure = decodeFailure<SlowMotionConfig>(value);
        EXPECT_EQ(failure.kind, Kind::keyNotFound) << key;
        EXPECT_EQ(failure.path, QString::fromLatin1(key));
    }
}

TEST(DetailedEditConfig, EmptinessAndOptionalSlowMotion)
{
    const auto empty = DetailedEditConfig::fromJson(json(R"({"freezeFrames":[],"x":1})"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(keysOf(empty.toJson()), (std::vector<std::string>{"freezeFrames"}));
    EXPECT_TRUE(
        DetailedEditConfig::fromJson(json(R"({"slowMotion":null,"freezeFrames":[]})")).isEmpty());
    EXPECT_EQ(decodeFailure<DetailedEditConfig>(json(R"({"slowMotion":null})")).path,
              "freezeFrames");

    const auto slow = DetailedEditConfig::fromJson(
        json(R"({"freezeFrames":[],"slowMotion":)" + slowJson(true, false) + "}"));
    EXPECT_FALSE(slow.isEmpty());
    EXPECT_EQ(keysOf(slow.toJson()), (std::vector<std::string>{"slowMotion", "freezeFrames"}));

    DetailedEditConfig frozen;
    frozen.freezeFrames = {freezeFrame(kIdA, 1000)};
    EXPECT_FALSE(frozen.isEmpty());
}

TEST(DetailedEditConfig, FreezeFrameRoundTripWithDrawingDataLast)
{
    DetailedFreezeFrame frame = freezeFrame(kIdA, 1200);
    frame.outputTimeMs = 800;
    frame.capturedImageData = QByteArray("png");
    frame.drawingData = QByteArray("drawing");
    DetailedEditConfig config;
    config.freezeFrames = {frame};
    const Json written = config.toJson()["freezeFrames"][0];
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "outputTimeMs", "durationMs", "capturedImageData",
                                        "objects", "canvasSize", "drawingData"}));
    const auto again = throughText(config);
    EXPECT_EQ(again.freezeFrames[0].capturedImageData, frame.capturedImageData);
    EXPECT_EQ(again.freezeFrames[0].outputTimeMs, 800);
}

TEST(DetailedEditConfig, EqualityComparesSlowMotionAndFreezeFrameIdsOnly)
{
    SlowMotionConfig slow;
    slow.factor = SlowMotionFactor::quarter;
    DetailedEditConfig a;
    a.slowMotion = slow;
    a.freezeFrames = {freezeFrame(kIdA, 1000), freezeFrame(kIdB, 2000)};

    DetailedEditConfig sameIds = a;
    sameIds.freezeFrames[0].durationMs = 9999;
    sameIds.freezeFrames[1].capturedImageData = QByteArray("other");
    EXPECT_TRUE(a == sameIds);

    DetailedEditConfig swapped = a;
    swapped.freezeFrames.swapItemsAt(0, 1);
    EXPECT_FALSE(a == swapped);

    DetailedEditConfig noSlow = a;
    noSlow.slowMotion.reset();
    EXPECT_FALSE(a == noSlow);

    DetailedEditConfig otherRamp = a;
    otherRamp.slowMotion->rampMs = 10;
    EXPECT_FALSE(a == otherRamp);
}
