#pragma once

#include "model/FreezeFrameEvent.h"

#include <QList>

// Freeze-frame objects are stored in unit coordinates of their canvas. Objects of older files and
// of the stand-alone freeze-frame editor hold canvas pixels instead; these find such objects and
// convert them with the canvas size of their freeze frame.

// The pixel guess: a coordinate above 1.05, a size component above 1.05 in magnitude, an x left of
// the canvas by more than 5 % of its width, a text size above 2 or a stroke width above 1.
bool freezeFrameObjectHoldsCanvasPixels(const FreezeFrameObject& object, double canvasWidth);

// False for a canvas not larger than 1 x 1 or an empty list; true as soon as one object still
// holds canvas pixels.
bool freezeFrameObjectsNeedNormalization(const QList<FreezeFrameObject>& objects,
                                         double canvasWidth, double canvasHeight);

// Same length and order; unchanged for a canvas not larger than 1 x 1. Objects in canvas pixels
// are converted; every object then has its position and (line kinds) its end brought into 0...1,
// keeping an end that already lies there in place, box sizes of at most the canvas and a stroke
// width (0.0035 when absent). Values that are not finite become 0 or absent. The result needs no
// further normalisation.
QList<FreezeFrameObject> normalizedFreezeFrameObjects(const QList<FreezeFrameObject>& objects,
                                                      double canvasWidth, double canvasHeight);

// The object brought into the canvas as normalisation leaves it (unit coordinates, no guess).
FreezeFrameObject freezeFrameObjectClampedToCanvas(FreezeFrameObject object);

// Explicit conversions for holders that know their unit (no guess): pixels of a canvas of the
// given size to unit coordinates as normalisation converts a pixel object, and back. Both need a
// canvas larger than 0 x 0; with another size the object comes back clamped or unchanged.
FreezeFrameObject freezeFrameObjectConvertedToUnits(const FreezeFrameObject& object,
                                                    double canvasWidth, double canvasHeight);
FreezeFrameObject freezeFrameObjectConvertedToPixels(const FreezeFrameObject& object,
                                                     double canvasWidth, double canvasHeight);
