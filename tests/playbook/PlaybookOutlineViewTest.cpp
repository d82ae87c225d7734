#include "playbook/PlaybookOutlineView.h"

#include "app/AppDiagramScreen.h"
#include "diagram/catalog/PlayDiagramRowWidgetList.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeView.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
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
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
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
// line of cells, the section's name, its count of references and its options; a section opens
// (expandable, expanded) and holds its rows; a play, the note of an empty section and the row to
// add plays hold nothing, and none of the cells after a row's first does. Every row, cell and
// column header says what it is: the add-here row its button's text, the cells a play's, a
// note's or an add-here row shows nothing in the row's name, and the headers their columns'.
TEST(PlaybookOutlineViewTest, ScreenReadersReadARowAsOneItemThatOpensOnlyWhereItHoldsRows)
{
    installItemViewAccessibility();
    ViewFixture f;
    const Play play = drawnPlay("P");
    f.library = {play};
    f.chapters() = {chapterWith({{play.id, play.id}, {}, {play.id}})};
    const QStringList sectionNames{QStringLiteral("Salida"), QStringLiteral("Presión"),
                                   QStringLiteral("Final")};
    for (int index = 0; index < sectionNames.size(); ++index)
        f.chapters()[0].sections[index].name = sectionNames[index];
    f.make();
    PlaybookOutlineSectionTree* tree = f.view->sectionTree();
    QAccessibleInterface* outline = QAccessible::queryAccessibleInterface(tree);
    ASSERT_TRUE(outline && outline->tableInterface());
    QAccessibleTableInterface* table = outline->tableInterface();
    ASSERT_EQ(table->columnCount(), 3);
    // Three sections of 2, 0 and 1 plays: the section, its plays or note, the add-here row.
    ASSERT_EQ(table->rowCount(), 3 + 2 + 1 + 1 + 3);
    const QString options = localizedAppString(QStringLiteral("diagram.opciones.de.la.seccion"));
    const QStringList headers{localizedAppString(QStringLiteral("diagram.nombre")),
                              localizedAppString(QStringLiteral("diagram.referencias")), options};
    const QRegularExpression bareNumber(QStringLiteral("^\\s*\\d+\\s*$"));
    const auto expectSaysWhatItIs = [&](QAccessibleInterface* read, const QString& what) {
        ASSERT_TRUE(read) << what.toStdString();
        const QString name = read->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << what.toStdString() << " has no name";
        EXPECT_FALSE(bareNumber.match(name).hasMatch())
            << what.toStdString() << " is named «" << name.toStdString() << "»";
    };
    // The headers, the tree's first children.
    for (int column = 0; column < 3; ++column) {
        QAccessibleInterface* header = outline->child(column);
        ASSERT_TRUE(header) << column;
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(header->text(QAccessible::Name), headers[column]);
    }
    int sections = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        QAccessibleInterface* first = table->cellAt(row, 0);
        ASSERT_TRUE(first && first->isValid()) << row;
        const bool section = first->state().expandable;
        const QString rowName = first->text(QAccessible::Name);
        SCOPED_TRACE(testing::Message() << "row " << row << " «" << rowName.toStdString() << "»");
        EXPECT_EQ(first->state().expanded, section);
        if (section) {
            EXPECT_EQ(rowName, sectionNames[sections]);
            QAccessibleInterface* count = table->cellAt(row, 1);
            ASSERT_TRUE(count && count->tableCellInterface());
            EXPECT_EQ(
                count->text(QAccessible::Name),
                localizedAppFormat(QStringLiteral("diagram.n.referencias.fmt"),
                                   {qint64(f.chapters()[0].sections[sections].references.size())}));
            EXPECT_EQ(count->tableCellInterface()->rowIndex(), row);
            EXPECT_EQ(table->cellAt(row, 2)->text(QAccessible::Name), options);
            ++sections;
        }
        for (int column = 0; column < 3; ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            ASSERT_TRUE(cell && cell->isValid()) << column;
            expectSaysWhatItIs(cell, QStringLiteral("column %1").arg(column));
            if (column > 0) {
                EXPECT_FALSE(cell->state().expandable) << column;
                EXPECT_FALSE(cell->state().expanded) << column;
            }
            if (column > 0 && !section) {
                EXPECT_EQ(cell->text(QAccessible::Name), rowName) << column;
            }
        }
    }
    EXPECT_EQ(sections, 3);
    // The add-here rows are read by their button's text.
    const QString addHere = localizedAppString(QStringLiteral("diagram.anadir.aqui"));
    for (const int row : {3, 6, 9})
        EXPECT_EQ(table->cellAt(row, 0)->text(QAccessible::Name), addHere) << row;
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

