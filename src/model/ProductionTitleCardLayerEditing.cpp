#include "model/ProductionTitleCardConfig.h"

#include <algorithm>

namespace {

using Frame = ProductionTitleCardElementFrame;
using Layer = ProductionTitleCardLayer;
using LayerKind = ProductionTitleCardLayerKind;

constexpr Frame kNewTextFrame{0.5, 0.5, 0.62, 0.075};
constexpr Frame kNewPictureFrame{0.5, 0.3, 0.16, 0.16};

Layer newLayer(LayerKind kind, const Frame& frame)
{
    Layer layer;
    layer.id = QUuid::createUuid();
    layer.kind = kind;
    layer.frame = frame;
    return layer;
}

// Stores the layers when the card has none, then finds the first layer with the id (-1: none).
qsizetype materializedLayerIndex(ProductionTitleCardConfig& card, const QUuid& layerId)
{
    card.materializeLayers();
    const auto found = std::find_if(card.layers->begin(), card.layers->end(),
                                    [&](const Layer& layer) { return layer.id == layerId; });
    return found == card.layers->end() ? -1 : qsizetype(found - card.layers->begin());
}

Layer* materializedLayer(ProductionTitleCardConfig& card, const QUuid& layerId)
{
    const qsizetype index = materializedLayerIndex(card, layerId);
    return index < 0 ? nullptr : &(*card.layers)[index];
}

} // namespace

QList<Layer> ProductionTitleCardConfig::materializedLayers()
{
    materializeLayers();
    return effectiveLayers();
}

void ProductionTitleCardConfig::setLayerFrame(const QUuid& layerId, const Frame& frame)
{
    if (Layer* layer = materializedLayer(*this, layerId)) {
        layer->frame = frame.clampedToCard();
        syncLegacyFieldsFromLayers();
    }
}

void ProductionTitleCardConfig::setLayerText(const QUuid& layerId, const QString& text)
{
    if (Layer* layer = materializedLayer(*this, layerId)) {
        layer->text = text;
        syncLegacyFieldsFromLayers();
    }
}

void ProductionTitleCardConfig::setLayerTextColorHex(const QUuid& layerId, const QString& colorHex)
{
    if (Layer* layer = materializedLayer(*this, layerId)) {
        layer->textColorHex = colorHex;
        syncLegacyFieldsFromLayers();
    }
}

void ProductionTitleCardConfig::setLayerTextFontName(const QUuid& layerId,
                                                     const std::optional<QString>& fontName)
{
    if (Layer* layer = materializedLayer(*this, layerId))
        layer->textFontName = fontName;
}

void ProductionTitleCardConfig::setLayerTextFontWeight(
    const QUuid& layerId, const std::optional<PlayDiagramFontWeight>& fontWeight)
{
    if (Layer* layer = materializedLayer(*this, layerId))
        layer->textFontWeight = fontWeight;
}

void ProductionTitleCardConfig::setLayerOpacity(const QUuid& layerId, double opacity)
{
    if (Layer* layer = materializedLayer(*this, layerId))
        layer->opacity = std::min(std::max(opacity, 0.0), 1.0);
}

void ProductionTitleCardConfig::setLayerTextFontScale(const QUuid& layerId, double fontScale)
{
    if (Layer* layer = materializedLayer(*this, layerId))
        layer->textFontScale = std::min(std::max(fontScale, 0.35), 1.0);
}

void ProductionTitleCardConfig::replaceLayerImage(const QUuid& layerId, const QUrl& url,
                                                  const QByteArray& bookmarkData,
                                                  const QString& filename)
{
    Layer* layer = materializedLayer(*this, layerId);
    if (!layer || layer->kind != LayerKind::importedImage)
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
    Layer layer = newLayer(LayerKind::text, kNewTextFrame);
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
    Layer layer = newLayer(LayerKind::importedImage, kNewPictureFrame);
    layer.imageURL = url;
    layer.imageBookmarkData = bookmarkData;
    layer.imageFilename = filename;
    layers->append(layer);
    syncLegacyFieldsFromLayers();
}

void ProductionTitleCardConfig::ensureBrandLogoLayer()
{
    materializeLayers();
    const bool hasCrest = std::any_of(layers->cbegin(), layers->cend(), [](const Layer& layer) {
        return layer.kind == LayerKind::brandLogo;
    });
    if (hasCrest)
        return;
    if (!includeLogo && imageSource != ProductionTitleCardImageSource::brandLogo)
        return;
    layers->prepend(
        newLayer(LayerKind::brandLogo, imageFrame.value_or(kNewPictureFrame).clampedToCard()));
    syncLegacyFieldsFromLayers();
}
