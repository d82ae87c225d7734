#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramCourtArea.h"
#include "diagram/editor/PlayDiagramCourtStage.h"
#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramEditorKeyMonitor.h"
#include "diagram/editor/PlayDiagramEditorSheets.h"
#include "diagram/editor/PlayDiagramPlayerPickers.h"
#include "diagram/editor/PlayDiagramStyledTextEditSheet.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "ui/UiStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The dialogs on screen now.
QList<QDialog*> shownDialogs()
{
    QList<QDialog*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    }
    return dialogs;
}

} // namespace

// Keys reach the hosted editor through its one key monitor: its canvases have none of their own,
// and what the keys change shows in the whole editor at once.
TEST(PlayDiagramEditorViewKeys, OneKeyPathForTheWholeEditor)
{
    EditorViewHost host(editorViewPlay(3));
    host.view->show();
    PlayDiagramEditorCanvas* canvas = host.view->canvas();
    EXPECT_EQ(canvas->keyMonitor(), nullptr);
    EXPECT_EQ(canvas->sheets(), nullptr);
    ASSERT_TRUE(host.view->keyMonitor()->isInstalled());
    canvas->setFocus();

    // Delete with an empty selection is not taken and deletes nothing.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(host.step().players.size(), 5);

    // Delete, then Backspace: one deletion each, one undo entry each.
    host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(host.step().players.size(), 4);
    EXPECT_EQ(host.editor().undoStack.undoCount(), 1);
    EXPECT_TRUE(host.view->headerToolbar()->undoButton()->isEnabled());
    host.editor().setSelection({PlayDiagramSelection::player(testId(3))});
    QTest::keyClick(canvas, Qt::Key_Backspace);
    EXPECT_EQ(host.step().players.size(), 3);
    EXPECT_EQ(host.editor().undoStack.undoCount(), 2);

    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.step().players.size(), 4);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.step().players.size(), 3);

    // The zoom keys change the court the editor lays out.
    const double side = host.view->courtArea()->courtSide();
    QTest::keyClick(canvas, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(host.zoom, 105);
    EXPECT_NEAR(host.view->courtArea()->courtSide(), side * 1.05, 0.5);

    // Shift+Right shows the next step in the filmstrip too.
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(host.editor().stepIndex, 1);
    // Plain letters pick tools.
    QTest::keyClick(canvas, Qt::Key_T);
    EXPECT_EQ(host.editor().tool, PlayDiagramTool::text);
    EXPECT_EQ(host.view->headerToolbar()->handoffIconColor(),
              uiColor(UiColor::primary, host.view->headerToolbar()->palette()));

    host.view->hide();
    EXPECT_FALSE(host.view->keyMonitor()->isInstalled());
    // Shown again, one monitor: one Delete is one deletion.
    host.view->show();
    host.view->hide();
    host.view->show();
    EXPECT_TRUE(host.view->keyMonitor()->isInstalled());
    host.editor().setSelection({PlayDiagramSelection::player(testId(4))});
    const int undoEntries = int(host.editor().undoStack.undoCount());
    QTest::keyClick(host.view->canvas(), Qt::Key_Delete);
    EXPECT_EQ(host.editor().undoStack.undoCount(), undoEntries + 1);
}

// The delete command asks what the Delete key asks: a selection, no text sheet, no typing.
TEST(PlayDiagramEditorViewKeys, DeleteCommandRefusesWhileTextEntryHasTheKeyboard)
{
    struct Row {
        const char* name;
        std::function<void(EditorViewHost&)> arrange;
        bool deletes;
    };
    const QList<Row> rows{
        {"court", [](EditorViewHost& host) { host.view->canvas()->setFocus(); }, true},
        {"notes",
         [](EditorViewHost& host) {
             host.view->notesField()->setFocus();
             host.editor().playNotesFocused = true;
         },
         false},
        {"rename sheet", [](EditorViewHost& host) { host.editor().renameStepIndex = 0; }, false},
        {"text field",
         [](EditorViewHost& host) {
             QLineEdit* field = host.view->headerToolbar()->playerLabelField();
             field->show();
             field->setFocus();
         },
         false},
    };
    for (const Row& row : rows) {
        EditorViewHost host(editorViewPlay(1));
        host.view->show();
        QApplication::setActiveWindow(host.view.get());
        host.editor().setSelection({PlayDiagramSelection::player(testId(2))});
        row.arrange(host);
        host.view->handleDeleteCommand();
        EXPECT_EQ(host.step().players.size(), row.deletes ? 4 : 5) << row.name;
    }
}