// The coach walks the sheet's rows with the arrow keys and adds the row they are on from the
// keyboard alone: Return, Enter or Space on it, or its add button reached by Tab. A play without
// steps and a heading add nothing, and the sheet stays open for more.
TEST(PlaybookOutlineViewTest, TheAddPlaysSheetAddsTheRowTheArrowsAreOnFromTheKeyboard)
{
    ViewFixture f;
    const Play base = drawnPlay("Base");
    const Play horns = drawnPlay("Cuernos", 2);
    const Play empty = drawnPlay("Vacía", 0);
    f.library = {base, horns, empty};
    f.make();
    QTest::mouseClick(
        f.view->findChild<QPushButton*>(QStringLiteral("organizePlaceholderNewBlock")),
        Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(f.view->findChild<QPushButton*>(QStringLiteral("organizeAddPlays")),
                      Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* sheet = qobject_cast<PlaybookOutlineAddPlaysSheet*>(f.view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    auto* list = qobject_cast<PlayDiagramRowWidgetList*>(sheet->list());
    ASSERT_NE(list, nullptr);
    sheet->activateWindow();
    QApplication::setActiveWindow(sheet);
    QCoreApplication::processEvents();
    const auto rowOf = [&](const Play& play) {
        QPushButton* add = sheet->addButton(play.id);
        return add ? list->rowOfWidget(add->parentWidget()) : -1;
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, key, modifiers);
        QCoreApplication::processEvents();
    };
    // The arrows from wherever the list's current row is.
    const auto goTo = [&](int row) {
        list->setFocus(Qt::TabFocusReason);
        for (int presses = 0; presses < 10 && list->currentRow() != row; ++presses)
            press(list->currentRow() < row ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list->currentRow(), row);
        ASSERT_EQ(QApplication::focusWidget(), list);
    };
    struct Row {
        const char* name;
        int row;
        std::function<void()> keys;
        std::optional<QUuid> added;
    };
    const Row rows[] = {
        {"Return", rowOf(horns), [&] { press(Qt::Key_Return); }, horns.id},
        {"the keypad's Enter", rowOf(base), [&] { press(Qt::Key_Enter, Qt::KeypadModifier); },
         base.id},
        {"Space", rowOf(horns), [&] { press(Qt::Key_Space); }, horns.id},
        {"Tab to its add button, then Space", rowOf(base),
         [&] {
             press(Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), sheet->addButton(base.id));
             press(Qt::Key_Space);
         },
         base.id},
        {"Tab to its add button, then Return", rowOf(horns),
         [&] {
             press(Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), sheet->addButton(horns.id));
             press(Qt::Key_Return);
         },
         horns.id},
        {"Return on a play without steps", rowOf(empty), [&] { press(Qt::Key_Return); }, {}},
        {"Return on a heading", rowOf(empty) - 1, [&] { press(Qt::Key_Return); }, {}},
    };
    QList<QUuid> expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        goTo(row.row);
        row.keys();
        if (row.added)
            expected.append(*row.added);
        QList<QUuid> added;
        for (const PlaybookExportPlayReference& reference :
             f.chapters().value(0).sections.value(0).references)
            added.append(reference.playId);
        EXPECT_EQ(added, expected);
        EXPECT_TRUE(f.view->editor().showAddPlaysSheet());
        EXPECT_TRUE(sheet->isVisible());
    }
    // Back from the add button, the keyboard is on its row again.
    goTo(rowOf(horns));
    press(Qt::Key_Tab);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentRow(), rowOf(horns));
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

