#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// The largest logo the pages draw (the cover's, 72 points high) at the page images' scale.
QSize playbookPDFTeamLogoPixelSize();

// The team logo of the PDF pages: the image file at `path` (trimmed; regular files only),
// decoded no larger than `maxPixelSize` with its aspect kept; else the profile's crest, else the
// application's crest; none when nothing loads. An export reads it once, on the main thread
// (where the crest sources live), and hands the image to every page.
std::optional<QImage> loadPDFTeamLogoImage(const QString& path,
                                           QSize maxPixelSize = playbookPDFTeamLogoPixelSize());

// The logo drawn `height` points high, its width following its aspect ratio (at most the page's
// content width); without an image it draws nothing and takes no room.
struct PlayDiagramPDFTeamLogoView {
    std::optional<QImage> image;
    double height = 32;

    bool isShown() const;
    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;
};
