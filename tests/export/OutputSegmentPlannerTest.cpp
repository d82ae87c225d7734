#include "export/DetailedEditTimeMapping.h"
#include "export/OutputSegmentPlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = OutputSegment::Kind;

DetailedFreezeFrame freezeAt(qint64 outputTimeMs, qint64 durationMs)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = outputTimeMs;
    freeze.durationMs = durationMs;
    return freeze;
}

SlowMotionConfig slowMotion(qint64 start, qint64 end, SlowMotionFactor factor, qint64 ramp,
                            bool before = false, bool after = false)
{
    SlowMotionConfig config;
    config.slowStartMs = start;
    config.slowEndMs = end;
    config.factor = factor;
    config.rampMs = ramp;
    config.repeatNormalBefore = before;
    config.repeatNormalAfter = after;
    return config;
}

// The clip of the worked example: 10000 to 20000, a half-speed core 12000 to 15000 with 500 ms
// ramps, both repeats, freeze B (16000, 1500 ms) listed before freeze A (11800, 2000 ms).
struct WorkedExample {
    DetailedFreezeFrame freezeA = freezeAt(11800, 2000);
    DetailedFreezeFrame freezeB = freezeAt(16000, 1500);
    DetailedEditConfig config;
    WorkedExample()
    {
        config.slowMotion = slowMotion(12000, 15000, SlowMotionFactor::half, 500, true, true);
        config.freezeFrames = {freezeB, freezeA};
    }
};

struct ExpectedPiece {
    Kind kind;
    qint64 start;
    qint64 end;
    double outputStart;
    double duration;
};

TEST(OutputSegmentPlannerTest, WorkedExampleGivesElevenPiecesOf36906Ms)
{
    const WorkedExample example;
    const QList<OutputSegment> pieces = planDetailedEditSegments(10000, 20000, example.config);
    const QList<ExpectedPiece> expected{
        {Kind::sourcePlayback, 10000, 20000, 0, 10000},
        {Kind::sourcePlayback, 10000, 11500, 10000, 1500},
        {Kind::ramp, 11500, 11766, 11500, 312.145},
        {Kind::freezeHold, 11766, 11766, 11812.145, 2000},
        {Kind::ramp, 11766, 12000, 13812.145, 388.285},
        {Kind::sourcePlayback, 12000, 12900, 14200.430, 1800},
        {Kind::freezeHold, 12900, 12900, 16000.430, 1500},
        {Kind::sourcePlayback, 12900, 15000, 17500.430, 4200},
        {Kind::ramp, 15000, 15500, 21700.430, 705.909},
        {Kind::sourcePlayback, 15500, 20000, 22406.338, 4500},
        {Kind::sourcePlayback, 10000, 20000, 26906.338, 10000},
    };
    ASSERT_EQ(pieces.size(), expected.size());
    double cursor = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(pieces[i].kind, expected[i].kind);
        EXPECT_EQ(pieces[i].sourceStartMs, expected[i].start);
        EXPECT_EQ(pieces[i].sourceEndMs, expected[i].end);
        EXPECT_NEAR(cursor, expected[i].outputStart, 0.001);
        EXPECT_NEAR(pieces[i].outputDurationMs(), expected[i].duration, 0.001);
        cursor += pieces[i].outputDurationMs();
    }
    EXPECT_NEAR(cursor, 36906.338, 0.001);
    EXPECT_TRUE(pieces[0].isReplayPass);
    EXPECT_TRUE(pieces[10].isReplayPass);
    EXPECT_FALSE(pieces[1].isReplayPass);
    EXPECT_EQ(pieces[3].freeze.id, example.freezeA.id);
    EXPECT_EQ(pieces[6].freeze.id, example.freezeB.id);
    EXPECT_FLOAT_EQ(pieces[2].toSpeed, 0.72565806f);
    EXPECT_FLOAT_EQ(pieces[4].speed, 0.72565806f);
}

