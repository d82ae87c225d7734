#pragma once

#include "model/FreezeFrameEvent.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What a screen opens the freeze-frame editor with, for one opening. Objects of the editor live in
// pixels of `canvasSize` (the captured picture's size).
struct FreezeFrameEditorContext {
    QUuid id;
    QUuid markId;
    qint64 timestampMs = 0;
    std::optional<QByteArray> capturedImageData;
    QSizeF canvasSize;
    std::optional<FreezeFrameEvent> existingEvent;
};

// standalone: a window of its own with a header and a save callback; embedded: inside a host
// whose detailed freeze frame it writes after every change.
enum class FreezeFrameEditorPresentation { standalone, embedded };

// The editor's tools, in palette order.
enum class FreezeFrameTool { select, line, arrow, circle, rectangle, text };

QList<FreezeFrameTool> allFreezeFrameTools();
QString rawValue(FreezeFrameTool tool);
// Exactly the six names; nothing for any other text.
std::optional<FreezeFrameTool> freezeFrameToolFromRawValue(const QString& raw);
QString paletteSymbol(FreezeFrameTool tool);
QString helpKey(FreezeFrameTool tool);
// The kind drawn by a drag with the tool; none for select and text.
std::optional<FreezeFrameObjectType> drawnObjectType(FreezeFrameTool tool);

// The pending point of a text being placed, presented as the text sheet's item.
struct IdentifiablePoint {
    QUuid id;
    QPointF point;
};

struct FreezeFrameEditorPaletteEntry {
    QString name; // never shown
    QString hex;
};
const QList<FreezeFrameEditorPaletteEntry>& freezeFrameEditorPalette();
// "System" first; it stands for the system font and is stored as no name.
const QStringList& freezeFrameEditorFontNames();
