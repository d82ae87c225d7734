#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <QToolButton>

class QMenu;

// The pass tool of the header toolbar: who passes, the menu of receivers and the new pass.

// The chosen passer, else the single selected player, else the first ball holder.
std::optional<QUuid> effectivePasserId(const PlayDiagramEditorState& editor);
// "Pase" and, while the pass tool is active with a passer on the step, " · " and its label.
QString passMenuTitle(const PlayDiagramEditorState& editor);
void activatePassTool(PlayDiagramEditorState& editor);
void setPasser(PlayDiagramEditorState& editor, const QUuid& playerId);
void clearChosenPasser(PlayDiagramEditorState& editor);
// A pass from where the passer ends to where the receiver ends, in the default line colour,
// selected alone; one undo entry. Nothing for one player, a missing player or in review mode.
void createPass(PlayDiagramEditorState& editor, const QUuid& passerId, const QUuid& receiverId);
// Players by label ("2" before "10"), the step's order among equal labels.
QList<PlayPlayer> playersSortedByLabel(const QList<PlayPlayer>& players);

// The toolbar's pass menu; its entries are rebuilt from the state each time it opens.
class PlayDiagramPassMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlayDiagramPassMenuButton(PlayDiagramEditorState& editor, QWidget* parent = nullptr);

    // Title and highlight follow the tool and the passer.
    void refresh();
    // Fills the menu with the entries for the current state.
    void rebuildMenu();
    QMenu* passMenu() const { return m_menu; }

signals:
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlayDiagramEditorState& m_editor;
    QMenu* m_menu;
};