TEST(OutputSegmentPlannerTest, RampHelpers)
{
    struct Row {
        double span;
        int steps;
    };
    for (const Row& row : {Row{170, 9}, Row{150, 8}, Row{500, 25}, Row{510, 26}, Row{0, 8}})
        EXPECT_EQ(rampStepCount(row.span), row.steps) << row.span;
    const OutputSegment rampIn = OutputSegment::ramp(11500, 12000, 1.0f, 0.5f);
    EXPECT_NEAR(rampIn.outputDurationMs(), 705.909, 0.001);
    EXPECT_DOUBLE_EQ(rampPartialOutputMs(1.0, 0.5, 500, 1.0), rampIn.outputDurationMs());
    EXPECT_DOUBLE_EQ(rampPartialOutputMs(1.0, 0.5, 500, 0.0), 0.0);
    EXPECT_NEAR(rampFractionForOutput(1.0, 0.5, 500, 300), 0.5325017, 1e-6);
    EXPECT_DOUBLE_EQ(rampFractionForOutput(1.0, 0.5, 500, -4), std::ldexp(1.0, -21));
    EXPECT_DOUBLE_EQ(rampFractionForOutput(1.0, 0.5, 500, 1e9), 1 - std::ldexp(1.0, -21));
    EXPECT_DOUBLE_EQ(rampFractionForOutput(1.0, 0.5, 0, 10), 0.0);
    EXPECT_DOUBLE_EQ(rampFractionForOutput(1.0, 0.5, 500, NAN), 0.0);
    EXPECT_DOUBLE_EQ(rampSpeedAt(0.0, 0.0, 0.5), 0.01);
    EXPECT_DOUBLE_EQ(OutputSegment::sourcePlayback(0, 3000, 0.75f, false).outputDurationMs(),
                     4000);
    EXPECT_DOUBLE_EQ(OutputSegment::sourcePlayback(0, 3000, 0.25f, false).outputDurationMs(),
                     12000);
    EXPECT_DOUBLE_EQ(OutputSegment::sourcePlayback(0, 3000, 0.0f, false).outputDurationMs(), 0);
    EXPECT_DOUBLE_EQ(OutputSegment::ramp(0, 0, 1.0f, 0.5f).outputDurationMs(), 0);
}

TEST(OutputSegmentPlannerTest, ClampingTable)
{
    struct Row {
        const char* name;
        qint64 clipIn, clipOut, start, end, ramp;
        qint64 wantStart, wantEnd, wantRamp;
    };
    const Row rows[] = {
        {"inside", 10000, 20000, 12000, 15000, 500, 12000, 15000, 500},
        {"start past the end", 10000, 20000, 25000, 26000, 500, 19800, 20000, 0},
        {"end before start", 10000, 20000, 12000, 11000, 100, 12000, 12200, 100},
        {"negative ramp", 10000, 20000, 12000, 15000, -50, 12000, 15000, 0},
        {"ramp longer than the room", 10000, 20000, 10300, 19000, 500, 10300, 19000, 300},
        {"clip under 200 ms", 10000, 10100, 10050, 10080, 0, 10000, 10200, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SlowMotionConfig clamped = clampedSlowMotion(
            slowMotion(row.start, row.end, SlowMotionFactor::half, row.ramp), row.clipIn,
            row.clipOut);
        EXPECT_EQ(clamped.slowStartMs, row.wantStart);
        EXPECT_EQ(clamped.slowEndMs, row.wantEnd);
        EXPECT_EQ(clamped.rampMs, row.wantRamp);
    }
}

TEST(OutputSegmentPlannerTest, PlanShapes)
{
    DetailedEditConfig config;
    EXPECT_TRUE(planDetailedEditSegments(5000, 5000, config).isEmpty());
    config.freezeFrames = {freezeAt(100, 1000)};
    EXPECT_TRUE(planDetailedEditSegments(6000, 5000, config).isEmpty());

    // No slow motion: one piece; the freeze is still inserted.
    QList<OutputSegment> pieces = planDetailedEditSegments(0, 4000, config);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[1].kind, Kind::freezeHold);
    EXPECT_EQ(pieces[1].sourceMs(), 100);

    // A clip shorter than 200 ms: one core piece past clipOut.
    config = {};
    config.slowMotion = slowMotion(0, 50, SlowMotionFactor::half, 400);
    pieces = planDetailedEditSegments(1000, 1100, config);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces[0].sourceStartMs, 1000);
    EXPECT_EQ(pieces[0].sourceEndMs, 1200);

    // Core at the clip's edges: no lead-in or tail, no ramps with ramp 0.
    config.slowMotion = slowMotion(1000, 3000, SlowMotionFactor::quarter, 0);
    pieces = planDetailedEditSegments(1000, 3000, config);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_DOUBLE_EQ(pieces[0].outputDurationMs(), 8000);
}

