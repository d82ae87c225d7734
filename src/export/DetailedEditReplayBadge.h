#pragma once

#include "marking/MarkingOverlayTextPainter.h"
#include "storage/StoreSettingsRecords.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <optional>

// The "REPLAY" badge shown during the replay passes of a clip with slow motion: black semibold
// text on yellow, sized by the overlay style and the layout scale of the picture it is drawn on.
// The view form hugs its text; the image form (the export's) is at least 48 x (16 + text size)
// points at the scale. Pure functions; any thread that may paint on a QImage.

// The badge's scale: the layout scale, at least 0.25 (a scale that is not a number counts so).
double replayBadgeScale(double layoutScale);
QFont replayBadgeFont(const OverlayStyleSettings& settings, double layoutScale);

// The view: its size, and its painting with the top-left corner at `origin`.
QSizeF replayBadgeViewSize(const OverlayStyleSettings& settings, double layoutScale);
void paintReplayBadgeView(QPainter& painter, const QPointF& origin,
                          const OverlayStyleSettings& settings, double layoutScale);

// The image: its size in points, the pixel density it is drawn at and the image itself (device
// pixel ratio set to the density). `screenScale` is the main screen's device pixel ratio, used
// only when `useScreenScale` is set (absent: no screen).
QSizeF replayBadgeSize(const OverlayStyleSettings& settings, double layoutScale);
int replayBadgeDensity(double renderWidth, bool useScreenScale,
                       std::optional<double> screenScale = std::nullopt);
QImage replayBadgeImage(const OverlayStyleSettings& settings, double renderWidth,
                        bool useScreenScale, double layoutScale,
                        std::optional<double> screenScale = std::nullopt);

// The texts of a clip with the badge under them (the projection draws them over its video).
QSizeF overlayMetadataWithReplaySize(const MarkingOverlayTextBlock& block, bool showReplay);
void paintOverlayMetadataWithReplay(QPainter& painter, const QPointF& origin,
                                    const MarkingOverlayTextBlock& block, bool showReplay);
