#pragma once

#include "buttonpanel/PlayLibraryMetadataViews.h"

// The play library's own picker and create sheet for the pickers of the button panel; the sheet
// that creates a library play stays the plain one until the library screens exist.
class PlayLibraryCatalogViewFactory final : public PlayLibraryMetadataViewFactory {
public:
    PlayLibraryMetadataMenuPicker* makeMenuPicker(PlayLibraryMetadataMenuPicker::Config config,
                                                  QWidget* parent) override;
    ModalSheet* makeCreateMetadataSheet(PlayLibraryMetadataCatalog::Kind kind,
                                        std::function<void()> onCancel,
                                        std::function<void(const QString&)> onCreate,
                                        QWidget* parent) override;
};
