#include "app/AppMarkingWorkspace.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"

AppMarkingWorkspace::AppMarkingWorkspace(AppState& store, UserDefaults& defaults,
                                         NotificationCenter& notifications,
                                         MarkingPlaybookFiling* filing)
    : m_store(store), m_viewModel(std::make_unique<MarkingViewModel>()),
      m_session(std::make_unique<MarkingWorkspaceSession>(defaults, notifications))
{
    m_session->setPlaybookFiling(filing);
}

AppMarkingWorkspace::~AppMarkingWorkspace()
{
    tearDown();
    // The screen refers to both; it goes before them.
    delete m_view.data();
}

void AppMarkingWorkspace::installWiring(const Wiring& wiring)
{
    MarkingViewModel& model = *m_viewModel;
    model.onPersist = wiring.onPersist;
    model.courtCoordinatesEnabled = wiring.courtCoordinatesEnabled;
    model.descriptorRequestsCourtCoords = wiring.descriptorRequestsCourtCoords;
    model.onCourtCoordinatesCommit = wiring.onCourtCoordinatesCommit;
    model.courtCoordinatesAlreadySetForMark = wiring.courtCoordinatesAlreadySetForMark;
}

MarkingViewState AppMarkingWorkspace::makeViewState() const
{
    return m_viewModel->makeViewState();
}

void AppMarkingWorkspace::resetViewModel()
{
    m_viewModel->reset();
}

void AppMarkingWorkspace::restoreState(const MarkingViewState& state, const QList<Mark>& marks,
                                       const QList<Category>& categories,
                                       const QList<Descriptor>& descriptors)
{
    m_viewModel->restoreState(state, marks, categories, descriptors);
}

void AppMarkingWorkspace::restoreFromMarks(const QList<Mark>& marks,
                                           const QList<Category>& categories,
                                           const QList<Descriptor>& descriptors)
{
    m_viewModel->restoreFromMarks(marks, categories, descriptors);
}

std::optional<qsizetype> AppMarkingWorkspace::selectedActionIndex() const
{
    return m_viewModel->selectedActionIndex();
}

void AppMarkingWorkspace::selectNextIASegment(std::optional<qsizetype> after)
{
    m_viewModel->selectNextIASegment(after.value_or(-1), !after.has_value());
}

std::optional<qint64> AppMarkingWorkspace::actionStartMs(qsizetype index)
{
    return m_viewModel->actionStartMs(index);
}

bool AppMarkingWorkspace::courtCoordinatesEnabled() const
{
    return m_session->courtCoordinatesEnabled();
}

void AppMarkingWorkspace::setCourtCoordinatesEnabled(bool enabled)
{
    m_session->setCourtCoordinatesEnabled(enabled);
}

bool AppMarkingWorkspace::isIAClipTaggingMode() const
{
    return m_session->isIAClipTaggingMode();
}

void AppMarkingWorkspace::resetPickerMemory()
{
    m_session->pickerSessionMemory().reset();
}

void AppMarkingWorkspace::restorePickerMemory(const std::optional<DynamicButtonPalette>& palette)
{
    m_session->pickerSessionMemory().restore(palette);
}

DynamicButtonPalette AppMarkingWorkspace::makeDynamicButtonPalette() const
{
    return m_session->pickerSessionMemory().makeDynamicButtonPalette();
}

void AppMarkingWorkspace::resolvePendingSystemDiagramLink(AppState& store)
{
    m_session->resolvePendingSystemDiagramLink(store);
}

void AppMarkingWorkspace::seekPlayerToSeconds(double seconds)
{
    m_session->seekPlayerToSeconds(seconds, m_store);
}

void AppMarkingWorkspace::prepareForOpening()
{
    // The screen spreads over the shared manager's windows unless the session was given another.
    if (!m_session->windowManager() ||
        m_session->windowManager() == &MarkingMultiWindowManager::shared())
        MarkingMultiWindowManager::shared().prepareWorkspaceWindows();
}

QWidget* AppMarkingWorkspace::makeMarkingScreen(std::function<void()> onGoToProduction,
                                                std::function<void()> onReturnToStart,
                                                QWidget* parent)
{
    m_view = new MarkingView(*m_viewModel, m_store, *m_session, std::move(onGoToProduction),
                             std::move(onReturnToStart), &m_zoneEditors, parent);
    return m_view;
}

void AppMarkingWorkspace::tearDown()
{
    // Hiding the screen ends its workspace (key monitor, player observers, windows); the session
    // lets go of what a screen that never showed may still hold.
    if (m_view)
        m_view->hide();
    m_session->removeKeyMonitor();
    m_session->cancelPendingPlayerWork();
    m_session->detachPlayerObservers();
    m_session->detachTrimEditorPlayer();
    m_viewModel->endCourtCoordinateWait();
}
