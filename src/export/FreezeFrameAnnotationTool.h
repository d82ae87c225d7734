#pragma once

#include "model/FreezeFrameEvent.h"

#include <QList>
#include <QString>

#include <optional>

// The tools of the annotation layer of the detailed clip editor, in palette order.
enum class FreezeFrameAnnotationTool { move, arrow, dribble, screen, line, circle, rectangle, text };

QList<FreezeFrameAnnotationTool> allFreezeFrameAnnotationTools();
QString rawValue(FreezeFrameAnnotationTool tool);
// Exactly the eight names, case-sensitive; nothing for any other text.
std::optional<FreezeFrameAnnotationTool> freezeFrameAnnotationToolFromRawValue(const QString& raw);
QString titleKey(FreezeFrameAnnotationTool tool);
// The localised label of the tool.
QString title(FreezeFrameAnnotationTool tool);
QString paletteSymbol(FreezeFrameAnnotationTool tool);
// The kind of object the tool draws, matched by name; none for move.
std::optional<FreezeFrameObjectType> createdObjectType(FreezeFrameAnnotationTool tool);
