#include "diagram/mode/PlayDiagramExportConfiguration.h"

#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"

#include <QStringList>

QList<PlayDiagramExportFormat> allPlayDiagramExportFormats()
{
    return {PlayDiagramExportFormat::pdf, PlayDiagramExportFormat::animatedDiagram,
            PlayDiagramExportFormat::animatedPlusVideo, PlayDiagramExportFormat::linkedVideo};
}

QList<PlayDiagramExportFormat> playDiagramVideoExportFormats()
{
    return {PlayDiagramExportFormat::animatedDiagram, PlayDiagramExportFormat::animatedPlusVideo,
            PlayDiagramExportFormat::linkedVideo};
}

bool isVideoFormat(PlayDiagramExportFormat format)
{
    return format != PlayDiagramExportFormat::pdf;
}

QList<PlayDiagramPDFExportPreset> allPlayDiagramPDFExportPresets()
{
    return {PlayDiagramPDFExportPreset::setsScouting, PlayDiagramPDFExportPreset::oneStepPerPage,
            PlayDiagramPDFExportPreset::custom};
}

QList<PlayDiagramPDFPageTitleMode> allPlayDiagramPDFPageTitleModes()
{
    return {PlayDiagramPDFPageTitleMode::none, PlayDiagramPDFPageTitleMode::playbookName,
            PlayDiagramPDFPageTitleMode::custom};
}

QList<PlayDiagramPDFPageNumberPosition> allPlayDiagramPDFPageNumberPositions()
{
    return {PlayDiagramPDFPageNumberPosition::top, PlayDiagramPDFPageNumberPosition::center,
            PlayDiagramPDFPageNumberPosition::bottom};
}

namespace {

struct FormatKeys {
    const char* rawValue;
    const char* title;
    const char* subtitle;
    const char* actionTitle;
    const char* savePanelMessage;
};

FormatKeys keysOf(PlayDiagramExportFormat format)
{
    switch (format) {
    case PlayDiagramExportFormat::pdf:
        return {"pdf", "diagram.formato.pdf.cuadros.estaticos", "diagram.formato.pdf.subtitle",
                "diagram.exportar.pdf", "diagram.documento.listo.imprimir.compartir"};
    case PlayDiagramExportFormat::animatedDiagram:
        return {"animatedDiagram", "diagram.formato.diagrama.en.movimiento",
                "diagram.formato.animacion.subtitle", "diagram.exportar.animacion",
                "diagram.animacion.diagrama.entre.cuadros.mp4"};
    case PlayDiagramExportFormat::animatedPlusVideo:
        return {"animatedPlusVideo", "diagram.formato.diagrama.video",
                "diagram.formato.diagrama.video.subtitle", "diagram.exportar.diagrama.video",
                "diagram.primero.animacion.despues.clips.mp4"};
    case PlayDiagramExportFormat::linkedVideo:
        return {"linkedVideo", "diagram.formato.jugada.en.video",
                "diagram.formato.jugada.video.subtitle", "diagram.exportar.jugada.en.video",
                "diagram.clips.enlazados.unico.mp4"};
    }
    return keysOf(PlayDiagramExportFormat::pdf);
}

} // namespace

QString rawValue(PlayDiagramExportFormat value)
{
    return QString::fromLatin1(keysOf(value).rawValue);
}

QString rawValue(PlayDiagramPDFExportPreset value)
{
    switch (value) {
    case PlayDiagramPDFExportPreset::setsScouting:
        return QStringLiteral("setsScouting");
    case PlayDiagramPDFExportPreset::oneStepPerPage:
        return QStringLiteral("oneStepPerPage");
    case PlayDiagramPDFExportPreset::custom:
        return QStringLiteral("custom");
    }
    return {};
}

QString rawValue(PlayDiagramPDFPlaySubtitleMode value)
{
    return value == PlayDiagramPDFPlaySubtitleMode::category ? QStringLiteral("category")
                                                             : QStringLiteral("none");
}

QString rawValue(PlayDiagramPDFPageTitleMode value)
{
    switch (value) {
    case PlayDiagramPDFPageTitleMode::none:
        return QStringLiteral("none");
    case PlayDiagramPDFPageTitleMode::playbookName:
        return QStringLiteral("playbookName");
    case PlayDiagramPDFPageTitleMode::custom:
        return QStringLiteral("custom");
    }
    return {};
}

QString rawValue(PlayDiagramPDFPageNumberPosition value)
{
    switch (value) {
    case PlayDiagramPDFPageNumberPosition::top:
        return QStringLiteral("top");
    case PlayDiagramPDFPageNumberPosition::center:
        return QStringLiteral("center");
    case PlayDiagramPDFPageNumberPosition::bottom:
        return QStringLiteral("bottom");
    }
    return {};
}

