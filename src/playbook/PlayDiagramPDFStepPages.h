#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/PlaybookDocument.h"
#include "playbook/PlayDiagramPDFPageImage.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <optional>

class QPainter;

// The content pages of the playbook PDF: one step per page, or a grid of steps. Both are framed
// by the page chrome and measure 667.28 x 913.89 points.

// The court of one step as the pages draw it: the line-art court, laid out at 300 x 300 points
// and scaled as one unit into `square`, so tokens and strokes keep their proportions.
void paintPlayDiagramPDFCourt(QPainter& painter, const PlaybookDocument& document,
                              const PlayStep& step, PlayDiagramBallStyle ballStyle,
                              const QRectF& square);

// A chapter heading that heads a page's content; `height` includes its space below.
struct PlayDiagramPDFPageBanner {
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
};

// A caption's size on a one-step page (0.85 times, at least 11) and in a grid cell (0.55 times,
// from 7 to 11).
double playDiagramPDFStepPageCaptionPoints(double captionPoints);
double playDiagramPDFGridCellCaptionPoints(double captionPoints);

// The caption text of a step at `points`, in its weight, colour (else the document's line
// colour), italic and underline; none when the trimmed caption is empty.
std::optional<PlayDiagramPDFText> playDiagramPDFCaptionText(const PlaybookDocument& document,
                                                            const PlayStep& step, double points,
                                                            int maxLines);

struct PlayDiagramPDFStepPage {
    PlaybookDocument document;
    Play play;
    int stepIndex = 0;
    PlayDiagramPDFExportSettings settings;
    int pageNumber = 1;
    std::optional<PlayDiagramPDFPageBanner> banner;
    std::optional<QImage> teamLogo; // the export's logo, read once

    static QSizeF outerSize() { return playDiagramPDFChromePageSize(); }

    // Where the parts go, in points of the outer page; empty rectangles are not shown.
    struct Layout {
        QRectF banner;
        QRectF playName;
        QRectF playSubtitle;
        QRectF stepTitle;
        QRectF court; // the square of the court
        QRectF caption;
        QRectF notes;
        int captionMaxLines = 0; // 0: every line
        int notesMaxLines = 0;
    };
    Layout layout() const;
    void paint(QPainter& painter) const;
};

// The sizes of a grid page's cells, from the settings and the gap between cells.
struct PlayDiagramPDFGridGeometry {
    int columns = 1;
    int rows = 1;
    double gap = 0;
    double cellWidth = 0;
    double rowHeight = 0;
    double diagramCellWidth = 0;
    double diagramRowHeight = 0;
    double labelBlockHeight = 0;
    double diagramSide = 0;

    double diagramScale() const { return diagramSide / 300.0; }
    static PlayDiagramPDFGridGeometry of(const PlayDiagramPDFExportSettings& settings,
                                         double referenceSpacing);
};

// The room the label lines of a grid cell take: 0, 12, 20, 30, 32 or 42 points.
double playDiagramPDFLabelBlockHeight(const PlayDiagramPDFExportSettings& settings);

// The lines of the grid's cage over a box of `size`: its outline inset by half the line width,
// and the inner lines from edge to edge. Empty for no columns or rows or a box of 1 point or less.
QPainterPath playDiagramPDFGridCagePath(int columns, int rows, QSizeF size, double lineWidth);

// One slot of a grid page: a step of a play by its id.
struct PlayDiagramPDFGridCellRef {
    QUuid playId;
    int stepIndex = 0;
};
using PlayDiagramPDFGridSlotRows = QList<QList<std::optional<PlayDiagramPDFGridCellRef>>>;

struct PlayDiagramPDFGridPage {
    PlaybookDocument document;
    QHash<QUuid, Play> playLookup;
    PlayDiagramPDFGridSlotRows slotRows; // as the layout plan gives them
    PlayDiagramPDFExportSettings settings;
    int pageNumber = 1;
    std::optional<PlayDiagramPDFPageBanner> banner;
    std::optional<QImage> teamLogo;
    double referenceSpacing = 10;
    double cageLineWidth = 0.4;
    QColor cageLineColor = QColor::fromRgbF(0.78f, 0.78f, 0.78f);

    static QSizeF outerSize() { return playDiagramPDFChromePageSize(); }

    PlayDiagramPDFGridGeometry geometry() const;
    // Rows cut or padded to the column count; with frames on, also to the page's row count.
    PlayDiagramPDFGridSlotRows gridRows() const;
    QRectF gridRect() const; // in points of the outer page
    QRectF cellRect(int row, int column) const;

    // The parts of a cell, from the cell's top-left corner.
    struct CellLayout {
        QRectF labels;
        QRectF diagram;
        QRectF captionArea;
    };
    CellLayout cellLayout() const;

    void paint(QPainter& painter) const;

private:
    void paintCell(QPainter& painter, const QRectF& cell, const Play& play, int stepIndex) const;
};
