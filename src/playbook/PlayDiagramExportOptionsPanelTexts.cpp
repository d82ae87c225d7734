#include "playbook/PlayDiagramExportOptionsPanelTexts.h"

#include "platform/Localization.h"

#include <algorithm>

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
    return style == PlayDiagramBallStyle::orange
               ? localizedAppString("diagram.balon.naranja")
               : localizedAppString("diagram.balon.circulo.negro.bn");
}

bool anyPlayHasTwoSteps(const QList<Play>& plays)
{
    return std::any_of(plays.begin(), plays.end(),
                       [](const Play& play) { return play.steps.size() >= 2; });
}
