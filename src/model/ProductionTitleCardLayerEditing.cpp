#include "model/ProductionTitleCardConfig.h"

#include "model/ProductionTitleCardNewLayer.h"

#include <algorithm>

namespace {

using CardFrame = ProductionTitleCardElementFrame;
using CardLayer = ProductionTitleCardLayer;
using CardLayerKind = ProductionTitleCardLayerKind;

constexpr CardFrame kNewTextFrame{0.5, 0.5, 0.62, 0.075};
constexpr CardFrame kNewPictureFrame{0.5, 0.3, 0.16, 0.16};

// Stores the layers when the card has none, then finds the first layer with the id (-1: none).
qsizetype materializedLayerIndex(ProductionTitleCardConfig& card, const QUuid& layerId)
{
    card.materializeLayers();
    const auto found = std::find_if(card.layers->begin(), card.layers->end(),
                                    [&](const CardLayer& layer) { return layer.id == layerId; });
    return found == card.layers->end() ? -1 : qsizetype(found - card.layers->begin());
}

CardLayer* materializedLayer(ProductionTitleCardConfig& card, const QUuid& layerId)
{
    const qsizetype index = materializedLayerIndex(card, layerId);
    return index < 0 ? nullptr : &(*card.layers)[index];
}

} // namespace

QList<CardLayer> ProductionTitleCardConfig::materializedLayers()
{
    materializeLayers();
    return effectiveLayers();
}

void ProductionTitleCardConfig::setLayerFrame(const QUuid& layerId, const CardFrame& frame)
{
    if (CardLayer* layer = materializedLayer(*this, layerId)) {
        layer->frame = frame.clampedToCard();
        syncLegacyFieldsFromLayers();
    }
}

void ProductionTitleCardConfig::setLayerText(const QUuid& layerId, const QString& text)
{
    if (CardLayer* layer = materializedLayer(*this, layerId)) {
        layer->text = text;
        syncLegacyFieldsFromLayers();
    }
}

void ProductionTitleCardConfig::setLayerTextColorHex(const QUuid& layerId, const QString& colorHex)
{
    if (CardLayer* layer = materializedLayer(*this, layerId)) {
        layer->textColorHex = colorHex;
        syncLegacyFieldsFromLayers();
    }
}

void ProductionTitleCardConfig::setLayerTextFontName(const QUuid& layerId,
                                                     const std::optional<QString>& fontName)
{
    if (CardLayer* layer = materializedLayer(*this, layerId))
        layer->textFontName = fontName;
}

void ProductionTitleCardConfig::setLayerTextFontWeight(
    const QUuid& layerId, const std::optional<PlayDiagramFontWeight>& fontWeight)
{
    if (CardLayer* layer = materializedLayer(*this, layerId))
        layer->textFontWeight = fontWeight;
}

void ProductionTitleCardConfig::setLayerOpacity(const QUuid& layerId, double opacity)
{
    if (CardLayer* layer = materializedLayer(*this, layerId))
        layer->opacity = std::min(std::max(opacity, 0.0), 1.0);
}

void ProductionTitleCardConfig::setLayerTextFontScale(const QUuid& layerId, double fontScale)
{
    if (CardLayer* layer = materializedLayer(*this, layerId))
        layer->textFontScale = std::min(std::max(fontScale, 0.35), 1.0);
}

void ProductionTitleCardConfig::replaceLayerImage(const QUuid& layerId, const QUrl& url,
                                                  const QByteArray& bookmarkData,
                                                  const QString& filename)
{
    CardLayer* layer = materializedLayer(*this, layerId);
    if (!layer || layer->kind != CardLayerKind::importedImage)
        return;
    layer->imageURL = url;
    layer->imageBookmarkData = bookmarkData;
    layer->imageFilename = filename;
    syncLegacyFieldsFromLayers();
}

void ProductionTitleCardConfig::moveLayerForward(const QUuid& layerId)
{
    const qsizetype index = materializedLayerIndex(*this, layerId);
    if (index < 0 || index + 1 >= layers->size())
        return;
    layers->swapItemsAt(index, index + 1);
    syncLegacyFieldsFromLayers();
}

void ProductionTitleCardConfig::moveLayerBackward(const QUuid& layerId)
{
    const qsizetype index = materializedLayerIndex(*this, layerId);
    if (index <= 0)
        return;
    layers->swapItemsAt(index, index - 1);
    syncLegacyFieldsFromLayers();
}

void ProductionTitleCardConfig::addTextLayer(const QString& text)
{
    materializeLayers();
    usesCustomLayout = true;
    CardLayer layer = newTitleCardLayer(CardLayerKind::text, kNewTextFrame);
    layer.text = text;
    layer.textColorHex = titleColorHex;
    layers->append(layer);
    syncLegacyFieldsFromLayers();
}

void ProductionTitleCardConfig::addImportedImageLayer(const QUrl& url,
                                                      const QByteArray& bookmarkData,
                                                      const QString& filename)
{
    materializeLayers();
    usesCustomLayout = true;
    CardLayer layer = newTitleCardLayer(CardLayerKind::importedImage, kNewPictureFrame);
    layer.imageURL = url;
    layer.imageBookmarkData = bookmarkData;
    layer.imageFilename = filename;
    layers->append(layer);
    syncLegacyFieldsFromLayers();
}

void ProductionTitleCardConfig::ensureBrandLogoLayer()
{
    materializeLayers();
    const bool hasCrest = std::any_of(layers->cbegin(), layers->cend(), [](const CardLayer& layer) {
        return layer.kind == CardLayerKind::brandLogo;
    });
    if (hasCrest)
        return;
    if (!includeLogo && imageSource != ProductionTitleCardImageSource::brandLogo)
        return;
    layers->prepend(newTitleCardLayer(CardLayerKind::brandLogo,
                                      imageFrame.value_or(kNewPictureFrame).clampedToCard()));
    syncLegacyFieldsFromLayers();
}
