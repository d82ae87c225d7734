// The production screen's flows over the real store: the panes and their mirrors, organising,
// rename, merge, slides and the clip name and note sheet.

#include "DazudadureTestSupport.h"

#include "production/EditItemCategoryModal.h"
#include "production/RenameListModal.h"
#include "production/slides/ProductionTitleCardSheet.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ListsListView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include "ui/UiWidgets.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

using DazudadureFlows = DazudadureScreenTest;

TEST_F(DazudadureFlows, ThePanesShowTheStoresListsAndTheActiveListsClipsInOrder)
{
    EXPECT_EQ(screen->currentLists(), state->productionLists());
    QList<QUuid> shown;
    for (const ProductionItem& item : screen->currentItems())
        shown.append(item.id);
    EXPECT_EQ(shown, itemIds(listId));
    EXPECT_EQ(screen->itemsTable()->model()->rowCount(), 5);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("clipsTitle"))->text(),
              QStringLiteral("Ataques"));
    EXPECT_EQ(screen->findChild<ElidedLabel*>(QStringLiteral("productionTitle"))->text(),
              QStringLiteral("Partido 12"));
}

// The mirror follows the active list always: an empty list gives an empty mirror, so keys and
// select-all never act on the clips of the list shown before.
TEST_F(DazudadureFlows, SwitchingListsEmptiesTheSelectionAndTheMirrorFollowsAnEmptyList)
{
    const QList<QUuid> ids = itemIds(listId);
    select({ids[0]});
    mark({ids[1]});
    const QUuid empty = *state->listEditor().createManualList(QStringLiteral("Vacía"), {});
    state->selectActiveProductionList(empty);
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(screen->selectionState().checkedItemIds().isEmpty());
    EXPECT_TRUE(screen->currentItems().isEmpty());
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("noItemsText"))->isVisible());
    press(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    EXPECT_TRUE(selected().isEmpty());
    state->selectActiveProductionList(otherListId);
    EXPECT_EQ(screen->currentItems().size(), 1);
    state->setActiveProductionListId(std::nullopt);
    EXPECT_TRUE(screen->currentItems().isEmpty());
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("clipsTitle"))->text(),
              QStringLiteral("—"));
}

TEST_F(DazudadureFlows, OrganisingClipsByNameReordersTheStoreAndUndoPutsThemBack)
{
    const QList<QUuid> ids = itemIds(listId);
    // Labels: "Clip 10", "clip 2", then slides under their kind names.
    state->listEditor().updateProductionItemCategoryName(listId, ids[0], QStringLiteral("Clip 10"),
                                                         std::nullopt);
    state->listEditor().updateProductionItemCategoryName(listId, ids[1], QStringLiteral("clip 2"),
                                                         std::nullopt);
    state->listEditor().updateProductionItemCategoryName(listId, ids[2], QStringLiteral("Zona"),
                                                         std::nullopt);
    state->listEditor().updateProductionItemCategoryName(listId, ids[3], QStringLiteral("Bloqueo"),
                                                         std::nullopt);
    state->listEditor().updateProductionItemCategoryName(listId, ids[4], QStringLiteral("Ataque"),
                                                         std::nullopt);
    screen->organizeItems(ProductionSortMode::ascending);
    EXPECT_EQ(itemIds(listId), (QList<QUuid>{ids[4], ids[3], ids[1], ids[0], ids[2]}));
    QList<QUuid> shown;
    for (const ProductionItem& item : screen->currentItems())
        shown.append(item.id);
    EXPECT_EQ(shown, itemIds(listId));
    screen->organizeItems(ProductionSortMode::descending);
    EXPECT_EQ(itemIds(listId), (QList<QUuid>{ids[2], ids[0], ids[1], ids[3], ids[4]}));
    ASSERT_TRUE(state->listEditor().undoLastProductionAction());
    EXPECT_EQ(itemIds(listId), (QList<QUuid>{ids[4], ids[3], ids[1], ids[0], ids[2]}));
}

