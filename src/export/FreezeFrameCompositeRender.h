#pragma once

#include "model/DetailedEditConfig.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class QPainter;

// The captured picture of a freeze frame; a null image when the bytes are absent or do not decode
// (the picture then shows nothing and no error is raised).
QImage decodeFreezeFramePicture(const std::optional<QByteArray>& imageData);

// The largest rectangle with the canvas's proportions that fits `area`, centred (a canvas height
// under 1 counts as 1); empty when the area or the result is under 1 point on a side.
QRectF freezeFrameFittedDrawRect(const QRectF& area, QSizeF canvasSize);

// Draws objects (unit coordinates) inside the fitted rectangle of `area`, later ones on top.
void paintFreezeFrameCanvasOverlay(QPainter& painter, const QRectF& area,
                                   const QList<FreezeFrameObject>& objects, QSizeF canvasSize);

// The overlay as a widget laid over a picture: it draws the objects and lets every click through.
class FreezeFrameObjectCanvasOverlay : public QWidget {
    Q_OBJECT
public:
    explicit FreezeFrameObjectCanvasOverlay(QWidget* parent = nullptr);

    void setObjects(const QList<FreezeFrameObject>& objects, QSizeF canvasSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<FreezeFrameObject> m_objects;
    QSizeF m_canvasSize;
};

// The finished picture of one freeze frame: black, the captured picture fitted with its own
// proportions, the normalised objects fitted with the canvas's. The picture is decoded and the
// objects normalised once, when the render is made; export renders it at the canvas size x 2.
class FreezeFrameCompositeRender {
public:
    explicit FreezeFrameCompositeRender(const DetailedFreezeFrame& freeze);

    void paint(QPainter& painter, const QRectF& area) const;
    // The picture at canvas size x scale; null for a canvas that is empty, not finite or larger
    // than 16384 pixels on a side at that scale.
    QImage render(double scale = 2.0) const;

    const QImage& picture() const { return m_picture; }
    const QList<FreezeFrameObject>& objects() const { return m_objects; }
    QSizeF canvasSize() const { return m_canvasSize; }

private:
    QImage m_picture;
    QList<FreezeFrameObject> m_objects;
    QSizeF m_canvasSize;
};