TEST(OutputSegmentPlannerTest, FreezeEdgeCases)
{
    // At a piece boundary: placed at the start of the next piece.
    DetailedEditConfig config;
    config.slowMotion = slowMotion(12000, 15000, SlowMotionFactor::half, 0);
    config.freezeFrames = {freezeAt(2000, 500)};
    QList<OutputSegment> pieces = planDetailedEditSegments(10000, 20000, config);
    ASSERT_GE(pieces.size(), 2);
    EXPECT_EQ(pieces[0].sourceEndMs, 12000);
    EXPECT_EQ(pieces[1].kind, Kind::freezeHold);
    EXPECT_EQ(pieces[1].sourceMs(), 12000);

    // Two at one time: both holds with the cut's time, one cut.
    config = {};
    config.freezeFrames = {freezeAt(1000, 300), freezeAt(1000, 400)};
    pieces = planDetailedEditSegments(0, 5000, config);
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[1].freeze.id, config.freezeFrames[0].id);
    EXPECT_EQ(pieces[2].freeze.id, config.freezeFrames[1].id);
    EXPECT_EQ(pieces[2].sourceMs(), 1000);
    EXPECT_EQ(pieces[3].sourceStartMs, 1000);

    // Rounded to the piece's end: whole piece, hold, empty piece; a zero-length hold is listed.
    config.freezeFrames = {freezeAt(4999, 0)};
    pieces = planDetailedEditSegments(0, 5000, config);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].sourceEndMs, 4999);
    pieces = insertFreezeHolds({OutputSegment::sourcePlayback(0, 5000, 1.0f, false)},
                               {freezeAt(4999, 100)}, -0.6);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].sourceEndMs, 5000);
    EXPECT_EQ(pieces[1].sourceMs(), 5000);
    EXPECT_EQ(pieces[2].sourceStartMs, 5000);
    EXPECT_EQ(pieces[2].sourceEndMs, 5000);

    // The main pass of 13411.817 ms reaches 15911.817 ms with its holds: a freeze at 14000
    // behind the 2000 ms hold is still in the clip; one in a replay pass or past the holds' end
    // gets no hold.
    config = {};
    config.slowMotion = slowMotion(12000, 15000, SlowMotionFactor::half, 500, true);
    config.freezeFrames = {freezeAt(5000, 1000), freezeAt(11000, 2000),
                           freezeAt(10000 + 14000, 500), freezeAt(10000 + 15913, 500)};
    pieces = planDetailedEditSegments(10000, 20000, config);
    QList<QUuid> held;
    for (const OutputSegment& piece : pieces)
        if (piece.kind == Kind::freezeHold)
            held << piece.freeze.id;
    EXPECT_EQ(held, (QList<QUuid>{config.freezeFrames[1].id, config.freezeFrames[2].id}));

    EXPECT_TRUE(insertFreezeHolds({}, {freezeAt(0, 10)}, 0).isEmpty());
}

