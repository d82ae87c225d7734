#include "buttonpanel/PlayLibraryMetadataViews.h"

#include <QtGlobal>

namespace {

std::shared_ptr<PlayLibraryMetadataViewFactory>& sharedFactory()
{
    static std::shared_ptr<PlayLibraryMetadataViewFactory> factory;
    return factory;
}

} // namespace

PlayLibraryMetadataViewFactory& PlayLibraryMetadataViewFactory::shared()
{
    const std::shared_ptr<PlayLibraryMetadataViewFactory>& factory = sharedFactory();
    if (!factory)
        qFatal("The play library's views were not installed (installPlayLibraryPlugIns)");
    return *factory;
}

void PlayLibraryMetadataViewFactory::setShared(
    std::shared_ptr<PlayLibraryMetadataViewFactory> factory)
{
    sharedFactory() = std::move(factory);
}
