#pragma once

#include "marking/MarkingOverlayTextPainter.h"
#include "storage/StoreSettingsRecords.h"

#include <QFont>
#include <QPaintDevice>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The burnt-in text box of a clip (category, descriptors, note) in the overlay style: the lines,
// the box as the screens draw it over a video, where the screens place it, and the box image the
// export burns in. Pure functions of their arguments; any thread that may paint on a QImage.

// Texts are laid out for one reference device, so that measuring and painting agree whatever the
// screen's resolution; sizes are in points of the picture (one point, one logical pixel).
const QPaintDevice* overlayTextReferenceDevice();
QFont overlayTextFont(double pointSize, QFont::Weight weight);

struct OverlayMetadataLine {
    QString text;
    QFont::Weight weight = QFont::Normal;
    double sizeMultiplier = 1.0;
    bool operator==(const OverlayMetadataLine&) const = default;
};

// The lines of the export: category (semibold, 1.0), descriptors (medium, 0.85), the trimmed
// note (regular, 0.78), each when switched on and not empty.
QList<OverlayMetadataLine> overlayMetadataLines(const OverlayStyleSettings& settings,
                                                const std::optional<QString>& category,
                                                const std::optional<QString>& descriptors,
                                                const std::optional<QString>& note);
// The same lines from the screens' inputs (descriptor names joined with ", ").
QList<OverlayMetadataLine> overlayMetadataPreviewLines(const OverlayStyleSettings& settings,
                                                       const QString& categoryName,
                                                       const QStringList& descriptorNames,
                                                       const QString& note);

// Where a screen puts the box over a picture of the aspect ratio fitted into an area.
struct OverlayMetadataPlacement {
    double x = 0;
    double y = 0;
    double availableWidth = 0;
    double availableHeight = 0;
    double layoutScale = 0.25;
    QRectF picture;
};
OverlayMetadataPlacement overlayMetadataPreviewPlacement(const OverlayStyleSettings& settings,
                                                         double width, double height,
                                                         double aspectRatio);

// The on-screen box of a block: its size and its painting with the top-left corner at `origin`.
// Nothing is drawn (and the size is empty) when the block has no line.
QSizeF overlayMetadataStackSize(const MarkingOverlayTextBlock& block);
void paintOverlayMetadataStack(QPainter& painter, const QPointF& origin,
                               const MarkingOverlayTextBlock& block);

// The painter the marking viewer's text preview and the clip preview draw through.
class OverlayMetadataTextPainter final : public MarkingOverlayTextPainter {
public:
    void paint(QPainter& painter, const QPointF& origin,
               const MarkingOverlayTextBlock& block) override
    {
        paintOverlayMetadataStack(painter, origin, block);
    }
};

// The box the export burns into a render of that size over a source picture of that size: the
// image at `density` pixels per point (device pixel ratio set) and its frame in render pixels.
struct OverlayMetadataBoxImage {
    QImage image;
    QRectF frame;
    int density = 2;
};
std::optional<OverlayMetadataBoxImage>
overlayMetadataBoxImage(const OverlayStyleSettings& settings,
                        const std::optional<QString>& category,
                        const std::optional<QString>& descriptors,
                        const std::optional<QString>& note, QSizeF renderSize, QSizeF sourceSize);
