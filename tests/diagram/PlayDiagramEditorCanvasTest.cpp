#include "EditorTestHost.h"

#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"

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
