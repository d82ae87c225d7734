// The diagram slide sheet over playbooks generated in a temporary store: order, filters, the
// name filter's debounce, keeping the choice valid, and what Save writes.

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/slides/ProductionDiagramSlideSheet.h"
#include "production/slides/SlidePlayFilterPanel.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

Play makePlay(const QString& name, int steps, const QString& season = QString(),
              const QString& team = QString(), const QString& group = QString())
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.season = season;
    play.team = team;
    play.group = group;
    for (int i = 0; i < steps; ++i)
        play.steps.append(PlayStep::makeEmpty());
    return play;
}

class DiagramSlideSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("diagram-sheet"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        metadata = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
    }

    // Plays live in the library; a playbook's outline names them. A playbook without plays names
    // a play that is gone.
    PlaybookDocument savePlaybook(const QString& name, const QList<Play>& plays)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        library.plays.append(plays);
        store->savePlaybook(library);
        PlaybookDocument document = PlaybookDocument::create(name);
        PlaybookExportChapter chapter;
        chapter.id = QUuid::createUuid();
        chapter.name = QStringLiteral("Capítulo");
        for (const Play& play : plays)
            chapter.references.append({QUuid::createUuid(), play.id});
        if (plays.isEmpty())
            chapter.references.append({QUuid::createUuid(), QUuid::createUuid()});
        document.exportOutline.chapters = {chapter};
        store->savePlaybook(document);
        return document;
    }

    std::unique_ptr<ProductionDiagramSlideSheet> present(bool editing = false)
    {
        ProductionDiagramSlideSheet::Bindings bindings{
            UiBinding<std::optional<QUuid>>::of(playbookId),
            UiBinding<std::optional<QUuid>>::of(playId),
            UiBinding<ProductionDiagramMode>::of(mode),
            UiBinding<int>::of(stepIndex),
            UiBinding<double>::of(durationSeconds),
            UiBinding<double>::of(speed)};
        auto sheet = std::make_unique<ProductionDiagramSlideSheet>(
            editing, bindings, [this] { ++saves; }, [this] { ++cancels; }, *metadata, *store);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }

    static QStringList itemsOf(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<PlayLibraryMetadataCatalog> metadata;
    std::optional<QUuid> playbookId;
    std::optional<QUuid> playId;
    ProductionDiagramMode mode = ProductionDiagramMode::staticFrame;
    int stepIndex = 0;
    double durationSeconds = 3.0;
    double speed = 0.375;
    int saves = 0;
    int cancels = 0;
};

// Playbooks by name, plays in numeric order; the first play of the first playbook is chosen.
TEST_F(DiagramSlideSheetTest, ListsPlaybooksAndPlaysInOrder)
{
    savePlaybook(QStringLiteral("zonas"), {makePlay(QStringLiteral("Z 1"), 2)});
    const PlaybookDocument sets = savePlaybook(
        QStringLiteral("Ataque"), {makePlay(QStringLiteral("Jugada 10"), 2),
                                   makePlay(QStringLiteral("Jugada 2"), 2, "2024", "Senior", "Sets"),
                                   makePlay(QStringLiteral("jugada 1"), 2)});
    savePlaybook(QStringLiteral("Vacío"), {});
    auto sheet = present();
    // The library first, then by name ignoring case; the library is chosen first.
    EXPECT_EQ(itemsOf(sheet->playbookPicker()),
              (QStringList{QStringLiteral("Biblioteca (4)"), QStringLiteral("Ataque (3)"),
                           QStringLiteral("zonas (1)")}));
    EXPECT_EQ(playbookId, store->defaultPlaybookLibrary().id);
    sheet->playbookPicker()->setCurrentIndex(1);
    emit sheet->playbookPicker()->activated(1);
    EXPECT_EQ(itemsOf(sheet->playPicker()),
              (QStringList{QStringLiteral("jugada 1"),
                           QStringLiteral("Jugada 2 (Senior · Sets · 2024)"),
                           QStringLiteral("Jugada 10")}));
    EXPECT_EQ(playbookId, sets.id);
    ASSERT_TRUE(playId);
    EXPECT_EQ(sheet->playPicker()->currentIndex(), 0);
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 1);
}

TEST_F(DiagramSlideSheetTest, WithoutPlaysSaysSoAndCannotSave)
{
    savePlaybook(QStringLiteral("Vacío"), {});
    auto sheet = present();
    EXPECT_TRUE(sheet->emptyCatalogLabel()->isVisible());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->saveButton()->click();
    EXPECT_EQ(saves, 0);
}

