#include "diagram/catalog/PlayLibraryCatalogViewFactory.h"

#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"

PlayLibraryMetadataMenuPicker*
PlayLibraryCatalogViewFactory::makeMenuPicker(PlayLibraryMetadataMenuPicker::Config config,
                                              QWidget* parent)
{
    return new PlayLibraryCatalogMenuPicker(std::move(config),
                                            PlayDiagramHeaderFieldStyle::classification, parent);
}

ModalSheet* PlayLibraryCatalogViewFactory::makeCreateMetadataSheet(
    PlayLibraryMetadataCatalog::Kind kind, std::function<void()> onCancel,
    std::function<void(const QString&)> onCreate, QWidget* parent)
{
    return new CreatePlayLibraryMetadataSheet(kind, std::move(onCancel), std::move(onCreate),
                                              parent);
}
