#include "model/PlayDiagramTool.h"

namespace {

struct ToolRow {
    PlayDiagramTool tool;
    const char* rawValue;
    const char* titleKey;
    const char* systemImage;
};

constexpr ToolRow kTools[] = {
    {PlayDiagramTool::select, "select", "diagram.seleccionar", "hand.point.up.left"},
    {PlayDiagramTool::draw, "draw", "diagram.dibujar", "pencil.line"},
    {PlayDiagramTool::addPlayer, "addPlayer", "diagram.jugador", "person.circle"},
    {PlayDiagramTool::movement, "movement", "diagram.movimiento", "arrow.up.right"},
    {PlayDiagramTool::pass, "pass", "diagram.pase", "line.diagonal.arrow"},
    {PlayDiagramTool::pickAndRoll, "pickAndRoll", "diagram.pnr", "line.horizontal.3.decrease"},
    {PlayDiagramTool::dribble, "dribble", "diagram.bote", "waveform.path"},
    {PlayDiagramTool::handoff, "handoff", "diagram.mano.a.mano", "arrow.left.arrow.right"},
    {PlayDiagramTool::zone, "zone", "diagram.zonas", "square.on.circle"},
    {PlayDiagramTool::text, "text", "diagram.texto", "text.alignleft"},
};

const ToolRow& rowOf(PlayDiagramTool tool)
{
    return kTools[int(tool)];
}

} // namespace

QList<PlayDiagramTool> allPlayDiagramTools()
{
    QList<PlayDiagramTool> tools;
    for (const auto& row : kTools)
        tools.append(row.tool);
    return tools;
}

QString rawValue(PlayDiagramTool tool)
{
    return QString::fromLatin1(rowOf(tool).rawValue);
}

std::optional<PlayDiagramTool> playDiagramToolFromRawValue(const QString& text)
{
    for (const auto& row : kTools) {
        if (text == QLatin1String(row.rawValue))
            return row.tool;
    }
    return std::nullopt;
}

QString titleKey(PlayDiagramTool tool)
{
    return QString::fromLatin1(rowOf(tool).titleKey);
}

QString systemImage(PlayDiagramTool tool)
{
    return QString::fromLatin1(rowOf(tool).systemImage);
}
