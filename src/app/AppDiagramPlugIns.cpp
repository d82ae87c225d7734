#include "app/AppDiagramPlugIns.h"

#include "diagram/linked/PlayLinkedClipWorkspaceColumns.h"
#include "diagram/workspace/PlayDiagramWorkspaceVideoColumns.h"


void installDiagramPlugIns()
{
    PlayDiagramWorkspaceVideoColumns::setShared(linkedClipWorkspaceColumns());
}