// Keys go where the focus is, as a user's keyboard sends them.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// A tool button or select all, chosen after typing in the notes, takes the keyboard from them:
// the next letter is a shortcut and Delete deletes the selection, not a character.
TEST(PlayDiagramEditorViewKeys, ToolsAndSelectAllTakeTheKeysFromTheNotes)
{
    EditorViewHost host(editorViewPlay(1));
    host.view->show();
    QApplication::setActiveWindow(host.view.get());
    QPlainTextEdit* notes = host.view->notesField();
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("Cerrar"));
    ASSERT_EQ(host.play.notes, QStringLiteral("Cerrar"));

    QTest::mouseClick(host.view->headerToolbar()->toolButton(PlayDiagramTool::select),
                      Qt::LeftButton);
    typeKey(Qt::Key_T);
    EXPECT_EQ(host.editor().tool, PlayDiagramTool::text);
    EXPECT_EQ(host.play.notes, QStringLiteral("Cerrar"));

    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("!"));
    ASSERT_EQ(host.play.notes, QStringLiteral("Cerrar!"));
    typeKey(Qt::Key_A, Qt::ControlModifier);
    typeKey(Qt::Key_Backspace);
    EXPECT_EQ(host.play.notes, QStringLiteral("Cerrar!"));
    EXPECT_TRUE(host.step().players.isEmpty());
    EXPECT_TRUE(host.step().texts.isEmpty());
}

TEST(PlayDiagramEditorViewKeys, PlayerSheetFromADoubleClickTakesTheKeys)
{
    EditorViewHost host(editorViewPlay(1));
    host.view->show();
    host.editor().setTool(PlayDiagramTool::select);
    PlayDiagramEditorCanvas* canvas = host.view->canvas();
    const QPoint player = courtPoint(canvas, 0.8, 0.55);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, player);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, player);
    ASSERT_EQ(host.editor().playerEditSheetId, testId(2));
    QTRY_VERIFY(host.view->sheets()->playerSheet() != nullptr);
    PlayDiagramPlayerEditSheet* sheet = host.view->sheets()->playerSheet();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(shownDialogs().size(), 1);

    // Space, a tool letter and Delete go to the sheet's field, not to the editor.
    QLineEdit* field = sheet->labelField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("t 2"));
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("t "));
    EXPECT_EQ(host.editor().tool, PlayDiagramTool::select);
    EXPECT_EQ(host.step().players.size(), 5);
    QTest::keyClicks(field, QStringLiteral("7 "));
    sheet->save();
    EXPECT_EQ(host.step().players[1].label, QStringLiteral("t 7"));
    EXPECT_FALSE(host.editor().playerEditSheetId);
    EXPECT_EQ(host.editor().undoStack.undoCount(), 1);
    QTRY_VERIFY(shownDialogs().isEmpty());
}

TEST(PlayDiagramEditorViewKeys, RenamesAStepFromTheFilmstrip)
{
    EditorViewHost host(editorViewPlay(3));
    host.view->show();
    QMenu* menu = host.view->filmstrip()->makeStepMenu(1, host.view.get());
    QAction* rename = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == shown("diagram.renombrar.cuadro"))
            rename = action;
    }
    ASSERT_NE(rename, nullptr);
    rename->trigger();
    EXPECT_EQ(host.editor().renameStepIndex, 1);
    QTRY_VERIFY(host.view->sheets()->renameSheet() != nullptr);
    RenameStepSheet* sheet = host.view->sheets()->renameSheet();
    EXPECT_TRUE(sheet->isVisible());
    // Keys typed in the sheet stay there.
    sheet->nameField()->setFocus();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Salida s"));
    EXPECT_EQ(host.editor().tool, PlayDiagramTool::draw);
    sheet->save();
    EXPECT_EQ(host.step(1).title, QStringLiteral("Salida s"));
    QTRY_VERIFY(!host.editor().renameStepIndex);
    EXPECT_EQ(host.editor().undoStack.undoCount(), 0);
    delete menu;
}

// The text tool's new box opens the styled sheet, once, and cancelling it removes the box.
TEST(PlayDiagramEditorViewKeys, TextToolOpensOneStyledSheet)
{
    EditorViewHost host(editorViewPlay(1));
    host.view->show();
    QTest::mouseClick(host.view->headerToolbar()->textButton(), Qt::LeftButton);
    ASSERT_EQ(host.editor().tool, PlayDiagramTool::text);
    PlayDiagramEditorCanvas* canvas = host.view->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, courtPoint(canvas, 0.5, 0.2));
    ASSERT_EQ(host.step().texts.size(), 2);
    EXPECT_TRUE(host.editor().showingTextEditor);
    QTRY_VERIFY(host.view->textSheet() != nullptr);
    QCoreApplication::processEvents();
    const QList<QDialog*> dialogs = shownDialogs();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], host.view->textSheet());
    QTest::mouseClick(host.view->textSheet()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(host.step().texts.size(), 1);
    EXPECT_FALSE(host.editor().showingTextEditor);
    QTRY_VERIFY(shownDialogs().isEmpty());
}

