#include "export/FreezeFrameEditorContext.h"

namespace {

struct EditorToolRow {
    FreezeFrameTool tool;
    const char* raw;
    const char* symbol;
    const char* help;
    std::optional<FreezeFrameObjectType> type;
};

const EditorToolRow kEditorToolRows[] = {
    {FreezeFrameTool::select, "select", "arrow.up.left.and.arrow.down.right", "app.seleccionar",
     std::nullopt},
    {FreezeFrameTool::line, "line", "line.diagonal", "editor.tool.linea",
     FreezeFrameObjectType::line},
    {FreezeFrameTool::arrow, "arrow", "arrow.right", "editor.tool.flecha",
     FreezeFrameObjectType::arrow},
    {FreezeFrameTool::circle, "circle", "circle", "editor.tool.circulo",
     FreezeFrameObjectType::circle},
    {FreezeFrameTool::rectangle, "rectangle", "rectangle", "editor.tool.rectangulo",
     FreezeFrameObjectType::rectangle},
    {FreezeFrameTool::text, "text", "textformat", "editor.tool.texto", std::nullopt},
};

const EditorToolRow& editorToolRowOf(FreezeFrameTool tool)
{
    for (const EditorToolRow& row : kEditorToolRows) {
        if (row.tool == tool)
            return row;
    }
    return kEditorToolRows[0];
}

} // namespace

QList<FreezeFrameTool> allFreezeFrameTools()
{
    QList<FreezeFrameTool> tools;
    for (const EditorToolRow& row : kEditorToolRows)
        tools.append(row.tool);
    return tools;
}

QString rawValue(FreezeFrameTool tool)
{
    return QString::fromLatin1(editorToolRowOf(tool).raw);
}

std::optional<FreezeFrameTool> freezeFrameToolFromRawValue(const QString& raw)
{
    for (const EditorToolRow& row : kEditorToolRows) {
        if (raw == QLatin1String(row.raw))
            return row.tool;
    }
    return std::nullopt;
}

QString paletteSymbol(FreezeFrameTool tool)
{
    return QString::fromLatin1(editorToolRowOf(tool).symbol);
}

QString helpKey(FreezeFrameTool tool)
{
    return QString::fromLatin1(editorToolRowOf(tool).help);
}

std::optional<FreezeFrameObjectType> drawnObjectType(FreezeFrameTool tool)
{
    return editorToolRowOf(tool).type;
}

const QList<FreezeFrameEditorPaletteEntry>& freezeFrameEditorPalette()
{
    static const QList<FreezeFrameEditorPaletteEntry> palette = {
        {QStringLiteral("Rojo"), QStringLiteral("#FF0000")},
        {QStringLiteral("Amarillo"), QStringLiteral("#FFFF00")},
        {QStringLiteral("Verde"), QStringLiteral("#00FF00")},
        {QStringLiteral("Azul"), QStringLiteral("#0080FF")},
        {QStringLiteral("Blanco"), QStringLiteral("#FFFFFF")},
    };
    return palette;
}

const QStringList& freezeFrameEditorFontNames()
{
    static const QStringList names = {
        QStringLiteral("System"),      QStringLiteral("Helvetica Neue"),
        QStringLiteral("Arial"),       QStringLiteral("Times New Roman"),
        QStringLiteral("Courier New"), QStringLiteral("Verdana"),
        QStringLiteral("Georgia"),
    };
    return names;
}
