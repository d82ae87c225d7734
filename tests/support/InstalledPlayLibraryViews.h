#pragma once

#include "app/AppPlayLibraryPlugIns.h"
#include "buttonpanel/PlayLibraryMetadataViews.h"

// The play library's pickers and sheets installed as the application installs them at start,
// for as long as this lives. Only for the tests that link the whole application.
class InstalledPlayLibraryViews {
public:
    InstalledPlayLibraryViews() { installPlayLibraryPlugIns(); }
    ~InstalledPlayLibraryViews() { PlayLibraryMetadataViewFactory::setShared(nullptr); }
    InstalledPlayLibraryViews(const InstalledPlayLibraryViews&) = delete;
    InstalledPlayLibraryViews& operator=(const InstalledPlayLibraryViews&) = delete;
};
