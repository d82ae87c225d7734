#include "EditorTestHost.h"

#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorKeyMonitor.h"
#include "diagram/editor/PlayDiagramEditorSheets.h"
#include "diagram/editor/PlayDiagramPlayerPickers.h"
#include "diagram/editor/PlayDiagramStrokeHandleOverlay.h"
#include "diagram/editor/PlayDiagramStrokePaletteView.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct CanvasHost : EditorTestHost {
    PlayDiagramEditorCanvas canvas;

    CanvasHost() : EditorTestHost(canvasPlay()), canvas(*editor)
    {
        editor->tool = PlayDiagramTool::select;
        canvas.resize(500, 500);
        canvas.show();
    }

    static Play canvasPlay()
    {
        Play play = testPlay(1);
        play.steps[0].players = {testPlayer(1, 0.2, 0.3), testPlayer(2, 0.5, 0.5),
                                 testPlayer(3, 0.8, 0.3)};
        return play;
    }

    QPoint at(double x, double y) const
    {
        return PlayDiagramCourtSquare::inSpace(QSizeF(canvas.size()))
            .canvasPoint(x, y)
            .toPoint();
    }

    // Player 2's movement down the court, selected, with its handles on the court.
    PlayDiagramStrokeHandleOverlay* selectedMovementHandles()
    {
        play.steps[0].movements = {testStroke<PlayMovement>(10, 2, {0.5, 0.5}, {0.5, 0.9})};
        editor->setSelection({PlayDiagramSelection::movement(testId(10))});
        canvas.refresh();
        return canvas.strokeHandleOverlay();
    }

    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(&canvas, Qt::LeftButton, modifiers, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(&canvas, from + (to - from) * i / 4);
        QTest::mouseRelease(&canvas, Qt::LeftButton, modifiers, to);
    }
};

} // namespace

TEST(PlayDiagramEditorCanvas, KeepsItsSizeInTheState)
{
    CanvasHost host;
    EXPECT_EQ(host.editor->canvasSize, QSizeF(500, 500));
    host.canvas.resize(400, 300);
    EXPECT_EQ(host.editor->canvasSize, QSizeF(400, 300));
}

TEST(PlayDiagramEditorCanvas, SelectMoveDeleteAndUndoWithTheMouseAndKeys)
{
    CanvasHost host;
    // Click selects, Shift-click adds.
    QTest::mouseClick(&host.canvas, Qt::LeftButton, {}, host.at(0.2, 0.3));
    host.seconds += 1;
    QTest::mouseClick(&host.canvas, Qt::LeftButton, Qt::ShiftModifier, host.at(0.8, 0.3));
    EXPECT_EQ(host.editor->selectedElements.size(), 2);

    // Moving one of them moves both.
    host.drag(host.at(0.2, 0.3), host.at(0.2, 0.5));
    const PlayStep& moved = host.play.steps[0];
    EXPECT_NEAR(moved.players[0].normY, 0.5, 0.01);
    EXPECT_NEAR(moved.players[2].normY, 0.5, 0.01);
    EXPECT_EQ(moved.players[1].normY, 0.5);

    // Marquee around player 2 only.
    host.drag(host.at(0.4, 0.42), host.at(0.6, 0.58));
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::player(testId(2))}));

    QTest::keyClick(&host.canvas, Qt::Key_Delete);
    EXPECT_EQ(host.play.steps[0].players.size(), 2);
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());

    QTest::keyClick(&host.canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.play.steps[0].players.size(), 3);
    QTest::keyClick(&host.canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.play.steps[0].players[0].normY, 0.3);
    QTest::keyClick(&host.canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(host.play.steps[0].players[0].normY, 0.5, 0.01);
}

