#include "playbook/PlaybookOutlineView.h"

#include "app/AppDiagramScreen.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeView.h"
#include "platform/Localization.h"
#include "playbook/PlayLibrarySidebarView.h"
#include "playbook/PlaybookOutlineAddPlaysSheet.h"
#include "playbook/PlaybookOutlineRenameSheet.h"
#include "support/CellWidgetArrowKeys.h"
#include "ui/ItemViewAccessibility.h"
#include "ui/ModalSheetFrame.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

Play drawnPlay(const QString& name, int steps = 1)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    for (int index = 0; index < steps; ++index) {
        PlayStep step = PlayStep::makeEmpty();
        PlayPlayer player;
        player.id = QUuid::createUuid();
        player.label = QStringLiteral("1");
        player.normX = 0.5;
        player.normY = 0.5;
        step.players.append(player);
        play.steps.append(step);
    }
    play.updatedAt = Date{1000.0};
    return play;
}

// The organiser over a document held by the test.
struct ViewFixture {
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataque"));
    QList<Play> library;
    int changes = 0;
    std::unique_ptr<PlayDiagramOrganizeView> view;

    void make(bool withSelector = false)
    {
        DiagramOrganizeViewInputs inputs;
        inputs.document = UiBinding<PlaybookDocument>::of(document);
        inputs.libraryPlays = [this] { return library; };
        inputs.playbookSummaries = [] { return QList<PlaybookSummary>(); };
        inputs.selectedPlaybookId = [this] { return std::optional(document.id); };
        if (withSelector)
            inputs.onCreatePlaybook = [] {};
        inputs.onDocumentChange = [this] { ++changes; };
        view = std::make_unique<PlayDiagramOrganizeView>(inputs, PlaybookPlaySearch{});
        view->resize(1200, 800);
        view->show();
        QCoreApplication::processEvents();
    }
    QList<PlaybookExportChapter>& chapters() { return document.exportOutline.chapters; }
};

PlaybookExportChapter chapterWith(const QList<QList<QUuid>>& sections)
{
    PlaybookExportChapter chapter{QUuid::createUuid(), QStringLiteral("A"), std::nullopt, {}, {}};
    int number = 1;
    for (const auto& plays : sections) {
        PlaybookExportSection section{QUuid::createUuid(), QString::number(number++), {}};
        for (const QUuid& playId : plays)
            section.references.append({QUuid::createUuid(), playId});
        chapter.sections.append(section);
    }
    return chapter;
}

} // namespace

TEST(PlaybookOutlineViewTest, TheSplitKeepsTheSidebarBetweenItsWidths)
{
    ViewFixture f;
    f.make(true);
    QSplitter* split = f.view->splitter();
    EXPECT_EQ(split->widget(0)->minimumWidth(), 220);
    EXPECT_EQ(split->widget(0)->maximumWidth(), 300);
    EXPECT_EQ(split->widget(1)->minimumWidth(), 400);
    EXPECT_EQ(split->sizes().first(), 260);
    f.view->resize(2000, 800);
    QCoreApplication::processEvents();
    EXPECT_LE(split->sizes().first(), 300);
    EXPECT_NE(f.view->findChild<QWidget*>(QStringLiteral("organizePlaybookSelector")), nullptr);

    ViewFixture plain;
    plain.make(false);
    EXPECT_EQ(plain.view->findChild<QWidget*>(QStringLiteral("organizePlaybookSelector")), nullptr);
}

