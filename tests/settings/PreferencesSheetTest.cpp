#include "SettingsFixture.h"

#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "platform/Updater.h"
#include "settings/CrestImageDecoding.h"
#include "settings/PreferencesLanguageSection.h"
#include "settings/PreferencesTeamSection.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "settings/SettingsCards.h"
#include "support/CoachView.h"
#include "support/QtPrinting.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using S = QuillmerePreferencesSection;

class PreferencesSheet : public SettingsFixture {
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

    QuillmerePreferencesSheet& open()
    {
        sheet = std::make_unique<QuillmerePreferencesSheet>(environment(), window.get());
        sheet->open();
        return *sheet;
    }

    void click(QuillmerePreferencesSection section)
    {
        QTest::mouseClick(sheet->sidebarRow(section), Qt::LeftButton);
    }

    QString headerSubtitle() const { return sheet->header()->subtitleLabel()->text(); }

    static Play play(const QString& name, const QString& team)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.team = team;
        return play;
    }

    QMap<QString, QString> libraryTeams()
    {
        QMap<QString, QString> teams;
        for (const Play& p : disk->persistence.defaultPlaybookLibrary().plays)
            teams.insert(p.name, p.team);
        return teams;
    }

    std::unique_ptr<QuillmerePreferencesSheet> sheet;
};

TEST_F(PreferencesSheet, OpensOnAccountAndEachSectionNamesItselfInTheHeader)
{
    open();
    EXPECT_EQ(sheet->selectedSection(), S::account);
    EXPECT_EQ(sheet->header()->titleLabel()->text(), localizedAppString("preferences.title"));
    QStringList rows;
    for (S section : preferencesSidebarSections())
        rows << sheet->sidebarRow(section)->text();
    EXPECT_EQ(rows, (QStringList{localizedAppString("preferences.section.account"),
                                 localizedAppString("preferences.language.section"),
                                 localizedAppString("app.tu.equipo"),
                                 localizedAppString("preferences.tab.overlays"),
                                 localizedAppString("preferences.tab.export")}));
    for (S section : preferencesSidebarSections()) {
        click(section);
        EXPECT_EQ(sheet->selectedSection(), section);
        EXPECT_EQ(headerSubtitle(), localizedAppString(preferencesSectionSubtitleKey(section)));
        for (S other : preferencesSidebarSections())
            EXPECT_EQ(sheet->sidebarRow(other)->isSelectedRow(), other == section);
    }
    EXPECT_NE(sheet->exportForm(), nullptr);
}

TEST_F(PreferencesSheet, OneDoneButtonClosesWithoutUndoingAndTheNextOpeningStartsOnAccount)
{
    store->setIsQuillmerePreferencesPresented(true);
    open();
    click(S::exportDefaults);
    const QList<QPushButton*> buttons = sheet->footer()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), localizedAppString("app.listo"));
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(store->isQuillmerePreferencesPresented());
    open();
    EXPECT_EQ(sheet->selectedSection(), S::account);
}

// The sheet's one button closes it: in English it says so.
TEST_F(PreferencesSheet, TheDoneButtonReadsDoneInEachLanguage)
{
    const struct {
        const char* language;
        const char* title;
    } rows[] = {{"english", "Done"}, {"spanish", "Listo"}};
    UserDefaults& standard = UserDefaults::standard();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        standard.setString(kLanguagePreferenceKey, QString::fromLatin1(row.language));
        open();
        EXPECT_EQ(sheet->footer()->cancelButton()->text(), QString::fromLatin1(row.title));
        sheet.reset();
    }
    standard.remove(kLanguagePreferenceKey);
}

TEST_F(PreferencesSheet, TakesTheSizeItsSectionsNeedWithinNineTenthsOfTheScreen)
{
    EXPECT_EQ(QuillmerePreferencesSheet::largestSize(QRect(0, 25, 1440, 875)), QSize(1296, 788));
    EXPECT_EQ(QuillmerePreferencesSheet::largestSize(std::nullopt), QSize(1152, 720));
    // The widest section sets its width, the highest its height at that width; a screen too
    // narrow for the widest bounds both.
    open();
    QCoreApplication::processEvents();
    const QSize largest = QuillmerePreferencesSheet::largestSize(
        QGuiApplication::primaryScreen()->availableGeometry());
    const QSize opened = sheet->findChild<QWidget*>(QStringLiteral("preferencesBody"))->size();
    int widest = 0;
    int highest = 0;
    for (S section : preferencesSidebarSections()) {
        click(section);
        const QLayout* layout = sheet->sectionDetail()->parentWidget()->layout();
        widest = std::max(widest, layout->totalSizeHint().width());
        highest = std::max(highest, layout->totalHeightForWidth(opened.width()));
    }
    EXPECT_EQ(opened, QSize(std::min(widest, largest.width()), highest).boundedTo(largest));
}

