#pragma once

#include "model/PlayDiagramCourtCanvasFrame.h"
#include "model/PlaybookDocument.h"

#include <QImage>
#include <QString>

#include <optional>

class QPainter;

// One frame of an exported diagram video: the court of the step (or of the animation frame)
// drawn with the playbook's style at export line widths on white, with the play's name on a
// plate in the top left corner. Plain painting into a QImage, so any thread may render it.
struct PlayDiagramExportFrame {
    static constexpr int side = 1080;
    static constexpr double strokeExportScale = 189.0 / 55.0;

    const PlaybookDocument* document = nullptr;
    QString playName;
    PlayStep step;
    std::optional<PlayDiagramAnimationFrame> animationFrame;

    // A 1080 x 1080 picture; null only when the image cannot be had (out of memory).
    QImage render() const;
    void paint(QPainter& painter) const;
};

// The play's name, trimmed, on a white plate 12 x scale from the top left corner: 24-point
// semibold black text, at most two lines. Nothing for a blank name.
void paintPlayDiagramExportPlayNameLabel(QPainter& painter, const QString& name,
                                         double compactScale, double availableWidth);
