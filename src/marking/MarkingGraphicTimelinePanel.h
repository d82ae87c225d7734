#pragma once

#include "marking/GraphicTimelineMarkIndex.h"

#include <QList>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppState;
class MarkingGraphicTimelineAxisView;
class MarkingGraphicTimelineCategoryLabel;
class MarkingGraphicTimelineState;
class MarkingGraphicTimelineTrackView;
class MarkingWorkspaceSession;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The graphic timeline window of the marking workspace: the marks of the video as dots on one
// lane per category and per descriptor under a time axis, with a filter bar, a navigator through
// one category's marks, a hover tip, and scrubbing on the axis and the lanes. The playhead lines
// are redrawn on a timer of 0.12 s, stopped while the button panel is edited.
class MarkingGraphicTimelinePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int playheadIntervalMs = 120;

    MarkingGraphicTimelinePanel(MarkingWorkspaceSession& session, AppState& store,
                                QWidget* parent = nullptr);
    ~MarkingGraphicTimelinePanel() override;

    MarkingGraphicTimelineState& state() const { return *m_state; }

    // Lays the lanes, bars and empty states out from the state now.
    void refreshView();
    // Moves every lane's playhead line.
    void tickPlayhead();
    bool isPlayheadTimerRunning() const { return m_playheadTimer.isActive(); }

    // --- Parts, for tests -------------------------------------------------------------------
    QWidget* navigationBar() const { return m_navigationBar; }
    QWidget* filterBar() const { return m_filterBar; }
    QComboBox* modePicker() const { return m_modePicker; }
    QComboBox* categoryPicker() const { return m_categoryPicker; }
    QComboBox* descriptorPicker() const { return m_descriptorPicker; }
    QLabel* navigatorCounter() const { return m_counter; }
    QLabel* navigatorCategoryLabel() const { return m_navigatorName; }
    QPushButton* previousMarkButton() const { return m_previous; }
    QPushButton* nextMarkButton() const { return m_next; }
    QPushButton* clearNavigatorButton() const { return m_clearNavigator; }
    QLabel* navigatorEmptyLabel() const { return m_navigatorEmpty; }
    QStackedWidget* mainArea() const { return m_main; }
    QWidget* noMarksState() const { return m_noMarks; }
    QWidget* noResultsState() const { return m_noResults; }
    QWidget* laneGrid() const { return m_grid; }
    MarkingGraphicTimelineAxisView* axis() const { return m_axis; }
    QLabel* hoverTip() const { return m_tip; }
    const QList<MarkingGraphicTimelineTrackView*>& tracks() const { return m_tracks; }
    const QList<MarkingGraphicTimelineCategoryLabel*>& categoryLabels() const
    {
        return m_categoryLabels;
    }
    QList<QString> laneIds() const { return m_laneIds; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeNavigationBar();
    QWidget* makeFilterBar();
    QWidget* makeGrid();
    void scheduleRefresh();
    void refreshNavigationBar();
    void refreshFilterBar(bool hasMarks);
    void refreshLanes(const QList<GraphicTimelineTrackRow>& rows);
    void layoutWidths();
    void refreshTip();
    void updatePlayheadTimer();
    void placeTip();

    MarkingWorkspaceSession& m_session;
    AppState& m_store;
    MarkingGraphicTimelineState* m_state;
    QTimer m_refreshTimer;
    // The index of a panel coming on screen is built in the event loop's next turn, after the
    // window is shown, so that showing and building never hold the window as one block.
    QTimer m_indexTimer;
    QTimer m_playheadTimer;
    std::optional<QUuid> m_seenMediaId;

    QWidget* m_navigationBar = nullptr;
    QLabel* m_navigatorName = nullptr;
    QLabel* m_navigatorEmpty = nullptr;
    QPushButton* m_previous = nullptr;
    QLabel* m_counter = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_clearNavigator = nullptr;
    QWidget* m_filterBar = nullptr;
    QComboBox* m_modePicker = nullptr;
    QComboBox* m_categoryPicker = nullptr;
    QComboBox* m_descriptorPicker = nullptr;
    QStackedWidget* m_main = nullptr;
    QWidget* m_noMarks = nullptr;
    QWidget* m_noResults = nullptr;
    QWidget* m_grid = nullptr;
    QWidget* m_laneHeader = nullptr;
    MarkingGraphicTimelineAxisView* m_axis = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_lanes = nullptr;
    QVBoxLayout* m_lanesLayout = nullptr;
    QLabel* m_tip = nullptr;
    QList<QString> m_laneIds;
    QList<QWidget*> m_laneLabels;
    QList<MarkingGraphicTimelineCategoryLabel*> m_categoryLabels;
    QList<MarkingGraphicTimelineTrackView*> m_tracks;
};
