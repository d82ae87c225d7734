#include "model/PlayDiagramStrokeLink.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<PlayDiagramStrokeLinkKind> kStrokeLinkKinds[] = {
    {PlayDiagramStrokeLinkKind::movement, "movement"},
    {PlayDiagramStrokeLinkKind::screen, "screen"},
    {PlayDiagramStrokeLinkKind::dribble, "dribble"},
};

} // namespace

PlayDiagramStrokeLink PlayDiagramStrokeLink::fromJson(const Json& json)
{
    JsonReader reader(json);
    const EnumText<PlayDiagramStrokeLinkKind>* found = nullptr;
    int counted = 0;
    for (const auto& entry : kStrokeLinkKinds) {
        if (reader.contains(entry.text)) {
            found = &entry;
            ++counted;
        }
    }
    if (counted != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, QString(),
                            QStringLiteral("Invalid number of keys found, expected one."));
    const QUuid id = decodingAt(QString::fromLatin1(found->text), [&] {
        JsonReader inner(reader.json().at(found->text));
        return inner.requiredUuid("_0");
    });
    return {found->value, id};
}

Json PlayDiagramStrokeLink::toJson() const
{
    Json inner = Json::object();
    inner["_0"] = jsonFromUuid(id);
    Json outer = Json::object();
    outer[enumText<PlayDiagramStrokeLinkKind>(kind, kStrokeLinkKinds)] = std::move(inner);
    return outer;
}

size_t qHash(const PlayDiagramStrokeLink& link, size_t seed)
{
    return qHashMulti(seed, int(link.kind), link.id);
}