TEST_F(DazudadureFlows, OrganisingByColourPutsPaletteColoursFirstAndUncolouredLast)
{
    const QList<QUuid> ids = itemIds(listId);
    state->listEditor().setProductionItemProjectionRowColor({ids[0]}, QStringLiteral("#DBEAFE"));
    state->listEditor().setProductionItemProjectionRowColor({ids[2]}, QStringLiteral("#dcfce7"));
    screen->organizeItems(ProductionSortMode::byColor);
    const QList<QUuid> after = itemIds(listId);
    EXPECT_EQ(after[0], ids[2]);
    EXPECT_EQ(after[1], ids[0]);
}

TEST_F(DazudadureFlows, OrganisingListsByNameHandsTheStoreTheNewOrder)
{
    state->listEditor().createManualList(QStringLiteral("lista 2"), {});
    state->listEditor().createManualList(QStringLiteral("Lista 10"), {});
    screen->organizeLists(ProductionSortMode::ascending);
    const QStringList mine = {QStringLiteral("Ataques"), QStringLiteral("Defensa"),
                              QStringLiteral("lista 2"), QStringLiteral("Lista 10")};
    QStringList names;
    for (const ProductionList& list : state->productionLists()) {
        if (mine.contains(list.name))
            names.append(list.name);
    }
    EXPECT_EQ(names, mine);
    EXPECT_EQ(screen->currentLists(), state->productionLists());
}

TEST_F(DazudadureFlows, RenameSheetShowsTheNameRefusesBlanksAndHandsTheTypedName)
{
    screen->requestRename(otherListId);
    auto* sheet = qobject_cast<RenameListModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Defensa"));
    sheet->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(sheet->renameButton()->isEnabled());
    sheet->nameField()->setText(QStringLiteral("  Defensa zonal \n"));
    sheet->renameButton()->click();
    EXPECT_EQ(list(otherListId)->name, QStringLiteral("Defensa zonal"));
    EXPECT_FALSE(screen->presentedSheet());
}

// The merge sheet's choice is put in the order of the lists it offered, which fixes the merged
// list's name and clip order.
TEST_F(DazudadureFlows, MergeTakesTheChosenListsInTheirShownOrder)
{
    const QUuid third =
        *state->listEditor().createManualList(QStringLiteral("Transición"), {analysis.marks[2].id});
    screen->requestMerge(listId);
    ASSERT_TRUE(presenters.mergeSelect);
    EXPECT_EQ(presenters.mergeSource, QStringLiteral("Ataques"));
    for (const ProductionList& offered : presenters.mergeAvailable)
        EXPECT_NE(offered.id, listId);
    presenters.mergeSelect({third, otherListId});
    const std::optional<ProductionList> merged = state->activeProductionList();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->name, QStringLiteral("Ataques + Defensa + Transición"));
    EXPECT_EQ(merged->items.size(), 7);
    EXPECT_FALSE(screen->presentedSheet());
}

TEST_F(DazudadureFlows, CreatingAListSelectsItAndCanOpenTheAddClipsWindows)
{
    screen->requestCreateList();
    ASSERT_TRUE(presenters.createConfirm);
    EXPECT_TRUE(presenters.createNames.contains(QStringLiteral("Ataques")));
    presenters.createConfirm(QStringLiteral("Rebotes"), true);
    ASSERT_TRUE(state->activeProductionList());
    EXPECT_EQ(state->activeProductionList()->name, QStringLiteral("Rebotes"));
    ASSERT_EQ(presenters.addClips.size(), 1);
    EXPECT_EQ(presenters.addClips.first().flow.listName, QStringLiteral("Rebotes"));
    presenters.addClips.first().onConfirm({analysis.marks[0].id, analysis.marks[1].id});
    EXPECT_EQ(state->activeProductionList()->items.size(), 2);
    EXPECT_EQ(screen->currentItems().size(), 2);
}

