#include "model/PlaybookExportOutline.h"

#include "model/JsonCoding.h"

PlaybookExportPlayReference PlaybookExportPlayReference::fromJson(const Json& json)
{
    JsonReader reader(json);
    return {reader.requiredUuid("id"), reader.requiredUuid("playId")};
}

Json PlaybookExportPlayReference::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["playId"] = jsonFromUuid(playId);
    return json;
}

PlaybookExportSection PlaybookExportSection::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlaybookExportSection section;
    section.id = reader.requiredUuid("id");
    section.name = reader.requiredString("name");
    section.references = reader.requiredList<PlaybookExportPlayReference>("references");
    return section;
}

Json PlaybookExportSection::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["name"] = name;
    json["references"] = jsonArrayOfRecords(references);
    return json;
}

PlaybookExportChapter PlaybookExportChapter::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlaybookExportChapter chapter;
    chapter.id = reader.requiredUuid("id");
    chapter.name = reader.requiredString("name");
    chapter.subtitle = reader.optionalString("subtitle");
    chapter.references = reader.requiredList<PlaybookExportPlayReference>("references");
    chapter.sections = reader.requiredList<PlaybookExportSection>("sections");
    return chapter;
}

Json PlaybookExportChapter::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["name"] = name;
    putOptional(json, "subtitle", subtitle);
    json["references"] = jsonArrayOfRecords(references);
    json["sections"] = jsonArrayOfRecords(sections);
    return json;
}

qint64 PlaybookExportChapter::totalReferenceCount() const
{
    qint64 count = references.size();
    for (const auto& section : sections)
        count += section.references.size();
    return count;
}

PlaybookExportOutline PlaybookExportOutline::fromJson(const Json& json)
{
    JsonReader reader(json);
    return {reader.requiredList<PlaybookExportChapter>("chapters")};
}

Json PlaybookExportOutline::toJson() const
{
    Json json = Json::object();
    json["chapters"] = jsonArrayOfRecords(chapters);
    return json;
}

bool PlaybookExportOutline::sectionsReferencePlay(const QUuid& playId) const
{
    for (const auto& chapter : chapters) {
        for (const auto& section : chapter.sections) {
            for (const auto& reference : section.references) {
                if (reference.playId == playId)
                    return true;
            }
        }
    }
    return false;
}

qint64 PlaybookExportOutline::totalReferenceCount() const
{
    qint64 count = 0;
    for (const auto& chapter : chapters)
        count += chapter.totalReferenceCount();
    return count;
}

void PlaybookExportOutline::moveChapterReferencesIntoSections(const QString& newSectionName)
{
    for (auto& chapter : chapters) {
        if (chapter.references.isEmpty())
            continue;
        if (chapter.sections.isEmpty()) {
            chapter.sections.append({QUuid::createUuid(), newSectionName, chapter.references});
        } else {
            auto& first = chapter.sections.first().references;
            first = chapter.references + first;
        }
        chapter.references.clear();
    }
}
