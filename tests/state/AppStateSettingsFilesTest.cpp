#include "AppStateFixture.h"
#include "support/NamedPipe.h"

// Pipes in place of the settings documents and of a panel: the store starts and reads around
// them without waiting for a writer.
TEST_F(AppStateTest, PipesInPlaceOfSettingsAndPanelsAreNeverWaitedOn)
{
    NamedPipe style(storage->internalStorageRootPath() + "/Layouts/overlay-style.json");
    NamedPipe preferences(storage->internalStorageRootPath() + "/Layouts/export-preferences.json");
    NamedPipe panel(storage->buttonLayoutFileUrl(QStringLiteral("Tubo")).toLocalFile());
    ASSERT_TRUE(style.made() && preferences.made() && panel.made());
    AppState& s = makeState();
    EXPECT_FALSE(s.isValidButtonLayoutName(QStringLiteral("Tubo")));
    EXPECT_FALSE(style.releasedAReader());
    EXPECT_FALSE(preferences.releasedAReader());
    EXPECT_FALSE(panel.releasedAReader());
}
