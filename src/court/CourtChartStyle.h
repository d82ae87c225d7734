#pragma once

#include "court/CourtShotOutcome.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// The shot chart's two looks: one O/X marker per shot, or the density heat map.
enum class CourtShotChartDisplayMode { scatter, heatmap };

QList<CourtShotChartDisplayMode> allCourtShotChartDisplayModes();
QString rawValue(CourtShotChartDisplayMode mode); // "scatter", "heatmap"
std::optional<CourtShotChartDisplayMode> courtShotChartDisplayModeFromRawValue(const QString& text);

// The palette shared by the chart, its shot list, the legend and the exported image.
struct CourtChartColors {
    static const QColor& courtCardFill();
    static const QColor& shotListFill();
    static const QColor& hairlineBorderColor(); // black at 6 %
    static const QColor& chartTextGrey();
    static const QColor& madeShotGreen();
    static const QColor& missedShotRed();
};

// Texts shown through the platform's own lookup ("Baja", "O", "X", "%"): the table's text when
// it has one, the key itself otherwise.
QString courtPlatformText(const QString& key);

// Draws the glyph of an outcome centred on `centre`: a green ring (15 pt), a red X (15 pt) or a
// small orange dot with a grey rim (9 pt). It never reaches beyond 9 pt from the centre.
void paintShotOutcomeGlyph(QPainter& painter, CourtShotOutcome outcome, const QPointF& centre);

// The heat-map scale: "Baja", a 128 × 10 gradient bar and "court.alta.densidad", 8 apart.
struct CourtDensityLegend {
    static constexpr double barWidth = 128.0;
    static constexpr double barHeight = 10.0;
    static constexpr double spacing = 8.0;

    // Colours of the bar at t = 0.05, 0.35, 0.65 and 1.0, opacity included.
    static QList<QColor> gradientStops();
    static QSizeF size();
    // Paints the row with its top-left corner at `origin`.
    static void paint(QPainter& painter, const QPointF& origin);
};
