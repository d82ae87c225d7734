#include "ButtonPanelViewTestSupport.h"

#include "buttonpanel/ButtonPanelEditingToolbarRow.h"
#include "platform/Localization.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// The panel while marking: a click presses the button by its type; and the view's presentation
// flags.
using ButtonPanelMarkingUser = ButtonPanelViewFixture;

TEST_F(ButtonPanelMarkingUser, ClicksPressButtonsByType)
{
    ButtonDefinition lead = makeButton("Ataque", ButtonType::category, {100, 420, 160, 50});
    lead.markPreSeconds = 2;
    lead.markPostSeconds = 1.5;
    ButtonDefinition hidden = ButtonPanelLayoutModel::makePlayerPickerButton({300, 420, 160, 50});
    hidden.isEnabled = false;
    ButtonDefinition disabledCategory =
        makeButton("Apagada", ButtonType::category, {500, 420, 160, 50});
    disabledCategory.isEnabled = false;
    QList<ButtonDefinition> buttons = standardPanel({a, b, c, d, lead, disabledCategory});
    buttons[2] = hidden; // the panel's only player picker, disabled
    writePanel("Panel", buttons);

    QStringList pressed;
    callbacks.onMaster = [&] { pressed << "master"; };
    callbacks.onCategory = [&](const QString& title, double pre, double post) {
        pressed << QStringLiteral("category %1 %2 %3").arg(title).arg(pre).arg(post);
    };
    callbacks.onSystemPickerActivate = [&](const ButtonDefinition& button) {
        pressed << "system " + button.title;
    };
    show(false);
    click(centerOf(lead.id));
    click(centerOf(lead.id), Qt::ControlModifier); // Command makes no difference here
    click(centerOf(model->buttons()[0].id));
    click(centerOf(model->buttons()[1].id));
    click(centerOf(d.id)); // no descriptor callback: the view model toggles it
    click(centerOf(disabledCategory.id));
    EXPECT_EQ(pressed, QStringList({"category Ataque 2 1.5", "category Ataque 2 1.5", "master",
                                    "system " + localizedAppString("marking.sistema"),
                                    "category Apagada 0 0"}));
    EXPECT_EQ(hooks.toggled, QStringList{"D"});
    // A disabled picker is not drawn outside edit mode.
    EXPECT_EQ(canvas()->drawnFrame(hidden.id), std::nullopt);
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
    EXPECT_FALSE(view->canvasKeyboardFocus());
    ASSERT_EQ(hooks.lines.size(), 6);
    EXPECT_EQ(hooks.lines[0],
              QString::fromUtf8("botón pulsado — tipo=category título=«Ataque» edición=false"));
    flushSaves();
    EXPECT_EQ(saves, 0); // marking writes nothing

    model->setEditingMode(true);
    EXPECT_NE(canvas()->drawnFrame(hidden.id), std::nullopt);
}

TEST_F(ButtonPanelMarkingUser, PickerWithoutCallbackOnlyLogs)
{
    show(false);
    click(centerOf(model->buttons()[2].id));
    ASSERT_EQ(hooks.lines.size(), 1);
    EXPECT_EQ(hooks.lines[0], QString::fromUtf8("botón pulsado — tipo=playerPicker título=«") +
                                  localizedAppString("marking.jugadores") +
                                  QString::fromUtf8("» edición=false"));
}

TEST_F(ButtonPanelMarkingUser, EditToggleEntersAndLeavesEditMode)
{
    ButtonPanelViewOptions options;
    options.showsFloatingEditChrome = true;
    show(false, options);
    QList<bool> reported;
    model->onEditingModeChanged = [&](bool editing) { reported << editing; };
    QToolButton* toggle = view->editToggle();
    EXPECT_EQ(toggle->toolTip(), localizedAppString(QString::fromUtf8("Entrar en modo edición")));
    EXPECT_FALSE(view->toolbarRow()->isVisible());
    toggle->click();
    EXPECT_TRUE(model->editingMode());
    EXPECT_TRUE(view->toolbarRow()->isVisible());
    click(centerOf(a.id));
    ASSERT_TRUE(view->canvasKeyboardFocus());
    toggle->click();
    EXPECT_FALSE(model->editingMode());
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
    EXPECT_FALSE(view->canvasKeyboardFocus());
    EXPECT_EQ(reported, QList<bool>({true, false}));

    // Withdrawing layout editing while editing leaves edit mode and dims the toggle.
    toggle->click();
    click(centerOf(a.id));
    view->setAllowsLayoutEditing(false);
    EXPECT_FALSE(model->editingMode());
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(model->allowsLayoutEditing());
    EXPECT_EQ(reported, QList<bool>({true, false, true, false}));
}

