#pragma once

#include "app/AppRoughCut.h"
#include "app/ShellMarking.h"
#include "marking/MarkingView.h"

#include <QPointer>

#include <memory>

class AppState;
class MarkingPlaybookFiling;
class MarkingViewModel;
class MarkingWorkspaceSession;
class NotificationCenter;
class UserDefaults;

// The window content's marking workspace: its MarkingViewModel and MarkingWorkspaceSession,
// made with the content and dropped with it, and the MarkingView they drive.
class AppMarkingWorkspace : public ShellMarking {
public:
    // `filing` files the systems the pickers link into the rival playbook; none files nothing.
    AppMarkingWorkspace(AppState& store, UserDefaults& defaults, NotificationCenter& notifications,
                        MarkingPlaybookFiling* filing = nullptr);
    ~AppMarkingWorkspace() override;

    MarkingViewModel& viewModel() const { return *m_viewModel; }
    MarkingWorkspaceSession& session() const { return *m_session; }
    MarkingView* markingView() const { return m_view; }

    void installWiring(const Wiring& wiring) override;
    MarkingViewState makeViewState() const override;
    void resetViewModel() override;
    void restoreState(const MarkingViewState& state, const QList<Mark>& marks,
                      const QList<Category>& categories,
                      const QList<Descriptor>& descriptors) override;
    void restoreFromMarks(const QList<Mark>& marks, const QList<Category>& categories,
                          const QList<Descriptor>& descriptors) override;
    std::optional<qsizetype> selectedActionIndex() const override;
    void selectNextIASegment(std::optional<qsizetype> after) override;
    std::optional<qint64> actionStartMs(qsizetype index) override;
    bool courtCoordinatesEnabled() const override;
    void setCourtCoordinatesEnabled(bool enabled) override;
    bool isIAClipTaggingMode() const override;
    void resetPickerMemory() override;
    void restorePickerMemory(const std::optional<DynamicButtonPalette>& palette) override;
    DynamicButtonPalette makeDynamicButtonPalette() const override;
    void resolvePendingSystemDiagramLink(AppState& store) override;
    void seekPlayerToSeconds(double seconds) override;
    void prepareForOpening() override;
    QWidget* makeMarkingScreen(std::function<void()> onGoToProduction,
                               std::function<void()> onReturnToStart, QWidget* parent) override;
    void tearDown() override;

private:
    AppState& m_store;
    AppCourtZoneEditorFactory m_zoneEditors;
    std::unique_ptr<MarkingViewModel> m_viewModel;
    std::unique_ptr<MarkingWorkspaceSession> m_session;
    QPointer<MarkingView> m_view;
};
