#include "LayoutLibraryTestSupport.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/ButtonPanelPlayerPickerModal.h"
#include "buttonpanel/ButtonPanelSystemPickerModal.h"
#include "buttonpanel/PickerChrome.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "platform/Localization.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/HexColorWell.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

// What the player picker and the system picker share, driven the same way through each: the
// message in place of empty lists, the two sections of tiles, one sheet or alert at a time, the
// bulk text sheet, the colour of new entries and Cancel.

namespace {

class PickerFrameFixture : public LayoutLibraryFixture {
public:
    void SetUp() override
    {
        LayoutLibraryFixture::SetUp();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, store());
        roster = std::make_unique<TeamPlayerRosterCatalog>(store());
        memory.defaultTeamName = [this] { return catalog->defaultTeamName(); };
    }

    using LayoutLibraryFixture::appState;
    using LayoutLibraryFixture::store;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<TeamPlayerRosterCatalog> roster;
    ButtonPanelPickerSessionMemory memory;
    int cancels = 0;
};

// The player picker: the roster of team "Rival" is its own section.
struct PlayerPicker {
    using Modal = ButtonPanelPlayerPickerModal;

    static std::unique_ptr<Modal> make(PickerFrameFixture& f)
    {
        PlayerPickerModel::Callbacks callbacks;
        callbacks.onCancel = [&f] { ++f.cancels; };
        return std::make_unique<Modal>(f.memory, *f.appState, *f.catalog, *f.roster, f.store(),
                                       std::move(callbacks));
    }
    // A used player and a roster player of the team.
    static void fill(PickerFrameFixture& f)
    {
        f.roster->upsertPlayer("Rival", "Ana", "7", "PG", "#1");
        DynamicPaletteEntry used;
        used.playId = QUuid::createUuid();
        used.playbookId = playerEntryPlaybookId();
        used.displayName = playerDisplayLabel("Eva", "4", "F");
        used.colorHex = "#5856D6";
        used.descriptorId = QUuid::createUuid();
        used.playerName = "Eva";
        used.playerNumber = "4";
        used.playerPosition = "F";
        f.memory.setUsedPlayers({used});
        f.memory.setTeamFilter("Rival");
    }
    static QList<PickerPaletteButton*> sectionTiles(Modal& m) { return m.rosterTiles(); }
    static QLabel* message(Modal& m) { return m.listMessage(); }
    static QPushButton* createButton(Modal& m) { return m.createPlayerButton(); }
    static QString bulkLines() { return "8 Luis G\n9 Marta F"; }
    static QString usedSearch() { return "eva"; }
};

// The system picker: the systems of team "Rival" in the library are its own section, with a rival
// playbook chosen.
struct SystemPicker {
    using Modal = ButtonPanelSystemPickerModal;

    static std::unique_ptr<Modal> make(PickerFrameFixture& f)
    {
        SystemPickerModel::Callbacks callbacks;
        callbacks.onCancel = [&f] { ++f.cancels; };
        return std::make_unique<Modal>(f.memory, *f.catalog, f.store(), 1, 2, std::move(callbacks));
    }
    static Play play(const QString& name)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.team = "Rival";
        play.group = "Ataque";
        PlayStep step;
        step.id = QUuid::createUuid();
        play.steps = {step};
        return play;
    }
    // `count` systems of the team, the first of them used.
    static void fill(PickerFrameFixture& f, int count = 2)
    {
        PlaybookDocument library = f.store().defaultPlaybookLibrary();
        for (int i = 0; i < count; ++i)
            library.plays.append(
                play(i == 0 ? QStringLiteral("Cuernos") : QStringLiteral("Sistema %1").arg(i)));
        f.store().savePlaybook(library);
        f.memory.setPlaybookId(createOpponentPlaybook(f.store(), "CB Rival")->id);
        f.memory.setTeamFilter("Rival");
        f.memory.setUsedSystems(
            {DynamicPaletteEntry{library.plays[0].id, library.id, "Cuernos", "#222222"}});
    }
    static QList<PickerPaletteButton*> sectionTiles(Modal& m) { return m.teamTiles(); }
    static QLabel* message(Modal& m) { return m.areaMessage(); }
    static QPushButton* createButton(Modal& m) { return m.createSystemButton(); }
    static QString bulkLines() { return "Flex\nZona 2-3"; }
    static QString usedSearch() { return "cuer"; }
};

template <class Picker> class PickerModalFrameTest : public PickerFrameFixture {
};
using Pickers = ::testing::Types<PlayerPicker, SystemPicker>;
TYPED_TEST_SUITE(PickerModalFrameTest, Pickers);

// The lines between the sections of the list.
int dividers(QWidget& modal)
{
    QScrollArea* scroll = nullptr;
    for (QScrollArea* area : modal.findChildren<QScrollArea*>())
        if (area->objectName().endsWith("Scroll"))
            scroll = area;
    if (!scroll || !scroll->widget())
        return -1;
    int count = 0;
    for (QWidget* child : scroll->widget()->findChildren<QWidget*>())
        if (child->maximumHeight() == 1)
            ++count;
    return count;
}

QAction* actionTitled(QMenu& menu, const QString& key)
{
    for (QAction* action : menu.actions())
        if (action->text() == localizedAppString(key))
            return action;
    return nullptr;
}

