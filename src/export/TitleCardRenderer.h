#pragma once

#include "export/SlideLayout.h"
#include "export/TitleCardText.h"
#include "model/ProductionTitleCardConfig.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUuid>

#include <optional>

class QPainter;
class QPaintDevice;

// Draws one title card on any painter: the sheet's canvas, the clip preview, the projection and
// exported video all draw through it, at whatever size they give. A card with a custom layout is
// a stack of free layers placed by their frames; any other card is the default stacked layout,
// sized in points by the layout and the export scale (output height / 1080 in exports, else 1).
//
// The layers are derived once per renderer, so layers made from a card's legacy fields keep one
// set of ids for drawing, images and editing. Pictures are handed in decoded: the renderer reads
// no file, so whoever renders off screen loads them first. Plain painting: any thread may render
// a card whose pictures (crest included) are set.
class TitleCardRenderer {
public:
    TitleCardRenderer(const ProductionTitleCardConfig& config, ProductionStaticSlideLayout layout,
                      double exportScale = 1.0);

    const ProductionTitleCardConfig& config() const { return m_config; }
    const QList<ProductionTitleCardLayer>& layers() const { return m_layers; }
    ProductionStaticSlideLayout layout() const { return m_layout; }
    double exportScale() const { return m_exportScale; }

    // Pictures of imported-image layers by layer id.
    void setImportedImages(const QHash<QUuid, QImage>& images) { m_images = images; }
    const QHash<QUuid, QImage>& importedImages() const { return m_images; }
    // Layers whose pictures are still being read: drawn empty rather than as missing.
    void setPendingImages(const QSet<QUuid>& layerIds) { m_pending = layerIds; }
    // The club crest of brand logo layers; without one the crest view's symbol is drawn (main
    // thread only).
    void setCrest(const std::optional<QImage>& crest) { m_crest = crest; }
    // The secondary text colour of the missing-picture placeholder.
    void setSecondaryColor(const QColor& color) { m_secondary = color; }

    bool hasCustomLayout() const { return m_config.hasCustomLayout(); }

    // Where and how each layer is drawn on a card of `size`, in stacking order (back first).
    struct Placement {
        ProductionTitleCardLayer layer;
        QRectF box;
        bool isFirstTextLayer = false;
        double opacity = 1.0;
        std::optional<TitleCardTextFit> text; // text layers with text
        bool showsPlaceholder = false;        // a custom-layout picture that is missing
        bool drawsNothing = false;            // a stacked-layout picture that is missing
    };
    QList<Placement> placements(QSizeF size, const QPaintDevice* device) const;

    // The card's own colour, over the whole size.
    void paintBackground(QPainter& painter, QSizeF size) const;
    // One layer's content in its box (the opacity applied, except to the placeholder).
    void paintLayer(QPainter& painter, const Placement& placement) const;
    // Background and every layer.
    void paint(QPainter& painter, QSizeF size) const;
    // A new opaque picture of the card at `size` pixels; null only without memory.
    QImage render(QSize size) const;

    // The stacked layout's measures: the text base size, the spacing, the crest side, the
    // picture square.
    double stackedTextBaseSize() const;
    double stackedSpacing() const;
    double stackedCrestSide() const;
    double stackedImageSide() const;

private:
    QList<Placement> customPlacements(QSizeF size, const QPaintDevice* device) const;
    QList<Placement> stackedPlacements(QSizeF size, const QPaintDevice* device) const;
    double textScale(const ProductionTitleCardLayer& layer) const;
    bool isFirstTextLayer(const QUuid& id) const;
    void paintCrest(QPainter& painter, const QRectF& box) const;
    void paintPicture(QPainter& painter, const QImage& image, const QRectF& box) const;
    void paintPlaceholder(QPainter& painter, const QRectF& box) const;

    ProductionTitleCardConfig m_config;
    QList<ProductionTitleCardLayer> m_layers;
    std::optional<QUuid> m_firstTextLayerId;
    ProductionStaticSlideLayout m_layout;
    double m_exportScale;
    QHash<QUuid, QImage> m_images;
    QSet<QUuid> m_pending;
    std::optional<QImage> m_crest;
    QColor m_secondary{0x8e, 0x8e, 0x93};
};

// The drawn opacity of a layer: its own held to 0...1, opaque when unset or not a number.
double titleCardLayerOpacity(const ProductionTitleCardLayer& layer);
