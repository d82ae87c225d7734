#include "projection/ProjectionViewController.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaAsset.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

void ProjectionServices::fillDefaults()
{
    if (!persistence)
        persistence = &PersistenceManager::shared();
    if (!notifications)
        notifications = &NotificationCenter::defaultCenter();
    if (!defaults)
        defaults = &UserDefaults::standard();
    PersistenceManager* store = persistence;
    if (!legacyDetailedEdit)
        legacyDetailedEdit = [store](const QUuid& id) { return store->loadLegacyDetailedEdit(id); };
    if (!legacyFreezeFrames)
        legacyFreezeFrames = [store](const QUuid& id) { return store->loadLegacyFreezeFrames(id); };
    if (!fileExists)
        fileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
    if (!loadDurationSeconds)
        loadDurationSeconds = [](const QUrl& file, QObject* context,
                                 std::function<void(std::optional<double>)> done) {
            MediaAsset::loadAsync(file.toLocalFile(), context,
                                  [done = std::move(done)](const MediaAsset& asset) {
                                      const double seconds = asset.durationSeconds();
                                      if (asset.isValid() && std::isfinite(seconds))
                                          done(seconds);
                                      else
                                          done(std::nullopt);
                                  });
        };
    if (!freezeHoldIntervalMs)
        freezeHoldIntervalMs = [](qint64 durationMs) { return int(std::clamp<qint64>(durationMs, 0, 600000)); };
}

const QList<double>& ProjectionViewController::speedSteps()
{
    static const QList<double> steps{1, 2, 3, 4, 5, 10, 15};
    return steps;
}

