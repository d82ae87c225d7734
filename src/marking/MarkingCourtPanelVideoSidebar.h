#pragma once

#include <QPointer>
#include <QWidget>

class AppState;
class MarkingTrimEditorStyleTransportBar;
class MarkingTrimEditorStyleVideoBlock;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QLabel;
class QSplitter;
class UnifiedTimelineBar;

// The right-hand pane of the court panel: the store's video with the selected action's texts
// above it, a transport whose previous and next buttons step through the court-shot playlist
// (or the actions without one), and a scrub bar once the video's duration is known. While it is
// shown, every playlist step also selects the focused mark's action.
class MarkingCourtPanelVideoSidebar : public QWidget {
    Q_OBJECT
public:
    MarkingCourtPanelVideoSidebar(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                  AppState& store, QWidget* parent = nullptr);
    ~MarkingCourtPanelVideoSidebar() override;

    void stepToPreviousMark() { stepMark(-1); }
    void stepToNextMark() { stepMark(1); }
    void toggleMute();

    // Redraws the texts, the transport's step buttons and the scrub bar.
    void refresh();
    void refreshTimeline();

    QLabel* categoryLabel() const { return m_category; }
    QLabel* descriptorsLabel() const { return m_descriptors; }
    QLabel* noteLabel() const { return m_note; }
    MarkingTrimEditorStyleVideoBlock* videoBlock() const { return m_video; }
    MarkingTrimEditorStyleTransportBar* transportBar() const { return m_transport; }
    UnifiedTimelineBar* timelineBar() const { return m_timeline; }
    QWidget* timelinePane() const { return m_timelinePane; }
    QSplitter* splitter() const { return m_splitter; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeVideoPane();
    QWidget* makeTimelinePane();
    void stepMark(int delta);
    void installFocusCallback();
    void removeFocusCallback();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    QPointer<MarkingWorkspaceSession> m_sessionAlive;
    bool m_installed = false;

    QSplitter* m_splitter = nullptr;
    QLabel* m_category = nullptr;
    QLabel* m_descriptors = nullptr;
    QLabel* m_note = nullptr;
    MarkingTrimEditorStyleVideoBlock* m_video = nullptr;
    MarkingTrimEditorStyleTransportBar* m_transport = nullptr;
    QWidget* m_timelinePane = nullptr;
    UnifiedTimelineBar* m_timeline = nullptr;
};
