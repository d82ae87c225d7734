#pragma once

#include "court/CourtChartSnapshot.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <vector>

// The kernel density heat map of a shot chart, laid over the square court picture.

struct CourtHeatmapConstants {
    static constexpr int gridSize = 72;
    static constexpr double bandwidthCells = 1.2;
    static constexpr double cutOffBandwidths = 3.5;
    static constexpr float minimumDrawnDensity = 0.03f;
    static constexpr double densityExponent = 0.88;
    static constexpr double circleRadiusOfCell = 0.95;
    static constexpr double blurRadius = 2.8;
    static constexpr double minimumDrawingSize = 2.0;
};

// n × n unnormalised Gaussian weights in row-major order (row 0 at the top). A sample's grid
// position is ((1 − x)(n − 1), y(n − 1)): x is mirrored like the court markers. Samples whose
// window misses the grid (far outside, infinite or not a number) add nothing.
std::vector<float> kernelDensityGrid(const QList<CourtChartSnapshot::ShotSample>& samples, int n,
                                     double bandwidth);

// The colour of a cell at relative density v (0...1), opacity included.
QColor heatmapCellColor(float relativeDensity);

// The transparent layer of the heat map for a court of `side` points, drawn at `pixelRatio`:
// one circle per cell above the threshold, then blurred; with a corner radius, cut to the court's
// rounded corners so that it can be drawn without a clip. Null when nothing is to be drawn.
QImage renderHeatmapLayer(const QList<CourtChartSnapshot::ShotSample>& samples, double side,
                          double pixelRatio, double cornerRadius = 0.0);

// Keeps the last layer: the grid is computed and the circles drawn only for new samples, a new
// side or a new pixel ratio, so a repaint (hover, highlight) only draws an image.
class CourtHeatmapLayerCache {
public:
    const QImage& layer(const QList<CourtChartSnapshot::ShotSample>& samples, double side,
                        double pixelRatio, double cornerRadius = 0.0);
    void clear();

private:
    QList<CourtChartSnapshot::ShotSample> m_samples;
    double m_side = -1.0;
    double m_pixelRatio = -1.0;
    double m_cornerRadius = 0.0;
    bool m_valid = false;
    QImage m_layer;
};

// Blurs a premultiplied ARGB image in place with a Gaussian of standard deviation `sigmaPixels`
// (three box passes each way); pixels beyond the edges count as transparent.
void blurImageInPlace(QImage& image, double sigmaPixels);