TEST(PlaybookOutlineViewTest, DropRowsBecomeTheOffsetsOfTheMove)
{
    ViewFixture f;
    const Play play = drawnPlay("P");
    f.library = {play};
    f.chapters() = {chapterWith({{play.id, play.id, play.id}, {}, {play.id}})};
    f.make();
    PlaybookOutlineSectionTree* tree = f.view->sectionTree();
    using Position = PlaybookOutlineSectionTree::DropPlace;
    using Kind = PlaybookOutlineMoveRequest::Kind;
    const auto section = [tree](int s) { return tree->sectionItem(s); };
    // Children of a section: its references, then (empty: the note, then) the add-here row.
    const auto child = [tree](int s, int row) { return tree->sectionItem(s)->child(row); };
    struct Case {
        const char* what;
        QStandardItem* source;
        QStandardItem* target;
        Position position;
        std::optional<PlaybookOutlineMoveRequest> expected;
    };
    const Case cases[] = {
        {"section above another", section(0), section(2), Position::above,
         PlaybookOutlineMoveRequest{Kind::sections, 0, 0, 2}},
        {"section below the last", section(0), section(2), Position::below,
         PlaybookOutlineMoveRequest{Kind::sections, 0, 0, 3}},
        {"section on empty area", section(2), nullptr, Position::emptyArea,
         PlaybookOutlineMoveRequest{Kind::sections, 0, 2, 3}},
        {"section onto a reference of the first", section(2), child(0, 1), Position::below,
         PlaybookOutlineMoveRequest{Kind::sections, 0, 2, 1}},
        {"reference above the first", child(0, 2), child(0, 0), Position::above,
         PlaybookOutlineMoveRequest{Kind::references, 0, 2, 0}},
        {"reference below another", child(0, 0), child(0, 1), Position::below,
         PlaybookOutlineMoveRequest{Kind::references, 0, 0, 2}},
        {"reference on the add-here row", child(0, 0), child(0, 3), Position::on,
         PlaybookOutlineMoveRequest{Kind::references, 0, 0, 4}},
        {"reference below its header", child(0, 1), section(0), Position::below,
         PlaybookOutlineMoveRequest{Kind::references, 0, 1, 0}},
        {"reference into another section", child(0, 0), child(2, 0), Position::above, std::nullopt},
        {"reference onto an empty section", child(0, 0), child(1, 0), Position::on, std::nullopt},
        {"reference on empty area", child(0, 0), nullptr, Position::emptyArea, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaybookOutlineSectionTree::moveRequestFor(c.source, c.target, c.position, 3),
                  c.expected)
            << c.what;

    // A request is the platform's move.
    const QUuid last = f.chapters()[0].sections[0].references[2].id;
    tree->applyMove({Kind::references, 0, 2, 0});
    EXPECT_EQ(f.chapters()[0].sections[0].references[0].id, last);
    tree->applyMove({Kind::sections, 0, 2, 0});
    EXPECT_EQ(f.chapters()[0].sections[0].name, QStringLiteral("3"));
    EXPECT_EQ(f.changes, 2);
}

// As a screen reader reads the outline, through the program's accessible of its views: a row a
// line of cells, the section's name, its count and its options; a section opens (expandable,
// expanded) and holds its rows; a play, the note of an empty section and the row to add plays
// hold nothing, and none of the cells after a row's first does.
TEST(PlaybookOutlineViewTest, ScreenReadersReadARowAsOneItemThatOpensOnlyWhereItHoldsRows)
{
    installItemViewAccessibility();
    ViewFixture f;
    const Play play = drawnPlay("P");
    f.library = {play};
    f.chapters() = {chapterWith({{play.id, play.id}, {}, {play.id}})};
    f.make();
    PlaybookOutlineSectionTree* tree = f.view->sectionTree();
    QAccessibleInterface* outline = QAccessible::queryAccessibleInterface(tree);
    ASSERT_TRUE(outline && outline->tableInterface());
    QAccessibleTableInterface* table = outline->tableInterface();
    ASSERT_EQ(table->columnCount(), 3);
    // Three sections of 2, 0 and 1 plays: the section, its plays or note, the add-here row.
    ASSERT_EQ(table->rowCount(), 3 + 2 + 1 + 1 + 3);
    int sections = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        QAccessibleInterface* first = table->cellAt(row, 0);
        ASSERT_TRUE(first && first->isValid()) << row;
        const bool section = first->state().expandable;
        SCOPED_TRACE(testing::Message() << "row " << row << " «"
                                        << first->text(QAccessible::Name).toStdString() << "»");
        EXPECT_EQ(first->state().expanded, section);
        if (section) {
            EXPECT_EQ(first->text(QAccessible::Name), QString::number(sections + 1));
            QAccessibleInterface* count = table->cellAt(row, 1);
            ASSERT_TRUE(count && count->tableCellInterface());
            EXPECT_EQ(count->text(QAccessible::Name),
                      QString::number(f.chapters()[0].sections[sections].references.size()));
            EXPECT_EQ(count->tableCellInterface()->rowIndex(), row);
            ++sections;
        }
        for (int column = 1; column < 3; ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            ASSERT_TRUE(cell && cell->isValid()) << column;
            EXPECT_FALSE(cell->state().expandable) << column;
            EXPECT_FALSE(cell->state().expanded) << column;
        }
    }
    EXPECT_EQ(sections, 3);
}

