#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramColorMenu.h"
#include "diagram/editor/PlayDiagramGridZoomToolbar.h"
#include "diagram/editor/PlayDiagramPositionsPalette.h"
#include "diagram/editor/PlayDiagramToolPopover.h"
#include "diagram/editor/PlayDiagramTypographyMenu.h"
#include "ui/HexColorWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>

TEST(PlayDiagramTypographyMenu, SizeBeyondTheSliderShowsItsEnd)
{
    EditorToolsTestHost host(toolsPlay(1, 1));
    host.play.steps[0].texts[0].fontSize = 60;
    host.editor->selectedElements = {PlayDiagramSelection::text(testId(50))};
    PlayDiagramTypographyMenu menu(*host.editor, UiBinding<bool>::of(host.circles));
    EXPECT_EQ(menu.sizeSlider()->value(), 48);
    EXPECT_EQ(menu.sizeLabel()->text(), localizedAppFormat("diagram.tamano.fmt", {60}));
    EXPECT_EQ(host.writes, 0);
}

// The fault: every slider value was its own undo entry, so a long drag pushed earlier edits out.
TEST(PlayDiagramTypographyMenu, SliderDragIsOneUndoEntryStampedOnRelease)
{
    EditorToolsTestHost host(toolsPlay(2));
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    host.play.steps[0].players[0].fontSize = 14;
    PlayDiagramTypographyMenu menu(*host.editor, UiBinding<bool>::of(host.circles));
    int edits = 0;
    QObject::connect(&menu, &PlayDiagramTypographyMenu::edited, [&edits] { ++edits; });
    QSlider* slider = menu.sizeSlider();
    ASSERT_EQ(slider->value(), 14);
    slider->setSliderDown(true);
    host.seconds = 1500;
    for (int value : {15, 16, 17, 18})
        slider->setValue(value);
    EXPECT_NE(host.play.updatedAt, Date::fromUnixSeconds(1500));
    host.seconds = 1600;
    slider->setSliderDown(false);
    EXPECT_EQ(host.undoCount(), 1);
    EXPECT_EQ(host.step().players[0].fontSize, 18.0);
    EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(1600));
    EXPECT_EQ(menu.sizeLabel()->text(), localizedAppFormat("diagram.tamano.fmt", {18}));
    EXPECT_EQ(edits, 5);

    // A key on the slider is one edit of its own.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(host.step().players[0].fontSize, 19.0);
    EXPECT_EQ(host.undoCount(), 2);
}

TEST(PlayDiagramTypographyMenu, PickersAndCirclesWriteTheirBindings)
{
    EditorToolsTestHost host(toolsPlay(3));
    PlayDiagramTypographyMenu menu(*host.editor, UiBinding<bool>::of(host.circles));
    EXPECT_EQ(menu.titleLabel()->text(), shown("diagram.tipografia.del.cuadro"));
    menu.weightPicker()->setFocus();
    QTest::keyClick(menu.weightPicker(), Qt::Key_Down); // regular to semibold
    EXPECT_EQ(host.fontWeight, PlayDiagramFontWeight::semibold);
    for (const PlayPlayer& player : host.step().players)
        EXPECT_EQ(player.fontWeight, PlayDiagramFontWeight::semibold);
    QTest::keyClick(menu.designPicker(), Qt::Key_Down);
    EXPECT_EQ(host.fontDesign, PlayDiagramFontDesign::rounded);
    EXPECT_EQ(host.undoCount(), 2);

    menu.circlesToggle()->click();
    EXPECT_TRUE(host.circles);
    EXPECT_EQ(host.undoCount(), 2);

    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    menu.refresh();
    EXPECT_EQ(menu.titleLabel()->text(), shown("diagram.tipografia.del.jugador"));
}

TEST(PlayDiagramColorMenu, ShowsTheSelectionAndWritesOnlyOnAPick)
{
    EditorToolsTestHost host(toolsPlay(2));
    host.playerColor = QStringLiteral("not a colour");
    PlayDiagramColorMenu menu(*host.editor);
    EXPECT_EQ(menu.colorWell()->shownColor(), QColor(Qt::black));
    EXPECT_EQ(menu.titleLabel()->text(), shown("diagram.color.del.cuadro"));
    EXPECT_EQ(host.writes, 0);

    host.editor->selectedElements = {PlayDiagramSelection::player(testId(2))};
    menu.refresh();
    EXPECT_EQ(menu.titleLabel()->text(), shown("diagram.color.de.la.seleccion"));
    menu.colorWell()->colorPicked(QColor(255, 0, 0));
    EXPECT_EQ(host.step().players[1].colorHex, QStringLiteral("#FFFF0000"));
    EXPECT_EQ(menu.colorWell()->colorHex(), QStringLiteral("#FFFF0000"));
    EXPECT_EQ(host.undoCount(), 1);
}