TEST_F(PreferencesSheet, TeamFieldsAreReadAgainOnlyOnLanguageTeamAndAccount)
{
    open();
    int reads = sheet->profileReloadCount();
    const struct {
        S section;
        bool reloads;
    } steps[] = {{S::overlay, false}, {S::exportDefaults, false}, {S::language, true},
                 {S::language, false}, {S::team, true},          {S::overlay, false},
                 {S::account, true}};
    for (const auto& step : steps) {
        click(step.section);
        const int now = sheet->profileReloadCount();
        EXPECT_EQ(now - reads, step.reloads ? 1 : 0) << rawValue(step.section).toStdString();
        reads = now;
    }
}

TEST_F(PreferencesSheet, TheNameIsStoredAtEachEditTrimmedWhileTheFieldKeepsWhatWasTyped)
{
    open();
    click(S::team);
    QLineEdit* field = sheet->teamSection()->nameField();
    field->setFocus();
    for (const char* expected : {"A", "Ab", "Abc"}) {
        QTest::keyClick(field, QString::fromLatin1(expected).back().toLatin1());
        EXPECT_EQ(defaults->string(QuillmereProfileSession::teamNameKey),
                  QString::fromLatin1(expected));
    }
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(field->text(), QStringLiteral("Abc "));
    EXPECT_EQ(profile->teamName(), QStringLiteral("Abc"));
    click(S::language);
    click(S::team);
    EXPECT_EQ(sheet->teamSection()->nameField()->text(), QStringLiteral("Abc"));
    // Deleting the whole name removes the key and leaves the library's teams as they were.
    const QStringList teams = catalog->storedTeams();
    field = sheet->teamSection()->nameField();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(defaults->contains(QuillmereProfileSession::teamNameKey));
    field->clearFocus();
    EXPECT_EQ(catalog->storedTeams(), teams);
}

// Editing "Robles" down to "Rob" passes through "Roble", another team: only the edit's start and
// end count, once the edit is over.
TEST_F(PreferencesSheet, TheLibraryFollowsTheNameOnceTheEditEnds)
{
    PlaybookDocument library = disk->persistence.defaultPlaybookLibrary();
    library.plays = {play("1", "Robles"), play("2", "Roble"), play("3", "Robles"),
                     play("4", "Roble")};
    disk->persistence.savePlaybook(library);
    catalog->registerValue("Robles", PlayLibraryMetadataCatalog::Kind::team);
    catalog->registerValue("Roble", PlayLibraryMetadataCatalog::Kind::team);
    profile->setTeamName("Robles");
    open();
    click(S::team);
    QLineEdit* field = sheet->teamSection()->nameField();
    field->setFocus();
    field->end(false);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(profile->teamName(), QStringLiteral("Rob"));
    // Nothing moved while typing.
    EXPECT_EQ(libraryTeams().value("2"), QStringLiteral("Roble"));
    EXPECT_EQ(libraryTeams().value("1"), QStringLiteral("Robles"));
    click(S::language); // the field loses the focus, then the section goes
    const QMap<QString, QString> teams = libraryTeams();
    EXPECT_EQ(teams.value("1"), QStringLiteral("Rob"));
    EXPECT_EQ(teams.value("3"), QStringLiteral("Rob"));
    EXPECT_EQ(teams.value("2"), QStringLiteral("Roble"));
    EXPECT_EQ(teams.value("4"), QStringLiteral("Roble"));
    EXPECT_TRUE(catalog->storedTeams().contains("Rob"));
    EXPECT_TRUE(catalog->storedTeams().contains("Roble"));
    EXPECT_FALSE(catalog->storedTeams().contains("Robles"));
}

TEST_F(PreferencesSheet, TheEditAlsoEndsOnReturnAndOnClosing)
{
    open();
    click(S::team);
    QLineEdit* field = sheet->teamSection()->nameField();
    field->setFocus();
    QTest::keyClicks(field, "Club");
    EXPECT_EQ(catalog->storedTeams(), QStringList());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Club"});
    EXPECT_TRUE(sheet->isVisible()) << "Return presses no button";
    QTest::keyClicks(field, " B");
    sheet->closeSheet();
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Club B"});
}