TEST(PlaybookOutlineViewTest, ThumbnailsAreDrawnOncePerPlayVersion)
{
    ViewFixture f;
    Play play = drawnPlay("P");
    const Play empty = drawnPlay("Vacía", 0);
    f.library = {play, empty};
    f.chapters() = {chapterWith({{play.id, play.id, empty.id, QUuid::createUuid()}, {}})};
    f.make();
    PlaybookOutlineSectionTree* tree = f.view->sectionTree();
    EXPECT_EQ(f.view->thumbnails().renderCount(), 1);
    EXPECT_FALSE(tree->sectionItem(0)->child(0)->icon().isNull());
    EXPECT_EQ(tree->iconSize(), QSize(48, 48));
    EXPECT_TRUE(tree->sectionItem(0)->child(2)->icon().isNull());
    // The deleted play keeps a row with its title and no step count.
    EXPECT_EQ(tree->sectionItem(0)->child(3)->text(),
              localizedAppString(QStringLiteral("diagram.jugada.eliminada")));

    // Another target redraws the rows, not the courts.
    f.view->editor().selectInsertionSection(f.chapters()[0].id, f.chapters()[0].sections[1].id);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view->thumbnails().renderCount(), 1);

    play.steps.first().players.first().normX = 0.2;
    play.updatedAt = Date{2000.0};
    f.library = {play, empty};
    f.view->refresh();
    EXPECT_EQ(f.view->thumbnails().renderCount(), 2);

    f.view->editor().setShowThumbnails(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree->sectionItem(0)->child(0)->icon().isNull());
}

