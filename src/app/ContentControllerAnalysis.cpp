#include "app/ContentController.h"
#include "app/ContentControllerFailureTitles.h"

#include "app/Prompter.h"
#include "app/ShellMarking.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/FileChooser.h"

#include <QFileInfo>
#include <QScopedValueRollback>

bool ContentController::enterMarking(const QUuid& mediaId, bool keepPlayer,
                                     bool useDefaultPlacement)
{
    AppState& state = store();
    if (useDefaultPlacement)
        state.useDefaultMarkingViewerPlacementOnNextWorkspaceOpen = true;
    {
        const QScopedValueRollback<bool> loading(m_loadingForMarking, true);
        state.loadAnalysis(mediaId, keepPlayer);
    }
    // An analysis the store could not load (a file that does not decode, or one gone meanwhile)
    // leaves the window as it was: the marking screen would show another analysis or none, and
    // the snapshot's palette would replace the open analysis's for its next save.
    if (!state.currentMedia() || state.currentMedia()->id != mediaId) {
        const std::optional<AnalysisSnapshot> summary = state.analysisSnapshotForMediaId(mediaId);
        postFailure(kAnalysisTitle,
                    summary ? summary->media.videoFilename : analysisDisplayName(mediaId),
                    localizedAppString("app.no.se.pudo.leer.el.archivo"));
        return false;
    }
    if (const std::optional<AnalysisSnapshot> snapshot =
            state.analysisSnapshotForMediaId(mediaId)) {
        // The panel is asked every time, so an unreadable panel file is reported on each opening.
        const bool panelAsks =
            state.buttonLayoutRequestsCourtCoordinates(state.loadActiveButtonLayout());
        const bool courtPositions = snapshot->courtCoordinatesEnabled.value_or(false) || panelAsks;
        m_marking->setCourtCoordinatesEnabled(courtPositions);
        if (courtPositions)
            state.setCourtCoordinatesEnabled(true);
        // A saved palette always comes back: resetting it for the default placement would let the
        // next marking save write an empty palette over the analysis's systems and players.
        if (snapshot->dynamicButtonPalette)
            m_marking->restorePickerMemory(snapshot->dynamicButtonPalette);
        else if (useDefaultPlacement)
            m_marking->resetPickerMemory();
        else
            m_marking->restorePickerMemory(std::nullopt);
    }
    // From another screen nothing shows the marking lists before the screen comes up: they are
    // filled in that turn, so loading a large analysis and listing its actions are two turns of
    // the event loop, not one long block.
    const bool listsNow = m_currentScreen == ContentScreen::marking;
    if (listsNow)
        syncMarkingViewModel();
    showMarkingScreenSoon(mediaId, !listsNow);
    return true;
}

void ContentController::showMarkingScreenSoon(const QUuid& mediaId, bool syncLists)
{
    // The screen is built in the next turn of the event loop (and shows its windows a turn
    // later), so the window answers between the load and the build. Only the analysis last
    // asked for comes up, and only while the store still holds it.
    m_markingWanted = mediaId;
    std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        this,
        [this, alive, mediaId, syncLists] {
            if (alive.expired() || !*alive.lock())
                return;
            const std::optional<Media> current = store().currentMedia();
            const bool stillOpen = current && current->id == mediaId;
            // The lists follow the loaded analysis even when its screen is no longer wanted:
            // the marking state saved with it is read from them.
            if (syncLists && stillOpen)
                syncMarkingViewModel();
            if (m_markingWanted != mediaId)
                return;
            m_markingWanted.reset();
            if (stillOpen)
                setCurrentScreen(ContentScreen::marking);
        },
        Qt::QueuedConnection);
}

void ContentController::startNewAnalysis(const QString& videoPath)
{
    if (!confirmLeavingActiveAnalysis())
        return;
    if (const std::optional<AnalysisSnapshot> existing =
            persistence().loadAnalysisFile(videoPath)) {
        PromptRequest request;
        request.style = PromptRequest::Style::warning;
        request.messageText = localizedAppString("app.ya.hay.un.analisis.de.este.video");
        request.informativeText =
            localizedAppFormat(QStringLiteral("app.solo.puede.haber.un.analisis.por.video"),
                               {QFileInfo(videoPath).fileName(), qint64(existing->marks.size())});
        request.buttons = {localizedAppString("app.abrir.existente"),
                           localizedAppString("app.cancelar")};
        request.cancelButton = 1;
        if (m_services.prompter->ask(request) == 0)
            requestAnalysisOpen(existing->media.id, false);
        return;
    }
    loadChosenVideo(videoPath, [this](const std::optional<Media>& media) {
        return finishNewAnalysisVideoLoad(media);
    });
}

bool ContentController::finishNewAnalysisVideoLoad(const std::optional<Media>& media)
{
    if (!media)
        return false;
    m_marking->resetViewModel();
    m_marking->resetPickerMemory();
    store().useDefaultMarkingViewerPlacementOnNextWorkspaceOpen = true;
    setCurrentScreen(ContentScreen::marking);
    return true;
}

