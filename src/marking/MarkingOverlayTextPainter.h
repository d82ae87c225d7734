#pragma once

#include "storage/StoreSettingsRecords.h"

#include <QPointF>
#include <QString>
#include <QStringList>

class QPainter;

// The burnt-in text block of one clip as the main viewer previews it: the export's style, the
// selected action's texts, the room from the block's top-left corner to the picture's right and
// bottom edges, and the picture's width over 1920.
struct MarkingOverlayTextBlock {
    OverlayStyleSettings settings;
    QString categoryName;
    QStringList descriptorNames;
    QString note;
    double availableWidth = 0.0;
    double availableHeight = 0.0;
    double layoutScale = 1.0;
};

// Draws the block with its top-left corner at `origin`, exactly as the export burns it in. The
// export engine implements it; the viewer only places it.
class MarkingOverlayTextPainter {
public:
    virtual ~MarkingOverlayTextPainter() = default;
    virtual void paint(QPainter& painter, const QPointF& origin,
                       const MarkingOverlayTextBlock& block) = 0;
};