TYPED_TEST(PickerModalFrameTest, AMessageStandsForEmptyListsAndADividerParts)
{
    using P = TypeParam;
    auto empty = P::make(*this);
    empty->show();
    EXPECT_EQ(empty->size(),
              QSize(ButtonPanelPickerModalChrome::width, ButtonPanelPickerModalChrome::height));
    EXPECT_TRUE(P::message(*empty)->isVisible());
    EXPECT_FALSE(P::message(*empty)->text().isEmpty());
    EXPECT_TRUE(empty->usedTiles().isEmpty());
    EXPECT_TRUE(P::sectionTiles(*empty).isEmpty());
    empty.reset();

    P::fill(*this);
    auto picker = P::make(*this);
    picker->show();
    EXPECT_FALSE(P::message(*picker)->isVisible());
    ASSERT_EQ(picker->usedTiles().size(), 1);
    EXPECT_TRUE(picker->usedTiles()[0]->isVisible());
    EXPECT_EQ(P::sectionTiles(*picker).size(), 1);
    EXPECT_EQ(dividers(*picker), 1);

    // A search that finds nothing: the message again, the old tiles gone with the event.
    QPointer<PickerPaletteButton> old = picker->usedTiles()[0];
    picker->nameSearch()->setNameFilter("zzz");
    EXPECT_TRUE(P::message(*picker)->isVisible());
    EXPECT_TRUE(picker->usedTiles().isEmpty());
    EXPECT_TRUE(P::sectionTiles(*picker).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    // Only the used entry found: one section, no divider.
    picker->nameSearch()->setNameFilter(P::usedSearch());
    EXPECT_EQ(picker->usedTiles().size(), 1);
    EXPECT_TRUE(P::sectionTiles(*picker).isEmpty());
    EXPECT_EQ(dividers(*picker), 0);
    picker->nameSearch()->setNameFilter("");
    EXPECT_EQ(dividers(*picker), 1);
}

TYPED_TEST(PickerModalFrameTest, SheetsComeOneAtATimeAndTheBulkSheetAddsItsLines)
{
    using P = TypeParam;
    P::fill(*this);
    auto picker = P::make(*this);
    picker->show();
    ASSERT_TRUE(P::createButton(*picker)->isEnabled());
    P::createButton(*picker)->click();
    QPointer<ModalSheet> first = picker->presentedSheet();
    ASSERT_TRUE(first);

    ASSERT_TRUE(picker->fromTextButton()->isEnabled());
    picker->fromTextButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    BulkPickerTextSheet* bulk = picker->bulkSheet();
    ASSERT_TRUE(bulk);
    EXPECT_EQ(picker->presentedSheet(), bulk);
    const qsizetype before = P::sectionTiles(*picker).size();
    bulk->editor()->setPlainText(P::bulkLines());
    bulk->findChild<ModalFooter*>()->primaryButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(picker->bulkSheet());
    EXPECT_EQ(P::sectionTiles(*picker).size(), before + 2);
}

TYPED_TEST(PickerModalFrameTest, OneDeleteAlertAtATimeAndItsConfirmationDeletes)
{
    using P = TypeParam;
    P::fill(*this);
    auto picker = P::make(*this);
    picker->show();
    ASSERT_EQ(P::sectionTiles(*picker).size(), 1);
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<QMenu> menu(P::sectionTiles(*picker)[0]->buildContextMenu());
        ASSERT_TRUE(menu);
        QAction* remove = actionTitled(*menu, "marking.eliminar");
        ASSERT_TRUE(remove);
        remove->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int alerts = 0;
    for (QMessageBox* box : picker->template findChildren<QMessageBox*>())
        alerts += box->isVisible() ? 1 : 0;
    EXPECT_EQ(alerts, 1);
    QMessageBox* alert = picker->deleteAlert();
    ASSERT_TRUE(alert);
    QPushButton* confirm = nullptr;
    for (QAbstractButton* button : alert->buttons())
        if (alert->buttonRole(button) == QMessageBox::DestructiveRole)
            confirm = qobject_cast<QPushButton*>(button);
    ASSERT_TRUE(confirm);
    confirm->click();
    EXPECT_TRUE(P::sectionTiles(*picker).isEmpty());
}

TYPED_TEST(PickerModalFrameTest, TheColourOfNewEntriesAndCancelGoToTheModel)
{
    using P = TypeParam;
    auto picker = P::make(*this);
    picker->show();
    EXPECT_EQ(picker->colorWell()->colorHex(), picker->model().newEntryColorHex());
    emit picker->colorWell()->colorHexChanged("#123456");
    EXPECT_EQ(picker->model().newEntryColorHex(), "#123456");
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(this->cancels, 1);
}

using SystemPickerFrameTest = PickerModalFrameTest<SystemPicker>;

TEST_F(SystemPickerFrameTest, ALongListOfSystemsIsFinishedAfterTheFirstDraw)
{
    SystemPicker::fill(*this, 301);
    auto picker = SystemPicker::make(*this);
    // The used one is not among the team's: 300 to show, 96 of them before the first draw.
    EXPECT_EQ(picker->teamTiles().size(), 96);
    picker->show();
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(picker->teamTiles().size(), 300);
    for (PickerPaletteButton* tile : picker->teamTiles())
        EXPECT_TRUE(tile->isVisible());
}

} // namespace
