#pragma once

#include "buttonpanel/PlayLibraryMetadataViews.h"

// The play library's own picker and create sheet, which the pickers of the button panel show
// (PlayLibraryViewFactory adds the sheet that creates a library play).
class PlayLibraryCatalogViewFactory {
public:
    PlayLibraryMetadataMenuPicker* makeMenuPicker(PlayLibraryMetadataMenuPicker::Config config,
                                                  QWidget* parent);
    ModalSheet* makeCreateMetadataSheet(PlayLibraryMetadataCatalog::Kind kind,
                                        std::function<void()> onCancel,
                                        std::function<void(const QString&)> onCreate,
                                        QWidget* parent);
};
