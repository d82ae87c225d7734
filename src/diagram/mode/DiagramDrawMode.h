#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class DiagramDrawHeader;
class DiagramModeController;
class PlayDiagramEditorView;
class PlayDiagramLibrarySidebar;
class PlayDiagramWorkspaceView;
class QPushButton;
class QSplitter;
class QStackedWidget;

// Draw mode: the play library beside the drawn play (unless the library is hidden). The play
// shows in the diagram workspace, with the draw header above the editor and the play's linked
// clips beside it; without a drawable play, a prompt and the new-play button. Each play gets an
// editor of its own, with its own undo history.
class DiagramDrawMode final : public QWidget {
    Q_OBJECT
public:
    DiagramDrawMode(DiagramModeController& controller, QWidget* parent = nullptr);

    void refresh();

    PlayDiagramLibrarySidebar* librarySidebar() const { return m_sidebar; }
    QSplitter* splitter() const { return m_split; }
    QWidget* emptyState() const { return m_empty; }
    QPushButton* emptyStateNewPlayButton() const { return m_emptyNewPlay; }
    PlayDiagramWorkspaceView* workspace() const;
    PlayDiagramEditorView* editor() const;
    DiagramDrawHeader* header() const;
    std::optional<QUuid> editedPlayId() const { return m_editorPlayId; }

private:
    void makeSidebar();
    QWidget* makeEmptyState();
    void rebuildWorkspace(const QUuid& playId);
    void dropWorkspace();
    void refreshWorkspace();

    DiagramModeController& m_controller;
    QSplitter* m_split = nullptr;
    PlayDiagramLibrarySidebar* m_sidebar = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_empty = nullptr;
    QPushButton* m_emptyNewPlay = nullptr;
    QWidget* m_workspacePage = nullptr;
    QPointer<PlayDiagramWorkspaceView> m_workspace;
    QPointer<PlayDiagramEditorView> m_editor;
    QPointer<DiagramDrawHeader> m_header;
    std::optional<QUuid> m_editorPlayId;
    std::optional<QUuid> m_editorDocumentId;
    // What the editor last showed: it redraws only when the play or the settings changed
    // elsewhere than in the editor itself.
    QByteArray m_shownSignature;
    bool m_editorWriting = false;
};
