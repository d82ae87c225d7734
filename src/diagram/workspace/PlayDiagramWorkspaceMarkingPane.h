#pragma once

#include "marking/PlayDiagramEditorContext.h"

#include <QPointer>
#include <QWidget>

class AppState;
class MarkingTrimEditorStyleTransportBar;
class MarkingTrimEditorStyleVideoBlock;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QLabel;

// The marking pane beside a diagram: the selected action's category and descriptors (or, for a
// production item, a fixed title), the store's video and the trim editor's transport bar, whose
// previous and next step through the marked actions without wrapping around.
class PlayDiagramWorkspaceMarkingPane final : public QWidget {
    Q_OBJECT
public:
    PlayDiagramWorkspaceMarkingPane(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                    PlayDiagramEditorContext context, AppState& store,
                                    QWidget* parent = nullptr);

    // Selects the neighbouring action (-1 or +1) and seeks the store's player to its start;
    // nothing without a selection, past either end or for an action without a start.
    static void selectNeighbourMark(int delta, MarkingWorkspaceSession& session,
                                    MarkingViewModel& viewModel, AppState& store);
    void selectPreviousMark();
    void selectNextMark();
    void toggleMarkingMute();

    // Redraws the header from the view model.
    void refreshHeader();

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; } // hidden outside a mark context
    MarkingTrimEditorStyleVideoBlock* videoBlock() const { return m_video; }
    MarkingTrimEditorStyleTransportBar* transportBar() const { return m_transport; }

private:
    QPointer<MarkingWorkspaceSession> m_session;
    QPointer<MarkingViewModel> m_viewModel;
    PlayDiagramEditorContext m_context;
    AppState& m_store;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    MarkingTrimEditorStyleVideoBlock* m_video = nullptr;
    MarkingTrimEditorStyleTransportBar* m_transport = nullptr;
};
