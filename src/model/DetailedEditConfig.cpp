#include "model/DetailedEditConfig.h"

#include "model/FreezeFrameNormalization.h"
#include "model/JsonCoding.h"

#include <cmath>
#include <limits>

namespace {

SlowMotionFactor slowMotionFactorFromJson(const Json& value)
{
    // The factor is a single-precision number; only its three exact values are known. A value
    // beyond float's range matches none (and converting it would be undefined).
    const double real = doubleFromJson(value);
    if (std::abs(real) <= double(std::numeric_limits<float>::max())) {
        const auto factor = float(real);
        for (SlowMotionFactor candidate : allSlowMotionFactors()) {
            if (slowMotionFactorValue(candidate) == factor)
                return candidate;
        }
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, QString(),
                        QStringLiteral("Cannot initialize SlowMotionFactor from invalid Float "
                                       "value %1")
                            .arg(real));
}

} // namespace

QList<SlowMotionFactor> allSlowMotionFactors()
{
    return {SlowMotionFactor::quarter, SlowMotionFactor::half, SlowMotionFactor::threeQ};
}

float slowMotionFactorValue(SlowMotionFactor factor)
{
    switch (factor) {
    case SlowMotionFactor::quarter:
        return 0.25f;
    case SlowMotionFactor::half:
        return 0.5f;
    case SlowMotionFactor::threeQ:
        return 0.75f;
    }
    return 0.5f;
}

SlowMotionConfig SlowMotionConfig::fromJson(const Json& json)
{
    const JsonReader reader(json);
    SlowMotionConfig config;
    config.slowStartMs = reader.requiredInt("slowStartMs");
    config.slowEndMs = reader.requiredInt("slowEndMs");
    const Json& factor = reader.required("factor");
    config.factor =
        decodingAt(QStringLiteral("factor"), [&] { return slowMotionFactorFromJson(factor); });
    config.rampMs = reader.requiredInt("rampMs");
    config.repeatNormalBefore = reader.requiredBool("repeatNormalBefore");
    config.repeatNormalAfter = reader.requiredBool("repeatNormalAfter");
    config.showReplayBadge =
        reader.boolOr("showReplayBadge", config.repeatNormalBefore || config.repeatNormalAfter);
    return config;
}

Json SlowMotionConfig::toJson() const
{
    Json json = Json::object();
    json["slowStartMs"] = slowStartMs;
    json["slowEndMs"] = slowEndMs;
    json["factor"] = double(slowMotionFactorValue(factor));
    json["rampMs"] = rampMs;
    json["repeatNormalBefore"] = repeatNormalBefore;
    json["repeatNormalAfter"] = repeatNormalAfter;
    json["showReplayBadge"] = showReplayBadge;
    return json;
}

DetailedFreezeFrame DetailedFreezeFrame::fromJson(const Json& json)
{
    const JsonReader reader(json);
    DetailedFreezeFrame frame;
    frame.id = reader.requiredUuid("id");
    frame.outputTimeMs = reader.requiredInt("outputTimeMs");
    frame.durationMs = reader.requiredInt("durationMs");
    frame.capturedImageData = reader.optionalBytes("capturedImageData");
    frame.objects = reader.requiredList<FreezeFrameObject>("objects");
    frame.canvasSize = reader.requiredRecord<CGSizeCodable>("canvasSize");
    frame.drawingData = reader.optionalBytes("drawingData");
    return frame;
}

Json DetailedFreezeFrame::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["outputTimeMs"] = outputTimeMs;
    json["durationMs"] = durationMs;
    putOptional(json, "capturedImageData", capturedImageData, jsonFromBytes);
    json["objects"] = jsonArrayOfRecords(objects);
    json["canvasSize"] = canvasSize.toJson();
    putOptional(json, "drawingData", drawingData, jsonFromBytes);
    return json;
}

FreezeFrameEvent DetailedFreezeFrame::toFreezeFrameEvent(const QUuid& markId) const
{
    FreezeFrameEvent event;
    event.id = id;
    event.markId = markId;
    event.timestampMs = 0;
    event.durationMs = durationMs;
    event.capturedImageData = capturedImageData;
    event.drawingData = drawingData;
    event.objects =
        freezeFrameObjectsNeedNormalization(objects, canvasSize.width, canvasSize.height)
            ? normalizedFreezeFrameObjects(objects, canvasSize.width, canvasSize.height)
            : objects;
    event.canvasSize = canvasSize;
    return event;
}

DetailedEditConfig DetailedEditConfig::fromJson(const Json& json)
{
    const JsonReader reader(json);
    DetailedEditConfig config;
    config.slowMotion = reader.optionalRecord<SlowMotionConfig>("slowMotion");
    config.freezeFrames = reader.requiredList<DetailedFreezeFrame>("freezeFrames");
    return config;
}

Json DetailedEditConfig::toJson() const
{
    Json json = Json::object();
    if (slowMotion)
        json["slowMotion"] = slowMotion->toJson();
    json["freezeFrames"] = jsonArrayOfRecords(freezeFrames);
    return json;
}

bool DetailedEditConfig::isEmpty() const
{
    return !slowMotion && freezeFrames.isEmpty();
}

bool DetailedEditConfig::operator==(const DetailedEditConfig& other) const
{
    if (slowMotion != other.slowMotion)
        return false;
    if (freezeFrames.size() != other.freezeFrames.size())
        return false;
    for (qsizetype i = 0; i < freezeFrames.size(); ++i) {
        if (freezeFrames[i].id != other.freezeFrames[i].id)
            return false;
    }
    return true;
}
