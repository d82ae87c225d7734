#include "export/ClipsExportSheetModel.h"

#include "export/ExportOptions.h"
#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

std::optional<QString> ClipsExportSheetState::defaultExportMoviesFolder()
{
    const QStringList movies = QStandardPaths::standardLocations(QStandardPaths::MoviesLocation);
    if (movies.isEmpty() || movies.first().isEmpty())
        return std::nullopt;
    return movies.first();
}

ClipsExportSheetModel::ClipsExportSheetModel(ClipsExportSheetInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
}

void ClipsExportSheetModel::update(const std::function<void(ClipsExportSheetState&)>& change)
{
    change(m_state);
    emit changed();
}

void ClipsExportSheetModel::setActiveExportSession(ExportCancellationPtr session)
{
    m_activeExportSession = std::move(session);
}

QString resolvedExportDestinationFolder(const ExportPreferences& preferences)
{
    const QString stored = preferences.defaultDestinationPath.value_or(QString()).trimmed();
    // Only an absolute path names the folder: a relative one would depend on the working folder.
    if (!stored.isEmpty() && QDir::isAbsolutePath(stored) && QFileInfo(stored).isDir())
        return QDir::cleanPath(stored);
    if (const auto movies = ClipsExportSheetState::defaultExportMoviesFolder())
        return *movies;
    return QDir(QDir::homePath()).filePath(QStringLiteral("Movies"));
}

void applyExportPreferences(ClipsExportSheetState& state, const ExportPreferences& preferences)
{
    state.exportMode = preferences.defaultMode;
    state.exportIncludeCategoryName = preferences.defaultIncludeCategory;
    state.exportIncludeDescriptors = preferences.defaultIncludeDescriptors;
    state.exportIncludeNotes = preferences.defaultIncludeNotes;
    state.exportMute = preferences.defaultMute;
    state.exportResolution = preferences.defaultResolution;
    state.exportBitrate = preferences.defaultBitrate;
    state.exportDestinationURL = resolvedExportDestinationFolder(preferences);
}

std::optional<QString> clipsExportValidationMessage(const ProductionList& list,
                                                    const ClipsExportSheetState& state)
{
    if (list.items.isEmpty())
        return QStringLiteral("production.no.hay.clips.para.exportar");
    if (!state.exportDestinationURL)
        return QStringLiteral("production.selecciona.una.carpeta.de.destino");
    return std::nullopt;
}

bool isClipsExportDisabled(const ProductionList& list, const ClipsExportSheetState& state)
{
    return state.exportInProgress || list.items.isEmpty() || !state.exportDestinationURL;
}

QString clipsExportSubtitle(const ProductionList& list)
{
    if (list.name.contains(QStringLiteral("seleccionados"), Qt::CaseSensitive))
        return localizedAppString(QStringLiteral("production.export.subtitle.seleccionados"));
    if (list.items.size() == 1)
        return localizedAppString(QStringLiteral("production.export.subtitle.lista.uno"));
    return localizedAppFormat(QStringLiteral("production.export.subtitle.lista.fmt"),
                              {int(list.items.size())});
}

QList<ModalSummaryLabel> clipsExportSummaryLabels(const ProductionList& list,
                                                  const ClipsExportSheetState& state)
{
    if (list.items.isEmpty())
        return {};
    const qsizetype count = list.items.size();
    const QString countText =
        count == 1 ? localizedAppString(QStringLiteral("production.un.clip"))
                   : localizedAppFormat(QStringLiteral("production.n.clips.fmt"), {int(count)});
    const QString modeText = localizedAppString(state.exportMode == ExportMode::montage
                                                    ? QStringLiteral("production.un.solo.mp4")
                                                    : QStringLiteral("production.archivos.sueltos"));
    return {{countText, QStringLiteral("film")},
            {modeText, exportModeSymbolName(state.exportMode)},
            {exportResolutionLabel(state.exportResolution), QStringLiteral("aspectratio")}};
}

bool includesOverlayText(const ClipsExportSheetState& state)
{
    return state.exportIncludeCategoryName || state.exportIncludeDescriptors ||
           state.exportIncludeNotes;
}

bool showsMontageTitlesCaption(const ClipsExportSheetState& state)
{
    return state.exportMode == ExportMode::montage && includesOverlayText(state);
}

ClipsExportStatusSign clipsExportStatusSign(const ClipsExportSheetState& state)
{
    if (state.exportInProgress)
        return ClipsExportStatusSign::spinner;
    if (state.exportOutcome) {
        switch (*state.exportOutcome) {
        case ExportRunOutcome::completed:
        case ExportRunOutcome::cancelled:
            return ClipsExportStatusSign::success;
        case ExportRunOutcome::partial:
        case ExportRunOutcome::nothingExported:
        case ExportRunOutcome::failed:
            return ClipsExportStatusSign::warning;
        }
    }
    const QString message = state.exportStatusMessage.value_or(QString());
    if (message.contains(QStringLiteral("Error")) || message.contains(QStringLiteral("parcial")))
        return ClipsExportStatusSign::warning;
    return ClipsExportStatusSign::success;
}

std::optional<OverlayTexts> clipsExportOverlayTexts(const ProductionItem& item,
                                                    const std::optional<Mark>& mark,
                                                    const QList<Category>& categories,
                                                    const QList<Descriptor>& descriptors,
                                                    const ClipsExportSheetState& state)
{
    OverlayTexts texts;
    if (state.exportIncludeCategoryName) {
        const QString fallback = mark ? localizedAppString("production.sin.categoria")
                                      : localizedAppString("production.rotulo.video.externo");
        texts.category = productionItemDisplayTitle(item, mark, categories, fallback);
    }
    if (state.exportIncludeDescriptors && mark) {
        QHash<QUuid, QString> names;
        for (const Descriptor& descriptor : descriptors)
            names.insert(descriptor.id, descriptor.name);
        QStringList found;
        for (const QUuid& id : mark->descriptorIds) {
            if (const auto it = names.constFind(id); it != names.constEnd())
                found << *it;
        }
        if (!found.isEmpty())
            texts.descriptors = found.join(QStringLiteral(", "));
    }
    if (state.exportIncludeNotes) {
        const QString note =
            (item.clipDescription ? *item.clipDescription : (mark ? mark->note : QString()))
                .trimmed();
        if (!note.isEmpty())
            texts.note = note;
    }
    if (texts.isEmpty())
        return std::nullopt;
    return texts;
}
