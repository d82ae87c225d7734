#pragma once

#include <QList>
#include <QString>

#include <optional>

// The drawing tools of the diagram editor; the raw value is the case name.
enum class PlayDiagramTool {
    select,
    draw,
    addPlayer,
    movement,
    pass,
    pickAndRoll,
    dribble,
    handoff,
    zone,
    text
};

QList<PlayDiagramTool> allPlayDiagramTools();
QString rawValue(PlayDiagramTool tool);
// Exact comparison; nothing for a text that names no tool.
std::optional<PlayDiagramTool> playDiagramToolFromRawValue(const QString& text);

// The palette shows localizedAppString(titleKey(tool)) beside the symbol.
QString titleKey(PlayDiagramTool tool);
// A name of the other platform's symbol set; the view layer maps it to an icon.
QString systemImage(PlayDiagramTool tool);
