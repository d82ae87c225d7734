#include "model/PlayStep.h"

#include "model/JsonCoding.h"

#include <algorithm>
#include <cmath>

PlayStep PlayStep::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayStep step;
    step.id = reader.requiredUuid("id");
    step.players = reader.requiredList<PlayPlayer>("players");
    step.movements = reader.requiredList<PlayMovement>("movements");
    step.passes = reader.optionalList<PlayPass>("passes").value_or(QList<PlayPass>());
    step.screens = reader.optionalList<PlayScreen>("screens").value_or(QList<PlayScreen>());
    step.dribbles = reader.optionalList<PlayDribble>("dribbles").value_or(QList<PlayDribble>());
    step.handoffs = reader.optionalList<PlayHandoff>("handoffs").value_or(QList<PlayHandoff>());
    step.zones = reader.optionalList<PlayZone>("zones").value_or(QList<PlayZone>());
    step.texts =
        reader.optionalList<PlayTextAnnotation>("texts").value_or(QList<PlayTextAnnotation>());
    step.caption = reader.optionalRecord<PlayStepCaption>("caption");
    step.title = reader.optionalString("title");
    return step;
}

Json PlayStep::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["players"] = jsonArrayOfRecords(players);
    json["movements"] = jsonArrayOfRecords(movements);
    json["passes"] = jsonArrayOfRecords(passes);
    json["screens"] = jsonArrayOfRecords(screens);
    json["dribbles"] = jsonArrayOfRecords(dribbles);
    json["handoffs"] = jsonArrayOfRecords(handoffs);
    json["zones"] = jsonArrayOfRecords(zones);
    json["texts"] = jsonArrayOfRecords(texts);
    if (caption)
        json["caption"] = caption->toJson();
    putOptional(json, "title", title);
    return json;
}

PlayStep PlayStep::makeEmpty()
{
    PlayStep step;
    step.id = QUuid::createUuid();
    return step;
}

void PlayStep::resetToPlayers(const PlayStep& other)
{
    QList<PlayPlayer> copies = other.players;
    for (auto& copy : copies)
        copy.id = QUuid::createUuid();
    players = copies;
    movements.clear();
    passes.clear();
    screens.clear();
    dribbles.clear();
    handoffs.clear();
    zones.clear();
    texts.clear();
    caption.reset();
}

std::optional<PlayHandoffPair> PlayStep::handoffPlayers(QPointF point) const
{
    struct Candidate {
        const PlayPlayer* player;
        double distance;
    };
    QList<Candidate> kept;
    for (const auto& candidate : players) {
        const double d = std::hypot(candidate.normX - point.x(), candidate.normY - point.y());
        if (d <= 0.16) // false for NaN
            kept.append({&candidate, d});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance < b.distance;
    });
    if (kept.size() < 2)
        return std::nullopt;
    const PlayPlayer& a = *kept[0].player;
    const PlayPlayer& b = *kept[1].player;
    if (std::hypot(a.normX - b.normX, a.normY - b.normY) > 0.24)
        return std::nullopt;
    if (!a.hasBall && b.hasBall)
        return PlayHandoffPair{b.id, a.id};
    return PlayHandoffPair{a.id, b.id};
}
