#include "export/FreezeFrameAnnotationTool.h"

#include "platform/Localization.h"

namespace {

struct ToolRow {
    FreezeFrameAnnotationTool tool;
    const char* raw;
    const char* titleKey;
    const char* symbol;
    std::optional<FreezeFrameObjectType> type;
};

const ToolRow kRows[] = {
    {FreezeFrameAnnotationTool::move, "move", "editor.tool.mover", "hand.point.up.left",
     std::nullopt},
    {FreezeFrameAnnotationTool::arrow, "arrow", "editor.tool.flecha", "arrow.up.right",
     FreezeFrameObjectType::arrow},
    {FreezeFrameAnnotationTool::dribble, "dribble", "editor.tool.bote", "waveform.path",
     FreezeFrameObjectType::dribble},
    {FreezeFrameAnnotationTool::screen, "screen", "editor.tool.pick.and.roll",
     "line.horizontal.3.decrease", FreezeFrameObjectType::screen},
    {FreezeFrameAnnotationTool::line, "line", "editor.tool.linea", "line.diagonal",
     FreezeFrameObjectType::line},
    {FreezeFrameAnnotationTool::circle, "circle", "editor.tool.circulo", "circle",
     FreezeFrameObjectType::circle},
    {FreezeFrameAnnotationTool::rectangle, "rectangle", "editor.tool.rectangulo", "rectangle",
     FreezeFrameObjectType::rectangle},
    {FreezeFrameAnnotationTool::text, "text", "editor.tool.texto", "textformat",
     FreezeFrameObjectType::text},
};

const ToolRow& rowOf(FreezeFrameAnnotationTool tool)
{
    for (const ToolRow& row : kRows) {
        if (row.tool == tool)
            return row;
    }
    return kRows[0];
}

} // namespace

QList<FreezeFrameAnnotationTool> allFreezeFrameAnnotationTools()
{
    QList<FreezeFrameAnnotationTool> tools;
    for (const ToolRow& row : kRows)
        tools.append(row.tool);
    return tools;
}

QString rawValue(FreezeFrameAnnotationTool tool)
{
    return QString::fromLatin1(rowOf(tool).raw);
}

std::optional<FreezeFrameAnnotationTool> freezeFrameAnnotationToolFromRawValue(const QString& raw)
{
    for (const ToolRow& row : kRows) {
        if (raw == QLatin1String(row.raw))
            return row.tool;
    }
    return std::nullopt;
}

QString titleKey(FreezeFrameAnnotationTool tool)
{
    return QString::fromLatin1(rowOf(tool).titleKey);
}

QString title(FreezeFrameAnnotationTool tool)
{
    return localizedAppString(titleKey(tool));
}

QString paletteSymbol(FreezeFrameAnnotationTool tool)
{
    return QString::fromLatin1(rowOf(tool).symbol);
}

std::optional<FreezeFrameObjectType> createdObjectType(FreezeFrameAnnotationTool tool)
{
    return rowOf(tool).type;
}