// An edit that keeps the sections and their reference counts changes the rows in place: no row
// is made again and only the rows whose text or drawing changed are touched. Another shape of
// block is shown anew.
TEST(PlaybookOutlineViewTest, EditsThatKeepTheRowsChangeOnlyTheRowsThatDiffer)
{
    ViewFixture f;
    const Play a = drawnPlay("A");
    const Play b = drawnPlay("B", 2);
    const Play c = drawnPlay("C");
    f.library = {a, b, c};
    f.chapters() = {chapterWith({{a.id, b.id, QUuid::createUuid()}, {c.id}})};
    f.make();
    PlaybookOutlineEditor& editor = f.view->editor();
    PlaybookOutlineSectionTree* tree = f.view->sectionTree();
    const QUuid chapterId = f.chapters()[0].id;
    const QUuid sectionId = f.chapters()[0].sections[0].id;
    const auto rowText = [tree](int section, int row) {
        return tree->sectionItem(section)->child(row)->text().section(u'\n', 0, 0);
    };
    QSignalSpy resets(tree->model(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(tree->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(tree->model(), &QAbstractItemModel::dataChanged);

    editor.renameSection(chapterId, sectionId, QStringLiteral("Salida"));
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->sectionItem(0)->text(), "Salida");
    EXPECT_EQ(changes.size(), 1);

    editor.moveReferences(chapterId, sectionId, {0}, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(rowText(0, 0), "B");
    EXPECT_EQ(rowText(0, 1), "A");
    EXPECT_EQ(rowText(0, 2), localizedAppString(QStringLiteral("diagram.jugada.eliminada")));
    EXPECT_FALSE(tree->sectionItem(0)->child(0)->icon().isNull());
    // Two rows swapped texts and drawings; the other section is left alone.
    EXPECT_LE(changes.size(), 1 + 2 * 2);
    EXPECT_EQ(resets.size() + removals.size(), 0);

    // A reference more: the block is shown anew, and the rows still match the outline.
    f.chapters()[0].sections[1].references.append({QUuid::createUuid(), a.id});
    f.view->refresh();
    EXPECT_EQ(tree->sectionItem(1)->rowCount(), 3);
    EXPECT_EQ(rowText(1, 0), "C");
    EXPECT_EQ(rowText(1, 1), "A");
}

TEST(PlaybookOutlineViewTest, RenameSheetsTrimThroughTheEditorAndCancelChangesNothing)
{
    struct Case {
        bool block;
        QString typed;
        bool confirm;
        QString expected;
    };
    const Case cases[] = {
        {true, QStringLiteral("  Zona  "), true, QStringLiteral("Zona")},
        {false, QStringLiteral("  Salida "), true, QStringLiteral("Salida")},
        {true, QStringLiteral("Otro"), false, QStringLiteral("A")},
        {true, QStringLiteral("   "), true, QStringLiteral("A")},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        f.chapters() = {chapterWith({{}})};
        f.chapters()[0].sections[0].name = QStringLiteral("A");
        f.make();
        if (c.block)
            f.view->editor().beginRenameBlock(f.chapters()[0]);
        else
            f.view->editor().presentRenameSection(f.chapters()[0].id, f.chapters()[0].sections[0]);
        QCoreApplication::processEvents();
        auto* sheet = qobject_cast<RenameOutlineItemSheet*>(f.view->presentedSheet());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("A"));
        sheet->nameField()->setText(c.typed);
        auto* save = sheet->findChild<ModalFooter*>()->primaryButton();
        EXPECT_EQ(save->isEnabled(), !c.typed.trimmed().isEmpty());
        if (c.confirm)
            QTest::mouseClick(save, Qt::LeftButton);
        else
            QTest::mouseClick(sheet->findChild<ModalFooter*>()->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString name = c.block ? f.chapters()[0].name : f.chapters()[0].sections[0].name;
        EXPECT_EQ(name, c.expected) << c.typed.toStdString();
        if (c.expected == QStringLiteral("A")) {
            EXPECT_EQ(f.changes, 0);
        }
        if (c.typed.trimmed().isEmpty()) {
            // The blank name cannot be saved; the sheet is still open.
            EXPECT_TRUE(sheet->isVisible());
            sheet->cancel();
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(f.view->editor().renameChapterSheet());
        EXPECT_FALSE(f.view->editor().renameSectionSheet());
    }
}

TEST(PlaybookOutlineViewTest, TheAddPlaysSheetAddsEachClickAndStaysOpen)
{
    ViewFixture f;
    const Play zone = drawnPlay("Zona", 2);
    const Play empty = drawnPlay("Vacía", 0);
    f.library = {zone, empty};
    f.make();
    // The empty outline: the new-block button of the placeholder.
    QTest::mouseClick(
        f.view->findChild<QPushButton*>(QStringLiteral("organizePlaceholderNewBlock")),
        Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.chapters().size(), 1);
    QTest::mouseClick(f.view->findChild<QPushButton*>(QStringLiteral("organizeAddPlays")),
                      Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* sheet = qobject_cast<PlaybookOutlineAddPlaysSheet*>(f.view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->destinationSentence()->text(), f.view->editor().destinationSentence());
    ASSERT_NE(sheet->addButton(empty.id), nullptr);
    EXPECT_FALSE(sheet->addButton(empty.id)->isEnabled());
    ASSERT_TRUE(sheet->addButton(zone.id)->isEnabled());
    QTest::mouseClick(sheet->addButton(zone.id), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(sheet->addButton(zone.id), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.chapters()[0].sections[0].references.size(), 2);
    EXPECT_TRUE(sheet->isVisible());

    f.view->editor().setNameFilter(QStringLiteral("nada"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->emptyLabel()->isVisible());
    EXPECT_EQ(sheet->emptyLabel()->text(), localizedAppString(QStringLiteral(
                                               "diagram.ninguna.jugada.coincide.con.los.filtros")));
    QTest::mouseClick(sheet->findChild<ModalFooter*>()->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.view->editor().showAddPlaysSheet());
    EXPECT_FALSE(f.view->presentedSheet());
    // The filter outlives the sheet.
    EXPECT_EQ(f.view->editor().nameFilter(), QStringLiteral("nada"));
}

TEST(PlaybookOutlineViewTest, TheBlockListSelectsAndItsMenuRenamesAndDeletes)
{
    ViewFixture f;
    f.chapters() = {chapterWith({{}}), chapterWith({{}, {}})};
    f.chapters()[1].name = QStringLiteral("B");
    f.make();
    QListWidget* blocks = f.view->blockList();
    ASSERT_EQ(blocks->count(), 2);
    EXPECT_TRUE(blocks->item(0)->isSelected());
    blocks->item(1)->setSelected(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view->editor().selectedChapterId(), f.chapters()[1].id);
    EXPECT_EQ(f.view->findChild<QLabel*>(QStringLiteral("organizeBlockTitle"))->text(),
              QStringLiteral("B"));
    QLineEdit* name = f.view->findChild<QLineEdit*>(QStringLiteral("organizeBlockName"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral(" 2"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.chapters()[1].name, QStringLiteral("B 2"));
    std::unique_ptr<QMenu> menu(f.view->makeBlockMenu(0, nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.chapters().size(), 1);
    EXPECT_EQ(blocks->count(), 1);
    EXPECT_EQ(f.view->editor().selectedChapterId(), f.chapters()[0].id);
}

// --- Over the real screen ----------------------------------------------------------------------

class PlaybookOutlineScreenTest : public CoreModeTest {
protected:
    void TearDown() override
    {
        screen.reset();
        CoreModeTest::TearDown();
    }

    // The diagram screen as the application makes it, in the mode given.
    DiagramModeView& showScreen(DiagramWorkspaceMode mode)
    {
        screen = std::make_unique<DiagramModeView>(services(), appDiagramModeOperationsFactory());
        screen->resize(1400, 900);
        screen->show();
        QCoreApplication::processEvents();
        screen->controller().setWorkspaceMode(mode);
        QCoreApplication::processEvents();
        return *screen;
    }

    // The organiser of a playbook whose block has a section of each play given, then an empty
    // one.
    PlayDiagramOrganizeView& showOutline(const QList<Play>& sectionPlays)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        library.plays.append(sectionPlays);
        EXPECT_TRUE(store->savePlaybook(library));
        EXPECT_TRUE(store->savePlaybook(PlaybookDocument::create(QStringLiteral("Ataque"))));
        auto* view =
            showScreen(DiagramWorkspaceMode::organize).findChild<PlayDiagramOrganizeView*>();
        EXPECT_NE(view, nullptr);
        QTest::mouseClick(
            view->findChild<QPushButton*>(QStringLiteral("organizePlaceholderNewBlock")),
            Qt::LeftButton);
        QCoreApplication::processEvents();
        PlaybookOutlineEditor& editor = view->editor();
        const QUuid block = editor.document().exportOutline.chapters.value(0).id;
        for (int index = 0; index < sectionPlays.size(); ++index) {
            if (index > 0)
                editor.addSection(block);
            const auto& sections = editor.document().exportOutline.chapters.value(0).sections;
            editor.selectInsertionSection(block, sections.value(index).id);
            editor.addLibraryPlay(sectionPlays[index]);
        }
        editor.addSection(block);
        QCoreApplication::processEvents();
        return *view;
    }

    std::unique_ptr<DiagramModeView> screen;
};

TEST_F(PlaybookOutlineScreenTest, TheApplicationsScreenOrganisesThroughTheOutlineEditor)
{
    PlaybookDocument library = store->defaultPlaybookLibrary();
    const Play play = drawnPlay(QStringLiteral("Base"));
    library.plays.append(play);
    ASSERT_TRUE(store->savePlaybook(library));
    PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Ataque"));
    ASSERT_TRUE(store->savePlaybook(playbook));

    DiagramModeView screen(services(), appDiagramModeOperationsFactory());
    screen.resize(1400, 900);
    screen.show();
    QCoreApplication::processEvents();
    screen.controller().setWorkspaceMode(DiagramWorkspaceMode::organize);
    QCoreApplication::processEvents();
    auto* view = screen.findChild<PlayDiagramOrganizeView*>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("organizePlaceholderNewBlock")),
                      Qt::LeftButton);
    QCoreApplication::processEvents();
    view->editor().addLibraryPlay(play);
    QCoreApplication::processEvents();
    time.advance(500);
    QCoreApplication::processEvents();
    store->waitForPlaybookWrites();

    QFile file(QDir(store->playbookFolder()).filePath(playbook.fileName()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const PlaybookDocument written = PlaybookDocument::decodeFile(file.readAll());
    ASSERT_EQ(written.exportOutline.chapters.size(), 1);
    ASSERT_EQ(written.exportOutline.chapters[0].sections.size(), 1);
    ASSERT_EQ(written.exportOutline.chapters[0].sections[0].references.size(), 1);
    EXPECT_EQ(written.exportOutline.chapters[0].sections[0].references[0].playId, play.id);
}

// The coach clicks a section and walks the outline with the arrow keys, as a screen reader's
// user does: every section, play, note and add-here row in turn, down and back up, the keyboard
// focus staying on the outline; a row's buttons are still reached by Tab, and an arrow key on
// one of them goes back to the rows.
TEST_F(PlaybookOutlineScreenTest, TheArrowKeysWalkTheOutlineRowsAndNeverStopOnARowsButton)
{
    installItemViewAccessibility();
    PlayDiagramOrganizeView& view =
        showOutline({drawnPlay(QStringLiteral("Base")), drawnPlay(QStringLiteral("Cuernos"))});
    PlaybookOutlineSectionTree* tree = view.sectionTree();
    ASSERT_EQ(tree->model()->rowCount(), 3);
    ASSERT_EQ(tree->sectionItem(1)->rowCount(), 2);
    const QRect first = tree->visualRect(tree->model()->index(0, 0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, first.center());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tree);

    // Each section's options and add-here buttons.
    CellWidgetArrowKeys::expectArrowKeysStayOnView(*tree, 3 * 2);
}

// The lists of the diagram screen whose rows hold buttons, each opened as a coach opens it: the
// arrow keys walk the rows from the list, and from a row's button reached by Tab they go back to
// the rows.
TEST_F(PlaybookOutlineScreenTest, TheArrowKeysWalkTheRowsOfTheScreensListsOfButtons)
{
    Play grouped = drawnPlay(QStringLiteral("Cuernos"));
    grouped.team = QStringLiteral("Senior");
    Play other = drawnPlay(QStringLiteral("Flex"));
    other.team = QStringLiteral("Junior");
    const QList<Play> plays{drawnPlay(QStringLiteral("Base")), grouped, other,
                            drawnPlay(QStringLiteral("Vacía"), 0)};
    CellWidgetArrowKeys::expectArrowKeysStayOnEachView(
        {{"the outline's add-plays sheet",
          [this, &plays]() -> QAbstractItemView* {
              PlayDiagramOrganizeView& view = showOutline(plays);
              QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("organizeAddPlays")),
                                Qt::LeftButton);
              QCoreApplication::processEvents();
              auto* sheet = qobject_cast<PlaybookOutlineAddPlaysSheet*>(view.presentedSheet());
              return sheet ? sheet->list() : nullptr;
          },
          // The add button of each play with a step; the empty play's is disabled.
          3},
         {"the library's catalogue sheet",
          [this]() -> QAbstractItemView* {
              auto* sidebar = qobject_cast<PlayLibrarySidebarView*>(
                  showScreen(DiagramWorkspaceMode::draw).drawMode()->librarySidebar());
              if (!sidebar)
                  return nullptr;
              QTest::mouseClick(sidebar->manageButton(), Qt::LeftButton);
              QCoreApplication::processEvents();
              auto* manager = sidebar->findChild<PlayLibraryMetadataManagerSheet*>();
              if (!manager)
                  return nullptr;
              manager->selectKind(PlayLibraryMetadataCatalog::Kind::team);
              return manager->findChild<QListWidget*>(QStringLiteral("managerValueList"));
          },
          // Edit and delete of each team.
          2 * 2}},
        [this] { screen.reset(); });
}
