#pragma once

#include "diagram/workspace/PlayDiagramWorkspaceLayout.h"
#include "diagram/workspace/PlayDiagramWorkspaceMarkingPane.h"
#include "diagram/workspace/PlayDiagramWorkspaceSplitHooks.h"
#include "marking/PlayDiagramEditorContext.h"
#include "model/Play.h"
#include "ui/UiBinding.h"

#include <QPointer>
#include <QSplitter>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <variant>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QToolButton;
class QVBoxLayout;

// What the workspace's video column shows.
struct PlayDiagramWorkspaceVideoPane {
    struct None {};
    struct LinkedClips {
        UiBinding<Play> play;
        QUuid playbookId;
    };
    struct Marking {
        MarkingWorkspaceSession* session = nullptr;
        MarkingViewModel* viewModel = nullptr;
        PlayDiagramEditorContext context;
    };
    struct ProductionClip {
        QUuid listId;
        QUuid itemId;
    };
    std::variant<None, LinkedClips, Marking, ProductionClip> value;

    bool isNone() const { return std::holds_alternative<None>(value); }
};

// The working area of a play diagram: the caller's header over its diagram and, while there is
// a video pane and the caller has not collapsed it, a video column beside them in a side-by-side
// split laid out as review, equal or standard columns. The split, its video column and its hooks
// exist only while the column shows; they are made again each time it comes back, so the review
// and equal layouts place their divider again. The header and the diagram are kept throughout.
//
// Holds no state of its own, and its bindings tell no one when their values change: after the
// caller changes the collapse flag or the play the linked clips column is bound to, it calls
// refresh(), which shows or hides the column and has the column read its binding again. A new
// pane or layout goes through setOptions().
class PlayDiagramWorkspaceView final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        PlayDiagramWorkspaceVideoPane videoPane;
        UiBinding<bool> videoCollapsed; // only read
        bool videoReviewLayout = false;
        bool equalColumnSplit = false;
        int outerPadding = 0;
        bool usesDarkPresentation = false;
    };

    // The header and the diagram are the caller's; the view keeps them for its lifetime.
    PlayDiagramWorkspaceView(AppState& store, Options options, QWidget* diagramHeader,
                             QWidget* diagramContent, QWidget* parent = nullptr);

    void setOptions(Options options);
    const Options& options() const { return m_options; }
    // Rebuilds from the options and the collapse flag as they read now.
    void refresh();

    bool showsVideoPane() const;
    PlayDiagramWorkspaceLayout currentLayout() const;
    QColor backgroundColor() const;

    QWidget* diagramColumn() const { return m_diagramColumn; }
    QSplitter* splitter() const { return m_splitter; }       // null while diagram only
    QWidget* videoColumn() const { return m_videoColumn; }   // null while diagram only
    PlayDiagramWorkspaceMarkingPane* markingPane() const { return m_markingPane; }
    PlayDiagramWorkspaceSplitPriorityHook* priorityHook() const { return m_priorityHook; }
    PlayDiagramWorkspaceSplitPositionHook* positionHook() const { return m_positionHook; }
    PlayDiagramWorkspaceEqualSplitPositionHook* equalPositionHook() const { return m_equalHook; }

    // The two toggles of the screens around the workspace: a bordered icon button whose click
    // runs `action`; the caller flips its flag and makes the button again.
    static QToolButton* libraryToggleButton(bool isCollapsed, std::function<void()> action,
                                            QWidget* parent = nullptr);
    static QToolButton* videoToggleButton(bool isCollapsed, std::function<void()> action,
                                          QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDiagramOnly();
    void showSplit(PlayDiagramWorkspaceLayout layout);
    QWidget* makeVideoColumn(QWidget* parent);
    void applyColumnFrames(PlayDiagramWorkspaceLayout layout);
    void updateHooks();
    void applyBackground();

    AppState& m_store;
    Options m_options;
    QVBoxLayout* m_outer = nullptr;
    QWidget* m_diagramColumn = nullptr;
    QPointer<QSplitter> m_splitter;
    QPointer<QWidget> m_videoColumn;
    QPointer<PlayDiagramWorkspaceMarkingPane> m_markingPane;
    QPointer<PlayDiagramWorkspaceSplitPriorityHook> m_priorityHook;
    QPointer<PlayDiagramWorkspaceSplitPositionHook> m_positionHook;
    QPointer<PlayDiagramWorkspaceEqualSplitPositionHook> m_equalHook;
    std::optional<PlayDiagramWorkspaceLayout> m_builtLayout;
    int m_paneGeneration = 0;
    int m_builtPaneGeneration = -1;
};
