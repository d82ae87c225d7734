#include "marking/MarkingWorkspaceKinds.h"

using Kind = MarkingAuxiliaryWindowKind;
using Preset = MarkingWorkspaceLayoutPreset;

const QList<MarkingAuxiliaryWindowKind>& allMarkingAuxiliaryWindowKinds()
{
    static const QList<Kind> kinds{Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline,
                                   Kind::courtShotChart, Kind::iaEnvironmentV11};
    return kinds;
}

QString rawValue(MarkingAuxiliaryWindowKind kind)
{
    switch (kind) {
    case Kind::buttonPanel:
        return QStringLiteral("buttonPanel");
    case Kind::actionFeed:
        return QStringLiteral("actionFeed");
    case Kind::graphicTimeline:
        return QStringLiteral("graphicTimeline");
    case Kind::courtShotChart:
        return QStringLiteral("courtShotChart");
    case Kind::iaEnvironmentV11:
        break;
    }
    return QStringLiteral("iaEnvironmentV11");
}

std::optional<MarkingAuxiliaryWindowKind> auxiliaryWindowKindFromRaw(const QString& raw)
{
    for (Kind kind : allMarkingAuxiliaryWindowKinds()) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString titleKey(MarkingAuxiliaryWindowKind kind)
{
    switch (kind) {
    case Kind::buttonPanel:
        return QStringLiteral("app.botonera");
    case Kind::actionFeed:
        return QStringLiteral("marking.acciones");
    case Kind::graphicTimeline:
        return QStringLiteral("marking.linea.de.tiempo");
    case Kind::courtShotChart:
        return QStringLiteral("marking.pista.tiros");
    case Kind::iaEnvironmentV11:
        break;
    }
    return QStringLiteral("marking.partir.con.ia");
}

QSizeF minimumSize(MarkingAuxiliaryWindowKind kind)
{
    switch (kind) {
    case Kind::buttonPanel:
        return {720, 420};
    case Kind::actionFeed:
    case Kind::graphicTimeline:
        return {260, 120};
    case Kind::courtShotChart:
        return {1440, 560};
    case Kind::iaEnvironmentV11:
        break;
    }
    return {500, 560};
}

const QList<MarkingWorkspaceLayoutPreset>& allMarkingWorkspaceLayoutPresets()
{
    static const QList<Preset> presets{Preset::studio, Preset::viewerFocused,
                                       Preset::timelineFocused};
    return presets;
}

QString rawValue(MarkingWorkspaceLayoutPreset preset)
{
    switch (preset) {
    case Preset::studio:
        return QStringLiteral("studio");
    case Preset::viewerFocused:
        return QStringLiteral("viewerFocused");
    case Preset::timelineFocused:
        break;
    }
    return QStringLiteral("timelineFocused");
}

std::optional<MarkingWorkspaceLayoutPreset> layoutPresetFromRaw(const QString& raw)
{
    for (Preset preset : allMarkingWorkspaceLayoutPresets()) {
        if (rawValue(preset) == raw)
            return preset;
    }
    return std::nullopt;
}
