#include "ButtonPanelViewTestSupport.h"

#include "platform/Localization.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

// The canvas driven as a user drives it, in edit mode; each step is checked on the model and on
// the saved file.
using ButtonPanelCanvasUser = ButtonPanelViewFixture;

TEST_F(ButtonPanelCanvasUser, ClickSelectsAndTheEndOfTheClickSaves)
{
    show();
    click(centerOf(a.id));
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{a.id});
    EXPECT_EQ(model->primarySelectedButtonId(), a.id);
    EXPECT_TRUE(view->canvasKeyboardFocus());
    flushSaves();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savedFrame(a.id), QRectF(100, 140, 160, 50));

    click(centerOf(b.id), Qt::ControlModifier);
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>({a.id, b.id}));
    EXPECT_EQ(model->primarySelectedButtonId(), b.id);
    click(centerOf(a.id), Qt::ControlModifier);
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{b.id});
    click(centerOf(b.id)); // lone selected and primary: deselects
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
}

TEST_F(ButtonPanelCanvasUser, MarqueeAndClicksOnTheEmptyCanvas)
{
    show();
    drag({60, 120}, {{150, 200}, {300, 360}});
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>({a.id, c.id}));
    EXPECT_EQ(model->primarySelectedButtonId(), a.id);
    EXPECT_EQ(model->marqueeRect(), std::nullopt);

    click({700, 500}, Qt::ControlModifier); // keeps the selection
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>({a.id, c.id}));
    drag({380, 130}, {{600, 380}}, Qt::ControlModifier); // adds B and D
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>({a.id, b.id, c.id, d.id}));
    EXPECT_EQ(model->primarySelectedButtonId(), d.id);
    click({700, 500});
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
}

TEST_F(ButtonPanelCanvasUser, DragsBelowAndBeyondTheThreshold)
{
    show();
    const QPoint start = centerOf(a.id);
    drag(start, {start + QPoint(3, 2), start + QPoint(4, 0)});
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{a.id}); // a click
    EXPECT_EQ(savedFrame(a.id), QRectF(100, 140, 160, 50));

    // 29 right and 3 down: the left edge (129) meets the player picker's left edge (210) with its
    // centre, 1 point away, and the top (143) B's top, 3 away.
    drag(start, {start + QPoint(10, 1), start + QPoint(29, 3)});
    EXPECT_EQ(savedFrame(a.id), QRectF(130, 140, 160, 50));
    EXPECT_EQ(canvas()->drawnFrame(a.id), QRectF(130, 140, 160, 50));
    EXPECT_TRUE(model->activeAlignmentGuides().isEmpty());
    EXPECT_EQ(model->canvasManipulatingButtonId(), std::nullopt);

    // Far from every edge: the grid.
    drag(centerOf(a.id), {centerOf(a.id) + QPoint(20, 20), centerOf(a.id) + QPoint(573, 303)});
    EXPECT_EQ(savedFrame(a.id), QRectF(704, 440, 160, 50));
}

TEST_F(ButtonPanelCanvasUser, GroupFollowsTheDraggedButton)
{
    show();
    click(centerOf(a.id));
    click(centerOf(c.id), Qt::ControlModifier);
    const QPoint start = centerOf(a.id);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(canvas(), start + QPoint(40, 10));
    EXPECT_EQ(canvas()->drawnFrame(c.id), QRectF(140, 310, 160, 50)); // follows live
    EXPECT_EQ(savedFrame(c.id), QRectF(100, 300, 160, 50));           // nothing saved yet
    QTest::mouseMove(canvas(), start + QPoint(61, 10));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, start + QPoint(61, 10));
    // A goes from 161 to the grid (160): C shifts by the same correction.
    EXPECT_EQ(savedFrame(a.id), QRectF(160, 152, 160, 50));
    EXPECT_EQ(savedFrame(c.id), QRectF(160, 312, 160, 50));
}

