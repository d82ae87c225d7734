#include "marking/MarkingViewerLayout.h"

#include <algorithm>
#include <cmath>

QRectF MarkingViewerLayout::fittedPicture(const QSizeF& area, double aspect)
{
    const double W = area.width();
    const double H = area.height();
    if (W <= 0 || H <= 0 || !std::isfinite(aspect) || aspect <= 0)
        return QRectF(0, 0, std::max(0.0, W), std::max(0.0, H));
    if (aspect >= W / H)
        return QRectF(0, (H - W / aspect) / 2, W, W / aspect);
    return QRectF((W - aspect * H) / 2, 0, aspect * H, H);
}

MarkingOverlayPreviewLayout MarkingViewerLayout::overlayPreview(const QSizeF& block, double aspect,
                                                                double horizontalPercent,
                                                                double verticalPercent)
{
    MarkingOverlayPreviewLayout layout;
    if (block.width() <= 0 || block.height() <= 0 || !std::isfinite(aspect) || aspect <= 0)
        layout.picture = QRectF(0, 0, 1, 1);
    else
        layout.picture = fittedPicture(block, aspect);
    const QRectF& p = layout.picture;
    layout.scale = std::clamp(p.width() / 1920.0, 0.25, 6.0);
    const double hp = std::isfinite(horizontalPercent) ? horizontalPercent : 0.0;
    const double vp = std::isfinite(verticalPercent) ? verticalPercent : 0.0;
    const double ox =
        std::max(p.x(), std::min(p.x() + p.width() - 1, p.x() + p.width() * hp / 100));
    const double oy =
        std::max(p.y(), std::min(p.y() + p.height() - 1, p.y() + p.height() * vp / 100));
    layout.origin = QPointF(ox, oy);
    layout.availableWidth = std::max(0.0, p.x() + p.width() - ox);
    layout.availableHeight = std::max(0.0, p.y() + p.height() - oy);
    return layout;
}
