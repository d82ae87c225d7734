#pragma once

#include "court/CourtChartSnapshot.h"
#include "court/CourtChartStyle.h"

#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <optional>

class CourtHeatmapLayerCache;
class QPainter;

// The court card of the shot chart and of its exported image: a rounded card with a soft shadow
// holding the half-court picture with one marker per shot or the heat map.
struct CourtChartCard {
    static constexpr double courtSide = 420.0;
    static constexpr double padding = 14.0;
    static constexpr double cardSide = courtSide + 2 * padding; // 448
    static constexpr double markerBox = 36.0;

    // Where a shot's marker is centred on a court of `side`: each coordinate clamped to 0...1,
    // x mirrored (x = 0 is the right edge), y downwards.
    static QPointF markerCentre(const QPointF& norm, double side = courtSide);

    // The court area inside a card box whose top-left corner is `cardOrigin`.
    static QRectF courtRect(const QPointF& cardOrigin);

    struct Content {
        CourtShotChartDisplayMode mode = CourtShotChartDisplayMode::scatter;
        const QList<CourtChartSnapshot::ShotSample>* samples = nullptr;
        std::optional<QUuid> highlightedId;
        // Draws the heat map from this cache; a layer is made for the call when none is given.
        CourtHeatmapLayerCache* heatmapCache = nullptr;
        double pixelRatio = 1.0;
    };

    static void paint(QPainter& painter, const QPointF& cardOrigin, const Content& content);

    // The id of the topmost marker whose 36 × 36 box holds `point` (court coordinates), so a
    // later shot wins over an earlier one.
    static std::optional<QUuid> markerAt(const QList<CourtChartSnapshot::ShotSample>& samples,
                                         const QPointF& pointInCourt);
};
