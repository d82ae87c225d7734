#include "export/TitleCardRenderer.h"

#include "model/HexColor.h"
#include "platform/Localization.h"
#include "ui/BrandingViews.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDefaultTextScale = 0.68;
constexpr double kMinTextScale = 0.35;
constexpr double kMaxTextScale = 1.0;
constexpr double kSmallestTextSize = 11.0;
constexpr int kMaxCustomTextLines = 6;
constexpr double kPlaceholderSymbolScale = 0.28;
constexpr double kTitleCardPlaceholderSpacing = 6.0;

const QString kPlaceholderText = QStringLiteral("Imagen no disponible");

QRectF centredBox(QPointF centre, QSizeF size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                  size.height());
}

} // namespace

double titleCardLayerOpacity(const ProductionTitleCardLayer& layer)
{
    const double opacity = layer.opacity.value_or(1.0);
    if (std::isnan(opacity))
        return 1.0;
    return std::clamp(opacity, 0.0, 1.0);
}

TitleCardRenderer::TitleCardRenderer(const ProductionTitleCardConfig& config,
                                     ProductionStaticSlideLayout layout, double exportScale)
    : m_config(config), m_layers(config.effectiveLayers()), m_layout(layout),
      m_exportScale(std::isfinite(exportScale) && exportScale > 0 ? exportScale : 1.0)
{
    for (const ProductionTitleCardLayer& layer : m_layers) {
        if (layer.kind == ProductionTitleCardLayerKind::text) {
            m_firstTextLayerId = layer.id;
            break;
        }
    }
}

double TitleCardRenderer::stackedTextBaseSize() const
{
    return (isProjectionLayout(m_layout) ? 64.0 : 50.0) * m_exportScale;
}

double TitleCardRenderer::stackedSpacing() const
{
    return (isProjectionLayout(m_layout) ? 32.0 : 16.0) * m_exportScale;
}

double TitleCardRenderer::stackedCrestSide() const
{
    return (isProjectionLayout(m_layout) ? 120.0 : 80.0) * m_exportScale;
}

double TitleCardRenderer::stackedImageSide() const
{
    return 120.0 * m_exportScale;
}

double TitleCardRenderer::textScale(const ProductionTitleCardLayer& layer) const
{
    const double scale = layer.textFontScale.value_or(kDefaultTextScale);
    if (std::isnan(scale))
        return kDefaultTextScale;
    return std::clamp(scale, kMinTextScale, kMaxTextScale);
}

bool TitleCardRenderer::isFirstTextLayer(const QUuid& id) const
{
    return m_firstTextLayerId == id;
}

QList<TitleCardRenderer::Placement> TitleCardRenderer::placements(QSizeF size,
                                                                  const QPaintDevice* device) const
{
    return hasCustomLayout() ? customPlacements(size, device) : stackedPlacements(size, device);
}

QList<TitleCardRenderer::Placement>
TitleCardRenderer::customPlacements(QSizeF size, const QPaintDevice* device) const
{
    QList<Placement> result;
    const double smallest = kSmallestTextSize * m_exportScale;
    for (const ProductionTitleCardLayer& layer : m_layers) {
        Placement placement;
        placement.layer = layer;
        placement.isFirstTextLayer = isFirstTextLayer(layer.id);
        placement.opacity = titleCardLayerOpacity(layer);
        const double w = size.width() * layer.frame.width;
        const double h = size.height() * layer.frame.height;
        placement.box = QRectF(size.width() * layer.frame.centerX - w / 2,
                               size.height() * layer.frame.centerY - h / 2, w, h);
        switch (layer.kind) {
        case ProductionTitleCardLayerKind::text:
            if (const QString text = layer.text.value_or(QString()); !text.isEmpty()) {
                const double pointSize = std::max(h * textScale(layer), smallest);
                const QFont font =
                    titleCardLayerFont(pointSize, layer, placement.isFirstTextLayer, device);
                placement.text = fitTitleCardText(text, font, pointSize, placement.box.size(),
                                                  kMaxCustomTextLines, kMinTextScale, device);
            }
            break;
        case ProductionTitleCardLayerKind::brandLogo:
            break;
        case ProductionTitleCardLayerKind::importedImage:
            placement.showsPlaceholder =
                !m_images.contains(layer.id) && !m_pending.contains(layer.id);
            placement.drawsNothing = !m_images.contains(layer.id) && m_pending.contains(layer.id);
            break;
        }
        result.append(placement);
    }
    return result;
}