// Typing in the name filter waits 250 ms before it changes the choice; the choice then moves to
// a play that shows, and a filter that hides everything disables Save.
TEST_F(DiagramSlideSheetTest, NameFilterIsDebouncedAndKeepsTheChoiceValid)
{
    const Play cuernos = makePlay(QStringLiteral("Cuernos"), 3);
    const Play flex = makePlay(QStringLiteral("Flex"), 2);
    savePlaybook(QStringLiteral("Ataque"), {cuernos, flex});
    auto sheet = present();
    ASSERT_EQ(playId, cuernos.id);
    stepIndex = 2;

    QTest::keyClicks(sheet->filterPanel()->nameField(), QStringLiteral("fle"));
    EXPECT_TRUE(sheet->nameFilterDebounceTimer()->isActive());
    EXPECT_EQ(sheet->nameFilterDebounceTimer()->interval(), 250);
    // Not yet reconciled: the choice is hidden, so Save is off until it moves.
    EXPECT_EQ(playId, cuernos.id);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->nameFilterDebounceTimer()->stop();
    QMetaObject::invokeMethod(sheet->nameFilterDebounceTimer(), "timeout");
    EXPECT_EQ(playId, flex.id);
    EXPECT_EQ(stepIndex, 0);
    EXPECT_TRUE(sheet->saveButton()->isEnabled());

    sheet->filterPanel()->nameField()->setText(QStringLiteral("nada"));
    QMetaObject::invokeMethod(sheet->nameFilterDebounceTimer(), "timeout");
    EXPECT_FALSE(playbookId);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_TRUE(sheet->noPlaybookLabel()->isVisible());
}

// A season chosen in the filter narrows the plays at once.
TEST_F(DiagramSlideSheetTest, SeasonFilterNarrowsThePlays)
{
    const Play old = makePlay(QStringLiteral("Vieja"), 2, QStringLiteral("2023"));
    const Play current = makePlay(QStringLiteral("Nueva"), 2, QStringLiteral("2024"));
    savePlaybook(QStringLiteral("Ataque"), {old, current});
    auto sheet = present();
    QComboBox* season = sheet->filterPanel()->picker(PlayLibraryMetadataCatalog::Kind::season);
    ASSERT_TRUE(season);
    const int index = season->findText(QStringLiteral("2024"));
    ASSERT_GE(index, 0);
    season->setCurrentIndex(index);
    emit season->activated(index);
    EXPECT_EQ(itemsOf(sheet->playPicker()), QStringList{QStringLiteral("Nueva (2024)")});
    EXPECT_EQ(playId, current.id);
}

// Editing keeps a chosen play that still shows; a play deleted since falls back to the first.
TEST_F(DiagramSlideSheetTest, EditingKeepsAValidChoiceAndMendsAStaleOne)
{
    const Play first = makePlay(QStringLiteral("A"), 2);
    const Play second = makePlay(QStringLiteral("B"), 4);
    const PlaybookDocument book = savePlaybook(QStringLiteral("Ataque"), {first, second});
    playbookId = book.id;
    playId = second.id;
    stepIndex = 3;
    {
        auto sheet = present(true);
        EXPECT_EQ(playId, second.id);
        EXPECT_EQ(stepIndex, 3);
        EXPECT_EQ(sheet->stepLabel()->text().contains(QStringLiteral("4")), true);
        EXPECT_FALSE(sheet->stepUpButton()->isEnabled());
        QTest::mouseClick(sheet->stepDownButton(), Qt::LeftButton);
        EXPECT_EQ(stepIndex, 2);
    }
    playId = QUuid::createUuid();
    auto sheet = present(true);
    EXPECT_EQ(playId, first.id);
    EXPECT_EQ(stepIndex, 0);
}

// The step buttons show only "−" and "+": a screen reader hears what they do.
TEST_F(DiagramSlideSheetTest, StepButtonsAreNamedForWhatTheyDo)
{
    const Play play = makePlay(QStringLiteral("A"), 3);
    playbookId = savePlaybook(QStringLiteral("Ataque"), {play}).id;
    playId = play.id;
    auto sheet = present(true);
    const std::pair<QAbstractButton*, const char*> rows[] = {
        {sheet->stepDownButton(), "diagram.cuadro.anterior"},
        {sheet->stepUpButton(), "diagram.cuadro.siguiente"},
    };
    for (const auto& [button, key] : rows) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), localizedAppString(QString::fromLatin1(key)));
        EXPECT_EQ(button->toolTip(), localizedAppString(QString::fromLatin1(key)));
    }
}

