#pragma once

#include "diagram/linked/PlayLinkedClipsColumnView.h"
#include "diagram/workspace/PlayDiagramWorkspaceVideoColumns.h"
#include "ui/UiBinding.h"

// The linked clips column as the diagram workspace holds it: it shows the play the workspace's
// binding gives, reads the binding again each time it comes on screen and whenever the workspace
// refreshes, and writes a reordered play back through it.
class PlayLinkedClipsBoundColumnView final : public PlayLinkedClipsColumnView,
                                             public PlayDiagramWorkspaceBoundColumn {
public:
    PlayLinkedClipsBoundColumnView(AppState& store, UiBinding<Play> play, const QUuid& playbookId,
                                   std::shared_ptr<AppStatePlayerFactory> playerFactory = {},
                                   QWidget* parent = nullptr);

    void rereadBinding() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    UiBinding<Play> m_binding;
    QUuid m_boundPlaybookId;
};

// The workspace's builders of both linked-clip columns, playing through `playerFactory`'s players
// (players over libmpv when empty).
PlayDiagramWorkspaceVideoColumns
linkedClipWorkspaceColumns(std::shared_ptr<AppStatePlayerFactory> playerFactory = {});