TEST(PlayDiagramEditorCanvas, ShiftComesFromTheClickOfEachCanvas)
{
    // A second canvas on the same state, as the step grid's current card is: a Shift-click in it
    // must not widen the plain clicks of the first, nor outlive it.
    for (const bool secondDeleted : {false, true}) {
        SCOPED_TRACE(secondDeleted);
        CanvasHost host;
        auto second = std::make_unique<PlayDiagramEditorCanvas>(*host.editor);
        second->resize(500, 500);
        second->show();
        QTest::mouseClick(second.get(), Qt::LeftButton, Qt::ShiftModifier, host.at(0.5, 0.5));
        EXPECT_EQ(host.editor->selectedElements, QSet{PlayDiagramSelection::player(testId(2))});
        if (secondDeleted)
            second.reset();
        host.seconds += 1;
        QTest::mouseClick(&host.canvas, Qt::LeftButton, {}, host.at(0.2, 0.3));
        EXPECT_EQ(host.editor->selectedElements, QSet{PlayDiagramSelection::player(testId(1))});
        host.seconds += 1;
        QTest::mouseClick(&host.canvas, Qt::LeftButton, {}, host.at(0.5, 0.9));
        EXPECT_TRUE(host.editor->selectedElements.isEmpty());
    }
}

// A canvas deleted or hidden in the middle of a drag leaves no gesture behind: a drag on the
// other canvas starts its own and does not carry on moving the first one's player.
TEST(PlayDiagramEditorCanvas, ADragCutShortByItsCanvasGoingEndsThere)
{
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted);
        CanvasHost host;
        auto second = std::make_unique<PlayDiagramEditorCanvas>(*host.editor);
        second->resize(500, 500);
        second->show();
        const QPoint from = host.at(0.5, 0.5);
        QTest::mousePress(second.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(second.get(), from + QPoint(20, 0));
        QTest::mouseMove(second.get(), from + QPoint(40, 0));
        const double movedTo = host.play.steps[0].players[1].normX;
        ASSERT_GT(movedTo, 0.5);
        if (deleted)
            second.reset();
        else
            second->hide();
        EXPECT_FALSE(host.editor->dragSession.has_value());

        host.drag(host.at(0.05, 0.95), host.at(0.3, 0.7));
        EXPECT_EQ(host.play.steps[0].players[1].normX, movedTo);
        EXPECT_EQ(host.play.steps[0].players[1].normY, 0.5);
    }
}

TEST(PlayDiagramEditorCanvas, DoubleClickOpensThePlayerSheet)
{
    CanvasHost host;
    QTest::mouseClick(&host.canvas, Qt::LeftButton, {}, host.at(0.5, 0.5));
    QTest::mouseClick(&host.canvas, Qt::LeftButton, {}, host.at(0.5, 0.5));
    EXPECT_EQ(host.editor->playerEditSheetId, testId(2));
}

TEST(PlayDiagramEditorCanvas, PaintsSelectionAndMarquee)
{
    CanvasHost host;
    host.editor->setSelection({PlayDiagramSelection::player(testId(2))});
    host.editor->marqueeRect = QRectF(10, 10, 100, 80);
    const QImage picture = host.canvas.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(500, 500));
}

TEST(PlayDiagramEditorCanvas, DoubleClickOpensThePlayerSheetAndSavesTheLabel)
{
    CanvasHost host;
    QTest::mouseClick(&host.canvas, Qt::LeftButton, {}, host.at(0.5, 0.5));
    QTest::mouseClick(&host.canvas, Qt::LeftButton, {}, host.at(0.5, 0.5));
    ASSERT_EQ(host.editor->playerEditSheetId, testId(2));
    QTRY_VERIFY(host.canvas.sheets()->playerSheet() != nullptr);
    PlayDiagramPlayerEditSheet* sheet = host.canvas.sheets()->playerSheet();
    sheet->labelField()->clear();
    QTest::keyClicks(sheet->labelField(), QStringLiteral(" 23 "));
    // Space typed in the sheet's field stays there: the editor takes no keys while it is open.
    EXPECT_EQ(sheet->labelField()->text(), QStringLiteral(" 23 "));
    sheet->save();
    EXPECT_EQ(host.play.steps[0].players[1].label, QStringLiteral("23"));
    EXPECT_FALSE(host.editor->playerEditSheetId);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
}

