#include "model/PlayTextAnnotation.h"

#include "model/JsonCoding.h"

namespace {

// The style keys shared by text boxes and captions, read with the record's own defaults.
template <class Record> void readStyle(const JsonReader& reader, Record& record)
{
    record.colorHex = reader.optionalString("colorHex");
    record.fontSize = reader.doubleOr("fontSize", record.fontSize);
    if (const auto* value = reader.find("fontWeight"); value && !value->is_null())
        record.fontWeight = decodingAt(QStringLiteral("fontWeight"),
                                       [&] { return playDiagramFontWeightFromJson(*value); });
    if (const auto* value = reader.find("fontDesign"); value && !value->is_null())
        record.fontDesign = decodingAt(QStringLiteral("fontDesign"),
                                       [&] { return playDiagramFontDesignFromJson(*value); });
    record.isItalic = reader.boolOr("isItalic", record.isItalic);
    record.isUnderline = reader.boolOr("isUnderline", record.isUnderline);
    if (const auto* value = reader.find("alignment"); value && !value->is_null())
        record.alignment = decodingAt(QStringLiteral("alignment"),
                                      [&] { return playDiagramTextAlignmentFromJson(*value); });
}

template <class Record> void writeStyle(Json& json, const Record& record)
{
    json["fontSize"] = jsonFromDouble(record.fontSize);
    json["fontWeight"] = toJson(record.fontWeight);
    json["fontDesign"] = toJson(record.fontDesign);
    json["isItalic"] = record.isItalic;
    json["isUnderline"] = record.isUnderline;
    json["alignment"] = toJson(record.alignment);
}

template <class Record> PlayDiagramTextStyle styleOf(const Record& record)
{
    return {record.fontSize,    record.fontWeight, record.fontDesign, record.isItalic,
            record.isUnderline, record.colorHex,   record.alignment};
}

template <class Record> void applyStyleTo(Record& record, const PlayDiagramTextStyle& style)
{
    record.fontSize = style.fontSize;
    record.fontWeight = style.fontWeight;
    record.fontDesign = style.fontDesign;
    record.isItalic = style.isItalic;
    record.isUnderline = style.isUnderline;
    record.colorHex = style.colorHex;
    record.alignment = style.alignment;
}

} // namespace

PlayTextAnnotation PlayTextAnnotation::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayTextAnnotation box;
    box.id = reader.requiredUuid("id");
    box.text = reader.stringOr("text", box.text);
    box.normX = reader.requiredDouble("normX");
    box.normY = reader.requiredDouble("normY");
    box.widthNorm = reader.doubleOr("widthNorm", box.widthNorm);
    box.heightNorm = reader.doubleOr("heightNorm", box.heightNorm);
    readStyle(reader, box);
    return box;
}

Json PlayTextAnnotation::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["text"] = text;
    json["normX"] = jsonFromDouble(normX);
    json["normY"] = jsonFromDouble(normY);
    json["widthNorm"] = jsonFromDouble(widthNorm);
    json["heightNorm"] = jsonFromDouble(heightNorm);
    putOptional(json, "colorHex", colorHex);
    writeStyle(json, *this);
    return json;
}

PlayDiagramTextStyle PlayTextAnnotation::style() const
{
    return styleOf(*this);
}
void PlayTextAnnotation::applyStyle(const PlayDiagramTextStyle& style)
{
    applyStyleTo(*this, style);
}

PlayStepCaption PlayStepCaption::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayStepCaption caption;
    caption.text = reader.stringOr("text", caption.text);
    readStyle(reader, caption);
    return caption;
}

Json PlayStepCaption::toJson() const
{
    Json json = Json::object();
    json["text"] = text;
    putOptional(json, "colorHex", colorHex);
    writeStyle(json, *this);
    return json;
}

PlayDiagramTextStyle PlayStepCaption::style() const
{
    return styleOf(*this);
}
void PlayStepCaption::applyStyle(const PlayDiagramTextStyle& style)
{
    applyStyleTo(*this, style);
}
