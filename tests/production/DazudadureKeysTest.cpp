// The production screen's keys, driven as the window delivers them, over the real store.

#include "DazudadureTestSupport.h"

#include "platform/LocalizedFormat.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ListsListView.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

using DazudadureKeys = DazudadureScreenTest;

TEST_F(DazudadureKeys, GAndHStepThroughTheClipsOncePerDebounceInterval)
{
    const QList<QUuid> ids = itemIds(listId);
    press(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    EXPECT_EQ(selected(), QSet<QUuid>{ids[0]});
    nowMs += 100; // inside the 120 ms interval: taken, but no step
    press(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    EXPECT_EQ(selected(), QSet<QUuid>{ids[0]});
    nowMs += 120;
    press(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    EXPECT_EQ(selected(), QSet<QUuid>{ids[1]});
    // Held down, the key's repeats go on to the application and move nothing.
    nowMs += 500;
    EXPECT_FALSE(handles(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), true));
    EXPECT_EQ(selected(), QSet<QUuid>{ids[1]});
    nowMs += 500;
    press(Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_EQ(selected(), QSet<QUuid>{ids[0]});
    // G on the first clip changes nothing but still takes the key.
    nowMs += 500;
    EXPECT_TRUE(handles(Qt::Key_G, Qt::NoModifier, QStringLiteral("g")));
    EXPECT_EQ(selected(), QSet<QUuid>{ids[0]});
}

TEST_F(DazudadureKeys, GWithNothingSelectedTakesTheLastClipAndArrowsHaveNoDebounce)
{
    const QList<QUuid> ids = itemIds(listId);
    press(Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_EQ(selected(), QSet<QUuid>{ids.last()});
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(selected(), QSet<QUuid>{ids[ids.size() - 3]});
    select({});
    press(Qt::Key_Down);
    EXPECT_EQ(selected(), QSet<QUuid>{ids.first()});
}

TEST_F(DazudadureKeys, EscapeEmptiesTheMarksThenTheSelectionThenLetsTheKeyGo)
{
    const QList<QUuid> ids = itemIds(listId);
    select({ids[0]});
    mark({ids[1], ids[2]});
    EXPECT_TRUE(handles(Qt::Key_Escape));
    EXPECT_TRUE(screen->selectionState().checkedItemIds().isEmpty());
    EXPECT_EQ(selected(), QSet<QUuid>{ids[0]});
    EXPECT_TRUE(handles(Qt::Key_Escape));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_FALSE(handles(Qt::Key_Escape));
}

// Several clips go in one deletion: one undo brings all of them back.
TEST_F(DazudadureKeys, DeleteAsksThenRemovesTheMarkedClipsAndOneUndoRestoresThem)
{
    const QList<QUuid> ids = itemIds(listId);
    mark({ids[1], ids[3]});
    press(Qt::Key_Delete);
    QMessageBox* alert = screen->presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(QSet<QUuid>(screen->itemIdsToDelete().cbegin(), screen->itemIdsToDelete().cend()),
              (QSet<QUuid>{ids[1], ids[3]}));
    alert->findChild<QPushButton*>(QStringLiteral("deleteButton"))->click();
    EXPECT_EQ(itemIds(listId), (QList<QUuid>{ids[0], ids[2], ids[4]}));
    // The clip now where the first deleted one was is selected; the marks are gone.
    EXPECT_EQ(selected(), QSet<QUuid>{ids[2]});
    EXPECT_TRUE(screen->selectionState().checkedItemIds().isEmpty());
    EXPECT_EQ(screen->currentItems().size(), 3);

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(itemIds(listId), ids);
    EXPECT_EQ(screen->currentItems().size(), 5);
}

TEST_F(DazudadureKeys, CancellingTheDeleteAlertKeepsEveryClip)
{
    const QList<QUuid> ids = itemIds(listId);
    select({ids[0]});
    press(Qt::Key_Backspace);
    ASSERT_TRUE(screen->presentedAlert());
    screen->presentedAlert()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_EQ(itemIds(listId), ids);
    EXPECT_TRUE(screen->itemIdsToDelete().isEmpty());
}

TEST_F(DazudadureKeys, DeleteWithoutActionClipsAndUndoWithoutRecordLetTheKeyGo)
{
    EXPECT_FALSE(handles(Qt::Key_Delete));
    EXPECT_FALSE(screen->presentedAlert());
    EXPECT_FALSE(handles(Qt::Key_Z, Qt::ControlModifier));
}

TEST_F(DazudadureKeys, CopyAndPasteOfClipsGoThroughTheStoreAndSelectTheFirstCopy)
{
    const QList<QUuid> ids = itemIds(listId);
    mark({ids[0], ids[1]});
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(state->listEditor().canPasteProductionItems());
    mark({});
    select({ids[4]});
    press(Qt::Key_V, Qt::ControlModifier);
    const QList<QUuid> after = itemIds(listId);
    ASSERT_EQ(after.size(), 7);
    ASSERT_EQ(selected().size(), 1);
    EXPECT_FALSE(ids.contains(*selected().cbegin()));
    EXPECT_EQ(screen->currentItems().size(), 7);
}

// Clips copied here and pasted in a production of another video: only the title card plays
// there; the store says the two clips were left out.
TEST_F(DazudadureKeys, APasteInAnotherProductionTakesWhatPlaysThereAndSaysWhatItLeftOut)
{
    ASSERT_TRUE(state->listEditor().appendTitleCard(
        listId, ProductionTitleCardConfig::makeDefault(QStringLiteral("Portada"), std::nullopt),
        std::nullopt, std::nullopt));
    const QList<QUuid> ids = itemIds(listId);
    mark({ids[0], ids[2], ids[5]});
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(state->listEditor().canPasteProductionItems());

    const Media other = makeMedia("Partido 13.mp4", QDir(root).filePath("videos"));
    saveAnalysisOf(other, 2);
    state->ensureAnalysisInStore(other.id);
    state->createProductionFromAnalysis(other.id);
    const QUuid target = *state->listEditor().createManualList(QStringLiteral("Nueva"), {});
    state->selectActiveProductionList(target);
    ASSERT_TRUE(screen->currentItems().isEmpty());
    state->setPersistenceFailureAlert(std::nullopt);

    press(Qt::Key_V, Qt::ControlModifier);
    const QList<ProductionItem> pasted = list(target)->items;
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted.first().kind, ProductionItemKind::titleCard);
    EXPECT_EQ(screen->currentItems().size(), 1);
    EXPECT_EQ(selected(), QSet<QUuid>{pasted.first().id});
    const OptionalFailureAlert& alert = state->persistenceFailureAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message,
              localizedAppFormat(QStringLiteral("production.pegar.n.clips.omitidos.fmt"), {2}));
}

TEST_F(DazudadureKeys, CopyAndPasteWithTheListsTableFocusedWorkOnLists)
{
    DeselectableTableView* table = screen->listsView()->tableView()->table();
    table->setFocus();
    ASSERT_EQ(screen->window()->focusWidget(), table);
    // Nothing selected or clicked: nothing copied, the key goes on.
    table->clearSelection();
    table->setCurrentIndex({});
    EXPECT_FALSE(handles(Qt::Key_C, Qt::ControlModifier));
    const int row = int(screen->currentLists().indexOf(*list(otherListId)));
    table->selectRow(row);
    const qsizetype before = state->productionLists().size();
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(state->listEditor().canPasteProductionList());
    EXPECT_FALSE(state->listEditor().canPasteProductionItems()); // the clips were not copied
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(state->productionLists().size(), before + 1);
    EXPECT_EQ(screen->currentLists().size(), before + 1);
}

TEST_F(DazudadureKeys, KeysTypedInATextFieldStayInTheField)
{
    auto* field = new QLineEdit(screen.get());
    field->show();
    field->setFocus();
    ASSERT_EQ(screen->window()->focusWidget(), field);
    press(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    EXPECT_EQ(field->text(), QStringLiteral("h?"));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_FALSE(screen->isShowingShortcutsHelp());
    select({itemIds(listId).first()});
    press(Qt::Key_Delete);
    EXPECT_FALSE(screen->presentedAlert());
}

TEST_F(DazudadureKeys, QuestionMarkTogglesTheShortcutsPanel)
{
    press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    EXPECT_TRUE(screen->isShowingShortcutsHelp());
    press(Qt::Key_questiondown, Qt::NoModifier, QStringLiteral("¿"));
    EXPECT_FALSE(screen->isShowingShortcutsHelp());
}

// Return, Enter and Space open the selected clip as a double click does: on its row in the clips
// table, and away from the tables on the first selected clip; the lists table and a focused
// button keep the keys.
TEST_F(DazudadureKeys, ReturnAndSpaceOpenTheSelectedClip)
{
    enum class Focus { clipsTable, listsTable, screen, button };
    struct Case {
        const char* name;
        Focus focus;
        Qt::Key key;
        QList<int> selectedRows;
        std::optional<int> openedRow;
    };
    const Case cases[] = {
        {"Return on a clip row", Focus::clipsTable, Qt::Key_Return, {2}, 2},
        {"Space on a clip row", Focus::clipsTable, Qt::Key_Space, {1}, 1},
        {"Enter on the last row", Focus::clipsTable, Qt::Key_Enter, {4}, 4},
        {"Return with no row selected", Focus::clipsTable, Qt::Key_Return, {}, std::nullopt},
        {"Return away from the tables", Focus::screen, Qt::Key_Return, {3}, 3},
        {"Space away from the tables, two selected", Focus::screen, Qt::Key_Space, {3, 1}, 1},
        {"Return in the lists table", Focus::listsTable, Qt::Key_Return, {0}, std::nullopt},
        {"Space on a focused button", Focus::button, Qt::Key_Space, {0}, std::nullopt},
    };
    const QList<QUuid> ids = itemIds(listId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QUuid> chosen;
        for (const int row : c.selectedRows)
            chosen.append(ids[row]);
        select(chosen);
        switch (c.focus) {
        case Focus::clipsTable:
            screen->itemsTable()->table()->setFocus();
            break;
        case Focus::listsTable:
            screen->listsView()->tableView()->table()->setFocus();
            break;
        case Focus::screen:
            screen->setFocus();
            break;
        case Focus::button:
            screen->findChild<QWidget*>(QStringLiteral("backButton"))->setFocus();
            break;
        }
        press(c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier,
              c.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
        ASSERT_EQ(screen->previewContext().has_value(), c.openedRow.has_value());
        if (c.openedRow) {
            EXPECT_EQ(screen->previewContext()->itemId, ids[*c.openedRow]);
            EXPECT_EQ(screen->previewContext()->listId, listId);
            screen->closePreview(std::nullopt);
        }
        EXPECT_EQ(backCount, 0);
    }
}

// The same keys as the window system delivers them: a row clicked in the clips table, then the
// key sent to the window, through its shortcut override and the table's own key handling.
TEST_F(DazudadureKeys, ReturnAndSpaceThroughTheWindowOpenTheClickedClip)
{
    const QList<QUuid> ids = itemIds(listId);
    DeselectableTableView* table = screen->itemsTable()->table();
    QWindow* window = screen->window()->windowHandle();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    const std::pair<Qt::Key, int> rows[] = {{Qt::Key_Return, 2}, {Qt::Key_Space, 3}};
    for (const auto& [key, row] : rows) {
        SCOPED_TRACE(row);
        const QRect cell =
            table->visualRect(table->model()->index(row, int(ProductionItemsColumn::categoria)));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(selected(), QSet<QUuid>{ids[row]});
        ASSERT_EQ(QApplication::focusWidget(), table);
        QTest::keyClick(window, key);
        ASSERT_TRUE(screen->previewContext());
        EXPECT_EQ(screen->previewContext()->itemId, ids[row]);
        screen->closePreview(std::nullopt);
        table->setFocus();
    }
}

// The clip preview handles its own keys; closing it gives them back and selects its last clip.
TEST_F(DazudadureKeys, AnOpenClipTurnsTheScreensKeysOffUntilThePreviewCloses)
{
    const QList<QUuid> ids = itemIds(listId);
    ASSERT_TRUE(screen->isKeyMonitorInstalled());
    mark({ids[0]});
    screen->openPreview(ids[2], DazudadurePreviewClipAction::none);
    EXPECT_FALSE(screen->isKeyMonitorInstalled());
    ASSERT_EQ(presenters.previews.size(), 1);
    EXPECT_EQ(presenters.previews.first().initialItemId, ids[2]);
    press(Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    EXPECT_TRUE(selected().isEmpty());
    screen->openPreview(ids[3], DazudadurePreviewClipAction::none);
    EXPECT_FALSE(screen->isKeyMonitorInstalled());
    presenters.previews.last().onClose(ids[3]);
    EXPECT_FALSE(screen->previewContext());
    EXPECT_TRUE(screen->isKeyMonitorInstalled());
    EXPECT_EQ(selected(), QSet<QUuid>{ids[3]});
    EXPECT_EQ(screen->selectionState().checkedItemIds(), QSet<QUuid>{ids[0]});
}

// A preview whose list is deleted under it closes, so the screen's keys come back.
TEST_F(DazudadureKeys, APreviewWhoseListGoesAwayClosesAndTheKeysComeBack)
{
    state->selectActiveProductionList(otherListId);
    screen->openPreview(itemIds(otherListId).first(), DazudadurePreviewClipAction::none);
    ASSERT_TRUE(screen->previewContext());
    state->listEditor().deleteProductionList(otherListId);
    EXPECT_FALSE(screen->previewContext());
    EXPECT_TRUE(screen->isKeyMonitorInstalled());
    EXPECT_FALSE(screen->previewPane()->isVisible());
}

TEST_F(DazudadureKeys, LeavingTheScreenClosesTheAddClipsWindowsAndRemovesTheMonitor)
{
    screen->hide();
    EXPECT_EQ(presenters.closeWindowsCount, 1);
    EXPECT_EQ(disappearCount, 1);
    EXPECT_FALSE(screen->isKeyMonitorInstalled());
}

} // namespace