TEST(PlayDiagramEditorCanvas, DrawsAMovementFromAPlayerAndConvertsItInThePalette)
{
    CanvasHost host;
    host.play.steps[0].movements.clear();
    host.editor->setTool(PlayDiagramTool::movement);
    host.drag(host.at(0.5, 0.5), host.at(0.5, 0.8));
    ASSERT_EQ(host.play.steps[0].movements.size(), 1);
    const PlayMovement drawn = host.play.steps[0].movements.last();
    EXPECT_EQ(drawn.playerId, testId(2));
    // Selected with its handles, origin picker and kind palette on the court.
    PlayDiagramStrokePaletteView* palette = host.canvas.strokePalette();
    ASSERT_TRUE(palette->isVisible());
    EXPECT_GE(palette->y(), 4);
    EXPECT_TRUE(host.canvas.strokeHandleOverlay()->isVisible());
    EXPECT_TRUE(host.canvas.strokeStartPicker()->isVisible());
    // The palette lies above the handles.
    const auto& layers = host.canvas.stackedLayers();
    EXPECT_EQ(layers.last().kind, PlayDiagramCanvasLayerKind::strokePalette);

    // Its own kind only closes the palette; a drag right after the click is not taken.
    QTest::mouseClick(palette->kindButtons()[1], Qt::LeftButton);
    EXPECT_EQ(host.play.steps[0].movements.size(), 1);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    QTRY_VERIFY(!palette->isVisible());
    host.editor->strokePaletteVisible = true;
    host.canvas.refresh();
    QTest::mouseClick(palette->kindButtons()[2], Qt::LeftButton);
    EXPECT_TRUE(host.play.steps[0].movements.isEmpty());
    ASSERT_EQ(host.play.steps[0].dribbles.size(), 1);
    EXPECT_EQ(host.play.steps[0].dribbles[0].id, drawn.id);
}

// The picker on the court names the player a selected stroke starts from in the interface's
// language.
TEST(PlayDiagramEditorCanvas, TheStrokeStartNamesItsPlayerInTheInterfaceLanguage)
{
    const std::pair<QuillmereLanguagePreference, const char*> rows[] = {
        {QuillmereLanguagePreference::english, "#2"},
        {QuillmereLanguagePreference::spanish, "N\u00BA 2"},
    };
    for (const auto& [language, text] : rows) {
        const ScopedInterfaceLanguage scoped(language);
        CanvasHost host;
        host.selectedMovementHandles();
        ASSERT_TRUE(host.canvas.strokeStartPicker()->isVisible());
        EXPECT_EQ(host.canvas.strokeStartPicker()->text(), QString::fromUtf8(text));
    }
}

TEST(PlayDiagramEditorCanvas, DragsAStrokeHandleAsOneUndoStep)
{
    CanvasHost host;
    PlayDiagramStrokeHandleOverlay* overlay = host.selectedMovementHandles();
    ASSERT_TRUE(overlay->isVisible());
    const QPoint end = overlay->handleRect(PlayDiagramStrokeHandleKind::end).center().toPoint();
    QTest::mousePress(overlay, Qt::LeftButton, {}, end);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(overlay, end + QPoint(10 * i, 0));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, end + QPoint(40, 0));
    EXPECT_GT(host.play.steps[0].movements[0].toNormX, 0.55);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    EXPECT_FALSE(host.editor->strokeHandleDragActive);
    EXPECT_FALSE(host.editor->dragMutationRecorded);
    QTest::keyClick(&host.canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.play.steps[0].movements[0].toNormX, 0.5);
}

TEST(PlayDiagramEditorCanvas, PressOnAStrokeHandleEditsOnceWithoutMoving)
{
    CanvasHost host;
    PlayDiagramStrokeHandleOverlay* overlay = host.selectedMovementHandles();
    ASSERT_TRUE(overlay->isVisible());
    // Four points right of the end's anchor, still on its handle: the end snaps to the press.
    const QPointF anchor = overlay->handleRect(PlayDiagramStrokeHandleKind::end).center();
    const QPoint press = (anchor + QPointF(4, 0)).toPoint();
    const int writesBefore = host.writes;
    QTest::mouseClick(overlay, Qt::LeftButton, {}, press);
    const auto pressed =
        PlayDiagramCourtSquare::inSpace(QSizeF(host.canvas.size())).normalizedPoint(press);
    ASSERT_TRUE(pressed);
    EXPECT_NEAR(host.play.steps[0].movements[0].toNormX, pressed->x(), 1e-9);
    EXPECT_NE(host.play.steps[0].movements[0].toNormX, 0.5);
    EXPECT_EQ(host.writes, writesBefore + 1);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    EXPECT_FALSE(host.editor->strokeHandleDragActive);
    EXPECT_FALSE(host.editor->dragMutationRecorded);
}

