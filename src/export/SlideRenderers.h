#pragma once

#include "export/SlideLayout.h"
#include "model/PlayDiagramCourtCanvasFrame.h"
#include "model/PlaybookDocument.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// The pictures of slides that are not title cards, as the slide player shows them (in the
// clip preview and on the projection) and as exported video shows them. Plain painting.

// --- The slide player's layouts ---------------------------------------------------------------

// The area inside the black slide where its content sits: inset by 12 points in the preview
// and 24 on the projection.
QRectF staticSlideContentArea(const QRectF& bounds, ProductionStaticSlideLayout layout);

// A still-image slide: black, and the picture fitted into the content area; without a picture
// the photo symbol over `placeholderText` (the file name, or the localised "not available").
void paintStaticImageSlide(QPainter& painter, const QRectF& bounds,
                           ProductionStaticSlideLayout layout, const QImage* image,
                           const QString& placeholderText);

// A diagram slide: black, the playbook and play names (when shown) over the court of the step.
struct DiagramSlideDrawing {
    const PlaybookDocument* document = nullptr;
    QString playName;
    PlayStep step;
    std::optional<PlayDiagramAnimationFrame> animationFrame;
    bool showHeader = true;
};
void paintDiagramSlide(QPainter& painter, const QRectF& bounds,
                       ProductionStaticSlideLayout layout, const DiagramSlideDrawing& drawing);

// A diagram slide whose play cannot be loaded: the court symbol over a localised message.
void paintDiagramSlideFailure(QPainter& painter, const QRectF& bounds,
                              ProductionStaticSlideLayout layout);

// A clip item: only the black area.
void paintBlackSlide(QPainter& painter, const QRectF& bounds);

// --- Exported frames --------------------------------------------------------------------------

constexpr int kSlideDiagramExportSide = 1080;
constexpr double kSlideDiagramExportStrokeScale = 189.0 / 55.0;

// Draws a play's name on an exported diagram frame. The diagram exports own the label; app plugs
// it in at start (setSlideDiagramNameLabelPainter; none: no label).
using SlideDiagramNameLabelPainter =
    std::function<void(QPainter& painter, const QString& name, double compactScale, double width)>;
void setSlideDiagramNameLabelPainter(SlideDiagramNameLabelPainter painter);
SlideDiagramNameLabelPainter slideDiagramNameLabelPainter();

// One step of a play at 1080 x 1080 on white with export line widths and the play's name.
QImage renderSlideDiagramExportStill(const PlaybookDocument& document, const QString& playName,
                                     const PlayStep& step);

// A picture fitted into a frame of `size` (aspect kept, centred) on `background`; opaque.
QImage composeSlideExportFrame(const QImage& picture, QSize size, const QColor& background);
