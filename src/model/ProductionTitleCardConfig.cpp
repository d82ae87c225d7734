#include "model/ProductionTitleCardConfig.h"

#include "model/JsonCoding.h"

namespace {

constexpr EnumText<ProductionTitleCardImageSource> kImageSources[] = {
    {ProductionTitleCardImageSource::none, "none"},
    {ProductionTitleCardImageSource::brandLogo, "brandLogo"},
    {ProductionTitleCardImageSource::imported, "imported"},
};

constexpr EnumText<ProductionTitleCardLayerKind> kLayerKinds[] = {
    {ProductionTitleCardLayerKind::text, "text"},
    {ProductionTitleCardLayerKind::brandLogo, "brandLogo"},
    {ProductionTitleCardLayerKind::importedImage, "importedImage"},
};

QString trimmedOrEmpty(const std::optional<QString>& value)
{
    return value ? value->trimmed() : QString();
}

std::optional<PlayDiagramFontWeight> optionalWeight(const JsonReader& reader, const char* key)
{
    if (!reader.hasValue(key))
        return std::nullopt;
    return decodingAt(QString::fromUtf8(key),
                      [&] { return playDiagramFontWeightFromJson(*reader.find(key)); });
}

std::optional<PlayDiagramFontDesign> optionalDesign(const JsonReader& reader, const char* key)
{
    if (!reader.hasValue(key))
        return std::nullopt;
    return decodingAt(QString::fromUtf8(key),
                      [&] { return playDiagramFontDesignFromJson(*reader.find(key)); });
}

template <class T> void putRecord(Json& json, const char* key, const std::optional<T>& value)
{
    if (value)
        json[key] = value->toJson();
}

} // namespace

QList<ProductionTitleCardImageSource> allProductionTitleCardImageSources()
{
    return {ProductionTitleCardImageSource::none, ProductionTitleCardImageSource::brandLogo,
            ProductionTitleCardImageSource::imported};
}

QList<ProductionTitleCardLayerKind> allProductionTitleCardLayerKinds()
{
    return {ProductionTitleCardLayerKind::text, ProductionTitleCardLayerKind::brandLogo,
            ProductionTitleCardLayerKind::importedImage};
}

QString storedText(ProductionTitleCardImageSource value)
{
    return QString::fromLatin1(enumText<ProductionTitleCardImageSource>(value, kImageSources));
}

QString storedText(ProductionTitleCardLayerKind value)
{
    return QString::fromLatin1(enumText<ProductionTitleCardLayerKind>(value, kLayerKinds));
}

std::optional<ProductionTitleCardImageSource>
productionTitleCardImageSourceFromText(const QString& text)
{
    return enumFromText<ProductionTitleCardImageSource>(text, kImageSources);
}

std::optional<ProductionTitleCardLayerKind>
productionTitleCardLayerKindFromText(const QString& text)
{
    return enumFromText<ProductionTitleCardLayerKind>(text, kLayerKinds);
}

QString titleKey(ProductionTitleCardLayerKind value)
{
    switch (value) {
    case ProductionTitleCardLayerKind::text:
        return QStringLiteral("diagram.texto");
    case ProductionTitleCardLayerKind::brandLogo:
        return QStringLiteral("production.logo");
    case ProductionTitleCardLayerKind::importedImage:
        return QStringLiteral("production.imagen");
    }
    return QString();
}

// --- Point and frame -------------------------------------------------------------------------

ProductionTitleCardLayoutPoint ProductionTitleCardLayoutPoint::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionTitleCardLayoutPoint point;
    point.x = reader.requiredDouble("x");
    point.y = reader.requiredDouble("y");
    return point;
}

Json ProductionTitleCardLayoutPoint::toJson() const
{
    Json json = Json::object();
    json["x"] = jsonFromDouble(x);
    json["y"] = jsonFromDouble(y);
    return json;
}

ProductionTitleCardElementFrame ProductionTitleCardElementFrame::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionTitleCardElementFrame frame;
    frame.centerX = reader.requiredDouble("centerX");
    frame.centerY = reader.requiredDouble("centerY");
    frame.width = reader.requiredDouble("width");
    frame.height = reader.requiredDouble("height");
    return frame;
}

Json ProductionTitleCardElementFrame::toJson() const
{
    Json json = Json::object();
    json["centerX"] = jsonFromDouble(centerX);
    json["centerY"] = jsonFromDouble(centerY);
    json["width"] = jsonFromDouble(width);
    json["height"] = jsonFromDouble(height);
    return json;
}

// --- Layer -----------------------------------------------------------------------------------

ProductionTitleCardLayer ProductionTitleCardLayer::fromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionTitleCardLayer layer;
    layer.id = reader.requiredUuid("id");
    layer.kind = reader.requiredEnum<ProductionTitleCardLayerKind>("kind", kLayerKinds,
                                                                   "ProductionTitleCardLayerKind");
    layer.text = reader.optionalString("text");
    layer.textColorHex = reader.optionalString("textColorHex");
    layer.textFontName = reader.optionalString("textFontName");
    layer.textFontWeight = optionalWeight(reader, "textFontWeight");
    layer.textFontDesign = optionalDesign(reader, "textFontDesign");
    layer.imageURL = reader.optionalUrl("imageURL");
    layer.imageBookmarkData = reader.optionalBytes("imageBookmarkData");
    layer.imageFilename = reader.optionalString("imageFilename");
    layer.opacity = reader.optionalDouble("opacity");
    layer.textFontScale = reader.optionalDouble("textFontScale");
    layer.frame = reader.requiredRecord<ProductionTitleCardElementFrame>("frame");
    return layer;
}

