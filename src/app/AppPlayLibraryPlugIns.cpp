#include "app/AppPlayLibraryPlugIns.h"

#include "playbook/PlayLibrarySidebarView.h"

#include <memory>

void installPlayLibraryPlugIns()
{
    PlayDiagramLibrarySidebarFactory::setShared(std::make_shared<PlayLibrarySidebarViewFactory>());
}
