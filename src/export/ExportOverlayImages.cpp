#include "export/ExportOverlayImages.h"

#include "export/DetailedEditReplayBadge.h"
#include "export/FreezeFrameCompositeRender.h"
#include "export/OverlayMetadataRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

double layoutScale(QSize renderSize)
{
    return std::min(std::max(renderSize.width() / 1920.0, 0.25), 6.0);
}

// A picture drawn at several pixels per point, brought to the output pixels it covers: the
// encoder blends overlays pixel for pixel, so the sharp rasterisation is averaged down once here.
QImage atOutputPixels(const QImage& drawn, QSize pixels)
{
    if (drawn.isNull() || pixels.isEmpty())
        return {};
    QImage scaled = drawn.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    scaled.setDevicePixelRatio(1);
    return scaled;
}

} // namespace

std::optional<ExportOverlay> StyledExportOverlayImages::textBox(const OverlayTexts& texts,
                                                                const OverlayStyleSettings& style,
                                                                QSize renderSize,
                                                                const PictureRect& picture) const
{
    // The picture rectangle stands for the source: same proportions, so the renderer finds the
    // same rectangle inside the render.
    const QSizeF pictureSize(picture.width, picture.height);
    const std::optional<OverlayMetadataBoxImage> box = overlayMetadataBoxImage(
        style, texts.category, texts.descriptors, texts.note, QSizeF(renderSize), pictureSize);
    if (!box || box->image.isNull())
        return std::nullopt;
    const QRect frame(QPoint(int(std::lround(box->frame.x())), int(std::lround(box->frame.y()))),
                      QSize(std::max(1, int(std::lround(box->frame.width()))),
                            std::max(1, int(std::lround(box->frame.height())))));
    ExportOverlay overlay;
    overlay.image = atOutputPixels(box->image, frame.size());
    if (overlay.image.isNull())
        return std::nullopt;
    overlay.position = frame.topLeft();
    return overlay;
}

QImage StyledExportOverlayImages::replayBadge(const OverlayStyleSettings& style,
                                              QSize renderSize) const
{
    const double scale = replayBadgeScale(layoutScale(renderSize));
    const QSizeF size = replayBadgeSize(style, scale);
    const QImage drawn =
        replayBadgeImage(style, renderSize.width(), false, layoutScale(renderSize));
    return atOutputPixels(drawn, QSize(std::max(1, int(std::lround(size.width()))),
                                       std::max(1, int(std::lround(size.height())))));
}

QImage StyledExportOverlayImages::freezeComposite(const DetailedFreezeFrame& freeze) const
{
    // The drawings need a canvas to be placed on; without one the captured picture is the still.
    if (freeze.canvasSize.width > 1 && freeze.canvasSize.height > 1) {
        const QImage rendered = FreezeFrameCompositeRender(freeze).render(2.0);
        if (!rendered.isNull())
            return rendered;
    }
    return decodeFreezeFramePicture(freeze.capturedImageData);
}