// Mode and speed go straight into the bindings.
TEST_F(DiagramSlideSheetTest, ModeAndSpeedGoIntoTheBindings)
{
    savePlaybook(QStringLiteral("Ataque"), {makePlay(QStringLiteral("A"), 3)});
    auto sheet = present();
    QTest::mouseClick(sheet->modeButton(ProductionDiagramMode::animation), Qt::LeftButton);
    EXPECT_EQ(mode, ProductionDiagramMode::animation);
    QMenu* menu = sheet->speedButton()->menu();
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    ASSERT_FALSE(menu->actions().isEmpty());
    menu->actions().last()->trigger();
    EXPECT_DOUBLE_EQ(speed, 0.75);
    EXPECT_TRUE(sheet->speedButton()->text().contains(QStringLiteral("2")));
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

// A corrupt playbook file is left out (reported once by the store) and the others still show.
TEST_F(DiagramSlideSheetTest, CorruptPlaybookIsLeftOut)
{
    savePlaybook(QStringLiteral("Ataque"), {makePlay(QStringLiteral("A"), 2)});
    const PlaybookDocument broken =
        savePlaybook(QStringLiteral("Roto"), {makePlay(QStringLiteral("R"), 2)});
    const QStringList files = QDir(store->playbookFolder()).entryList(QDir::Files);
    for (const QString& name : files) {
        if (name.startsWith(broken.id.toString(QUuid::WithoutBraces), Qt::CaseInsensitive)) {
            QFile file(QDir(store->playbookFolder()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("{ roto");
        }
    }
    auto sheet = present();
    EXPECT_EQ(itemsOf(sheet->playbookPicker()),
              (QStringList{QStringLiteral("Biblioteca (2)"), QStringLiteral("Ataque (1)")}));
}

// The status line reads each of its counts in its number, the playbooks' and the plays', in
// either language.
TEST_F(DiagramSlideSheetTest, TheStatusReadsEachCountInItsNumber)
{
    const QList<Play> plays = {makePlay(QStringLiteral("Cuernos"), 2),
                               makePlay(QStringLiteral("Flex"), 2),
                               makePlay(QStringLiteral("Zipper"), 2)};
    constexpr auto english = QuillmereLanguagePreference::english;
    constexpr auto spanish = QuillmereLanguagePreference::spanish;
    const struct {
        QuillmereLanguagePreference language;
        int plays;
        const char* filter;
        const char* status;
    } rows[] = {
        {english, 3, "", "1 playbook · 3 plays in "},
        {english, 3, "flex", "1 playbook · 1 of 3 plays in "},
        {english, 1, "", "1 playbook · 1 play in "},
        {spanish, 3, "", "1 playbook · 3 jugadas en "},
        {spanish, 1, "", "1 playbook · 1 jugada en "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        const ScopedInterfaceLanguage scoped(row.language);
        PlaybookDocument library = store->defaultPlaybookLibrary();
        library.plays = plays.first(row.plays);
        store->savePlaybook(library);
        auto sheet = present();
        sheet->filterPanel()->nameField()->setText(QString::fromLatin1(row.filter));
        QMetaObject::invokeMethod(sheet->nameFilterDebounceTimer(), "timeout");
        EXPECT_TRUE(sheet->statusLabel()->text().startsWith(QString::fromUtf8(row.status)))
            << sheet->statusLabel()->text().toStdString();
    }
}

TEST(DiagramSlideLabels, SpeedsAsMultiplesOfNormalInTheInterfaceLanguage)
{
    const struct {
        const char* language;
        double speed;
        const char* label;
    } rows[] = {
        {"spanish", 0.375, "1×"},   {"spanish", 0.1875, "0,5×"}, {"spanish", 0.75, "2×"},
        {"spanish", 5.0, "2×"},     {"spanish", 0.0, "0,5×"},    {"spanish", 0.28125, "0,75×"},
        {"english", 0.1875, "0.5×"}, {"english", 0.5625, "1.5×"}, {"english", 0.375, "1×"},
    };
    UserDefaults& standard = UserDefaults::standard();
    for (const auto& row : rows) {
        standard.setString(kLanguagePreferenceKey, QString::fromLatin1(row.language));
        EXPECT_EQ(diagramSlideSpeedLabel(row.speed), QString::fromUtf8(row.label))
            << row.language << " " << row.speed;
    }
    standard.remove(kLanguagePreferenceKey);
}

} // namespace