TEST_F(DazudadureFlows, ANewTitleCardStartsWithTheListNameAndLandsLastAndSelected)
{
    screen->beginNewTitleCard(listId);
    auto* sheet = qobject_cast<ProductionTitleCardSheet*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(screen->titleCardDraftConfig().title, QStringLiteral("Ataques"));
    sheet->save();
    const QList<ProductionItem> items = itemsInListOrder(list(listId)->items);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.last().kind, ProductionItemKind::titleCard);
    EXPECT_EQ(items.last().titleOverride, QStringLiteral("Ataques"));
    EXPECT_EQ(items.last().staticDurationMs, 3000);
    EXPECT_EQ(selected(), QSet<QUuid>{items.last().id});
    EXPECT_EQ(screen->currentItems().size(), 6);
    EXPECT_FALSE(screen->presentedSheet());
}

// A new card without a title would not be kept: Save is disabled and the sheet stays open.
TEST_F(DazudadureFlows, ANewTitleCardWithoutATitleCannotBeSaved)
{
    screen->beginNewTitleCard(listId);
    auto* sheet = qobject_cast<ProductionTitleCardSheet*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    sheet->editConfig([](ProductionTitleCardConfig& config) {
        config = ProductionTitleCardConfig::makeDefault(QStringLiteral("  "),
                                                        QStringLiteral("Subtítulo"));
    });
    auto* save = sheet->findChild<QPushButton*>(QStringLiteral("saveButton"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    screen->saveTitleCardSlide();
    EXPECT_EQ(list(listId)->items.size(), 5);
    EXPECT_EQ(screen->presentedSheet(), sheet);
}

// A diagram slide whose playbook is gone opens its sheet without a play; Save then stops at
// its first check, keeps the sheet open and changes nothing.
TEST_F(DazudadureFlows, ADiagramSlideWhosePlaybookIsGoneIsNotSavedOverItsPlay)
{
    ProductionItem slide;
    slide.id = QUuid::createUuid();
    slide.kind = ProductionItemKind::diagram;
    slide.displayCategoryName = QStringLiteral("Diagrama");
    slide.diagramPlaybookId = QUuid::createUuid();
    slide.diagramPlayId = QUuid::createUuid();
    slide.diagramMode = ProductionDiagramMode::staticFrame;
    slide.staticDurationMs = 4000;
    const QList<QUuid> appended = state->listEditor().appendStaticSlides({slide}, listId);
    ASSERT_EQ(appended.size(), 1);
    EXPECT_EQ(itemIds(listId).last(), appended.first());
    screen->editItem(appended.first());
    ModalSheet* sheet = screen->presentedSheet();
    ASSERT_TRUE(sheet);
    screen->saveDiagramSlide();
    EXPECT_EQ(screen->presentedSheet(), sheet);
    const std::optional<ProductionItem> kept = itemWithId(list(listId)->items, appended.first());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->diagramPlayId, slide.diagramPlayId);
    EXPECT_EQ(kept->staticDurationMs, 4000);
    screen->cancelSlideSheet();
    EXPECT_FALSE(screen->presentedSheet());
}

TEST_F(DazudadureFlows, TheClipNameSheetSavesTrimmedTextsOfTheEditedClip)
{
    const QList<QUuid> ids = itemIds(listId);
    screen->editItem(ids[1]);
    auto* sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Ataque"));
    EXPECT_EQ(sheet->indexLabel()->text().contains(QLatin1Char('2')), true);
    sheet->nameField()->setText(QStringLiteral("  Pick and roll "));
    sheet->noteField()->setText(QStringLiteral(" Buen bloqueo "));
    sheet->saveButton()->click();
    const std::optional<ProductionItem> item = itemWithId(list(listId)->items, ids[1]);
    EXPECT_EQ(item->displayCategoryName, QStringLiteral("Pick and roll"));
    EXPECT_EQ(item->clipDescription, QStringLiteral("Buen bloqueo"));
    EXPECT_FALSE(screen->presentedSheet());
}

// Stepping through clips writes only what was changed: an untouched name or note keeps the
// item's stored value, so derived titles and the marks' notes stay live.
TEST_F(DazudadureFlows, SteppingThroughClipsWritesOnlyWhatChanged)
{
    const QList<QUuid> ids = itemIds(listId);
    screen->editItem(ids[0]);
    auto* sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->previousButton()->isEnabled());
    sheet->nextButton()->click();
    EXPECT_FALSE(itemWithId(list(listId)->items, ids[0])->displayCategoryName);
    EXPECT_FALSE(itemWithId(list(listId)->items, ids[0])->clipDescription);
    sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    sheet->noteField()->setText(QStringLiteral("Nota nueva"));
    sheet->nextButton()->click();
    const std::optional<ProductionItem> second = itemWithId(list(listId)->items, ids[1]);
    EXPECT_FALSE(second->displayCategoryName);
    EXPECT_EQ(second->clipDescription, QStringLiteral("Nota nueva"));
    sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    sheet->saveButton()->click();
    EXPECT_FALSE(itemWithId(list(listId)->items, ids[2])->displayCategoryName);
}

