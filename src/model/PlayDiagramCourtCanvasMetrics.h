#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// The court square and the line sizes every diagram drawer shares.

// The square, centred in the space given, in which a step is drawn. A normalised court point
// (x, y) lies at (offX + x * side, offY + y * side): one factor for both axes, no clamping.
struct PlayDiagramCourtSquare {
    double side = 0.0;
    double offX = 0.0;
    double offY = 0.0;

    static PlayDiagramCourtSquare inSpace(QSizeF space);
    QPointF canvasPoint(double normX, double normY) const;
    QPointF canvasPoint(QPointF norm) const;
    // The inverse: the normalised point of a canvas point inside the square (edges included),
    // each coordinate clamped to 0...1; none outside it and for a square without area.
    std::optional<QPointF> normalizedPoint(QPointF canvasPoint) const;
};

struct PlayDiagramCourtLineStyle {
    // Line sizes in points. s = max(strokeExportScale, 1) * max(compactScale, 0.35).
    struct StrokeMetrics {
        double lineWidth = 0.0;
        double arrowHeadLen = 0.0;
        double arrowHeadWidth = 0.0; // half the base, axis to each corner
        double screenBarHalf = 0.0;
        double zigzagAmplitude = 0.0;
        double zigzagWavelength = 0.0;
        QList<double> dashPattern; // dash, gap
    };

    static StrokeMetrics strokeMetrics(double compactScale, double strokeExportScale);
};

// Sizes of player tokens (points); the stroke drawers reuse them to keep lines off tokens.
struct PlayDiagramTokenSizes {
    // max(8, side / 220 * fontSize * compactScale)
    static double labelFontSize(double side, double fontSize, double compactScale);
    // max(8 * compactScale, labelFontSize * k), k = 0.58 up to two characters as the user
    // sees them, else 0.52.
    static double tokenRadius(double labelFontSize, const QString& label, double compactScale);
    // Normalised distance that keeps a line end off a token: (0.75 * lineWidth + radius) / side.
    static double tokenClearance(double tokenRadius, double lineWidth, double side);
    // Characters as the user sees them (an emoji or accented letter counts once).
    static int visibleCharacterCount(const QString& label);
};

// A scale factor that is not a number counts as the neutral 1.
double playDiagramFiniteScale(double value);
