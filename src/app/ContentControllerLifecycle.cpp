#include "app/ContentController.h"

#include "app/ShellMarking.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QTimer>

// --- Launch and the marking hand-off -------------------------------------------------------

void ContentController::handleAppear()
{
    if (m_appeared)
        return;
    m_appeared = true;
    persistence().installDefaultButtonLayoutTemplate(
        [](const QString& key) { return localizedAppString(key); });
    ShellMarking::Wiring wiring;
    wiring.onPersist = [this](const PersistenceEvent& event) { onPersistHandler(event); };
    wiring.courtCoordinatesEnabled = [this] { return m_marking->courtCoordinatesEnabled(); };
    wiring.descriptorRequestsCourtCoords = [this](const QString& name) {
        return store().descriptorRequestsCourtCoords(name);
    };
    wiring.onCourtCoordinatesCommit = [this](const QUuid& markId, double x, double y) {
        store().setMarkCourtPosition(markId, x, y);
    };
    wiring.courtCoordinatesAlreadySetForMark = [this](const QUuid& markId) {
        const std::optional<Mark> mark = store().markWithId(markId);
        return mark && mark->courtNormX.has_value() && mark->courtNormY.has_value();
    };
    m_marking->installWiring(wiring);
    if (m_currentScreen == ContentScreen::start) {
        refreshHomeStatistics();
        store().presentProfileSetupIfNeeded();
    }
    wifiTransfer().startListening();
}

void ContentController::onPersistHandler(const PersistenceEvent& event)
{
    store().setLatestMarkingState(m_marking->makeViewState());
    store().applyPersistenceEvent(event, m_marking->makeViewState());
    m_marking->resolvePendingSystemDiagramLink(store());
}

void ContentController::saveMarkingBeforeLeaving()
{
    store().setLatestMarkingState(m_marking->makeViewState());
    store().updateDynamicButtonPalette(m_marking->makeDynamicButtonPalette());
    store().finishMarkingSave();
}

// --- Home statistics ------------------------------------------------------------------------

namespace {

int productionsOfMedia(const QList<Media>& media, const QSet<QString>& stems)
{
    int productions = 0;
    for (const Media& item : media)
        productions += PersistenceManager::productionNameMatchesMedia(item, stems) ? 1 : 0;
    return productions;
}

} // namespace

void ContentController::refreshHomeStatistics()
{
    // Deferred main-thread steps: the window shows first, and the store's playbook reads must
    // stay on the main thread. A later refresh replaces one still under way.
    const QList<Media> media = store().mediaItems();
    const int generation = ++m_homeStatisticsGeneration;
    std::weak_ptr<bool> alive = m_alive;
    auto isCurrent = [this, alive, generation] {
        return !alive.expired() && *alive.lock() && generation == m_homeStatisticsGeneration;
    };
    QTimer::singleShot(0, this, [this, media, isCurrent] {
        if (!isCurrent())
            return;
        const int productions = productionsOfMedia(media, persistence().productionFileStems());
        QTimer::singleShot(0, this, [this, productions, isCurrent] {
            if (!isCurrent())
                return;
            const int layouts = int(persistence().listButtonLayouts().size());
            QTimer::singleShot(0, this, [this, productions, layouts, isCurrent] {
                if (!isCurrent())
                    return;
                const int playbooks = int(persistence().loadAllPlaybooks().size());
                applyHomeStatistics(productions, layouts, playbooks);
            });
        });
    });
}

void ContentController::refreshHomeStatisticsNow()
{
    ++m_homeStatisticsGeneration;
    applyHomeStatistics(
        productionsOfMedia(store().mediaItems(), persistence().productionFileStems()),
        int(persistence().listButtonLayouts().size()),
        int(persistence().loadAllPlaybooks().size()));
}

void ContentController::reloadHomeAnalyses(QList<AnalysisFileSummary> listing)
{
    if (m_currentScreen != ContentScreen::start)
        return;
    store().reloadAnalysisStore(std::move(listing));
    refreshHomeStatistics();
    toggleProductionsReloadToken();
}

// --- Hooks ----------------------------------------------------------------------------------

void ContentController::handleScreenChange(ContentScreen oldScreen, ContentScreen newScreen)
{
    if (oldScreen == newScreen)
        return;
    if (oldScreen == ContentScreen::production)
        store().persistCurrentProductionSnapshot();
    else if (oldScreen == ContentScreen::marking)
        saveMarkingBeforeLeaving();
    if (newScreen == ContentScreen::start) {
        m_memoryReleaseTimer.start();
        refreshHomeStatistics();
        toggleProductionsReloadToken();
        store().presentProfileSetupIfNeeded();
    }
}

void ContentController::handleReloadTokenChange()
{
    if (m_currentScreen == ContentScreen::start)
        refreshHomeStatistics();
}

void ContentController::handleScenePhaseChange(ScenePhase phase)
{
    switch (phase) {
    case ScenePhase::active:
        wifiTransfer().startListening();
        break;
    case ScenePhase::background:
        wifiTransfer().stopListening();
        saveForBackground();
        break;
    case ScenePhase::inactive:
        break;
    }
}

void ContentController::saveForBackground()
{
    if (m_currentScreen == ContentScreen::production)
        store().persistCurrentProductionSnapshot();
    else if (m_currentScreen == ContentScreen::marking)
        saveMarkingBeforeLeaving();
    store().drainPendingSaves();
    waitForEditorSaves();
}

void ContentController::handleMarksExternallyMutated()
{
    if (m_currentScreen != ContentScreen::marking)
        return;
    const std::optional<qsizetype> remembered = m_marking->selectedActionIndex();
    m_marking->restoreFromMarks(store().marks(), store().categories(), store().descriptors());
    if (!m_marking->isIAClipTaggingMode())
        return;
    m_marking->selectNextIASegment(remembered);
    if (const std::optional<qsizetype> selected = m_marking->selectedActionIndex())
        if (const std::optional<qint64> startMs = m_marking->actionStartMs(*selected))
            m_marking->seekPlayerToSeconds(double(*startMs) / 1000.0);
}

void ContentController::handleGoToProductionRequest()
{
    if (m_currentScreen == ContentScreen::marking)
        goToProductionFromMarking();
}

void ContentController::tearDown()
{
    // A content that goes while marking keeps what was marked, and its screen stops taking keys
    // and player ticks before the new content starts.
    if (m_currentScreen == ContentScreen::marking)
        saveMarkingBeforeLeaving();
    else if (m_currentScreen == ContentScreen::production)
        store().persistCurrentProductionSnapshot();
    m_markingWanted.reset();
    m_marking->tearDown();
    // A content on its way out answers nothing more, though it is deleted a moment later.
    m_services.notifications->removeObserver(this);
    disconnect(m_services.store, nullptr, this, nullptr);
    disconnect(m_services.wifiTransfer, nullptr, this, nullptr);
}