// A freeze at the clip's out point (its stored time the output time of the out point, taken to
// whole ms) is held after the whole clip on the out point's time, which the export turns into
// the clip's last frame; one a millisecond past it is not in the clip.
TEST(OutputSegmentPlannerTest, FreezeAtTheClipsEnd)
{
    struct Row {
        const char* name;
        std::optional<SlowMotionConfig> slow;
        QList<DetailedFreezeFrame> freezes;
        qint64 heldSourceMs; // of the last hold; -1: no hold
        double holdStartMs;  // its output start
        qint64 holds;
    };
    const DetailedFreezeFrame early = freezeAt(2000, 1000);
    const std::optional<SlowMotionConfig> plain;
    // Ramps of 500 ms: the main pass lasts 13411.817 ms.
    const auto ramped = slowMotion(12000, 15000, SlowMotionFactor::half, 500);
    // The last 2 s at half speed: the clip's last frame (19960 ... 20000) lasts 80 ms of output.
    const auto slowEnd = slowMotion(18000, 20000, SlowMotionFactor::half, 0);
    const Row rows[] = {
        {"at the out point", plain, {freezeAt(10000, 3000)}, 20000, 10000, 1},
        {"1 ms before it", plain, {freezeAt(9999, 3000)}, 19999, 9999, 1},
        {"1 ms past it", plain, {freezeAt(10001, 3000)}, -1, 0, 0},
        {"behind an earlier hold", plain, {early, freezeAt(11000, 3000)}, 20000, 11000, 2},
        {"two at the out point", plain, {freezeAt(10000, 3000), freezeAt(10000, 500)}, 20000,
         13000, 2},
        {"end rounded up", ramped, {freezeAt(13412, 3000)}, 20000, 13411.817, 1},
        {"end rounded down", ramped, {freezeAt(13411, 3000)}, 19999, 13410.817, 1},
        {"rounded up, 1 ms past", ramped, {freezeAt(13413, 3000)}, -1, 0, 0},
        {"slowed out point", slowEnd, {freezeAt(12000, 3000)}, 20000, 12000, 1},
        {"in the slowed last frame", slowEnd, {freezeAt(11999, 3000)}, 20000, 12000, 1},
        {"in the slowed last frame, earlier", slowEnd, {freezeAt(11930, 3000)}, 19965, 11930, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DetailedEditConfig config;
        config.slowMotion = row.slow;
        config.freezeFrames = row.freezes;
        const QList<OutputSegment> pieces = planDetailedEditSegments(10000, 20000, config);
        qint64 holds = 0;
        double cursor = 0;
        double holdStart = 0;
        qint64 heldSource = -1;
        for (const OutputSegment& piece : pieces) {
            if (piece.kind == Kind::freezeHold) {
                ++holds;
                holdStart = cursor;
                heldSource = piece.sourceMs();
            }
            cursor += piece.outputDurationMs();
        }
        EXPECT_EQ(holds, row.holds);
        EXPECT_EQ(heldSource, row.heldSourceMs);
        if (row.holds == 0)
            continue;
        EXPECT_NEAR(holdStart, row.holdStartMs, 0.01);
        // The whole clip plays around the holds, and nothing plays past its out point.
        double played = 0;
        for (const OutputSegment& piece : pieces) {
            EXPECT_LE(piece.sourceEndMs, 20000);
            if (piece.kind != Kind::freezeHold)
                played += double(piece.sourceEndMs - piece.sourceStartMs);
        }
        EXPECT_DOUBLE_EQ(played, 10000);
        EXPECT_EQ(pieces.last().sourceEndMs, 20000);
    }

    // Before a replay after: the end hold closes the main pass, the replay follows it whole.
    DetailedEditConfig replayed;
    replayed.slowMotion = slowMotion(12000, 15000, SlowMotionFactor::half, 500, true, true);
    replayed.freezeFrames = {freezeAt(10000 + 13412, 3000)};
    const QList<OutputSegment> pieces = planDetailedEditSegments(10000, 20000, replayed);
    ASSERT_GE(pieces.size(), 3);
    EXPECT_TRUE(pieces.last().isReplayPass);
    EXPECT_EQ(pieces[pieces.size() - 3].kind, Kind::freezeHold);
    EXPECT_EQ(pieces[pieces.size() - 3].sourceMs(), 20000);
    EXPECT_EQ(detailedEditOutputDurationMs(10000, 20000, replayed), 36412);
}

TEST(DetailedEditTimeMappingTest, WorkedValues)
{
    const WorkedExample example;
    const DetailedEditConfig& config = example.config;
    EXPECT_EQ(detailedEditOutputDurationMs(10000, 20000, config), 36906);
    struct Row {
        double output;
        qint64 source;
    };
    for (const Row& row : {Row{-5, 10000}, Row{5000, 15000}, Row{11600, 11597}, Row{12000, 11766},
                           Row{16100, 12900}, Row{20000, 14150}, Row{30000, 13094},
                           Row{40000, 20000}, Row{NAN, 10000}})
        EXPECT_EQ(detailedEditSourceMs(10000, 20000, config, row.output), row.source)
            << row.output;
    EXPECT_NEAR(detailedEditOutputMs(13000, 10000, 20000, config), 3000, 1e-9);
    EXPECT_NEAR(detailedEditOutputMs(25000, 10000, 20000, config), 36906.338, 0.001);

    const QList<OutputSegment> pieces = planDetailedEditSegments(10000, 20000, config);
    const auto hold = activeFreezeHold(pieces, 12000);
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->freeze.id, example.freezeA.id);
    EXPECT_NEAR(hold->segmentStartMs, 11812.145, 0.001);
    EXPECT_TRUE(activeFreezeHold(pieces, 11812.145 + 0.0005));
    EXPECT_FALSE(activeFreezeHold(pieces, 13812.145 + 0.0005));
    EXPECT_FALSE(activeFreezeHold(pieces, NAN));
}

