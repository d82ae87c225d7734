#include "storage/AnalysisPayload.h"

#include "model/JsonCoding.h"

AnalysisPayload AnalysisPayload::fromJson(const Json& json)
{
    const JsonReader reader(json);
    AnalysisPayload payload{reader.requiredRecord<AnalysisSnapshot>("snapshot"), {}, {}};
    if (const Json* bookmark = reader.find("bookmarkData"); bookmark && bookmark->is_string()) {
        const auto decoded =
            QByteArray::fromBase64Encoding(QByteArray::fromStdString(bookmark->get<std::string>()),
                                           QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            payload.bookmarkData = *decoded;
    }
    if (const Json* state = reader.find("markingState"); state && state->is_object()) {
        try {
            payload.markingState = MarkingViewState::fromJson(*state);
        } catch (const DecodingError&) {
        }
    }
    return payload;
}

Json AnalysisPayload::toJson() const
{
    Json json = Json::object();
    json["snapshot"] = snapshot.toJson();
    putOptional(json, "bookmarkData", bookmarkData, jsonFromBytes);
    putOptional(json, "markingState", markingState,
                [](const MarkingViewState& state) { return state.toJson(); });
    return json;
}