TEST_F(PreferencesSheet, CrestPickCancelRefusalAndRemoval)
{
    open();
    click(S::team);
    PreferencesTeamSection* team = sheet->teamSection();
    EXPECT_FALSE(team->crestPreview()->image()) << "no default crest here";
    EXPECT_EQ(team->pickButton()->text(), localizedAppString("app.subir.imagen"));
    EXPECT_EQ(team->removeButton(), nullptr);
    EXPECT_EQ(team->fileNameText(), localizedAppString("app.todavia.no.hay.un.escudo.en.este.mac"));

    panels.answers = {std::nullopt};
    QTest::mouseClick(team->pickButton(), Qt::LeftButton);
    EXPECT_EQ(panels.imageRequests.size(), 1);
    EXPECT_EQ(panels.imageRequests.first(),
              localizedAppString("app.escudo.del.equipo") + " | " +
                  localizedAppString("app.elige.una.imagen.para.el.escudo.del.equipo"));
    for (const char* type : {"*.png", "*.jpg", "*.jpeg", "*.webp", "*.tif", "*.tiff", "*.heic"})
        EXPECT_TRUE(panels.lastNameFilters.join(' ').contains(type)) << type;
    EXPECT_EQ(sheet->teamSection()->removeButton(), nullptr);

    const QString longName = QString(120, u'e') + QStringLiteral(".png");
    panels.answers = {writeImage(longName, "PNG", {300, 100})};
    QTest::mouseClick(sheet->teamSection()->pickButton(), Qt::LeftButton);
    team = sheet->teamSection();
    ASSERT_TRUE(team->crestPreview()->image());
    EXPECT_EQ(team->pickButton()->text(), localizedAppString("app.cambiar.imagen"));
    ASSERT_NE(team->removeButton(), nullptr);
    EXPECT_EQ(team->fileNameText(), longName);
    // At most 64 x 64 inside the 80-point square, proportions kept.
    EXPECT_LE(team->crestPreview()->imageRect().width(), 64.01);
    EXPECT_NEAR(team->crestPreview()->imageRect().height(), 64.0 / 3, 0.1);

    panels.answers = {writeBytes("texto.png", "no")};
    QTest::mouseClick(team->pickButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->teamSection()->fileNameText(), longName);
    EXPECT_TRUE(sheet->teamSection()->crestPreview()->image());

    QTest::mouseClick(sheet->teamSection()->removeButton(), Qt::LeftButton);
    team = sheet->teamSection();
    EXPECT_FALSE(team->crestPreview()->image());
    EXPECT_EQ(team->removeButton(), nullptr);
    EXPECT_EQ(team->pickButton()->text(), localizedAppString("app.subir.imagen"));
    EXPECT_FALSE(defaults->contains(QuillmereProfileSession::crestOriginalNameKey));
    EXPECT_FALSE(profile->crestChanged());
}

// A folder or a link where the crest's file would go is a taken name: a PNG or HEIC pick is
// stored all the same and shown, the link goes (never what it points to) and the folder stays.
TEST_F(PreferencesSheet, ACrestPickSucceedsPastAFolderOrLinkNamedLikeTheCrest)
{
    const QString profileFolder = profile->profileDirectoryPath();
    const QString stray = QDir(profileFolder).filePath("team-crest.png");
    const QString outside = writeImage("fuera.png", "PNG", {10, 10}, Qt::blue);
    const QByteArray outsideBytes = readBytes(outside);
    const struct {
        const char* strayKind;
        const char* picked;
        QStringList left; // the profile folder afterwards
    } rows[] = {
        {"folder", "club.png", {"team-crest.jpg", "team-crest.png"}},
        {"folder", "club.heic", {"team-crest.jpg", "team-crest.png"}},
        {"link", "club.png", {"team-crest.jpg"}},
        {"dangling link", "club.heic", {"team-crest.jpg"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.strayKind) + " " + row.picked);
        QDir(profileFolder).removeRecursively();
        QDir().mkpath(profileFolder);
        if (QByteArray(row.strayKind) == "folder")
            QDir().mkpath(stray);
        else
            QFile::link(QByteArray(row.strayKind) == "link" ? outside : root + "/borrado.png",
                        stray);
        open();
        click(S::team);
        // The picture is a PNG whatever its name says; the name decides where it would go.
        panels.answers = {writeImage(QString::fromLatin1(row.picked), "PNG", {30, 30})};
        QTest::mouseClick(sheet->teamSection()->pickButton(), Qt::LeftButton);
        PreferencesTeamSection* team = sheet->teamSection();
        ASSERT_TRUE(team->crestPreview()->image());
        ASSERT_NE(team->removeButton(), nullptr);
        EXPECT_EQ(team->fileNameText(), QString::fromLatin1(row.picked));
        EXPECT_EQ(profileFiles(), row.left);
        EXPECT_TRUE(profile->crestChanged());
        EXPECT_EQ(readBytes(outside), outsideBytes);
        // Removing takes the crest; a folder of that name is left alone.
        QTest::mouseClick(team->removeButton(), Qt::LeftButton);
        EXPECT_FALSE(profile->crestChanged());
        EXPECT_EQ(sheet->teamSection()->removeButton(), nullptr);
        sheet.reset();
    }
    EXPECT_TRUE(QFileInfo::exists(outside));

    // A picked path that is a dangling link is no picture: nothing changes.
    QDir(profileFolder).removeRecursively();
    open();
    click(S::team);
    const QString dangling = QDir(root).filePath("perdida.png");
    QFile::link(root + "/no-existe.png", dangling);
    panels.answers = {dangling};
    QTest::mouseClick(sheet->teamSection()->pickButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->teamSection()->crestPreview()->image());
    EXPECT_FALSE(profile->crestChanged());
    EXPECT_FALSE(defaults->contains(QuillmereProfileSession::crestOriginalNameKey));
}

