#include "diagram/playback/PlayDiagramStepThumbnails.h"

#include "model/PlayDiagramCourtCanvas.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

QImage PlayDiagramStepThumbnailCache::thumbnail(const PlayStep& step, int side, double compactScale,
                                                const PlayDiagramThumbnailStyle& style,
                                                double devicePixelRatio)
{
    side = std::clamp(side, 1, 4096);
    const auto found = m_entries.constFind(step.id);
    if (found != m_entries.cend() && found->side == side && found->compactScale == compactScale &&
        found->devicePixelRatio == devicePixelRatio && found->style == style && found->step == step)
        return found->image;
    const int pixels = std::max(1, int(std::lround(side * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    PlayDiagramCourtCanvas canvas;
    canvas.step = step;
    canvas.courtStyle = style.courtStyle;
    canvas.showAllPlayerCircles = style.showAllPlayerCircles;
    canvas.defaultPlayerColorHex = style.defaultPlayerColorHex;
    canvas.defaultLineColorHex = style.defaultLineColorHex;
    canvas.typography = style.typography;
    canvas.compactScale = compactScale;
    canvas.strokeExportScale = 1;
    canvas.ballStyle = PlayDiagramBallStyle::orange;
    QPainter painter(&image);
    canvas.paint(painter, QSizeF(side, side));
    painter.end();
    ++m_renderCount;
    m_entries.insert(step.id, Entry{step, side, compactScale, devicePixelRatio, style, image});
    return image;
}

void PlayDiagramStepThumbnailCache::keepOnly(const QList<PlayStep>& steps)
{
    QSet<QUuid> shown;
    for (const PlayStep& step : steps)
        shown.insert(step.id);
    m_entries.removeIf([&](const auto& entry) { return !shown.contains(entry.key()); });
}
