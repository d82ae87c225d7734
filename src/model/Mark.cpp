#include "model/Mark.h"

#include "model/JsonCoding.h"

Media Media::fromJson(const Json& json)
{
    const JsonReader reader(json);
    Media media;
    media.id = reader.requiredUuid("id");
    media.videoFilename = reader.requiredString("videoFilename");
    media.videoPath = reader.optionalUrl("videoPath");
    media.fps = reader.requiredDouble("fps");
    media.durationMs = reader.requiredInt("durationMs");
    media.hash = reader.requiredString("hash");
    media.createdAt = reader.requiredDate("createdAt");
    media.lastOpenedAt = reader.optionalDate("lastOpenedAt");
    return media;
}

Json Media::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["videoFilename"] = videoFilename;
    putOptional(json, "videoPath", videoPath, jsonFromUrl);
    json["fps"] = jsonFromDouble(fps);
    json["durationMs"] = durationMs;
    json["hash"] = hash;
    json["createdAt"] = jsonFromDate(createdAt);
    putOptional(json, "lastOpenedAt", lastOpenedAt, jsonFromDate);
    return json;
}

Mark Mark::fromJson(const Json& json)
{
    const JsonReader reader(json);
    Mark mark;
    mark.id = reader.requiredUuid("id");
    mark.mediaId = reader.requiredUuid("mediaId");
    mark.tInMs = reader.requiredInt("tInMs");
    mark.tOutMs = reader.requiredInt("tOutMs");
    mark.categoryId = reader.requiredUuid("categoryId");
    mark.note = reader.requiredString("note");
    mark.author = reader.requiredString("author");
    mark.createdAt = reader.requiredDate("createdAt");
    mark.descriptorIds = reader.requiredUuidList("descriptorIds");
    mark.courtNormX = reader.optionalDouble("courtNormX");
    mark.courtNormY = reader.optionalDouble("courtNormY");
    mark.iaSegmentationPassId = reader.optionalUuid("iaSegmentationPassId");
    mark.linkedPlayId = reader.optionalUuid("linkedPlayId");
    mark.linkedPlaybookId = reader.optionalUuid("linkedPlaybookId");
    return mark;
}

Json Mark::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["mediaId"] = jsonFromUuid(mediaId);
    json["tInMs"] = tInMs;
    json["tOutMs"] = tOutMs;
    json["categoryId"] = jsonFromUuid(categoryId);
    json["note"] = note;
    json["author"] = author;
    json["createdAt"] = jsonFromDate(createdAt);
    json["descriptorIds"] = jsonArray(descriptorIds, jsonFromUuid);
    putOptional(json, "courtNormX", courtNormX);
    putOptional(json, "courtNormY", courtNormY);
    putOptional(json, "iaSegmentationPassId", iaSegmentationPassId, jsonFromUuid);
    putOptional(json, "linkedPlayId", linkedPlayId, jsonFromUuid);
    putOptional(json, "linkedPlaybookId", linkedPlaybookId, jsonFromUuid);
    return json;
}

namespace {

template <class Tag> Tag tagFromJson(const Json& json)
{
    const JsonReader reader(json);
    Tag tag;
    tag.id = reader.requiredUuid("id");
    tag.name = reader.requiredString("name");
    tag.colorHex = reader.requiredString("colorHex");
    return tag;
}

template <class Tag> Json tagToJson(const Tag& tag)
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(tag.id);
    json["name"] = tag.name;
    json["colorHex"] = tag.colorHex;
    return json;
}

} // namespace

Category Category::fromJson(const Json& json)
{
    return tagFromJson<Category>(json);
}

Json Category::toJson() const
{
    return tagToJson(*this);
}

Descriptor Descriptor::fromJson(const Json& json)
{
    return tagFromJson<Descriptor>(json);
}

Json Descriptor::toJson() const
{
    return tagToJson(*this);
}
