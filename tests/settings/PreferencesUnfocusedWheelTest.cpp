#include "SettingsFixture.h"

#include "model/JsonObjectMap.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "support/WheelInput.h"
#include "ui/UnfocusedWheelGuard.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using S = QuillmerePreferencesSection;

class PreferencesUnfocusedWheel : public SettingsFixture, public ::testing::WithParamInterface<S> {
protected:
    void SetUp() override
    {
        installUnfocusedWheelGuard();
        SettingsFixture::SetUp();
        showWindow();
    }
    void TearDown() override
    {
        sheet.reset();
        SettingsFixture::TearDown();
    }

    // What the preferences have stored.
    QVariant stored() const
    {
        return QString::fromStdString(store->overlayStyleSettings().toJson().dump() +
                                      store->exportPreferences().toJson().dump());
    }

    std::unique_ptr<QuillmerePreferencesSheet> sheet;
};

} // namespace

void PrintTo(QuillmerePreferencesSection section, std::ostream* out)
{
    *out << rawValue(section).toStdString();
}

// The sheet does not scroll: an unfocused wheel over a section's sliders and menus changes
// nothing, a focused one changes the value.
TEST_P(PreferencesUnfocusedWheel, AnUnfocusedWheelChangesNoPreference)
{
    sheet = std::make_unique<QuillmerePreferencesSheet>(environment(), window.get());
    sheet->open();
    QTest::mouseClick(sheet->sidebarRow(GetParam()), Qt::LeftButton);
    ASSERT_EQ(sheet->selectedSection(), GetParam());
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));

    expectUnfocusedWheelChangesNothing(sheet.get(), false, [this] { return stored(); });
}

INSTANTIATE_TEST_SUITE_P(Sections, PreferencesUnfocusedWheel,
                         ::testing::Values(S::overlay, S::exportDefaults),
                         [](const auto& info) { return rawValue(info.param).toStdString(); });
