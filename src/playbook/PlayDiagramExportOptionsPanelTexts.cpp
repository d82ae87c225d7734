#include "playbook/PlayDiagramExportOptionsPanelTexts.h"

#include "platform/Localization.h"

#include <algorithm>

namespace {

QString text(const char* key)
{
    return localizedAppString(QString::fromLatin1(key));
}

} // namespace

QString exportFormatTitle(PlayDiagramExportFormat format)
{
    return localizedAppString(titleKey(format));
}

QString exportFormatSubtitle(PlayDiagramExportFormat format)
{
    return localizedAppString(subtitleKey(format));
}

QString exportFormatActionTitle(PlayDiagramExportFormat format)
{
    return localizedAppString(actionTitleKey(format));
}

QString pdfPresetTitle(PlayDiagramPDFExportPreset preset)
{
    return localizedAppString(titleKey(preset));
}

QString pdfPageTitleModeTitle(PlayDiagramPDFPageTitleMode mode)
{
    return localizedAppString(titleKey(mode));
}

QString pdfPageNumberPositionTitle(PlayDiagramPDFPageNumberPosition position)
{
    return localizedAppString(titleKey(position));
}

QString pdfBallStyleTitle(PlayDiagramBallStyle style)
{
    return style == PlayDiagramBallStyle::orange ? text("diagram.balon.naranja")
                                                 : text("diagram.balon.circulo.negro.bn");
}

PlayDiagramPDFExportSettings pdfSettingsWithPreset(PlayDiagramPDFExportSettings settings,
                                                   PlayDiagramPDFExportPreset preset)
{
    settings.applyPreset(preset);
    return settings;
}

QString pdfSettingsSummary(const PlayDiagramPDFExportSettings& settings)
{
    return settings.summaryLines();
}

QList<Play> exportScopePlays(const PlaybookDocument& document,
                             const std::optional<PlaybookDocument>& library,
                             const PlayDiagramExportScope& scope,
                             const PlaybookPlaySearch& searchStore)
{
    return playsOfExportItems(document, library, scope, searchStore);
}

std::optional<QString> exportFormatUnavailableReason(PlayDiagramExportFormat format,
                                                     const QList<Play>& plays)
{
    if (format != PlayDiagramExportFormat::pdf && format != PlayDiagramExportFormat::animatedDiagram)
        return std::nullopt;
    if (plays.isEmpty())
        return text("diagram.no.hay.jugadas.con.cuadros.para.exportar");
    if (format == PlayDiagramExportFormat::animatedDiagram && !anyPlayHasTwoSteps(plays))
        return text("diagram.animacion.requiere.al.menos.dos.cuadros");
    return std::nullopt;
}

qint64 exportTransitionCount(const QList<Play>& plays)
{
    qint64 count = 0;
    for (const Play& play : plays)
        count += std::max<qint64>(0, play.steps.size() - 1);
    return count;
}

bool anyPlayHasTwoSteps(const QList<Play>& plays)
{
    return std::any_of(plays.begin(), plays.end(),
                       [](const Play& play) { return play.steps.size() >= 2; });
}
