#pragma once

#include "court/CourtChartSnapshot.h"
#include "court/CourtChartStyle.h"

#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;

// The PNG image of a shot chart: a panel of fixed size with the title, the number of shots, the
// filter summaries, the court with markers or heat map, the legend and the share of made shots.
// It shows the shots of the chart's snapshot, so a search that hides shots on screen hides them
// in the image too.
struct CourtShotChartExportComposite {
    QList<CourtChartSnapshot::ShotSample> samples; // the shots to draw, in chart order
    QList<Category> categories;
    QList<Descriptor> descriptors;
    CourtIdSet categoryFilter;
    CourtIdSet descriptorOrFilter;
    CourtIdSet descriptorAndFilter;
    CourtShotChartDisplayMode mode = CourtShotChartDisplayMode::scatter;
    double courtSide = 420.0;
    double panelPad = 14.0;

    static constexpr double width = 480.0;
    static constexpr double scatterHeight = 652.0;
    static constexpr double heatmapHeight = 694.0;
    static constexpr double renderScale = 2.0;

    QSizeF size() const;
    QString categoryFilterSummary() const;
    QString descriptorFilterSummary() const;

    struct ShareTexts {
        QString percentage; // "67 %", or "—" without known outcomes
        QString detail;     // " (2/3)", or empty
    };
    ShareTexts madeShareTexts() const;

    // Paints the panel in points from (0, 0); the heat map is drawn at `pixelRatio`.
    void paint(QPainter& painter, double pixelRatio) const;
    // The panel at twice its size in points, opaque; null when the image cannot be made.
    QImage render() const;
};

// The share of made shots among those with a known outcome (the same texts on screen and in
// the image).
CourtShotChartExportComposite::ShareTexts
courtMadeShareTexts(const QList<CourtChartSnapshot::ShotSample>& samples);

// "Quillmere_pista_calor_2025-03-14_1830.png" or "Quillmere_pista_OX_…".
QString shotChartImageFileName(CourtShotChartDisplayMode mode,
                               const QDateTime& now = QDateTime::currentDateTime());
