#include "ShellFixture.h"

#include "app/HomeHeader.h"
#include "app/MainWindow.h"
#include "app/StartScreen.h"
#include "settings/PreferencesTeamSection.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "settings/QuillmereProfileSetupSheet.h"
#include "ui/QuillmerePreferencesButton.h"

#include <QLineEdit>

namespace {

using Piece = ContentView::Piece;

class PreferencesWiring : public ShellFixture {
protected:
    void TearDown() override
    {
        window.reset();
        QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::english);
        ShellFixture::TearDown();
    }

    MainWindow& showWindow()
    {
        window = std::make_unique<MainWindow>(services);
        window->show();
        settle();
        return *window;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(PreferencesWiring, HomesGearOpensThePreferencesSheet)
{
    showView();
    QuillmerePreferencesButton* gear = view->startScreen()->header()->preferencesButton();
    ASSERT_NE(gear, nullptr);
    EXPECT_FALSE(gear->drawsBezel());
    gear->click();
    settle();
    EXPECT_TRUE(store->isQuillmerePreferencesPresented());
    auto* sheet = qobject_cast<QuillmerePreferencesSheet*>(view->presentedDialog(Piece::preferences));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    sheet->closeSheet();
    settle();
    EXPECT_FALSE(store->isQuillmerePreferencesPresented());
    EXPECT_EQ(view->presentedDialog(Piece::preferences), nullptr);
}

TEST_F(PreferencesWiring, TheProductionScreensGearIsTheSharedBorderedOne)
{
    AppProductionScreenPresenters presenters(*store, *persistence, *defaults, chooser,
                                             [] { return nullptr; }, nullptr);
    QWidget header;
    auto* gear = qobject_cast<QuillmerePreferencesButton*>(presenters.makePreferencesButton(&header));
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->drawsBezel());
    EXPECT_EQ(gear->toolTip(), localizedAppString("preferences.open.help"));
    gear->click();
    EXPECT_TRUE(store->isQuillmerePreferencesPresented());
}

TEST_F(PreferencesWiring, TheFirstRunSheetComesBackAtEachReturnHomeUntilContinue)
{
    defaults->setBool(QuillmereProfileSession::initialSetupCompletedKey, false);
    showView();
    auto* setup = qobject_cast<QuillmereProfileSetupSheet*>(view->presentedDialog(Piece::profileSetup));
    ASSERT_NE(setup, nullptr);
    // The flag alone goes down, as a platform's dismissal would; home brings it back.
    store->setIsProfileSetupPresented(false);
    settle();
    controller().setCurrentScreen(ContentScreen::diagram);
    settle();
    controller().setCurrentScreen(ContentScreen::start);
    settle();
    setup = qobject_cast<QuillmereProfileSetupSheet*>(view->presentedDialog(Piece::profileSetup));
    ASSERT_NE(setup, nullptr);
    setup->nameField()->setText(QStringLiteral("Robles"));
    setup->completeSetup();
    settle();
    EXPECT_EQ(view->presentedDialog(Piece::profileSetup), nullptr);
    EXPECT_TRUE(defaults->boolValue(QuillmereProfileSession::initialSetupCompletedKey));
    EXPECT_EQ(profile->teamName(), QStringLiteral("Robles"));
    controller().setCurrentScreen(ContentScreen::diagram);
    settle();
    controller().setCurrentScreen(ContentScreen::start);
    settle();
    EXPECT_EQ(view->presentedDialog(Piece::profileSetup), nullptr);
}

// The window's content is built anew for a new language; the two sheets stay as they were.
TEST_F(PreferencesWiring, BothSheetsOutliveTheContentRebuiltForANewLanguage)
{
    defaults->setBool(QuillmereProfileSession::initialSetupCompletedKey, false);
    QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::spanish);
    showWindow();
    QPointer<QDialog> setup = window->content()->presentedDialog(Piece::profileSetup);
    ASSERT_TRUE(setup);
    auto* setupSheet = qobject_cast<QuillmereProfileSetupSheet*>(setup.data());
    setupSheet->nameField()->setText(QStringLiteral("  Club "));
    store->setIsQuillmerePreferencesPresented(true);
    settle();
    QPointer<QDialog> preferences = window->content()->presentedDialog(Piece::preferences);
    ASSERT_TRUE(preferences);
    auto* preferencesSheet = qobject_cast<QuillmerePreferencesSheet*>(preferences.data());
    preferencesSheet->selectSection(QuillmerePreferencesSection::team);

    QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::english);
    window->rebuildContent();
    settle();
    ASSERT_TRUE(setup);
    ASSERT_TRUE(preferences);
    EXPECT_EQ(window->content()->presentedDialog(Piece::profileSetup), setup.data());
    EXPECT_EQ(window->content()->presentedDialog(Piece::preferences), preferences.data());
    EXPECT_EQ(preferencesSheet->selectedSection(), QuillmerePreferencesSection::team);
    EXPECT_EQ(setupSheet->nameField()->text(), QStringLiteral("  Club "));
    EXPECT_EQ(setupSheet->continueButton()->text(), QStringLiteral("Continue"));
    EXPECT_EQ(preferencesSheet->teamSection()->pickButton()->text(),
              QStringLiteral("Upload image"));
    // Still wired to the new content: closing clears the store's flag.
    preferencesSheet->closeSheet();
    settle();
    EXPECT_FALSE(store->isQuillmerePreferencesPresented());
    setupSheet->completeSetup();
    settle();
    EXPECT_FALSE(store->isProfileSetupPresented());
    EXPECT_EQ(window->content()->presentedDialog(Piece::profileSetup), nullptr);
}

} // namespace