QList<TitleCardRenderer::Placement>
TitleCardRenderer::stackedPlacements(QSizeF size, const QPaintDevice* device) const
{
    QList<Placement> result;
    const double smallest = kSmallestTextSize * m_exportScale;
    double totalHeight = 0;
    for (const ProductionTitleCardLayer& layer : m_layers) {
        Placement placement;
        placement.layer = layer;
        placement.isFirstTextLayer = isFirstTextLayer(layer.id);
        placement.opacity = titleCardLayerOpacity(layer);
        QSizeF natural;
        switch (layer.kind) {
        case ProductionTitleCardLayerKind::text: {
            const double pointSize = std::max(stackedTextBaseSize() * textScale(layer), smallest);
            const QFont font =
                titleCardLayerFont(pointSize, layer, placement.isFirstTextLayer, device);
            const TitleCardTextFit fit = layOutTitleCardText(layer.text.value_or(QString()), font,
                                                             pointSize, size.width(), device);
            natural = fit.size;
            placement.text = fit;
            break;
        }
        case ProductionTitleCardLayerKind::brandLogo:
            natural = QSizeF(stackedCrestSide(), stackedCrestSide());
            break;
        case ProductionTitleCardLayerKind::importedImage:
            if (!m_images.contains(layer.id)) {
                // No picture: the layer takes no place in the stack.
                placement.drawsNothing = true;
                result.append(placement);
                continue;
            }
            natural = QSizeF(stackedImageSide(), stackedImageSide());
            break;
        }
        placement.box = QRectF(QPointF(0, 0), natural);
        totalHeight += natural.height();
        result.append(placement);
    }
    int shown = 0;
    for (const Placement& placement : result)
        shown += placement.drawsNothing ? 0 : 1;
    totalHeight += stackedSpacing() * std::max(shown - 1, 0);
    double top = (size.height() - totalHeight) / 2;
    for (Placement& placement : result) {
        if (placement.drawsNothing)
            continue;
        const QSizeF natural = placement.box.size();
        placement.box = QRectF((size.width() - natural.width()) / 2, top, natural.width(),
                               natural.height());
        top += natural.height() + stackedSpacing();
    }
    return result;
}

void TitleCardRenderer::paintBackground(QPainter& painter, QSizeF size) const
{
    painter.fillRect(QRectF(QPointF(0, 0), size),
                     colorFromHex(m_config.resolvedBackgroundColorHex()));
}

void TitleCardRenderer::paintLayer(QPainter& painter, const Placement& placement) const
{
    if (placement.drawsNothing)
        return;
    if (placement.showsPlaceholder) {
        paintPlaceholder(painter, placement.box);
        return;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * placement.opacity);
    switch (placement.layer.kind) {
    case ProductionTitleCardLayerKind::text:
        if (placement.text) {
            const QFont font = titleCardLayerFont(placement.text->pointSize, placement.layer,
                                                  placement.isFirstTextLayer, painter.device());
            painter.setPen(colorFromHex(placement.layer.resolvedTextColorHex()));
            paintTitleCardText(painter, *placement.text, font, placement.box);
        }
        break;
    case ProductionTitleCardLayerKind::brandLogo:
        paintCrest(painter, placement.box);
        break;
    case ProductionTitleCardLayerKind::importedImage:
        if (const auto image = m_images.constFind(placement.layer.id); image != m_images.cend())
            paintPicture(painter, *image, placement.box);
        break;
    }
    painter.restore();
}

void TitleCardRenderer::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintBackground(painter, size);
    for (const Placement& placement : placements(size, painter.device()))
        paintLayer(painter, placement);
    painter.restore();
}

QImage TitleCardRenderer::render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    painter.end();
    return image;
}

void TitleCardRenderer::paintCrest(QPainter& painter, const QRectF& box) const
{
    const double side = std::min(box.width(), box.height());
    paintQuillmereLogoImageFrame(painter, centredBox(box.center(), QSizeF(side, side)), m_crest);
}

void TitleCardRenderer::paintPicture(QPainter& painter, const QImage& image,
                                     const QRectF& box) const
{
    if (image.isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(centredBox(box.center(), fitted), image);
}

void TitleCardRenderer::paintPlaceholder(QPainter& painter, const QRectF& box) const
{
    const double symbolSize = std::min(box.width(), box.height()) * kPlaceholderSymbolScale;
    const QFont caption = uiFont(UiTextStyle::caption);
    const QFontMetricsF metrics(caption, painter.device());
    const QString text = localizedAppString(kPlaceholderText);
    const double height = symbolSize + kTitleCardPlaceholderSpacing + metrics.height();
    const double top = box.center().y() - height / 2;
    painter.save();
    uiPaintSymbol(painter,
                  QRectF(box.center().x() - symbolSize / 2, top, symbolSize, symbolSize),
                  QStringLiteral("photo.badge.exclamationmark"), m_secondary);
    painter.setFont(caption);
    painter.setPen(m_secondary);
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(box.center().x() - width / 2,
                             top + symbolSize + kTitleCardPlaceholderSpacing + metrics.ascent()),
                     text);
    painter.restore();
}
