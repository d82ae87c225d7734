#include "storage/IPadLoggerPayload.h"

#include "model/JsonCoding.h"

IPadLoggerCategory IPadLoggerCategory::fromJson(const Json& json)
{
    const JsonReader reader(json);
    return {reader.requiredString("id"), reader.requiredString("name"),
            reader.requiredString("colorHex")};
}

IPadLoggerMark IPadLoggerMark::fromJson(const Json& json)
{
    const JsonReader reader(json);
    IPadLoggerMark mark;
    mark.id = reader.requiredString("id");
    mark.note = reader.requiredString("note");
    mark.tInMs = reader.requiredInt("tInMs");
    mark.tOutMs = reader.requiredInt("tOutMs");
    mark.author = reader.requiredString("author");
    mark.createdAt = reader.requiredDouble("createdAt");
    mark.categoryId = reader.optionalString("categoryId");
    mark.descriptorIds = reader.optionalStringList("descriptorIds");
    return mark;
}

IPadLoggerPayload IPadLoggerPayload::fromJson(const Json& json)
{
    const JsonReader reader(json);
    IPadLoggerPayload payload;
    payload.version = reader.requiredString("version");
    payload.videoFilename = reader.optionalString("videoFilename");
    payload.categories = reader.optionalList<IPadLoggerCategory>("categories");
    payload.descriptors = reader.optionalList<IPadLoggerDescriptor>("descriptors");
    payload.marks = reader.requiredList<IPadLoggerMark>("marks");
    return payload;
}

std::optional<IPadLoggerPayload> IPadLoggerPayload::recognize(const QByteArray& data)
{
    const std::optional<Json> parsed = parseJsonDocumentIfValid(data);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    try {
        IPadLoggerPayload payload = fromJson(*parsed);
        if (payload.version != u"1.0" || payload.marks.isEmpty())
            return std::nullopt;
        return payload;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