namespace {

// What a screen reader finds in the window's accessibility tree: every object that says it has
// the focus, and every cell that says it shows while its view is not shown.
struct FocusReadings {
    QStringList focused;
    QStringList showingInHiddenViews;
};

void readFocus(QAccessibleInterface* node, int depth, FocusReadings& readings)
{
    if (!node || depth > 40)
        return;
    const QAccessible::State state = node->state();
    const QString what =
        QStringLiteral("%1 «%2»").arg(int(node->role())).arg(node->text(QAccessible::Name));
    if (state.focused)
        readings.focused.append(what);
    if (QAccessibleTableCellInterface* cell = node->tableCellInterface()) {
        const auto* view =
            cell->table() ? qobject_cast<QWidget*>(cell->table()->object()) : nullptr;
        if (view && !view->isVisible() && !state.invisible)
            readings.showingInHiddenViews.append(what);
    }
    for (int child = 0; child < node->childCount(); ++child)
        readFocus(node->child(child), depth + 1, readings);
}

} // namespace

// The coach picked a play in the library's table, then went to «Organizar»: on each of its
// screens, before a block is made and with the outline of one, a screen reader looking for the
// focus as the window gets the keyboard back finds only the widget that has it (the outline's
// current row where the outline has it), and no cell of the library's table, which is not shown.
TEST_F(PlaybookOutlineScreenTest, OnEveryScreenOfOrganizeOnlyTheRealFocusIsReadAsFocused)
{
    installItemViewAccessibility();
    PlaybookDocument library = store->defaultPlaybookLibrary();
    library.plays.append({drawnPlay(QStringLiteral("Base")), drawnPlay(QStringLiteral("Cuernos"))});
    ASSERT_TRUE(store->savePlaybook(library));
    ASSERT_TRUE(store->savePlaybook(PlaybookDocument::create(QStringLiteral("Ataque"))));
    DiagramModeView& modes = showScreen(DiagramWorkspaceMode::draw);
    auto* sidebar = qobject_cast<PlayLibrarySidebarView*>(modes.drawMode()->librarySidebar());
    ASSERT_NE(sidebar, nullptr);
    QTableView* table = sidebar->table();
    ASSERT_GT(table->model()->rowCount(), 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 1)).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(table->currentIndex().isValid());

    modes.controller().setWorkspaceMode(DiagramWorkspaceMode::organize);
    QCoreApplication::processEvents();
    auto* organize = modes.findChild<PlayDiagramOrganizeView*>();
    ASSERT_NE(organize, nullptr);
    ASSERT_FALSE(table->isVisible());
    auto* newBlock =
        organize->findChild<QPushButton*>(QStringLiteral("organizePlaceholderNewBlock"));
    ASSERT_NE(newBlock, nullptr);
    const auto expectOnlyTheFocus = [&](const char* screenName, const QStringList& focus) {
        SCOPED_TRACE(screenName);
        FocusReadings readings;
        readFocus(QAccessible::queryAccessibleInterface(&modes), 0, readings);
        EXPECT_EQ(readings.showingInHiddenViews, QStringList());
        EXPECT_EQ(readings.focused, focus);
    };
    newBlock->setFocus();
    QCoreApplication::processEvents();
    const QString button = QString::number(int(QAccessible::Button));
    expectOnlyTheFocus("no block yet", {QStringLiteral("%1 «%2»").arg(button, newBlock->text())});

    QTest::mouseClick(newBlock, Qt::LeftButton);
    QCoreApplication::processEvents();
    PlaybookOutlineEditor& editor = organize->editor();
    const QUuid block = editor.document().exportOutline.chapters.value(0).id;
    editor.addSection(block);
    editor.addLibraryPlay(library.plays.first());
    QCoreApplication::processEvents();
    PlaybookOutlineSectionTree* tree = organize->sectionTree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(tree->model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tree);
    const QString section = tree->model()->index(0, 0).data().toString();
    // The outline itself says so too when Qt's tree accessible tells its focus.
    FocusReadings readings;
    readFocus(QAccessible::queryAccessibleInterface(&modes), 0, readings);
    QStringList cells;
    for (const QString& focused : std::as_const(readings.focused)) {
        if (!focused.startsWith(QString::number(int(QAccessible::Tree)) + u' '))
            cells.append(focused);
    }
    EXPECT_EQ(readings.showingInHiddenViews, QStringList()) << "a block with a section";
    EXPECT_EQ(cells,
              QStringList{QStringLiteral("%1 «%2»").arg(int(QAccessible::TreeItem)).arg(section)})
        << "a block with a section";
}
