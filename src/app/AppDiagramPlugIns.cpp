#include "app/AppDiagramPlugIns.h"

#include "diagram/context/PlayDiagramContextSheets.h"
#include "diagram/linked/PlayLinkedClipWorkspaceColumns.h"
#include "diagram/workspace/PlayDiagramWorkspaceVideoColumns.h"

#include <memory>

void installDiagramPlugIns()
{
    PlayDiagramWorkspaceVideoColumns::setShared(linkedClipWorkspaceColumns());
    PlayDiagramContextEditorSurfaces::setShared(
        std::make_shared<PlayDiagramWorkspaceContextSurfaces>());
}
