#include "model/EditorProjectSnapshot.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<EditorTrackKind> kTrackKinds[] = {
    {EditorTrackKind::video, "video"},
    {EditorTrackKind::audio, "audio"},
    {EditorTrackKind::text, "text"},
};

} // namespace

QString storedText(EditorTrackKind value)
{
    return QString::fromLatin1(enumText<EditorTrackKind>(value, kTrackKinds));
}

std::optional<EditorTrackKind> editorTrackKindFromText(const QString& text)
{
    return enumFromText<EditorTrackKind>(text, kTrackKinds);
}

EditorClip EditorClip::fromJson(const Json& json)
{
    const JsonReader reader(json);
    EditorClip clip;
    clip.id = reader.requiredUuid("id");
    clip.mediaId = reader.requiredUuid("mediaId");
    clip.sourceMarkId = reader.optionalUuid("sourceMarkId");
    clip.sourceListId = reader.optionalUuid("sourceListId");
    clip.tInMs = reader.requiredInt("tInMs");
    clip.tOutMs = reader.requiredInt("tOutMs");
    clip.positionMs = reader.requiredInt("positionMs");
    clip.speed = reader.requiredDouble("speed");
    return clip;
}

Json EditorClip::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["mediaId"] = jsonFromUuid(mediaId);
    putOptional(json, "sourceMarkId", sourceMarkId, jsonFromUuid);
    putOptional(json, "sourceListId", sourceListId, jsonFromUuid);
    json["tInMs"] = tInMs;
    json["tOutMs"] = tOutMs;
    json["positionMs"] = positionMs;
    json["speed"] = jsonFromDouble(speed);
    return json;
}

EditorTrack EditorTrack::fromJson(const Json& json)
{
    const JsonReader reader(json);
    EditorTrack track;
    track.id = reader.requiredUuid("id");
    track.kind = reader.requiredEnum<EditorTrackKind>("kind", kTrackKinds, "EditorTrackKind");
    track.clips = reader.requiredList<EditorClip>("clips");
    return track;
}

Json EditorTrack::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["kind"] = enumText<EditorTrackKind>(kind, kTrackKinds);
    json["clips"] = jsonArrayOfRecords(clips);
    return json;
}

EditorProjectSnapshot EditorProjectSnapshot::fromJson(const Json& json)
{
    const JsonReader reader(json);
    EditorProjectSnapshot project;
    project.id = reader.requiredUuid("id");
    project.name = reader.requiredString("name");
    project.createdAt = reader.requiredDate("createdAt");
    project.updatedAt = reader.requiredDate("updatedAt");
    project.videoTracks = reader.requiredList<EditorTrack>("videoTracks");
    project.audioTracks = reader.requiredList<EditorTrack>("audioTracks");
    project.textTracks = reader.requiredList<EditorTrack>("textTracks");
    project.outsideMedia = reader.optionalList<Media>("outsideMedia").value_or(QList<Media>());
    return project;
}

Json EditorProjectSnapshot::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["name"] = name;
    json["createdAt"] = jsonFromDate(createdAt);
    json["updatedAt"] = jsonFromDate(updatedAt);
    json["videoTracks"] = jsonArrayOfRecords(videoTracks);
    json["audioTracks"] = jsonArrayOfRecords(audioTracks);
    json["textTracks"] = jsonArrayOfRecords(textTracks);
    if (!outsideMedia.isEmpty())
        json["outsideMedia"] = jsonArrayOfRecords(outsideMedia);
    return json;
}