TEST_F(ButtonPanelMarkingUser, HooksKeepTheModelInStepWithTheView)
{
    show(false);
    EXPECT_FALSE(model->viewerOverlayScalesWithHostSize());
    view->setViewerOverlayScalesWithHostSize(true);
    EXPECT_TRUE(model->viewerOverlayScalesWithHostSize());
    EXPECT_TRUE(canvas()->scalesWithHost());
    view->setAllowsLayoutEditing(false);
    EXPECT_FALSE(model->allowsLayoutEditing());
    // Every change of the focus token gives the canvas the keys, in any mode.
    EXPECT_FALSE(view->canvasKeyboardFocus());
    model->requestCanvasFocus();
    EXPECT_TRUE(view->canvasKeyboardFocus());
}

TEST_F(ButtonPanelMarkingUser, TwoViewsShareOneModel)
{
    show(true);
    int loads = 0;
    model->onLayoutChanged = [&](const QString&) { ++loads; };
    ButtonPanelViewOptions options;
    options.layoutName = "Panel";
    const QUuid before = model->buttons()[0].id;
    ButtonPanelView second(*model, &hooks, {}, options);
    second.resize(600, 400);
    second.show();
    EXPECT_EQ(model->buttons()[0].id, before); // not reloaded
    click(centerOf(a.id));
    EXPECT_TRUE(second.canvas()->scene().buttons.last().isSelected);

    writePanel("Otra", standardPanel({makeButton("Rebote")}));
    second.setLayoutName("Otra");
    EXPECT_EQ(model->currentLayoutName(), "Otra");
    EXPECT_NE(findTitled(model->buttons(), "Rebote"), nullptr);
    EXPECT_EQ(canvas()->drawnFrame(a.id), std::nullopt);
}

TEST_F(ButtonPanelMarkingUser, ScaledOverlayDrawsAndClicksThroughTheMapping)
{
    writePanel("Panel",
               standardPanel({makeButton("A", ButtonType::category, {100, 40, 160, 50}),
                              makeButton("Lejos", ButtonType::category, {1800, 1000, 160, 50})}));
    ButtonPanelViewOptions options;
    options.embedsAsViewerOverlay = true;
    options.viewerOverlayScalesWithHostSize = true;
    QStringList pressed;
    callbacks.onCategory = [&](const QString& title, double, double) { pressed << title; };
    show(false, options);
    // The panel from its origin to 1960 x 1050: scale min(976 / 1960, 616 / 1050).
    const double s = std::min(976.0 / 1960, 616.0 / 1050);
    const QUuid a = findTitled(model->buttons(), "A")->id;
    const QRectF drawn = *canvas()->drawnFrame(a);
    EXPECT_NEAR(drawn.x(), 12 + 100 * s, 1e-9);
    EXPECT_NEAR(drawn.width(), 160 * s, 1e-9);
    EXPECT_NEAR(canvas()->mapFontSizeForDisplay(16), std::max(16 * s, 8.0), 1e-9);
    EXPECT_EQ(canvas()->size(), view->size());
    click(drawn.center().toPoint());
    EXPECT_EQ(pressed, QStringList{"A"});

    // Edit mode: a marquee is mapped back into panel points; from (900, 500) to (940, 530) it
    // covers panel points 1783...1864 x 980...1040, the corner of "Lejos" only.
    model->setEditingMode(true);
    drag({900, 500}, {{920, 510}, {940, 530}});
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{findTitled(model->buttons(), "Lejos")->id});
}

// A window narrower than its layout shows every button while marking, smaller, and a click still
// presses the button under it; editing shows the layout at its own size again, scrolled.
TEST_F(ButtonPanelMarkingUser, AWindowNarrowerThanItsLayoutShowsItWholeWhileMarking)
{
    QStringList pressed;
    callbacks.onCategory = [&](const QString& title, double, double) { pressed << title; };
    ButtonPanelViewOptions options;
    options.fitsHostWhileMarking = true;
    show(false, options);
    view->resize(420, 300);
    QCoreApplication::processEvents();
    const QRect inSight = view->scrollArea()->viewport()->rect();
    for (const ButtonDefinition& button : model->buttons()) {
        const std::optional<QRectF> drawn = canvas()->drawnFrame(button.id);
        if (!drawn)
            continue;
        const QRect onViewport(
            canvas()->mapTo(view->scrollArea()->viewport(), drawn->toRect().topLeft()),
            drawn->toRect().size());
        EXPECT_TRUE(inSight.contains(onViewport)) << button.title.toStdString();
    }
    EXPECT_LT(canvas()->fitScale(), 1.0);
    EXPECT_FALSE(view->scrollArea()->horizontalScrollBar()->isVisible());
    click(centerOf(b.id));
    EXPECT_EQ(pressed, QStringList{"B"});

    model->setEditingMode(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas()->fitScale(), 1.0);
    EXPECT_EQ(canvas()->drawnFrame(b.id), QRectF(400, 140, 160, 50));
    EXPECT_TRUE(view->scrollArea()->horizontalScrollBar()->isVisible());
}