TEST_F(ButtonPanelCanvasUser, KnobsResizeRoundAndRescaleTheFont)
{
    show();
    click(centerOf(a.id));
    const QRectF frame = *canvas()->drawnFrame(a.id);
    const QPoint right = QPointF(frame.right(), frame.center().y()).toPoint();
    drag(right, {right + QPoint(30, 0), right + QPoint(161, 0)});
    const ButtonDefinition saved = *findButton(savedButtons(), a.id);
    EXPECT_EQ(saved.frame, QRectF(104, 144, 320, 52)); // 321 x 50 -> 320 x 52, origin on the grid
    EXPECT_NEAR(saved.fontSize, 16 * std::sqrt(2.0 * 52 / 50), 1e-9);

    // Pressing a knob without moving commits nothing; it still ends the manipulation and saves.
    flushSaves();
    saves = 0;
    const QRectF now = *canvas()->drawnFrame(a.id);
    const QPoint corner = now.topLeft().toPoint();
    drag(corner, {corner});
    EXPECT_EQ(savedFrame(a.id), QRectF(104, 144, 320, 52));
    flushSaves();
    EXPECT_EQ(saves, 1);
}

TEST_F(ButtonPanelCanvasUser, ArrowKeysNudgeTheSelection)
{
    show();
    click(centerOf(a.id));
    click(centerOf(b.id), Qt::ControlModifier);
    ASSERT_TRUE(view->canvasKeyboardFocus());
    QTest::keyClick(canvas(), Qt::Key_Right);
    QTest::keyClick(canvas(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyPress(canvas(), Qt::Key_Left, Qt::NoModifier);
    // Auto-repeat reaches the canvas too.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(canvas(), &repeat);
    EXPECT_EQ(savedFrame(a.id), QRectF(99, 148, 160, 50));
    EXPECT_EQ(savedFrame(b.id), QRectF(399, 148, 160, 50));
    EXPECT_EQ(savedFrame(c.id), QRectF(100, 300, 160, 50));

    // A key that is not ours goes on to the window.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
    QApplication::sendEvent(canvas(), &letter);
    EXPECT_FALSE(letter.isAccepted());
}

TEST_F(ButtonPanelCanvasUser, ContextMenuDuplicatesAndDeletesThroughTheConfirmation)
{
    show();
    auto openMenuOn = [this](const QUuid& id) {
        const QPoint at = centerOf(id);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas()->mapToGlobal(at));
        QApplication::sendEvent(canvas(), &event);
        return canvas()->contextMenu();
    };
    QMenu* menu = openMenuOn(a.id);
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("duplicateButtonAction")->trigger();
    menu->close();
    QList<ButtonDefinition> saved = savedButtons();
    const ButtonDefinition& copy = saved[4];
    EXPECT_EQ(copy.title, "A (2)");
    EXPECT_EQ(copy.frame, QRectF(118, 158, 160, 50));
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{copy.id});

    // The only master button: delete is there but disabled.
    menu = openMenuOn(model->buttons()[0].id);
    EXPECT_FALSE(menu->findChild<QAction*>("deleteButtonAction")->isEnabled());
    menu->close();

    menu = openMenuOn(b.id);
    menu->findChild<QAction*>("deleteButtonAction")->trigger();
    menu->close();
    QMessageBox* box = view->deleteConfirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->informativeText().contains("B"));
    box->findChild<QPushButton*>("cancelDeleteButton")->click();
    EXPECT_EQ(model->pendingContextDeleteButtonId(), std::nullopt);
    EXPECT_NE(findButton(savedButtons(), b.id), nullptr);

    menu = openMenuOn(b.id);
    menu->findChild<QAction*>("deleteButtonAction")->trigger();
    menu->close();
    view->deleteConfirmation()->findChild<QPushButton*>("confirmDeleteButton")->click();
    EXPECT_EQ(model->pendingContextDeleteButtonId(), std::nullopt);
    EXPECT_EQ(findButton(savedButtons(), b.id), nullptr);
    EXPECT_EQ(canvas()->drawnFrame(b.id), std::nullopt);
}

TEST_F(ButtonPanelCanvasUser, ScrollsToButtonsBeyondTheHost)
{
    writePanel("Panel",
               standardPanel({makeButton("Lejos", ButtonType::category, {900, 900, 160, 50}),
                              makeButton("Enorme", ButtonType::category, {0, 0, 1e12, 1e9})}));
    show();
    // Content grows to 80 points beyond the farthest button, within a sane bound.
    EXPECT_GT(canvas()->width(), 1000);
    EXPECT_LE(canvas()->width(), 100000);
    EXPECT_TRUE(view->scrollArea()->horizontalScrollBar()->maximum() > 0);
}
