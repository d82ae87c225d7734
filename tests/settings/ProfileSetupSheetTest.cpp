#include "SettingsFixture.h"

#include "settings/QuillmereProfileSetupSheet.h"
#include "settings/SettingsCards.h"
#include "support/QtPrinting.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class ProfileSetupSheet : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        showWindow();
    }
    void TearDown() override
    {
        sheet.reset();
        SettingsFixture::TearDown();
    }

    QuillmereProfileSetupSheet& open()
    {
        store->setIsProfileSetupPresented(true);
        sheet = std::make_unique<QuillmereProfileSetupSheet>(environment(), window.get());
        sheet->open();
        QCoreApplication::processEvents();
        return *sheet;
    }

    std::unique_ptr<QuillmereProfileSetupSheet> sheet;
};

TEST_F(ProfileSetupSheet, AFirstStartShowsTheDefaultCrestAndCannotContinueOrClose)
{
    open();
    EXPECT_EQ(sheet->size(), QSize(520, 560));
    EXPECT_EQ(sheet->nameField()->text(), QString());
    EXPECT_FALSE(sheet->continueButton()->isEnabled());
    EXPECT_TRUE(sheet->crestPreview()->image()) << "the default crest";
    EXPECT_EQ(sheet->crestCaptionText(), localizedAppString("app.logo.de.quillmere.por.defecto"));
    EXPECT_EQ(sheet->removeButton(), nullptr);
    EXPECT_TRUE(sheet->languageCard(QuillmereLanguagePreference::spanish)->isSelected());

    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    QCloseEvent close;
    QCoreApplication::sendEvent(sheet.get(), &close);
    sheet->reject();
    QTest::keyClicks(sheet->nameField(), "Club");
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(store->isProfileSetupPresented());
    EXPECT_FALSE(defaults->contains(QuillmereProfileSession::initialSetupCompletedKey));
    EXPECT_FALSE(defaults->contains(QuillmereProfileSession::teamNameKey))
        << "the name waits for Continue";
}

TEST_F(ProfileSetupSheet, BlanksKeepContinueDisabledAndContinueStoresTheTrimmedNameOnce)
{
    catalog->registerValue("Rival", PlayLibraryMetadataCatalog::Kind::team);
    open();
    QTest::keyClicks(sheet->nameField(), "   ");
    EXPECT_FALSE(sheet->continueButton()->isEnabled());
    sheet->completeSetup();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(defaults->contains(QuillmereProfileSession::initialSetupCompletedKey));
    sheet->nameField()->setText(QStringLiteral("  Club "));
    EXPECT_TRUE(sheet->continueButton()->isEnabled());
    QSignalSpy teams(catalog.get(), &PlayLibraryMetadataCatalog::storedTeamsChanged);
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
    EXPECT_EQ(defaults->string(QuillmereProfileSession::teamNameKey), QStringLiteral("Club"));
    EXPECT_EQ(catalog->storedTeams(), (QStringList{"Club", "Rival"}));
    EXPECT_EQ(teams.count(), 1);
    EXPECT_TRUE(defaults->boolValue(QuillmereProfileSession::initialSetupCompletedKey));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(store->isProfileSetupPresented());
}

TEST_F(ProfileSetupSheet, ATeamKnownInAnotherCaseIsNotRegisteredTwice)
{
    catalog->registerValue("CLUB", PlayLibraryMetadataCatalog::Kind::team);
    open();
    sheet->nameField()->setText(QStringLiteral("club"));
    sheet->completeSetup();
    EXPECT_EQ(catalog->storedTeams(), QStringList{"CLUB"});
}

TEST_F(ProfileSetupSheet, CrestsAreStoredAtOnceAndRemovedAtOnce)
{
    open();
    panels.answers = {std::nullopt};
    QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->removeButton(), nullptr);
    panels.answers = {writeBytes("roto.png", "texto")};
    QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->crestCaptionText(), localizedAppString("app.logo.de.quillmere.por.defecto"));
    EXPECT_FALSE(profile->crestChanged());

    panels.answers = {writeImage("Escudo Club.png", "PNG", {50, 50}, Qt::green)};
    QTest::mouseClick(sheet->uploadButton(), Qt::LeftButton);
    EXPECT_TRUE(profile->crestChanged()) << "stored before Continue";
    EXPECT_EQ(sheet->crestCaptionText(), QStringLiteral("Escudo Club.png"));
    ASSERT_NE(sheet->removeButton(), nullptr);
    ASSERT_TRUE(sheet->crestPreview()->image());
    EXPECT_EQ(sheet->crestPreview()->image()->size(), QSize(50, 50));

    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(profile->crestChanged());
    EXPECT_EQ(sheet->removeButton(), nullptr);
    EXPECT_EQ(sheet->crestCaptionText(), localizedAppString("app.logo.de.quillmere.por.defecto"));
    EXPECT_FALSE(defaults->contains(QuillmereProfileSession::crestOriginalNameKey));
}

TEST_F(ProfileSetupSheet, AStoredCrestThatNoLongerDecodesShowsTheDefaultWithItsNameAndRemove)
{
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("viejo.png", "PNG")));
    QFile crest(*profile->storedCrestPath());
    ASSERT_TRUE(crest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    crest.write("roto");
    crest.close();
    open();
    EXPECT_EQ(sheet->crestPreview()->image()->size(),
              QuillmereProfileSession::defaultCrestImage()->size());
    EXPECT_EQ(sheet->crestCaptionText(), QStringLiteral("viejo.png"));
    EXPECT_NE(sheet->removeButton(), nullptr);
}

// A change of language shows the sheet again in that language, with what was typed.
TEST_F(ProfileSetupSheet, ChoosingALanguageKeepsTheTypedNameAndTheSheet)
{
    open();
    sheet->nameField()->setFocus();
    QTest::keyClicks(sheet->nameField(), "  Club ");
    QTest::mouseClick(sheet->languageCard(QuillmereLanguagePreference::english), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(UserDefaults::standard().string(kLanguagePreferenceKey), QStringLiteral("english"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("  Club "));
    EXPECT_EQ(sheet->continueButton()->text(), QStringLiteral("Continue"));
    EXPECT_TRUE(sheet->languageCard(QuillmereLanguagePreference::english)->isSelected());
    QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
    EXPECT_EQ(profile->teamName(), QStringLiteral("Club"));
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Club"});
    EXPECT_TRUE(defaults->boolValue(QuillmereProfileSession::initialSetupCompletedKey));
}

} // namespace
