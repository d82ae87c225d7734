#pragma once

#include "export/SlideLayout.h"
#include "export/TitleCardRenderer.h"
#include "production/slides/TitleCardLayerManipulation.h"

#include <QWidget>

#include <functional>
#include <optional>

class TitleCardImageLoader;

// Draws one title card at the widget's size. While editing, the layers of a card with a custom
// layout can be selected, moved and resized: each change of a drag reports the layer's new,
// clamped frame to the owner, which passes the updated card back; the canvas never changes the
// card itself. Pictures are read when the canvas comes on screen and when the card's picture
// layers or its own picture change, never while drawing.
class ProductionTitleCardCanvasView : public QWidget {
    Q_OBJECT
public:
    explicit ProductionTitleCardCanvasView(QWidget* parent = nullptr);

    void setConfig(const ProductionTitleCardConfig& config);
    const ProductionTitleCardConfig& config() const { return m_renderer.config(); }
    void setSlideLayout(ProductionStaticSlideLayout layout);
    void setExportScale(double scale);
    void setEditing(bool editing);
    void setSelectedLayerId(const std::optional<QUuid>& layerId);
    const std::optional<QUuid>& selectedLayerId() const { return m_selectedLayerId; }

    std::function<void(const QUuid& layerId)> onSelectLayer;
    std::function<void(const QUuid& layerId, const ProductionTitleCardElementFrame& frame)>
        onUpdateLayerFrame;

    // Refills the picture cache from the card (pictures may arrive later: picturesChanged).
    void reloadImportedImages();
    const QHash<QUuid, QImage>& importedImages() const;
    bool isLoadingImages() const;

    const TitleCardRenderer& renderer() const { return m_renderer; }
    // The edited layers at the current size, back first (empty unless editing a custom layout).
    QList<TitleCardManipulableElement> elements() const;

signals:
    void picturesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildRenderer(const ProductionTitleCardConfig& config);
    void applyPictures();
    void writeLayerRect(const QUuid& layerId, const QRectF& rect);
    void paintElement(QPainter& painter, const TitleCardRenderer::Placement& placement,
                      const TitleCardManipulableElement& element) const;
    void updateCursor(QPointF point);

    TitleCardRenderer m_renderer;
    ProductionStaticSlideLayout m_layout = ProductionStaticSlideLayout::preview;
    double m_exportScale = 1.0;
    bool m_isEditing = false;
    std::optional<QUuid> m_selectedLayerId;
    TitleCardImageLoader* m_loader;
    std::optional<TitleCardElementDrag> m_drag;
};