TEST(PlayDiagramEditorViewKeys, HandoffButtonShowsTheGlyphInTheToolsColour)
{
    EditorViewHost host(editorViewPlay(1));
    host.view->show();
    PlayDiagramEditorHeaderToolbar* header = host.view->headerToolbar();
    QToolButton* button = header->handoffButton();
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(30, 14));
    EXPECT_EQ(button->text(), shown("diagram.mano.a.mano"));
    EXPECT_EQ(header->handoffIconColor(), uiColor(UiColor::primary, header->palette()));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(host.editor().tool, PlayDiagramTool::handoff);
    EXPECT_EQ(header->handoffIconColor(), uiColor(UiColor::accent, header->palette()));
    QTest::mouseClick(header->toolButton(PlayDiagramTool::select), Qt::LeftButton);
    EXPECT_EQ(header->handoffIconColor(), uiColor(UiColor::primary, header->palette()));
}

// The glyph's picture: the bars at x = 11.9375 and 18.0625 cross the line at y = 7, each with a
// white gap beside it.
TEST(PlayDiagramEditorViewKeys, HandoffGlyphPicture)
{
    const QImage picture = PlayDiagramHandoffIcon::pixmap(QColor(200, 0, 0), 1.0)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(30, 14));
    const auto red = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.alpha() > 150 && c.red() > 150 && c.green() < 90;
    };
    EXPECT_TRUE(red(5, 7));   // the main line
    EXPECT_TRUE(red(11, 1));  // the left bar, above the line
    EXPECT_TRUE(red(18, 12)); // the right bar, below the line
    EXPECT_FALSE(red(15, 2)); // between the bars, off the line
    EXPECT_EQ(picture.pixelColor(15, 2).alpha(), 0);
    // Beside a bar the line is covered by the bar's white halo.
    const QColor gap = picture.pixelColor(10, 7);
    EXPECT_GT(gap.green(), 150);

    PlayDiagramHandoffIcon icon(Qt::black);
    EXPECT_EQ(icon.size(), QSize(30, 14));
    EXPECT_EQ(icon.accessibleName(), shown("diagram.pase.mano.a.mano"));
}

// The stage frames a fixed court to its side, centred, whatever room it gets; without one the
// canvas takes the room. The editor's canvasSize is the canvas's laid-out size.
TEST(PlayDiagramEditorViewKeys, CourtStageFramesAFixedCourt)
{
    struct Row {
        std::optional<double> fixed;
        QSize room;
        QRect canvas;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<Row> rows{
        {300.0, {500, 400}, {100, 50, 300, 300}},
        {300.0, {200, 200}, {-50, -50, 300, 300}},
        {std::nullopt, {500, 400}, {0, 0, 500, 400}},
        {nan, {320, 320}, {0, 0, 320, 320}},
        {0.0, {100, 100}, {50, 50, 0, 0}},
    };
    for (const Row& row : rows) {
        EditorToolsTestHost host(toolsPlay(2));
        auto* canvas = new PlayDiagramEditorCanvas(*host.editor);
        PlayDiagramCourtStage stage(canvas, row.fixed);
        stage.resize(row.room);
        stage.show();
        EXPECT_EQ(canvas->geometry(), row.canvas) << row.room.width();
        EXPECT_EQ(host.editor->canvasSize, QSizeF(row.canvas.size())) << row.room.width();
    }

    // In the editor: fixed 400 at zoom 150 is a 600 frame around a 400 court, and a click hits
    // the player drawn under it.
    EditorViewHost host(editorViewPlay(1), false, 400.0);
    host.zoom = 150;
    host.view->show();
    host.view->refresh();
    EXPECT_EQ(host.view->courtArea()->courtFrame()->size(), QSize(600, 600));
    EXPECT_EQ(host.view->courtStage()->size(), QSize(600, 600));
    EXPECT_EQ(host.editor().canvasSize, QSizeF(400, 400));
    host.editor().setTool(PlayDiagramTool::select);
    PlayDiagramEditorCanvas* canvas = host.view->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, courtPoint(canvas, 0.2, 0.55));
    EXPECT_EQ(host.editor().selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::player(testId(3))}));
}
