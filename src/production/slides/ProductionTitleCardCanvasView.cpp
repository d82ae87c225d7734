#include "production/slides/ProductionTitleCardCanvasView.h"

#include "platform/Localization.h"
#include "production/slides/SlideSheetParts.h"
#include "production/slides/TitleCardImageLoader.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QSizeF kTextMinSize{72, 22};
constexpr QSizeF kImageMinSize{36, 36};
constexpr double kChipOffsetX = -4;
constexpr double kChipOffsetY = -22;

// What of a card decides its pictures.
struct PictureSources {
    QList<std::tuple<QUuid, std::optional<QUrl>, std::optional<QByteArray>>> layers;
    std::optional<QUrl> cardImageURL;
    bool operator==(const PictureSources&) const = default;
};

PictureSources pictureSourcesOf(const ProductionTitleCardConfig& config)
{
    PictureSources sources;
    for (const ProductionTitleCardLayer& layer : config.layers.value_or(QList<ProductionTitleCardLayer>()))
        if (layer.kind == ProductionTitleCardLayerKind::importedImage)
            sources.layers.append({layer.id, layer.imageURL, layer.imageBookmarkData});
    sources.cardImageURL = config.importedImageURL;
    return sources;
}

bool isImageKind(ProductionTitleCardLayerKind kind)
{
    return kind != ProductionTitleCardLayerKind::text;
}

} // namespace

ProductionTitleCardCanvasView::ProductionTitleCardCanvasView(QWidget* parent)
    : QWidget(parent),
      m_renderer(ProductionTitleCardConfig(), ProductionStaticSlideLayout::preview, 1.0),
      m_loader(new TitleCardImageLoader(this))
{
    setObjectName(QStringLiteral("titleCardCanvas"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_loader, &TitleCardImageLoader::imagesChanged, this, [this] {
        applyPictures();
        emit picturesChanged();
    });
}

void ProductionTitleCardCanvasView::rebuildRenderer(const ProductionTitleCardConfig& config)
{
    m_renderer = TitleCardRenderer(config, m_layout, m_exportScale);
    m_renderer.setSecondaryColor(uiColor(UiColor::secondary, palette()));
    applyPictures();
}

void ProductionTitleCardCanvasView::applyPictures()
{
    // Pictures belong to layer ids; ids of layers derived anew no longer match and show missing
    // until the pictures are read for them.
    m_renderer.setImportedImages(m_loader->images());
    m_renderer.setPendingImages(m_loader->pending());
    update();
}

void ProductionTitleCardCanvasView::setConfig(const ProductionTitleCardConfig& config)
{
    if (config == m_renderer.config())
        return;
    // A card without stored layers gets new layer ids with every value: its pictures are read
    // again for them (from the cache).
    const bool picturesMoved = pictureSourcesOf(config) != pictureSourcesOf(m_renderer.config()) ||
                               !config.layers || config.layers->isEmpty();
    rebuildRenderer(config);
    if (picturesMoved && isVisible())
        reloadImportedImages();
}

void ProductionTitleCardCanvasView::setSlideLayout(ProductionStaticSlideLayout layout)
{
    if (m_layout == layout)
        return;
    m_layout = layout;
    rebuildRenderer(m_renderer.config());
}

void ProductionTitleCardCanvasView::setExportScale(double scale)
{
    if (m_exportScale == scale)
        return;
    m_exportScale = scale;
    rebuildRenderer(m_renderer.config());
}

void ProductionTitleCardCanvasView::setEditing(bool editing)
{
    m_isEditing = editing;
    m_drag.reset();
    update();
}

void ProductionTitleCardCanvasView::setSelectedLayerId(const std::optional<QUuid>& layerId)
{
    m_selectedLayerId = layerId;
    update();
}

void ProductionTitleCardCanvasView::reloadImportedImages()
{
    m_loader->load(m_renderer.config(), m_renderer.layers());
}

const QHash<QUuid, QImage>& ProductionTitleCardCanvasView::importedImages() const
{
    return m_loader->images();
}

bool ProductionTitleCardCanvasView::isLoadingImages() const
{
    return m_loader->isLoading();
}

QList<TitleCardManipulableElement> ProductionTitleCardCanvasView::elements() const
{
    QList<TitleCardManipulableElement> result;
    if (!m_isEditing || !m_renderer.hasCustomLayout())
        return result;
    const QSizeF canvas = QSizeF(size());
    for (const ProductionTitleCardLayer& layer : m_renderer.layers()) {
        TitleCardManipulableElement element;
        element.layerId = layer.id;
        element.rect = titleCardRectForFrame(layer.frame, canvas);
        element.isSelected = m_selectedLayerId == layer.id;
        element.label = titleCardLayerName(layer);
        element.minSize = isImageKind(layer.kind) ? kImageMinSize : kTextMinSize;
        element.lockAspectRatio = isImageKind(layer.kind);
        result.append(element);
    }
    return result;
}

void ProductionTitleCardCanvasView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reloadImportedImages();
}

void ProductionTitleCardCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QList<TitleCardManipulableElement> edited = elements();
    if (edited.isEmpty()) {
        m_renderer.paint(painter, QSizeF(size()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_renderer.paintBackground(painter, QSizeF(size()));
    const QList<TitleCardRenderer::Placement> placements =
        m_renderer.placements(QSizeF(size()), painter.device());
    for (qsizetype i = 0; i < placements.size() && i < edited.size(); ++i)
        paintElement(painter, placements.at(i), edited.at(i));
}

void ProductionTitleCardCanvasView::paintElement(QPainter& painter,
                                                 const TitleCardRenderer::Placement& placement,
                                                 const TitleCardManipulableElement& element) const
{
    const QRectF box = element.box();
    painter.save();
    painter.setClipRect(box);
    m_renderer.paintLayer(painter, placement);
    painter.restore();

    painter.save();
    const double line = element.isSelected ? 2.0 : 1.0;
    const QColor outline = element.isSelected
                               ? uiColor(UiColor::accent, palette())
                               : uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.16);
    painter.setPen(QPen(outline, line));
    painter.setBrush(Qt::NoBrush);
    const double inset = line / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset),
                            TitleCardManipulableElement::outlineRadius,
                            TitleCardManipulableElement::outlineRadius);
    if (element.isSelected) {
        const QFont chipFont = [] {
            QFont font = uiFont(UiTextStyle::caption2);
            font.setWeight(QFont::DemiBold);
            return font;
        }();
        const QString text = localizedIfKey(element.label);
        const QFontMetricsF metrics(chipFont);
        const QRectF chip(box.left() + kChipOffsetX, box.top() + kChipOffsetY,
                          metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(uiMaterialFill(UiMaterial::ultraThin, palette()));
        painter.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        painter.setFont(chipFont);
        painter.setPen(uiColor(UiColor::primary, palette()));
        painter.drawText(chip, Qt::AlignCenter, text);
        for (TitleCardCornerAnchor corner : allTitleCardCornerAnchors()) {
            const QPointF centre = element.knobCentre(corner);
            const double radius = TitleCardManipulableElement::knobVisual / 2;
            painter.setBrush(uiColor(UiColor::controlBackground, palette()));
            painter.setPen(QPen(uiColor(UiColor::accent, palette()), 1.5));
            painter.drawEllipse(centre, radius, radius);
        }
    }
    painter.restore();
}

void ProductionTitleCardCanvasView::mousePressEvent(QMouseEvent* event)
{
    m_drag.reset();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    const QList<TitleCardManipulableElement> edited = elements();
    for (const TitleCardManipulableElement& element : edited) {
        if (const auto corner = element.knobAt(point)) {
            m_drag = TitleCardElementDrag::onKnob(element, *corner, point);
            return;
        }
    }
    // The front-most layer under the pointer.
    for (auto element = edited.crbegin(); element != edited.crend(); ++element) {
        if (element->bodyContains(point)) {
            m_drag = TitleCardElementDrag::onBody(*element, point);
            return;
        }
    }
}

void ProductionTitleCardCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag) {
        updateCursor(event->position());
        return;
    }
    const QUuid layerId = m_drag->layerId();
    const TitleCardElementDrag::Change change = m_drag->moved(event->position());
    if (change.selects && onSelectLayer)
        onSelectLayer(layerId);
    if (change.rect)
        writeLayerRect(layerId, *change.rect);
}

void ProductionTitleCardCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag || event->button() != Qt::LeftButton)
        return;
    const QUuid layerId = m_drag->layerId();
    const TitleCardElementDrag::Change change = m_drag->released(event->position());
    m_drag.reset();
    if (change.selects && onSelectLayer)
        onSelectLayer(layerId);
}

void ProductionTitleCardCanvasView::writeLayerRect(const QUuid& layerId, const QRectF& rect)
{
    if (onUpdateLayerFrame)
        onUpdateLayerFrame(layerId, titleCardFrameForRect(rect, QSizeF(size())));
}

void ProductionTitleCardCanvasView::updateCursor(QPointF point)
{
    const QList<TitleCardManipulableElement> edited = elements();
    for (const TitleCardManipulableElement& element : edited) {
        if (const auto corner = element.knobAt(point)) {
            const bool falling = *corner == TitleCardCornerAnchor::topLeft ||
                                 *corner == TitleCardCornerAnchor::bottomRight;
            setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
            return;
        }
    }
    for (const TitleCardManipulableElement& element : edited) {
        if (element.bodyContains(point)) {
            setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    unsetCursor();
}