TEST(PlayDiagramEditorCanvas, RenamesAStepThroughItsSheet)
{
    CanvasHost host;
    host.editor->renameStepIndex = 0;
    host.canvas.refresh();
    QTRY_VERIFY(host.canvas.sheets()->renameSheet() != nullptr);
    RenameStepSheet* sheet = host.canvas.sheets()->renameSheet();
    sheet->nameField()->setText(QStringLiteral("  Salida  "));
    sheet->save();
    EXPECT_EQ(host.play.steps[0].title, QStringLiteral("Salida"));
    QTRY_VERIFY(!host.editor->renameStepIndex);
}

TEST(PlayDiagramEditorCanvas, KeysOfAnotherWindowPassThrough)
{
    CanvasHost host;
    host.editor->setSelection({PlayDiagramSelection::player(testId(2))});
    QWidget other;
    QLineEdit* field = new QLineEdit(&other);
    other.show();
    field->setFocus();
    // Delete and a tool letter typed in another window of the application reach that window.
    field->setText(QStringLiteral("ab"));
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_T);
    EXPECT_EQ(field->text(), QStringLiteral("tb"));
    EXPECT_EQ(host.play.steps[0].players.size(), 3);
    EXPECT_EQ(host.editor->tool, PlayDiagramTool::select);
    // In the editor's own window they act.
    QTest::keyClick(&host.canvas, Qt::Key_T);
    EXPECT_EQ(host.editor->tool, PlayDiagramTool::text);
    // Hidden, the editor takes nothing.
    host.canvas.hide();
    EXPECT_FALSE(host.canvas.keyMonitor()->isInstalled());
}

// The court with a selected movement: handles, the origin picker and the kind palette with the
// movement highlighted. QM_EDITOR_PICTURES names a folder to keep the pictures in.
TEST(PlayDiagramEditorCanvas, PictureOfASelectedStrokeWithItsLayers)
{
    CanvasHost host;
    host.canvas.resize(600, 600);
    host.play.steps[0].movements = {testStroke<PlayMovement>(10, 2, {0.5, 0.5}, {0.7, 0.25})};
    host.play.steps[0].passes = {testPass(20, 1, 3)};
    host.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
    host.editor->strokePaletteVisible = true;
    host.canvas.refresh();
    const QImage stroke = host.canvas.grab().toImage();
    // The highlighted kind (movement, the second button) is drawn on red.
    PlayDiagramStrokePaletteView* palette = host.canvas.strokePalette();
    const QPoint inButton = palette->mapTo(&host.canvas, palette->kindButtons()[1]->geometry().topLeft() + QPoint(3, 3));
    const QColor highlighted = stroke.pixelColor(inButton);
    EXPECT_GT(highlighted.red(), 180);
    EXPECT_LT(highlighted.green(), 120);

    host.editor->setSelection({PlayDiagramSelection::pass(testId(20))});
    host.canvas.refresh();
    EXPECT_TRUE(host.canvas.passTargetPicker()->isVisible());
    const QImage pass = host.canvas.grab().toImage();

    host.editor->setSelection({});
    host.editor->setTool(PlayDiagramTool::movement);
    host.editor->chainOfferAnchor = PlayDiagramStrokeLink::movement(testId(10));
    host.editor->chainOfferCanvasPoint = host.at(0.7, 0.25);
    host.canvas.refresh();
    EXPECT_TRUE(host.canvas.chainOfferButton()->isVisible());
    const QImage offer = host.canvas.grab().toImage();

    const QString folder = qEnvironmentVariable("QM_EDITOR_PICTURES");
    if (!folder.isEmpty()) {
        stroke.save(folder + QStringLiteral("/editor-stroke-selected.png"));
        pass.save(folder + QStringLiteral("/editor-pass-selected.png"));
        offer.save(folder + QStringLiteral("/editor-chain-offer.png"));
    }
}
