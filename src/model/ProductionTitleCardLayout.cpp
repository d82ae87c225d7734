#include "model/ProductionTitleCardConfig.h"

#include "model/ProductionTitleCardNewLayer.h"
#include "model/StringNormalization.h"

#include <algorithm>

namespace {

using Frame = ProductionTitleCardElementFrame;
using Layer = ProductionTitleCardLayer;
using LayerKind = ProductionTitleCardLayerKind;
using Point = ProductionTitleCardLayoutPoint;

constexpr double kMinWidth = 0.06;
constexpr double kMinHeight = 0.04;
constexpr double kMaxExtent = 0.96;
constexpr double kMinFactor = 0.35;
constexpr double kMaxFactor = 2.0;

constexpr double kImageSide = 0.16;
constexpr double kTitleHeight = 0.11;
constexpr double kSubtitleHeight = 0.075;
constexpr double kTitleWidth = 0.82;
constexpr double kSubtitleWidth = 0.78;
constexpr Point kImageCenter{0.5, 0.3};
constexpr Point kTitleCenter{0.5, 0.52};
constexpr Point kSubtitleCenter{0.5, 0.68};

double limited(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

double sizeFactor(const std::optional<double>& factor)
{
    return limited(factor.value_or(1.0), kMinFactor, kMaxFactor);
}

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

struct TextPart {
    const std::optional<Frame>& stored;
    const std::optional<Point>& center;
    Point defaultCenter;
    const std::optional<double>& factor;
    double standardHeight;
    double width;
};

Frame textFrame(const TextPart& part)
{
    if (part.stored)
        return part.stored->clampedToCard();
    const double height =
        std::min(std::max(sizeFactor(part.factor) * part.standardHeight, kMinHeight), kMaxExtent);
    const Point center = part.center.value_or(part.defaultCenter);
    double x = limited(center.x, 0.04, 0.96);
    x = limited(x, part.width / 2, 1 - part.width / 2);
    double y = limited(center.y, 0.04, 0.96);
    y = limited(y, height / 2, 1 - height / 2);
    return Frame{x, y, part.width, height};
}

Layer textLayer(const QString& text, const std::optional<QString>& colorHex, const Frame& frame)
{
    Layer layer = newTitleCardLayer(LayerKind::text, frame);
    layer.text = text;
    layer.textColorHex = colorHex;
    return layer;
}

QList<Layer> layersOfKind(const QList<Layer>& layers, LayerKind kind)
{
    QList<Layer> result;
    for (const Layer& layer : layers) {
        if (layer.kind == kind)
            result.append(layer);
    }
    return result;
}

} // namespace

Frame ProductionTitleCardElementFrame::clampedToCard() const
{
    const double w = limited(width, kMinWidth, kMaxExtent);
    const double h = limited(height, kMinHeight, kMaxExtent);
    return Frame{limited(centerX, w / 2, 1 - w / 2), limited(centerY, h / 2, 1 - h / 2), w, h};
}

// --- Queries ---------------------------------------------------------------------------------

bool ProductionTitleCardConfig::hasCustomLayout() const
{
    return usesCustomLayout.value_or(false) || (layers && !layers->isEmpty()) || logoPosition ||
           titlePosition || subtitlePosition;
}

Frame ProductionTitleCardConfig::legacyImageFrame() const
{
    if (imageFrame)
        return imageFrame->clampedToCard();
    const double side = sizeFactor(imageScale) * kImageSide;
    const Point center = logoPosition.value_or(kImageCenter);
    return Frame{limited(center.x, 0.04, 0.96), limited(center.y, 0.04, 0.96), side, side}
        .clampedToCard();
}

Frame ProductionTitleCardConfig::legacyTitleFrame() const
{
    return textFrame(
        {titleFrame, titlePosition, kTitleCenter, titleFontScale, kTitleHeight, kTitleWidth});
}

Frame ProductionTitleCardConfig::legacySubtitleFrame() const
{
    return textFrame({subtitleFrame, subtitlePosition, kSubtitleCenter, subtitleFontScale,
                      kSubtitleHeight, kSubtitleWidth});
}

QList<Layer> ProductionTitleCardConfig::legacyLayers() const
{
    QList<Layer> result;
    const auto source = imageSource;
    if (source == ProductionTitleCardImageSource::imported) {
        if (importedImageURL || importedImageBookmarkData) {
            Layer picture = newTitleCardLayer(LayerKind::importedImage, legacyImageFrame());
            picture.imageURL = importedImageURL;
            picture.imageBookmarkData = importedImageBookmarkData;
            picture.imageFilename = importedImageFilename;
            result.append(picture);
        }
    } else if (source == ProductionTitleCardImageSource::brandLogo || (!source && includeLogo)) {
        result.append(newTitleCardLayer(LayerKind::brandLogo, legacyImageFrame()));
    }
    result.append(textLayer(title, titleColorHex, legacyTitleFrame()));
    if (!isBlank(subtitle))
        result.append(textLayer(*subtitle, subtitleColorHex ? subtitleColorHex : titleColorHex,
                                legacySubtitleFrame()));
    return result;
}

QList<Layer> ProductionTitleCardConfig::effectiveLayers() const
{
    if (!layers || layers->isEmpty())
        return legacyLayers();
    QList<Layer> result = *layers;
    for (Layer& layer : result)
        layer.frame = layer.frame.clampedToCard();
    return result;
}

bool ProductionTitleCardConfig::hasVisibleText() const
{
    const QList<Layer> drawn = effectiveLayers();
    return std::any_of(drawn.cbegin(), drawn.cend(), [](const Layer& layer) {
        return layer.kind == LayerKind::text && !isBlank(layer.text);
    });
}

// --- Rewriting -------------------------------------------------------------------------------

void ProductionTitleCardConfig::materializeLayers()
{
    if (layers && !layers->isEmpty())
        return;
    layers = legacyLayers();
    usesCustomLayout = true;
}

void ProductionTitleCardConfig::normalizeLayerFrames()
{
    materializeLayers();
    for (Layer& layer : *layers)
        layer.frame = layer.frame.clampedToCard();
    syncLegacyFieldsFromLayers();
}

void ProductionTitleCardConfig::syncLegacyFieldsFromLayers()
{
    const QList<Layer> drawn = effectiveLayers();
    const QList<Layer> texts = layersOfKind(drawn, LayerKind::text);
    if (!texts.isEmpty()) {
        if (texts[0].text)
            title = texts[0].text->trimmed();
        titleColorHex = texts[0].textColorHex;
        titleFrame = texts[0].frame;
    }
    if (texts.size() >= 2) {
        subtitle = texts[1].text;
        subtitleColorHex = texts[1].textColorHex;
        subtitleFrame = texts[1].frame;
    } else {
        subtitle.reset();
    }

    const QList<Layer> crests = layersOfKind(drawn, LayerKind::brandLogo);
    const QList<Layer> pictures = layersOfKind(drawn, LayerKind::importedImage);
    includeLogo = !crests.isEmpty();
    if (!crests.isEmpty())
        imageFrame = crests[0].frame;
    if (!pictures.isEmpty()) {
        importedImageURL = pictures[0].imageURL;
        importedImageBookmarkData = pictures[0].imageBookmarkData;
        importedImageFilename = pictures[0].imageFilename;
        if (crests.isEmpty()) {
            imageSource = ProductionTitleCardImageSource::imported;
            imageFrame = pictures[0].frame;
        }
    } else {
        importedImageURL.reset();
        importedImageBookmarkData.reset();
        importedImageFilename.reset();
        if (crests.isEmpty()) {
            imageSource = ProductionTitleCardImageSource::none;
            imageFrame.reset();
        } else {
            imageSource = ProductionTitleCardImageSource::brandLogo;
        }
    }
    syncLegacyPositionsFromFrames();
}

void ProductionTitleCardConfig::syncLegacyPositionsFromFrames()
{
    if (imageFrame) {
        logoPosition = Point{imageFrame->centerX, imageFrame->centerY};
        imageScale = limited(imageFrame->width / kImageSide, kMinFactor, kMaxFactor);
    }
    if (titleFrame) {
        titlePosition = Point{titleFrame->centerX, titleFrame->centerY};
        titleFontScale = limited(titleFrame->height / kTitleHeight, kMinFactor, kMaxFactor);
    }
    if (subtitleFrame) {
        subtitlePosition = Point{subtitleFrame->centerX, subtitleFrame->centerY};
        subtitleFontScale =
            limited(subtitleFrame->height / kSubtitleHeight, kMinFactor, kMaxFactor);
    }
}

void ProductionTitleCardConfig::fillLegacyFrames()
{
    const bool showsPicture = imageSource == ProductionTitleCardImageSource::brandLogo ||
                              imageSource == ProductionTitleCardImageSource::imported ||
                              (!imageSource && includeLogo);
    if (!imageFrame && showsPicture)
        imageFrame = legacyImageFrame();
    if (!titleFrame)
        titleFrame = legacyTitleFrame();
    if (!subtitleFrame && !isBlank(subtitle))
        subtitleFrame = legacySubtitleFrame();
}

// --- Normal form -----------------------------------------------------------------------------

bool ProductionTitleCardConfig::importedImageNeedsBookmark() const
{
    return imageSource == ProductionTitleCardImageSource::imported && !importedImageBookmarkData &&
           importedImageURL;
}

void ProductionTitleCardConfig::normalize(const std::optional<QByteArray>& importedImageBookmark)
{
    titleFontScale = sizeFactor(titleFontScale);
    subtitleFontScale = sizeFactor(subtitleFontScale);
    imageScale = sizeFactor(imageScale);

    backgroundColorHex = normalizedOptionalString(backgroundColorHex);
    titleColorHex = normalizedOptionalString(titleColorHex);
    subtitleColorHex = normalizedOptionalString(subtitleColorHex);

    if (imageSource == ProductionTitleCardImageSource::imported) {
        includeLogo = false;
        if (importedImageNeedsBookmark() && importedImageBookmark) {
            importedImageBookmarkData = *importedImageBookmark;
            importedImageFilename = importedImageURL->fileName();
        }
    } else {
        if (imageSource)
            includeLogo = imageSource == ProductionTitleCardImageSource::brandLogo;
        importedImageURL.reset();
        importedImageBookmarkData.reset();
        importedImageFilename.reset();
    }

    materializeLayers();
    normalizeLayerFrames();
    fillLegacyFrames();
    for (auto* frame : {&imageFrame, &titleFrame, &subtitleFrame}) {
        if (*frame)
            **frame = (*frame)->clampedToCard();
    }
    syncLegacyPositionsFromFrames();
}

ProductionTitleCardConfig
ProductionTitleCardConfig::makeDefault(const QString& title, const std::optional<QString>& subtitle)
{
    const QString white = QStringLiteral("#FFFFFF");
    QList<Layer> layers{newTitleCardLayer(LayerKind::brandLogo, Frame{0.5, 0.3, 0.16, 0.16}),
                        textLayer(title, white, Frame{0.5, 0.52, 0.82, 0.11})};
    if (!isBlank(subtitle))
        layers.append(textLayer(*subtitle, white, Frame{0.5, 0.68, 0.78, 0.075}));

    ProductionTitleCardConfig card;
    card.title = title;
    card.subtitle = subtitle;
    card.includeLogo = true;
    card.backgroundColorHex = QStringLiteral("#000000");
    card.titleColorHex = white;
    card.imageSource = ProductionTitleCardImageSource::brandLogo;
    card.layers = layers;
    card.usesCustomLayout = true;
    card.normalize();
    return card;
}