QString titleKey(PlayDiagramExportFormat format)
{
    return QString::fromLatin1(keysOf(format).title);
}

QString subtitleKey(PlayDiagramExportFormat format)
{
    return QString::fromLatin1(keysOf(format).subtitle);
}

QString actionTitleKey(PlayDiagramExportFormat format)
{
    return QString::fromLatin1(keysOf(format).actionTitle);
}

QString titleKey(PlayDiagramPDFExportPreset preset)
{
    switch (preset) {
    case PlayDiagramPDFExportPreset::setsScouting:
        return QStringLiteral("diagram.preset.sets.scouting");
    case PlayDiagramPDFExportPreset::oneStepPerPage:
        return QStringLiteral("diagram.preset.un.cuadro.por.pagina");
    case PlayDiagramPDFExportPreset::custom:
        return QStringLiteral("diagram.preset.personalizado");
    }
    return {};
}

QString titleKey(PlayDiagramPDFPageTitleMode mode)
{
    switch (mode) {
    case PlayDiagramPDFPageTitleMode::none:
        return QStringLiteral("diagram.ninguno");
    case PlayDiagramPDFPageTitleMode::playbookName:
        return QStringLiteral("diagram.nombre.del.playbook");
    case PlayDiagramPDFPageTitleMode::custom:
        return QStringLiteral("diagram.texto.personalizado");
    }
    return {};
}

QString titleKey(PlayDiagramPDFPageNumberPosition position)
{
    switch (position) {
    case PlayDiagramPDFPageNumberPosition::top:
        return QStringLiteral("diagram.arriba");
    case PlayDiagramPDFPageNumberPosition::center:
        return QStringLiteral("diagram.centro");
    case PlayDiagramPDFPageNumberPosition::bottom:
        return QStringLiteral("diagram.abajo");
    }
    return {};
}

QString exportSavePanelTitleKey(PlayDiagramExportFormat format)
{
    return isVideoFormat(format) ? QStringLiteral("diagram.guardar.video")
                                 : QStringLiteral("diagram.guardar.pdf");
}

QString exportSavePanelMessageKey(PlayDiagramExportFormat format)
{
    return QString::fromLatin1(keysOf(format).savePanelMessage);
}

void PlayDiagramPDFExportSettings::applyPreset(PlayDiagramPDFExportPreset newPreset)
{
    preset = newPreset;
    if (newPreset == PlayDiagramPDFExportPreset::custom)
        return;
    const bool scouting = newPreset == PlayDiagramPDFExportPreset::setsScouting;
    stepsPerRow = scouting ? 3 : 1;
    rowsPerPage = scouting ? 4 : 1;
    includeCover = includePlayLabels = includeFrameLabels = true;
    includePlayNotes = includeDiagramFrames = true;
    startEachPlayOnNewRow = scouting;
    startEachPlayOnNewPage = avoidPlayLineBreak = avoidPlayPageBreak = false;
    pageTitleMode = PlayDiagramPDFPageTitleMode::playbookName;
    includePageNumbers = true;
    pageNumberPosition = PlayDiagramPDFPageNumberPosition::bottom;
    ballStyle = PlayDiagramBallStyle::printMonochrome;
    // One frame per page keeps the subtitle and the contents choices the analyst made.
    if (scouting) {
        playSubtitleMode = PlayDiagramPDFPlaySubtitleMode::none;
        includeTableOfContents = false;
        includePlaysInTableOfContents = true;
    }
}

QString PlayDiagramPDFExportSettings::summaryLines() const
{
    QStringList parts{
        localizedAppFormat(QStringLiteral("diagram.summary.cuadros.fila.fmt"), {stepsPerRow}),
        localizedAppFormat(QStringLiteral("diagram.summary.filas.pagina.fmt"), {rowsPerPage})};
    const std::pair<bool, const char*> flags[] = {
        {includePlayLabels, "diagram.summary.etiqueta.jugada"},
        {includeFrameLabels, "diagram.summary.etiqueta.cuadro"},
        {includePlayNotes, "diagram.summary.notas.jugada"},
        {includeDiagramFrames, "diagram.summary.jaula"},
        {startEachPlayOnNewRow, "diagram.summary.nueva.fila.jugada"},
        {startEachPlayOnNewPage, "diagram.summary.nueva.pagina.jugada"},
        {startEachSectionOnNewRow, "diagram.summary.nueva.fila.seccion"},
        {startEachSectionOnNewPage, "diagram.summary.nueva.pagina.seccion"},
        {avoidPlayLineBreak, "diagram.summary.sin.salto.fila"},
        {avoidPlayPageBreak, "diagram.summary.sin.salto.pagina"},
        {includeTableOfContents, "diagram.summary.indice"},
    };
    for (const auto& [on, key] : flags) {
        if (on)
            parts.append(localizedAppString(QString::fromLatin1(key)));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}