Json ProductionTitleCardLayer::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["kind"] = enumText<ProductionTitleCardLayerKind>(kind, kLayerKinds);
    putOptional(json, "text", text);
    putOptional(json, "textColorHex", textColorHex);
    putOptional(json, "textFontName", textFontName);
    putOptional(json, "textFontWeight", textFontWeight,
                [](PlayDiagramFontWeight weight) { return ::toJson(weight); });
    putOptional(json, "textFontDesign", textFontDesign,
                [](PlayDiagramFontDesign design) { return ::toJson(design); });
    putOptional(json, "imageURL", imageURL, jsonFromUrl);
    putOptional(json, "imageBookmarkData", imageBookmarkData, jsonFromBytes);
    putOptional(json, "imageFilename", imageFilename);
    putOptional(json, "opacity", opacity);
    putOptional(json, "textFontScale", textFontScale);
    json["frame"] = frame.toJson();
    return json;
}

std::optional<QString> ProductionTitleCardLayer::ownName() const
{
    switch (kind) {
    case ProductionTitleCardLayerKind::text: {
        const QString trimmed = trimmedOrEmpty(text);
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }
    case ProductionTitleCardLayerKind::brandLogo:
        return std::nullopt;
    case ProductionTitleCardLayerKind::importedImage:
        return imageFilename;
    }
    return std::nullopt;
}

QString ProductionTitleCardLayer::resolvedTextColorHex() const
{
    const QString trimmed = trimmedOrEmpty(textColorHex);
    return trimmed.isEmpty() ? QStringLiteral("#FFFFFF") : trimmed;
}

// --- Card ------------------------------------------------------------------------------------

ProductionTitleCardConfig ProductionTitleCardConfig::fromJson(const Json& json)
{
    using Point = ProductionTitleCardLayoutPoint;
    using Frame = ProductionTitleCardElementFrame;
    const JsonReader reader(json);
    ProductionTitleCardConfig card;
    card.title = reader.requiredString("title");
    card.subtitle = reader.optionalString("subtitle");
    card.includeLogo = reader.requiredBool("includeLogo");
    card.backgroundColorHex = reader.optionalString("backgroundColorHex");
    card.titleColorHex = reader.optionalString("titleColorHex");
    card.subtitleColorHex = reader.optionalString("subtitleColorHex");
    card.titleFontScale = reader.optionalDouble("titleFontScale");
    card.subtitleFontScale = reader.optionalDouble("subtitleFontScale");
    card.imageSource = reader.optionalEnum<ProductionTitleCardImageSource>(
        "imageSource", kImageSources, "ProductionTitleCardImageSource");
    card.importedImageURL = reader.optionalUrl("importedImageURL");
    card.importedImageBookmarkData = reader.optionalBytes("importedImageBookmarkData");
    card.importedImageFilename = reader.optionalString("importedImageFilename");
    card.layers = reader.optionalList<ProductionTitleCardLayer>("layers");
    card.logoPosition = reader.optionalRecord<Point>("logoPosition");
    card.titlePosition = reader.optionalRecord<Point>("titlePosition");
    card.subtitlePosition = reader.optionalRecord<Point>("subtitlePosition");
    card.imageFrame = reader.optionalRecord<Frame>("imageFrame");
    card.titleFrame = reader.optionalRecord<Frame>("titleFrame");
    card.subtitleFrame = reader.optionalRecord<Frame>("subtitleFrame");
    card.imageScale = reader.optionalDouble("imageScale");
    card.usesCustomLayout = reader.optionalBool("usesCustomLayout");
    return card;
}

Json ProductionTitleCardConfig::toJson() const
{
    Json json = Json::object();
    json["title"] = title;
    putOptional(json, "subtitle", subtitle);
    json["includeLogo"] = includeLogo;
    putOptional(json, "backgroundColorHex", backgroundColorHex);
    putOptional(json, "titleColorHex", titleColorHex);
    putOptional(json, "subtitleColorHex", subtitleColorHex);
    putOptional(json, "titleFontScale", titleFontScale);
    putOptional(json, "subtitleFontScale", subtitleFontScale);
    if (imageSource)
        json["imageSource"] = enumText<ProductionTitleCardImageSource>(*imageSource, kImageSources);
    putOptional(json, "importedImageURL", importedImageURL, jsonFromUrl);
    putOptional(json, "importedImageBookmarkData", importedImageBookmarkData, jsonFromBytes);
    putOptional(json, "importedImageFilename", importedImageFilename);
    if (layers)
        json["layers"] = jsonArrayOfRecords(*layers);
    putRecord(json, "logoPosition", logoPosition);
    putRecord(json, "titlePosition", titlePosition);
    putRecord(json, "subtitlePosition", subtitlePosition);
    putRecord(json, "imageFrame", imageFrame);
    putRecord(json, "titleFrame", titleFrame);
    putRecord(json, "subtitleFrame", subtitleFrame);
    putOptional(json, "imageScale", imageScale);
    putOptional(json, "usesCustomLayout", usesCustomLayout);
    return json;
}

QString ProductionTitleCardConfig::resolvedBackgroundColorHex() const
{
    const QString trimmed = trimmedOrEmpty(backgroundColorHex);
    return trimmed.isEmpty() ? QStringLiteral("#000000") : trimmed;
}
