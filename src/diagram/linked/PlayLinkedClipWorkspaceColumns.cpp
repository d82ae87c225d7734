#include "diagram/linked/PlayLinkedClipWorkspaceColumns.h"

#include "diagram/linked/PlayDiagramProductionClipColumnView.h"

PlayLinkedClipsBoundColumnView::PlayLinkedClipsBoundColumnView(
    AppState& store, UiBinding<Play> play, const QUuid& playbookId,
    std::shared_ptr<AppStatePlayerFactory> playerFactory, QWidget* parent)
    : PlayLinkedClipsColumnView(
          store, play.value(), playbookId,
          [binding = play](const Play& reordered) { binding.write(reordered); },
          std::move(playerFactory), parent),
      m_binding(std::move(play)), m_boundPlaybookId(playbookId)
{
}

void PlayLinkedClipsBoundColumnView::rereadBinding()
{
    if (m_binding)
        setPlay(m_binding.value(), m_boundPlaybookId);
}

void PlayLinkedClipsBoundColumnView::showEvent(QShowEvent* event)
{
    // Off screen the column hears of no change: it starts from the play as it is now.
    rereadBinding();
    PlayLinkedClipsColumnView::showEvent(event);
}

PlayDiagramWorkspaceVideoColumns
linkedClipWorkspaceColumns(std::shared_ptr<AppStatePlayerFactory> playerFactory)
{
    PlayDiagramWorkspaceVideoColumns columns;
    columns.linkedClips = [playerFactory](UiBinding<Play> play, const QUuid& playbookId,
                                          AppState& store, QWidget* parent) -> QWidget* {
        return new PlayLinkedClipsBoundColumnView(store, std::move(play), playbookId,
                                                  playerFactory, parent);
    };
    columns.productionClip = [playerFactory](const QUuid& listId, const QUuid& itemId,
                                             AppState& store, QWidget* parent) -> QWidget* {
        return new PlayDiagramProductionClipColumnView(store, listId, itemId, playerFactory,
                                                       parent);
    };
    return columns;
}
