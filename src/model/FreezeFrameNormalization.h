#pragma once

#include "model/FreezeFrameEvent.h"

#include <QList>

// Objects of older freeze frames hold canvas points instead of canvas fractions. These find such
// objects and convert them with the canvas size of their freeze frame (in points).

// False for a canvas not larger than 1 x 1 or an empty list; true as soon as one object still
// holds canvas points.
bool freezeFrameObjectsNeedNormalization(const QList<FreezeFrameObject>& objects,
                                         double canvasWidth, double canvasHeight);

// Same length and order; objects in canvas points are converted, the others taken unchanged.
QList<FreezeFrameObject> normalizedFreezeFrameObjects(const QList<FreezeFrameObject>& objects,
                                                      double canvasWidth, double canvasHeight);