// Spaces typed around an unchanged name or note change nothing: saving or stepping keeps the
// clip's derived title and its mark's note live.
TEST_F(DazudadureFlows, SpacesAroundUnchangedTextsWriteNothing)
{
    struct Case {
        const char* name;
        QString typedName;
        QString typedNote;
        bool step; // leave by the next button instead of saving
    };
    const Case cases[] = {
        {"a trailing space after the name", QStringLiteral("Ataque "), QString(), false},
        {"spaces around the name", QStringLiteral("  Ataque\t"), QString(), false},
        {"a blank note", QStringLiteral("Ataque"), QStringLiteral("   "), false},
        {"both, stepping on", QStringLiteral(" Ataque "), QStringLiteral(" "), true},
    };
    const QList<QUuid> ids = itemIds(listId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->editItem(ids[1]);
        auto* sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->nameField()->text(), QStringLiteral("Ataque"));
        sheet->nameField()->setText(c.typedName);
        sheet->noteField()->setText(c.typedNote);
        if (c.step) {
            sheet->nextButton()->click();
            screen->cancelItemEdit();
        } else {
            sheet->saveButton()->click();
        }
        const std::optional<ProductionItem> item = itemWithId(list(listId)->items, ids[1]);
        EXPECT_FALSE(item->displayCategoryName);
        EXPECT_FALSE(item->clipDescription);
        EXPECT_FALSE(screen->presentedSheet());
    }
}

TEST_F(DazudadureFlows, BulkEditNamesEveryMarkedClipAndLeavesTheirNotes)
{
    const QList<QUuid> ids = itemIds(listId);
    state->listEditor().updateProductionItemCategoryName(listId, ids[2], std::nullopt,
                                                         QStringLiteral("Nota"));
    mark({ids[0], ids[2], ids[4]});
    screen->editItems({ids[0], ids[2], ids[4]});
    auto* sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->noteField());
    sheet->nameField()->setText(QStringLiteral("Contraataque"));
    sheet->saveButton()->click();
    for (const QUuid& id : {ids[0], ids[2], ids[4]})
        EXPECT_EQ(itemWithId(list(listId)->items, id)->displayCategoryName,
                  QStringLiteral("Contraataque"));
    EXPECT_FALSE(itemWithId(list(listId)->items, ids[1])->displayCategoryName);
    EXPECT_EQ(itemWithId(list(listId)->items, ids[2])->clipDescription, QStringLiteral("Nota"));
    EXPECT_EQ(screen->selectionState().checkedItemIds().size(), 3);
}

