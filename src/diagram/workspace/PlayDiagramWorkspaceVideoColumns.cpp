#include "diagram/workspace/PlayDiagramWorkspaceVideoColumns.h"

namespace {

PlayDiagramWorkspaceVideoColumns& current()
{
    static PlayDiagramWorkspaceVideoColumns columns;
    return columns;
}

} // namespace

const PlayDiagramWorkspaceVideoColumns& PlayDiagramWorkspaceVideoColumns::shared()
{
    return current();
}

void PlayDiagramWorkspaceVideoColumns::setShared(PlayDiagramWorkspaceVideoColumns columns)
{
    current() = std::move(columns);
}

void PlayDiagramWorkspaceVideoColumns::rereadBindings(QWidget* holder)
{
    if (!holder)
        return;
    for (QWidget* child : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* bound = dynamic_cast<PlayDiagramWorkspaceBoundColumn*>(child))
            bound->rereadBinding();
    }
}