TEST_F(PreferencesSheet, ARecordedNameWhoseCrestIsGoneShowsTheNameAndThePlaceholder)
{
    defaults->setString(QuillmereProfileSession::crestOriginalNameKey, "perdido.png");
    open();
    click(S::team);
    EXPECT_EQ(sheet->teamSection()->fileNameText(), QStringLiteral("perdido.png"));
    EXPECT_FALSE(sheet->teamSection()->crestPreview()->image());
    EXPECT_EQ(sheet->teamSection()->pickButton()->text(), localizedAppString("app.subir.imagen"));
}

TEST_F(PreferencesSheet, TheLanguageCardsShowTheirTextsWholeInBothLanguages)
{
    // A card's wrapped description once lost its last line: the layout measured it at the
    // section's whole width.
    open();
    for (QuillmereLanguagePreference language : allLanguagePreferences()) {
        SCOPED_TRACE(rawValue(language).toStdString());
        QuillmereLanguageSettings::shared().setPreference(language);
        QCoreApplication::processEvents();
        click(S::language);
        QCoreApplication::processEvents();
        auto* section = sheet->sectionDetail()->findChild<PreferencesLanguageSection*>();
        ASSERT_TRUE(section);
        EXPECT_EQ(CoachView::cutTexts(*section), QStringList());
    }
}

TEST_F(PreferencesSheet, LanguageCardsStoreAndAnnounceOnlyAChange)
{
    open();
    click(S::language);
    int announced = 0;
    QObject observer;
    NotificationCenter::defaultCenter().observe(kLanguageDidChangeNotification, &observer,
                                                [&](const QVariantMap&) { ++announced; });
    auto* section = sheet->sectionDetail()->findChild<PreferencesLanguageSection*>();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->card(QuillmereLanguagePreference::spanish)->isSelected());
    QTest::mouseClick(section->card(QuillmereLanguagePreference::spanish), Qt::LeftButton);
    EXPECT_EQ(announced, 0);
    QTest::mouseClick(section->card(QuillmereLanguagePreference::english), Qt::LeftButton);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(UserDefaults::standard().string(kLanguagePreferenceKey), QStringLiteral("english"));
    QCoreApplication::processEvents();
    // Shown again in English, on the same section, Spanish still first.
    section = sheet->sectionDetail()->findChild<PreferencesLanguageSection*>();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->card(QuillmereLanguagePreference::english)->isSelected());
    EXPECT_FALSE(section->card(QuillmereLanguagePreference::spanish)->isSelected());
    EXPECT_EQ(sheet->selectedSection(), S::language);
    EXPECT_EQ(sheet->header()->titleLabel()->text(), QStringLiteral("Preferences"));
    EXPECT_EQ(sheet->sidebarRow(S::language)->text(), QStringLiteral("Language"));
    EXPECT_LE(section->findChild<ModalCardFrame*>()->width(), 480);
}

TEST_F(PreferencesSheet, ALanguageChangeKeepsTheTypedNameAndTheFocus)
{
    open();
    click(S::team);
    QLineEdit* field = sheet->teamSection()->nameField();
    field->setFocus();
    QTest::keyClicks(field, "Club ");
    field->setCursorPosition(2);
    QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::english);
    QCoreApplication::processEvents();
    field = sheet->teamSection()->nameField();
    EXPECT_EQ(sheet->selectedSection(), S::team);
    EXPECT_EQ(field->text(), QStringLiteral("Club "));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(sheet->teamSection()->pickButton()->text(), QStringLiteral("Upload image"));
    // The edit is still the one that began before the change: it ends once.
    field->clearFocus();
    EXPECT_EQ(catalog->storedTeams(), QStringList{"Club"});
}

TEST_F(PreferencesSheet, TheUpdatesButtonIsDisabledWhileTheUpdaterCannotCheck)
{
    open();
    ASSERT_NE(sheet->updatesButton(), nullptr);
    EXPECT_EQ(sheet->updatesButton()->text(), localizedAppString("sparkle.check.for.updates"));
    EXPECT_EQ(sheet->updatesButton()->isEnabled(), Updater::shared().canCheckForUpdates());
    EXPECT_FALSE(sheet->updatesButton()->isEnabled());
}

} // namespace