TEST_F(DazudadureFlows, ExportTakesTheMarkedClipsInListOrderOrElseTheWholeList)
{
    const QList<QUuid> ids = itemIds(listId);
    auto exportNow = [this] {
        QCoreApplication::processEvents();
        auto* toolbar =
            screen->findChild<QWidget*>(QStringLiteral("quillmere.production.clipsToolbar"));
        ASSERT_TRUE(toolbar);
        auto* button = toolbar->findChild<QToolButton*>(QStringLiteral("export"));
        ASSERT_TRUE(button);
        button->click();
        if (QWidget* sheet = screen->presentedSheet())
            sheet->close();
    };
    struct Row {
        QList<int> marked;
        QList<int> exported; // empty: the whole list under its own name
    };
    const QList<Row> rows = {{{4, 1, 3}, {1, 3, 4}}, {{2}, {}}, {{}, {}}, {{3, 0}, {0, 3}}};
    for (const Row& row : rows) {
        QList<QUuid> marked;
        for (int index : row.marked)
            marked.append(ids[index]);
        mark(marked);
        presenters.exports.clear();
        exportNow();
        ASSERT_EQ(presenters.exports.size(), 1) << row.marked.size();
        const ProductionList& exported = presenters.exports.first().list;
        EXPECT_EQ(exported.id, listId);
        QList<QUuid> exportedIds;
        for (const ProductionItem& item : exported.items)
            exportedIds.append(item.id);
        if (row.exported.isEmpty()) {
            EXPECT_EQ(exported.name, QStringLiteral("Ataques"));
            EXPECT_EQ(exported.items.size(), ids.size());
            continue;
        }
        QList<QUuid> expected;
        for (int index : row.exported)
            expected.append(ids[index]);
        EXPECT_EQ(exportedIds, expected);
        EXPECT_EQ(exported.name,
                  localizedAppFormat(QStringLiteral("production.listas.marcadas.fmt"),
                                     {QStringLiteral("Ataques"), qint64(expected.size())}));
    }
}

// The preview pane fades in when a clip opens; on closing, the preview is gone at once and a
// picture of it fades out over the screen without catching the pointer.
TEST_F(DazudadureFlows, ThePreviewFadesInAndOut)
{
    const QList<QUuid> ids = itemIds(listId);
    QWidget* pane = screen->previewPane();
    screen->openPreview(ids[1], DazudadurePreviewClipAction::none);
    ASSERT_TRUE(pane->isVisible());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(pane->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0);
    auto* fadeIn = pane->findChild<QVariantAnimation*>(QStringLiteral("paneFade"));
    ASSERT_TRUE(fadeIn);
    fadeIn->setCurrentTime(fadeIn->duration() / 2);
    EXPECT_GT(effect->opacity(), 0);
    EXPECT_LT(effect->opacity(), 1);
    fadeIn->setCurrentTime(fadeIn->duration());
    EXPECT_FALSE(pane->graphicsEffect()); // an opaque pane draws without the effect

    screen->closePreview(ids[1]);
    EXPECT_FALSE(pane->isVisible());
    auto* picture = screen->findChild<QLabel*>(QStringLiteral("paneFadePicture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(picture->geometry(), pane->geometry());
    auto* fadeOut = picture->findChild<QVariantAnimation*>(QStringLiteral("paneFade"));
    ASSERT_TRUE(fadeOut);
    fadeOut->setCurrentTime(fadeOut->duration());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("paneFadePicture")));

    // Opening again while the picture still fades ends the picture at once.
    screen->openPreview(ids[2], DazudadurePreviewClipAction::none);
    screen->closePreview(ids[2]);
    ASSERT_TRUE(screen->findChild<QLabel*>(QStringLiteral("paneFadePicture")));
    screen->openPreview(ids[3], DazudadurePreviewClipAction::none);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("paneFadePicture")));
    EXPECT_TRUE(pane->isVisible());
}

TEST_F(DazudadureFlows, TheEffectsEntrySavesAndOpensThePreviewOnTheEffectsEditor)
{
    const QList<QUuid> ids = itemIds(listId);
    screen->editItem(ids[3]);
    auto* sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet && sheet->effectsRow());
    sheet->nameField()->setText(QStringLiteral("Salida"));
    sheet->effectsRow()->click();
    EXPECT_EQ(itemWithId(list(listId)->items, ids[3])->displayCategoryName,
              QStringLiteral("Salida"));
    ASSERT_TRUE(screen->previewContext());
    EXPECT_EQ(screen->previewContext()->itemId, ids[3]);
    EXPECT_EQ(screen->previewContext()->clipAction, DazudadurePreviewClipAction::openDetailedEdit);
    EXPECT_FALSE(screen->isKeyMonitorInstalled());
}

