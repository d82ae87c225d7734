#pragma once

#include "model/CGRectCodable.h"
#include "model/FreezeFrameEvent.h"
#include "model/Json.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

#include <optional>

// Per-clip effects of a production item: slow motion with ramps, normal-speed repeats, a replay
// badge and freeze frames held at points of the clip's output.

enum class SlowMotionFactor { quarter, half, threeQ };

QList<SlowMotionFactor> allSlowMotionFactors();
// The playback speed inside the slowed stretch (0.25, 0.5, 0.75).
float slowMotionFactorValue(SlowMotionFactor factor);

// Stored unchecked: the stretch may start after it ends or lie outside the clip.
struct SlowMotionConfig {
    qint64 slowStartMs = 0;
    qint64 slowEndMs = 0;
    SlowMotionFactor factor = SlowMotionFactor::half;
    qint64 rampMs = 0;
    bool repeatNormalBefore = false;
    bool repeatNormalAfter = false;
    bool showReplayBadge = false; // read as "either repeat" when missing

    static SlowMotionConfig fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const SlowMotionConfig&) const = default;
};

struct DetailedFreezeFrame {
    QUuid id;
    qint64 outputTimeMs = 0; // from the start of the clip's edited output
    qint64 durationMs = 0;
    std::optional<QByteArray> capturedImageData;
    QList<FreezeFrameObject> objects;
    CGSizeCodable canvasSize; // points
    std::optional<QByteArray> drawingData;

    static DetailedFreezeFrame fromJson(const Json& json);
    Json toJson() const;

    // The form the clip preview shows, tied to markId; objects still in canvas points are
    // converted to fractions and the timestamp is 0.
    FreezeFrameEvent toFreezeFrameEvent(const QUuid& markId) const;
};

struct DetailedEditConfig {
    std::optional<SlowMotionConfig> slowMotion;
    QList<DetailedFreezeFrame> freezeFrames; // the editor's order, not sorted

    static DetailedEditConfig fromJson(const Json& json);
    Json toJson() const;

    // An empty configuration counts as no detailed edit.
    bool isEmpty() const;

    // Compares the slow motion and only the ids of the freeze frames, in order: two
    // configurations whose freeze frames differ in time, duration, picture or objects are equal.
    // Never use it to decide whether something changed; compare the JSON forms instead.
    bool operator==(const DetailedEditConfig& other) const;
};
