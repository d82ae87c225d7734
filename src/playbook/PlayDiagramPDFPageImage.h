#pragma once

#include "model/PlayDiagramTypography.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

// What every page of the playbook PDF shares: its sizes in points, its fonts and greys, its text
// blocks and the one routine that turns a page's painting into an image. Pages paint with
// QPainter on QImage only, so the writer and the preview may render them on a worker thread.

// The frame every page lays its content in, the size of the A4 page.
inline constexpr double kPlayDiagramPDFContentWidth = 595.28;
inline constexpr double kPlayDiagramPDFContentHeight = 841.89;
// Pixels per point of the page images the document is made of.
inline constexpr double kPlayDiagramPDFPageImageScale = 3.0;

// Step and grid pages add 36 points of white around the frame, the cover and the front matter 48.
inline constexpr double kPlayDiagramPDFChromeMargin = 36.0;
inline constexpr double kPlayDiagramPDFFrontPageMargin = 48.0;
QSizeF playDiagramPDFChromePageSize(); // 667.28 x 913.89
QSizeF playDiagramPDFFrontPageSize();  // 691.28 x 937.89

// The content frame of the cover and the front matter, inside their white margin.
inline QRectF playDiagramPDFFrontPageFrame()
{
    return {kPlayDiagramPDFFrontPageMargin, kPlayDiagramPDFFrontPageMargin,
            kPlayDiagramPDFContentWidth, kPlayDiagramPDFContentHeight};
}

// Paints one page in points, from the page's top-left corner, over white.
using PlayDiagramPDFPagePainter = std::function<void(QPainter&)>;

// The page of `outerSize` points painted on white at `pixelsPerPoint`; a null image when the
// image cannot be allocated (the caller reports it, it never leaves a page out silently).
QImage renderPlayDiagramPDFPageImage(QSizeF outerSize, const PlayDiagramPDFPagePainter& paint,
                                     double pixelsPerPoint = kPlayDiagramPDFPageImageScale);

// The pages' face, installed with the application's fonts (fonts-dejavu-core), so a PDF looks the
// same on every machine. Sizes in points.
QFont playbookPDFFont(double points, PlayDiagramFontWeight weight = PlayDiagramFontWeight::regular,
                      bool italic = false);
// Metrics of a page font at 72 dots per inch, one unit per point.
double playbookPDFLineHeight(const QFont& font);
double playbookPDFTextWidth(const QFont& font, const QString& text);

QColor playbookPDFSecondaryColor();
QColor playbookPDFTertiaryColor();

// A text the user typed for the PDF: a localisation key is shown translated, any other as typed.
QString playbookPDFShownText(const QString& text);

// A block of text that wraps at a width: `maxLines` 0 shows every line, else the last shown line
// ends in an ellipsis when more would follow.
struct PlayDiagramPDFText {
    QString text;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    int maxLines = 1;

    double height(double width) const;
    // Paints the block at the top of `box`, clipped to it.
    void paint(QPainter& painter, const QRectF& box) const;
};
