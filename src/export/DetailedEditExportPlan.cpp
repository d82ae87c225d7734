#include "export/DetailedEditExportPlan.h"

#include "export/OutputSegmentPlanner.h"

#include <algorithm>
#include <cmath>

std::optional<DetailedEditConfig> effectiveDetailedEdit(const ProductionItem& item,
                                                        const LegacyDetailedEditLoader& legacy)
{
    std::optional<DetailedEditConfig> config = item.detailedEdit;
    if (!config && legacy)
        config = legacy(item.id);
    if (!config || config->isEmpty())
        return std::nullopt;
    return config;
}

int64_t stretchedLengthTicks(int64_t sourceMs, double speed)
{
    const double seconds = double(sourceMs) / 1000.0 / speed;
    return int64_t(std::llround(seconds * 600)) * (kTimelineTicksPerSecond / 600);
}

int64_t replayBadgeDurationMs(qint64 inMs, qint64 outMs)
{
    return std::clamp<int64_t>(int64_t(std::trunc(double(outMs - inMs) * 0.3375)), 2700, 8100);
}

namespace {

class PlanLayer {
public:
    explicit PlanLayer(DetailedEditExportPlan& plan) : m_plan(plan) {}

    void lay(int64_t startMs, int64_t endMs, double speed)
    {
        ExportTimelinePiece piece;
        piece.kind = ExportTimelinePiece::Kind::play;
        piece.sourceStartMs = startMs;
        piece.sourceEndMs = endMs;
        piece.speed = speed;
        piece.outputStartTicks = m_plan.totalTicks;
        piece.outputLengthTicks = stretchedLengthTicks(endMs - startMs, speed);
        m_plan.pieces << piece;
        m_plan.totalTicks += piece.outputLengthTicks;
    }

    void layRamp(int64_t start, int64_t end, float fromSpeed, float toSpeed)
    {
        const int64_t span = end - start;
        if (span <= 0)
            return;
        const int64_t steps = span >= 160 ? span / 20 : 8;
        for (int64_t i = 0; i < steps; ++i) {
            const double t0 = double(i) / double(steps);
            const double t1 = double(i + 1) / double(steps);
            const double m = std::clamp((t0 + t1) / 2, 0.0, 1.0);
            const int64_t a = start + int64_t(std::trunc(t0 * double(span)));
            int64_t b = start + int64_t(std::trunc(t1 * double(span)));
            if (b <= a)
                b = a + 1;
            float speed =
                float(double(fromSpeed) + (double(toSpeed) - double(fromSpeed)) * m * m * (3 - 2 * m));
            if (speed <= 0.05f)
                speed = 0.05f;
            lay(a, b, speed);
        }
    }

    // A hold at the clip's end shows the last frame played: the frame at the out point is the
    // first one after the clip.
    void hold(const DetailedFreezeFrame& freeze, int64_t sourceMs, int64_t outMs)
    {
        ExportTimelinePiece piece;
        piece.kind = ExportTimelinePiece::Kind::hold;
        piece.sourceStartMs = std::max<int64_t>(sourceMs, 0);
        piece.sourceEndMs = piece.sourceStartMs;
        piece.holdsFrameBefore = sourceMs >= outMs;
        piece.speed = 0;
        piece.outputStartTicks = m_plan.totalTicks;
        piece.outputLengthTicks = timelineTicksFromMs(std::max<int64_t>(freeze.durationMs, 0));
        m_plan.pieces << piece;
        if (freeze.capturedImageData)
            m_plan.freezeOverlays << DetailedEditFreezeOverlaySlot{
                piece.outputStartTicks, piece.outputLengthTicks, freeze};
        m_plan.totalTicks += piece.outputLengthTicks;
    }

private:
    DetailedEditExportPlan& m_plan;
};

} // namespace

std::optional<DetailedEditExportPlan> DetailedEditExportPlan::build(qint64 inMs, qint64 outMs,
                                                                    const DetailedEditConfig& config)
{
    if (config.isEmpty() || inMs >= outMs)
        return std::nullopt;
    const std::optional<SlowMotionConfig>& slow = config.slowMotion;
    const bool badges = slow && (slow->repeatNormalBefore || slow->repeatNormalAfter) &&
                        slow->showReplayBadge;
    DetailedEditExportPlan plan;
    PlanLayer layer(plan);
    for (const OutputSegment& segment : planDetailedEditSegments(inMs, outMs, config)) {
        switch (segment.kind) {
        case OutputSegment::Kind::sourcePlayback: {
            const int64_t before = plan.totalTicks;
            const int64_t start = std::max<int64_t>(segment.sourceStartMs, 0);
            if (segment.sourceStartMs < segment.sourceEndMs && segment.speed > 0 &&
                start < segment.sourceEndMs)
                layer.lay(start, segment.sourceEndMs, segment.speed);
            if (segment.isReplayPass && badges)
                plan.replayBadgeSlots << DetailedEditReplayBadgeSlot{
                    before, timelineTicksFromMs(replayBadgeDurationMs(inMs, outMs))};
            break;
        }
        case OutputSegment::Kind::ramp:
            layer.layRamp(segment.sourceStartMs, segment.sourceEndMs, segment.speed,
                          segment.toSpeed);
            break;
        case OutputSegment::Kind::freezeHold:
            layer.hold(segment.freeze, segment.sourceMs(), outMs);
            break;
        }
    }
    if (plan.totalTicks <= 0)
        return std::nullopt;
    return plan;
}
