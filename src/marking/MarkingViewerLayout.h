#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Geometry of the main viewer's picture and of the burnt-in text preview over it, in the video
// block's coordinates (top-left origin).
struct MarkingOverlayPreviewLayout {
    QRectF picture;      // where the picture is shown; (0, 0, 1, 1) for an empty block
    double scale = 0.25; // the picture's width over 1920, within 0.25 to 6
    QPointF origin;      // the text block's top-left corner
    double availableWidth = 0.0;
    double availableHeight = 0.0;
};

class MarkingViewerLayout {
public:
    // The picture of aspect ratio `aspect` (width over height) fitted inside `area`, centred.
    static QRectF fittedPicture(const QSizeF& area, double aspect);
    // `horizontalPercent` and `verticalPercent` place the text block within the picture.
    static MarkingOverlayPreviewLayout overlayPreview(const QSizeF& block, double aspect,
                                                      double horizontalPercent,
                                                      double verticalPercent);
};
