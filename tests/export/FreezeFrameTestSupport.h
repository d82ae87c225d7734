#pragma once

// Small builders for the freeze-frame tests.

#include "export/FreezeFrameEditorContext.h"
#include "export/FreezeFrameGeometry.h"
#include "model/DetailedEditConfig.h"
#include "model/FreezeFrameEvent.h"
#include "support/QtPrinting.h"

#include <QImage>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <ostream>

#include <gtest/gtest.h>

// The short names the freeze-frame tests write their cases with.
using Type = FreezeFrameObjectType;
using Tool = FreezeFrameTool;
using Corner = FreezeFrameResizeCorner;
using Edge = FreezeFrameResizeEdge;

// Messages of failed checks name the values.
inline std::ostream& operator<<(std::ostream& out, const QString& value)
{
    return out << value.toStdString();
}
inline std::ostream& operator<<(std::ostream& out, QPointF value)
{
    return out << '(' << value.x() << ", " << value.y() << ')';
}
inline std::ostream& operator<<(std::ostream& out, QSizeF value)
{
    return out << value.width() << " x " << value.height();
}
inline std::ostream& operator<<(std::ostream& out, const QRectF& value)
{
    return out << value.topLeft() << ' ' << value.size();
}

inline FreezeFrameObject freezeObject(FreezeFrameObjectType type, double x, double y, double w,
                                      double h, const QString& color = QStringLiteral("#FF0000"))
{
    FreezeFrameObject object;
    object.id = QUuid::createUuid();
    object.type = type;
    object.position = {x, y};
    object.size = {w, h};
    object.colorHex = color;
    return object;
}

inline DetailedFreezeFrame freezeFrameWith(const QList<FreezeFrameObject>& objects,
                                           double canvasWidth = 1000, double canvasHeight = 500)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.durationMs = 3000;
    freeze.objects = objects;
    freeze.canvasSize = {canvasWidth, canvasHeight};
    return freeze;
}

// Whether a pixel is close to a colour (antialiased edges differ a little).
inline bool nearColor(QRgb pixel, QColor expected, int tolerance = 40)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

inline QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}