ProjectionViewController::ProjectionViewController(ProjectionScreenInputs inputs,
                                                   ProjectionServices services, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_services(std::move(services)),
      m_outputModel(new ProjectionOutputModel(this))
{
    Q_ASSERT(m_services.store);
    m_services.fillDefaults();
    m_staticSlideClock.setInterval(1000 / 30);
    m_staticSlideClock.setTimerType(Qt::PreciseTimer);
    connect(&m_staticSlideClock, &QTimer::timeout, this,
            &ProjectionViewController::tickStaticSlideClock);
    m_playbackNoticeTimer.setSingleShot(true);
    connect(&m_playbackNoticeTimer, &QTimer::timeout, this, [this] {
        m_playbackNotice.clear();
        emit changed();
    });
    connect(m_services.store, &AppState::productionListsRevisionChanged, this,
            &ProjectionViewController::storeListsChanged);
    connect(m_services.store, &AppState::overlayStyleSettingsChanged, this,
            &ProjectionViewController::react);
    connect(&m_outputModel->diagramPlayback(), &PlayDiagramPlaybackController::isPlayingChanged,
            this, [this, wasPlaying = false](bool playing) mutable {
                if (m_shown && playing != wasPlaying)
                    handleDiagramPlaybackChange(wasPlaying, playing);
                wasPlaying = playing;
            });
}

ProjectionViewController::~ProjectionViewController()
{
    *m_alive = false;
    m_shown = false;
    removeClipEndObserver();
    m_timeObserver.reset();
    m_statusObserver.reset();
    if (m_player)
        m_player->pause();
}

// --- Lifecycle ---------------------------------------------------------------------------------

void ProjectionViewController::handleAppear()
{
    // The first video's player starts off the main thread while the screen comes up.
    if (m_services.playerFactory)
        m_services.playerFactory->prepareToMakePlayer();
    if (!m_inputs.productionList) {
        m_isLoadingProductions = true;
        loadAvailableProductions();
    } else {
        m_loadedMarks = m_inputs.marks;
        m_loadedCategories = m_inputs.categories;
        m_loadedMediaItems = m_inputs.mediaItems;
        m_loadedDescriptors = m_services.store->descriptors();
        invalidateMarks();
        m_selectedLists = {m_inputs.productionList->id};
        invalidateFilter();
    }
    observeKeyNotifications();
    applyProjectionSession();
    takeFilteredRows();
    syncSelectionToCurrentClip();
    // The state the screen starts from is no change to react to.
    m_seenIndex = effectiveCurrentIndex();
    m_seenFilteredIdsRevision = m_filteredIdsRevision;
    m_seenCurrentClipItemId = m_currentClipItemId;
    m_shown = true;
    if (!filteredItems().isEmpty())
        reconcileCurrentClipWithFilter();
    react();
}

void ProjectionViewController::handleDisappear()
{
    if (!m_shown)
        return;
    stopObservingKeyNotifications();
    stopPlayback();
    closeOutputWindow();
    saveProjectionSession();
    m_staticSlideClock.stop();
    m_shown = false;
    emit changed();
}

// --- Session -----------------------------------------------------------------------------------

void ProjectionViewController::applyProjectionSession()
{
    m_isApplyingProjectionSession = true;
    const ProductionProjectionSession session = m_services.store->productionProjectionSession();
    if (const auto order = sortOrderFromRawValue(session.sortOrderRaw))
        m_sortOrder = *order;
    if (!listsAreHandedIn()) {
        if (!session.selectedListIds.isEmpty())
            m_selectedLists = QSet<QUuid>(session.selectedListIds.begin(),
                                          session.selectedListIds.end());
    } else {
        m_selectedLists = {m_inputs.productionList->id};
    }
    invalidateFilter();
    reconcileSelectedLists();
    m_showLinkedDiagram = session.showLinkedDiagram;
    m_animateDiagramSteps = session.animateDiagramSteps;
    m_showFilters = session.showFilters;
    if (!listsAreHandedIn()) {
        const QList<ProductionItem>& items = filteredItems();
        const bool found = session.currentClipItemId
                           && std::any_of(items.begin(), items.end(), [&](const auto& item) {
                                  return item.id == *session.currentClipItemId;
                              });
        if (found) {
            m_currentClipItemId = session.currentClipItemId;
            m_selectedClipIds = {*session.currentClipItemId};
        } else {
            m_currentClipItemId.reset();
            m_selectedClipIds.clear();
            m_checkedClipIds.clear();
        }
    } else {
        m_currentClipIndex = 0;
        m_currentClipItemId.reset();
        m_selectedClipIds.clear();
        m_checkedClipIds.clear();
    }
    m_isApplyingProjectionSession = false;
}

void ProjectionViewController::saveProjectionSession()
{
    if (m_isApplyingProjectionSession)
        return;
    if (!m_inputs.productionList && !m_selectedList)
        return;
    // Only the lists of the store's open production save into it; a production picked here
    // keeps its session on the screen's copy.
    AppState& store = *m_services.store;
    ProductionProjectionSession session =
        listsAreHandedIn() ? store.productionProjectionSession() : m_pickedSession;
    session.sortOrderRaw = sortOrderRawValue(m_sortOrder);
    session.selectedListIds = QList<QUuid>(m_selectedLists.begin(), m_selectedLists.end());
    std::sort(session.selectedListIds.begin(), session.selectedListIds.end(),
              [](const QUuid& a, const QUuid& b) { return a.toString() < b.toString(); });
    session.currentClipItemId = m_currentClipItemId;
    session.showLinkedDiagram = m_showLinkedDiagram;
    session.animateDiagramSteps = m_animateDiagramSteps;
    session.showFilters = m_showFilters;
    if (!listsAreHandedIn()) {
        m_pickedSession = session;
        if (m_selectedProduction)
            m_selectedProduction->projectionSession = session;
        return;
    }
    if (session == store.productionProjectionSession())
        return; // nothing new to write
    store.setProductionProjectionSession(session);
    store.syncCurrentAnalysisProductionLists();
}

void ProjectionViewController::storeListsChanged()
{
    if (!listsAreHandedIn())
        return;
    replaceHandedInListsFromStore();
    invalidateFilter();
    react();
}

void ProjectionViewController::replaceHandedInListsFromStore()
{
    const QList<ProductionList>& storeLists = m_services.store->productionLists();
    const auto storeCopy = [&](const ProductionList& list) -> const ProductionList& {
        for (const ProductionList& candidate : storeLists)
            if (candidate.id == list.id)
                return candidate;
        return list; // gone from the store: the screen keeps what it was given
    };
    if (m_inputs.productionList)
        m_inputs.productionList = storeCopy(*m_inputs.productionList);
    if (m_inputs.productionLists)
        for (ProductionList& list : *m_inputs.productionLists)
            list = ProductionList(storeCopy(list));
}

// --- Reactions ---------------------------------------------------------------------------------

ProjectionViewController::OutputSyncState ProjectionViewController::outputSyncState() const
{
    OutputSyncState state;
    state.player = shownPlayer();
    state.currentClipIndex = m_currentClipIndex;
    state.currentClipItemId = m_currentClipItemId;
    state.isPlayingClip = m_isPlayingClip;
    state.drawingStrokes = m_drawingStrokes;
    state.diagramDrawingStrokes = m_diagramDrawingStrokes;
    state.filteredItemsCount = filteredItems().size();
    if (m_activeFreezeFrame)
        state.activeFreezeFrameId = m_activeFreezeFrame->id;
    state.overlayStyleSettings = m_services.store->overlayStyleSettings();
    state.startsPastVideoEnd = currentClipStartsPastVideoEnd();
    return state;
}

// The watchers of the screen in their declared order; a reaction may change what another
// watches, so they run until nothing new is seen.
void ProjectionViewController::react()
{
    if (!m_shown || m_reacting) {
        emit changed();
        return;
    }
    m_reacting = true;
    for (int round = 0; round < 8; ++round) {
        const int index = effectiveCurrentIndex();
        if (m_seenIndex != index) {
            m_seenIndex = index;
            handleCurrentIndexChange();
            continue;
        }
        filteredItems();
        if (m_seenFilteredIdsRevision != m_filteredIdsRevision) {
            m_seenFilteredIdsRevision = m_filteredIdsRevision;
            refreshTableItems();
            continue;
        }
        if (m_seenCurrentClipItemId != m_currentClipItemId) {
            m_seenCurrentClipItemId = m_currentClipItemId;
            syncSelectionToCurrentClip();
            saveProjectionSession();
            continue;
        }
        OutputSyncState output = outputSyncState();
        if (m_seenOutputState != output) {
            m_seenOutputState = std::move(output);
            syncOutputModel();
            continue;
        }
        break;
    }
    m_reacting = false;
    emit changed();
}

void ProjectionViewController::filterSelectionChanged()
{
    invalidateFilter();
    if (m_shown) {
        reconcileCurrentClipWithFilter();
        saveProjectionSession();
    }
    react();
}

// --- Keys --------------------------------------------------------------------------------------

void ProjectionViewController::observeKeyNotifications()
{
    NotificationCenter& center = *m_services.notifications;
    center.removeObserver(&m_keyReceiver);
    center.observe(ProjectionNotification::playPauseKey, &m_keyReceiver,
                   [this](const QVariantMap&) { togglePlayPause(); });
    center.observe(ProjectionNotification::previousClipKey, &m_keyReceiver,
                   [this](const QVariantMap&) { previousClip(); });
    center.observe(ProjectionNotification::nextClipKey, &m_keyReceiver,
                   [this](const QVariantMap&) { nextClip(); });
    center.observe(ProjectionNotification::frameStepKey, &m_keyReceiver,
                   [this](const QVariantMap& info) { handleFrameStepNotification(info); });
    center.observe(ProjectionNotification::speedReverseKey, &m_keyReceiver,
                   [this](const QVariantMap&) { stepSpeed(false); });
    center.observe(ProjectionNotification::speedForwardKey, &m_keyReceiver,
                   [this](const QVariantMap&) { stepSpeed(true); });
    center.observe(ProjectionNotification::shortcutsHelpKey, &m_keyReceiver,
                   [this](const QVariantMap&) { toggleShortcutsHelp(); });
    center.observe(ProjectionNotification::outputWindowDidClose, &m_keyReceiver,
                   [this](const QVariantMap&) {
                       m_outputModel->setIsOutputWindowOpen(false);
                       m_outputModel->setDisplayMode(ProjectionOutputModel::DisplayMode::video);
                       m_outputModel->diagramPlayback().stop();
                       m_outputLayoutMode = OutputLayoutMode::mirror;
                       m_outputWindow.clear();
                       react();
                   });
}

void ProjectionViewController::stopObservingKeyNotifications()
{
    m_services.notifications->removeObserver(&m_keyReceiver);
}
