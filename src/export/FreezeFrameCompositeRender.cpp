#include "export/FreezeFrameCompositeRender.h"

#include "export/FreezeFrameObjectShape.h"
#include "model/FreezeFrameNormalization.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kMaximumRenderSide = 16384.0;

bool isFiniteSize(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height());
}

} // namespace

QImage decodeFreezeFramePicture(const std::optional<QByteArray>& imageData)
{
    if (!imageData || imageData->isEmpty())
        return {};
    return QImage::fromData(*imageData);
}

QRectF freezeFrameFittedDrawRect(const QRectF& area, QSizeF canvasSize)
{
    const double w = area.width();
    const double h = area.height();
    if (!(w >= 1.0 && h >= 1.0) || !isFiniteSize(canvasSize) || !std::isfinite(w) ||
        !std::isfinite(h))
        return {};
    const double r = canvasSize.width() / std::max(canvasSize.height(), 1.0);
    const QSizeF draw = r < w / h ? QSizeF(r * h, h) : QSizeF(w, w / r);
    if (!(draw.width() >= 1.0 && draw.height() >= 1.0))
        return {};
    return QRectF(area.center().x() - draw.width() / 2, area.center().y() - draw.height() / 2,
                  draw.width(), draw.height());
}

void paintFreezeFrameCanvasOverlay(QPainter& painter, const QRectF& area,
                                   const QList<FreezeFrameObject>& objects, QSizeF canvasSize)
{
    const QRectF draw = freezeFrameFittedDrawRect(area, canvasSize);
    if (draw.isEmpty())
        return;
    painter.save();
    painter.translate(draw.topLeft());
    for (const FreezeFrameObject& object : objects)
        FreezeFrameObjectShapeView{object, draw.size()}.paint(painter);
    painter.restore();
}

FreezeFrameObjectCanvasOverlay::FreezeFrameObjectCanvasOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void FreezeFrameObjectCanvasOverlay::setObjects(const QList<FreezeFrameObject>& objects,
                                                QSizeF canvasSize)
{
    m_objects = objects;
    m_canvasSize = canvasSize;
    update();
}

void FreezeFrameObjectCanvasOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFreezeFrameCanvasOverlay(painter, rect(), m_objects, m_canvasSize);
}

FreezeFrameCompositeRender::FreezeFrameCompositeRender(const DetailedFreezeFrame& freeze)
    : m_picture(decodeFreezeFramePicture(freeze.capturedImageData)),
      m_objects(normalizedFreezeFrameObjects(freeze.objects, freeze.canvasSize.width,
                                             freeze.canvasSize.height)),
      m_canvasSize(freeze.canvasSize.width, freeze.canvasSize.height)
{
}

void FreezeFrameCompositeRender::paint(QPainter& painter, const QRectF& area) const
{
    painter.fillRect(area, Qt::black);
    if (!m_picture.isNull()) {
        const QRectF pictureRect = freezeFrameFittedDrawRect(area, QSizeF(m_picture.size()));
        if (!pictureRect.isEmpty()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pictureRect, m_picture);
            painter.restore();
        }
    }
    paintFreezeFrameCanvasOverlay(painter, area, m_objects, m_canvasSize);
}

QImage FreezeFrameCompositeRender::render(double scale) const
{
    const double width = m_canvasSize.width() * scale;
    const double height = m_canvasSize.height() * scale;
    if (!(width >= 1.0 && height >= 1.0 && width <= kMaximumRenderSide &&
          height <= kMaximumRenderSide))
        return {};
    QImage image(int(std::lround(width)), int(std::lround(height)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.scale(image.width() / m_canvasSize.width(), image.height() / m_canvasSize.height());
    paint(painter, QRectF(QPointF(0, 0), m_canvasSize));
    return image;
}