TEST(DetailedEditTimeMappingTest, RoundTripsWithoutRepeats)
{
    DetailedEditConfig config;
    config.slowMotion = slowMotion(12000, 15000, SlowMotionFactor::half, 500);
    struct Row {
        qint64 source;
        double output;
    };
    for (const Row& row : {Row{11500, 1500}, Row{11750, 1778.053}, Row{12000, 2205.909},
                           Row{12500, 3205.909}, Row{20000, 13411.817}}) {
        const double output = detailedEditOutputMs(row.source, 10000, 20000, config);
        EXPECT_NEAR(output, row.output, 0.001) << row.source;
        EXPECT_EQ(detailedEditSourceMs(10000, 20000, config, output), row.source);
    }
    // Every millisecond inside the ramps comes back.
    for (qint64 source = 11500; source <= 12000; ++source)
        ASSERT_EQ(detailedEditSourceMs(10000, 20000, config,
                                       detailedEditOutputMs(source, 10000, 20000, config)),
                  source);
    for (qint64 source = 15000; source <= 15500; ++source)
        ASSERT_EQ(detailedEditSourceMs(10000, 20000, config,
                                       detailedEditOutputMs(source, 10000, 20000, config)),
                  source);
}

TEST(DetailedEditTimeMappingTest, EdgeCases)
{
    DetailedEditConfig plain;
    EXPECT_DOUBLE_EQ(detailedEditOutputMs(15000, 20000, 10000, plain), 0);
    EXPECT_EQ(detailedEditOutputDurationMs(20000, 10000, plain), 0);
    EXPECT_EQ(detailedEditSourceMs(20000, 10000, plain, 50), 10000);
    EXPECT_DOUBLE_EQ(detailedEditOutputMs(9000, 10000, 20000, plain), 0);
    EXPECT_DOUBLE_EQ(detailedEditOutputMs(13000, 10000, 20000, plain), 3000);
    EXPECT_DOUBLE_EQ(detailedEditOutputMs(30000, 10000, 20000, plain), 10000);

    // A hold: the source time at a cut maps to the end of the piece before it; times inside the
    // hold give its source time; its start belongs to the piece before (the same frame).
    DetailedEditConfig withHold;
    withHold.freezeFrames = {freezeAt(2000, 1000)};
    EXPECT_DOUBLE_EQ(detailedEditOutputMs(12000, 10000, 20000, withHold), 2000);
    EXPECT_DOUBLE_EQ(detailedEditOutputMs(12500, 10000, 20000, withHold), 3500);
    for (double output : {2000.0, 2000.5, 2999.0, 3000.0})
        EXPECT_EQ(detailedEditSourceMs(10000, 20000, withHold, output), 12000) << output;
    EXPECT_EQ(detailedEditOutputDurationMs(10000, 20000, withHold), 11000);

    // A negative stored hold length holds for no time.
    DetailedEditConfig negative;
    negative.freezeFrames = {freezeAt(2000, -500)};
    EXPECT_EQ(detailedEditOutputDurationMs(10000, 20000, negative), 10000);
    EXPECT_DOUBLE_EQ(detailedEditOutputMs(15000, 10000, 20000, negative), 5000);
}

} // namespace
