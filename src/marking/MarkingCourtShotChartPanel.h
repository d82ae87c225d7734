#pragma once

#include "model/Mark.h"
#include "state/AppStateTypes.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppState;
class BasketballCourtShotChartView;
class CourtChartFilterState;
class CourtPistaChartColumn;
class CourtPistaKeyboardMonitorView;
class MarkingCourtPanelVideoSidebar;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSplitter;

// The court window of the marking workspace: the shots of the video being marked on the court
// chart with its filters, and the video sidebar beside it. A click on a shot plays it and makes
// the chart's shots the session's playlist; a double click opens its action in the trim editor;
// the keyboard drives the video and the playlist while the window has the focus.
//
// The lists the panel derives from the store are kept until the marks' revision, the video or a
// filter changes, so redraws during playback cost no filtering.
class MarkingCourtShotChartPanel : public QWidget {
    Q_OBJECT
public:
    MarkingCourtShotChartPanel(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                               AppState& store, QWidget* parent = nullptr);
    ~MarkingCourtShotChartPanel() override;

    // --- Derived lists ----------------------------------------------------------------------
    const QList<Mark>& currentMediaMarks() const;
    const QList<Mark>& filteredMediaMarks() const;
    const QList<QUuid>& chartShotMarkIds() const;
    int shotCount() const;
    int derivedListBuilds() const { return m_builds; }

    // --- Actions ----------------------------------------------------------------------------
    void focusMark(const Mark& mark, const QList<QUuid>& playlist);
    void openMarkInTrimEditor(const Mark& mark);
    bool handleKey(QKeyEvent& event, QWidget* eventWindow);
    void goBack();

    CourtChartFilterState* filters() const { return m_filters; }
    CourtPistaChartColumn* chartColumn() const { return m_column; }
    BasketballCourtShotChartView* chart() const { return m_chart; }
    MarkingCourtPanelVideoSidebar* sidebar() const { return m_sidebar; }
    CourtPistaKeyboardMonitorView* keyMonitor() const { return m_keyMonitor; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* backButton() const { return m_back; }
    QSplitter* splitter() const { return m_splitter; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeHeader();
    void invalidate();
    void handleMarksRevisionChange();
    // Whether the store's latest change leaves everything the chart draws as it was.
    bool touchesNothingDrawn(const MarksChange& change) const;
    void rebuildIfNeeded() const;
    void feedColumn();
    void refreshCount();
    void seekActivePlayer(const Mark& mark);

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    CourtChartFilterState* m_filters;

    // The cache of the derived lists.
    mutable bool m_valid = false;
    mutable QList<Mark> m_currentMediaMarks;
    mutable QList<Mark> m_filteredMediaMarks;
    mutable QList<QUuid> m_chartShotMarkIds;
    mutable int m_shotCount = 0;
    mutable int m_builds = 0;
    // What the chart last drew of the marks; a new revision with the same is no change.
    quint64 m_drawnSignature = 0;

    QLabel* m_count = nullptr;
    QPushButton* m_back = nullptr;
    QSplitter* m_splitter = nullptr;
    CourtPistaChartColumn* m_column = nullptr;
    BasketballCourtShotChartView* m_chart = nullptr;
    MarkingCourtPanelVideoSidebar* m_sidebar = nullptr;
    CourtPistaKeyboardMonitorView* m_keyMonitor = nullptr;
};