// The delete alerts carry their own title in the title bar and keep their sentence on one line.
TEST_F(DazudadureFlows, TheDeleteAlertsAreTitledAndFitTheirSentence)
{
    const QList<QUuid> ids = itemIds(listId);
    struct Case {
        const char* name;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"one clip", [&] { screen->requestDeleteItems({ids[1]}); }},
        {"two clips",
         [&] {
             screen->requestDeleteItems({ids[0], ids[3]});
         }},
        {"a list", [&] { screen->requestDeleteList(otherListId); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        QMessageBox* alert = screen->presentedAlert();
        ASSERT_TRUE(alert);
        QCoreApplication::processEvents();
        EXPECT_EQ(alert->windowTitle(), alert->text());
        EXPECT_NE(alert->windowTitle(), QStringLiteral("Quillmere"));
        auto* sentence = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_TRUE(sentence);
        EXPECT_FALSE(sentence->text().isEmpty());
        EXPECT_GE(sentence->width(),
                  sentence->fontMetrics().horizontalAdvance(alert->informativeText()));
        alert->reject();
        QCoreApplication::processEvents();
    }
}

TEST_F(DazudadureFlows, DeletingAListAsksFirstAndTheBackButtonClosesTheWindowsFirst)
{
    screen->requestDeleteList(otherListId);
    ASSERT_TRUE(screen->presentedAlert());
    EXPECT_TRUE(screen->presentedAlert()->text().contains(QStringLiteral("Defensa")));
    screen->presentedAlert()->findChild<QPushButton*>(QStringLiteral("deleteButton"))->click();
    EXPECT_FALSE(list(otherListId));
    screen->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
    EXPECT_EQ(presenters.closeWindowsCount, 1);
    EXPECT_EQ(backCount, 1);
}

TEST_F(DazudadureFlows, ChoosingTheSameProductionFileTwicePresentsTheImportTwice)
{
    presenters.productionFile = QDir(root).filePath("otra.pr");
    auto* action = screen->findChild<QAction*>(QStringLiteral("importListsAction"));
    ASSERT_TRUE(action);
    action->trigger();
    ModalSheet* first = screen->presentedSheet();
    ASSERT_TRUE(first);
    EXPECT_EQ(presenters.chosenFolder, store->productionFolder());
    first->dismiss();
    action->trigger();
    EXPECT_TRUE(screen->presentedSheet());
    screen->presentedSheet()->dismiss();
    presenters.productionFile.reset();
    action->trigger();
    EXPECT_FALSE(screen->presentedSheet());
}

} // namespace

namespace {

TEST_F(DazudadureFlows, RenameFromTheListsMenuNamesTheClickedList)
{
    ListsTableView* table = screen->listsView()->tableView();
    const int row = int(screen->currentLists().indexOf(*list(otherListId)));
    table->prepareContextMenu(row);
    QAction* rename = nullptr;
    for (QAction* action : table->contextMenu()->actions()) {
        if (action->text() == localizedAppString(QStringLiteral("production.renombrar")))
            rename = action;
    }
    ASSERT_TRUE(rename);
    rename->trigger();
    auto* sheet = qobject_cast<RenameListModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Defensa"));
}

} // namespace

namespace {

// A right click reaches the table through its viewport: the menu is for the row under it.
TEST_F(DazudadureFlows, ARightClickOpensTheListsMenuForTheRowUnderThePointer)
{
    DeselectableTableView* table = screen->listsView()->tableView()->table();
    const int row = int(screen->currentLists().indexOf(*list(otherListId)));
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(),
                            table->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(table->viewport(), &click);
    QMenu* menu = screen->listsView()->tableView()->contextMenu();
    menu->hide();
    QAction* rename = menu->actions().first();
    rename->trigger();
    auto* sheet = qobject_cast<RenameListModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Defensa"));
}

} // namespace