TEST(PlayDiagramToolPopover, HidingClearsItsFlag)
{
    bool shown = true;
    PlayDiagramToolPopover popover(new QLabel(QStringLiteral("content")));
    popover.onHidden = [&shown] { shown = false; };
    QToolButton anchor;
    anchor.show();
    popover.showUnder(&anchor);
    EXPECT_TRUE(popover.isVisible());
    QTest::keyClick(&popover, Qt::Key_Escape);
    EXPECT_FALSE(popover.isVisible());
    EXPECT_FALSE(shown);
}

TEST(PlayDiagramGridZoomToolbar, ButtonsMenuAndGrid)
{
    bool grid = false;
    double zoom = 100;
    PlayDiagramGridZoomToolbar toolbar(UiBinding<bool>::of(grid), UiBinding<double>::of(zoom),
                                       false);
    ASSERT_NE(toolbar.zoomCaption(), nullptr);
    EXPECT_EQ(toolbar.zoomMenu()->width(), 88);
    EXPECT_EQ(toolbar.zoomMenu()->currentText(), QStringLiteral("100%"));
    QTest::mouseClick(toolbar.zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(zoom, 95);
    EXPECT_EQ(toolbar.zoomMenu()->currentIndex(), -1);
    toolbar.zoomMenu()->setFocus();
    QTest::keyClick(toolbar.zoomMenu(), Qt::Key_Down); // from no item to the first preset
    EXPECT_EQ(zoom, 40);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(toolbar.zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(zoom, 40);

    QTest::mouseClick(toolbar.gridButton(), Qt::LeftButton);
    EXPECT_TRUE(grid);
    EXPECT_TRUE(toolbar.gridButton()->isChecked());
    QTest::mouseClick(toolbar.gridButton(), Qt::LeftButton);
    EXPECT_FALSE(grid);
    EXPECT_FALSE(toolbar.gridButton()->isChecked());

    zoom = std::numeric_limits<double>::quiet_NaN();
    toolbar.refresh();
    EXPECT_EQ(toolbar.zoomMenu()->currentIndex(), -1);
    QTest::mouseClick(toolbar.zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(zoom, 105);

    PlayDiagramGridZoomToolbar compact(UiBinding<bool>::of(grid), UiBinding<double>::of(zoom),
                                       true);
    EXPECT_EQ(compact.zoomCaption(), nullptr);
    EXPECT_EQ(compact.zoomMenu()->width(), 72);
}

TEST(PlayDiagramPositionsPalette, ArmsLabelsAndPlacesTheBaseFormation)
{
    Play play = toolsPlay(2);
    play.steps[0].players.append(testPlayer(7, 0.5, 0.1, true));
    play.steps[0].players[2].label = QStringLiteral("x1");
    play.steps[0].players[0].hasBall = true;
    play.steps[0].players[2].hasBall = false;
    EditorToolsTestHost host(play);
    PlayDiagramPositionsPalette palette(*host.editor);
    EXPECT_TRUE(palette.hintLabel()->isHidden());
    for (const QString& label : {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("x1"),
                                 QStringLiteral("x5")})
        EXPECT_NE(palette.placementButton(label), nullptr) << label.toStdString();

    QTest::mouseClick(palette.placementButton(QStringLiteral("x2")), Qt::LeftButton);
    EXPECT_EQ(host.editor->pendingPlayerLabel, QStringLiteral("x2"));
    EXPECT_TRUE(palette.placementButton(QStringLiteral("x2"))->isArmed());
    EXPECT_FALSE(palette.hintLabel()->isHidden());
    EXPECT_TRUE(palette.hintLabel()->text().contains(QStringLiteral("x2")));
    host.editor->pendingPlayerLabel.reset();
    palette.refresh();
    EXPECT_FALSE(palette.placementButton(QStringLiteral("x2"))->isArmed());
    EXPECT_TRUE(palette.hintLabel()->isHidden());

    QTest::mouseClick(palette.baseFormationButton(), Qt::LeftButton);
    QStringList labels;
    bool anyBall = false;
    for (const PlayPlayer& player : host.step().players) {
        labels << player.label;
        anyBall = anyBall || player.hasBall;
        if (player.label != "x1") {
            EXPECT_EQ(player.colorHex, QStringLiteral("#112233"));
        }
    }
    EXPECT_EQ(labels, QStringList({"x1", "1", "2", "3", "4", "5"}));
    EXPECT_FALSE(anyBall);
    EXPECT_EQ(host.undoCount(), 1);
    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.step().players.size(), 3);
}