bool ContentController::confirmLeavingActiveAnalysis()
{
    if (!store().currentMedia() || store().marks().isEmpty())
        return true;
    PromptRequest request;
    request.messageText = localizedAppString("app.cambiar.de.analisis");
    request.informativeText = localizedAppFormat(
        QStringLiteral("app.hay.un.analisis.activo.con.marcas"), {qint64(store().marks().size())});
    request.buttons = {localizedAppString("app.guardar.y.continuar"),
                       localizedAppString("app.cancelar")};
    request.cancelButton = 1;
    if (m_services.prompter->ask(request) != 0)
        return false;
    store().setLatestMarkingState(m_marking->makeViewState());
    saveMarkingBeforeLeaving();
    store().clearActiveSession();
    m_marking->resetViewModel();
    m_marking->resetPickerMemory();
    return true;
}

std::optional<QString>
ContentController::chooseVideoForAnalysis(const std::optional<QString>& suggestedName)
{
    OpenPanelRequest request;
    request.nameFilters = PanelFilters::movies();
    request.message =
        suggestedName
            ? localizedAppFormat(QStringLiteral("app.selecciona.el.video.fmt"), {*suggestedName})
            : localizedAppString("app.selecciona.video.para.asociar.analisis");
    return m_services.chooser->chooseToOpen(request);
}

std::optional<BasketballCourtRegulation> ContentController::askCourtRegulation()
{
    PromptRequest request;
    request.messageText = localizedAppString("app.normativa.de.pista.del.xml");
    request.informativeText = localizedAppString("app.normativa.de.pista.del.xml.detalle");
    request.buttons = {QStringLiteral("FIBA"), QStringLiteral("NBA"),
                       localizedAppString("app.cancelar")};
    request.cancelButton = 2;
    switch (m_services.prompter->ask(request)) {
    case 0:
        return BasketballCourtRegulation::fiba;
    case 1:
        return BasketballCourtRegulation::nba;
    default:
        return std::nullopt;
    }
}

void ContentController::startXMLImport()
{
    if (!m_selectedXMLFile)
        return;
    const QString xmlPath = *m_selectedXMLFile;
    const QString suggestion = QFileInfo(xmlPath).completeBaseName() + QStringLiteral(".mp4");
    const std::optional<QString> video = chooseVideoForAnalysis(suggestion);
    if (!video) {
        m_selectedXMLFile.reset();
        return;
    }
    loadChosenVideo(*video, [this, xmlPath](const std::optional<Media>& media) {
        return completeXMLImport(media, xmlPath);
    });
}

void ContentController::loadChosenVideo(const QString& videoPath,
                                        std::function<bool(std::optional<Media>)> completion)
{
    const std::optional<QUuid> reopen = letGoOfOpenAnalysis();
    std::weak_ptr<bool> alive = m_alive;
    store().loadVideo(QUrl::fromLocalFile(videoPath), [this, alive, videoPath, completion,
                                                       reopen](std::optional<Media> media) {
        if (alive.expired() || !*alive.lock())
            return;
        if (!media)
            reportUnplayableVideo(videoPath);
        const bool taken = completion(media);
        // Loading the video emptied the store's production: a production or projection screen
        // still showing would show it empty, and edits made there would go nowhere. Its file
        // was saved.
        const bool showsProduction = !m_markingWanted &&
                                     (m_currentScreen == ContentScreen::production ||
                                      m_currentScreen == ContentScreen::projection);
        if (showsProduction && !store().activeProductionMediaId() &&
            !store().activeProductionCustomName()) {
            store().clearActiveSession();
            store().reloadAnalysisStore();
            m_projectionReturnToProduction = false;
            setCurrentScreen(ContentScreen::start);
            return;
        }
        if (taken)
            return;
        // A loaded video no import took is let go: left current, the next save would write it
        // as an empty analysis. The analysis that was being marked comes back as it was saved.
        if (media && store().currentMedia() && store().currentMedia()->id == media->id) {
            store().clearActiveSession();
            m_marking->resetViewModel();
            m_marking->resetPickerMemory();
        }
        if (reopen && m_currentScreen == ContentScreen::marking && !store().currentMedia())
            enterMarking(*reopen, false, false);
    });
}

std::optional<QUuid> ContentController::letGoOfOpenAnalysis()
{
    // Loading a video empties the store's marks at once but leaves the open analysis current
    // until the video answers; a save in between, or after a video that fails, would write that
    // analysis without its marks. So it is saved whole and let go first.
    const std::optional<Media> open = store().currentMedia();
    if (!open)
        return std::nullopt;
    if (m_currentScreen == ContentScreen::production)
        store().persistCurrentProductionSnapshot();
    // A production shown of another analysis (opened from home while this one stayed open)
    // holds that analysis's marks in the store: saved now they would become this one's.
    const bool productionOfAnother =
        (m_currentScreen == ContentScreen::production ||
         m_currentScreen == ContentScreen::projection) &&
        store().activeProductionMediaId() != std::optional<QUuid>(open->id);
    if (m_currentScreen == ContentScreen::marking)
        saveMarkingBeforeLeaving();
    else if (!productionOfAnother)
        store().finishMarkingSave();
    store().clearActiveSession();
    m_marking->resetViewModel();
    m_marking->resetPickerMemory();
    return m_currentScreen == ContentScreen::marking ? std::optional<QUuid>(open->id)
                                                     : std::nullopt;
}

void ContentController::reportUnplayableVideo(const QString& videoPath)
{
    postFailure(QStringLiteral("app.no.se.pudo.abrir.el.video"), QFileInfo(videoPath).fileName(),
                localizedAppString("app.el.archivo.no.es.un.video.reproducible"));
}
