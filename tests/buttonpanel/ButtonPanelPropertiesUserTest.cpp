#include "ButtonPanelViewTestSupport.h"

#include "buttonpanel/ButtonPropertyControls.h"
#include "buttonpanel/SingleButtonSidebar.h"
#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"
#include "buttonpanel/MultiSelectionPropertiesSidebar.h"
#include "platform/Localization.h"
#include "ui/HexColorWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <cmath>

// The inspectors typed into as a user types: text fields write on Return or when they lose the
// focus, never the half-typed text.
class ButtonPanelInspectorUser : public ButtonPanelViewFixture {
protected:
    ButtonPanelInspectorSidebarColumn* column() const { return view->inspectorColumn(); }
    ButtonInspectorSidebar* single() const { return column()->singleInspector(); }
    MultiSelectionInspectorSidebar* multiple() const { return column()->multipleInspector(); }

    void type(QLineEdit* field, const QString& text, bool pressReturn = true)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        if (pressReturn)
            QTest::keyClick(field, Qt::Key_Return);
    }

    ButtonDefinition saved(const QUuid& id) { return *findButton(savedButtons(), id); }
};

TEST_F(ButtonPanelInspectorUser, ColumnShowsTheInspectorOfTheSelection)
{
    show();
    EXPECT_FALSE(column()->isVisible());
    click(centerOf(a.id));
    ASSERT_TRUE(column()->isVisible());
    EXPECT_EQ(column()->shown(), ButtonPanelInspectorSidebarColumn::Shown::single);
    EXPECT_EQ(column()->width(), 276);
    EXPECT_EQ(single()->titleField()->text(), "A");
    click(centerOf(b.id), Qt::ControlModifier);
    EXPECT_EQ(column()->shown(), ButtonPanelInspectorSidebarColumn::Shown::multiple);
    EXPECT_TRUE(multiple()->headerLabel()->text().contains("2"));

    // A selected id no button carries: the hint, 32 points wider.
    model->setSelectedButtonIds({QUuid::createUuid()});
    model->setPrimarySelectedButtonId(std::nullopt);
    EXPECT_EQ(column()->shown(), ButtonPanelInspectorSidebarColumn::Shown::hint);
    EXPECT_EQ(column()->width(), 308);
    // The primary wins over the selected id.
    model->setPrimarySelectedButtonId(c.id);
    EXPECT_EQ(column()->inspectedId(), c.id);

    model->setSelectedButtonIds({a.id});
    single()->closeButton()->click();
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
    EXPECT_FALSE(column()->isVisible());
}

TEST_F(ButtonPanelInspectorUser, TitleWritesOnReturnOnly)
{
    writePanel("Panel", standardPanel({a, b, c, d, makeButton("At")}));
    show();
    click(centerOf(c.id));
    flushSaves();
    saves = 0;
    type(single()->titleField(), "Ataque", false);
    // Half-typed "At" would have collided with the button "At": nothing is written yet.
    flushSaves();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(saved(c.id).title, "C");
    QTest::keyClick(single()->titleField(), Qt::Key_Return);
    EXPECT_EQ(saved(c.id).title, "Ataque");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(single()->titleField()->text(), "Ataque");

    // Typing "a" over another button's title: the model numbers it, the field shows that.
    type(single()->titleField(), "a");
    EXPECT_EQ(saved(c.id).title, "a (2)");
    EXPECT_EQ(single()->titleField()->text(), "a (2)");
}

TEST_F(ButtonPanelInspectorUser, SizeFieldsWriteOnceWithTheFontRescaledOnce)
{
    ButtonDefinition wide = makeButton("Ancho", ButtonType::category, {100, 420, 400, 50});
    wide.fontSize = 10;
    writePanel("Panel", standardPanel({a, b, c, d, wide}));
    show();
    click(centerOf(wide.id));
    type(single()->widthField(), "1000");
    const ButtonDefinition resized = saved(wide.id);
    EXPECT_EQ(resized.frame, QRectF(-200, 420, 1000, 50));    // around its centre
    EXPECT_NEAR(resized.fontSize, 10 * std::sqrt(2.5), 1e-9); // 15.8, not about 28
    type(single()->heightField(), "5000");
    EXPECT_EQ(saved(wide.id).frame.height, 800);
    type(single()->fontField(), "12pt");
    EXPECT_EQ(saved(wide.id).fontSize, 12);
    type(single()->fontField(), "abc"); // nothing written; the field shows the value again
    EXPECT_EQ(saved(wide.id).fontSize, 12);
    EXPECT_EQ(single()->fontField()->text(), "12");
    single()->fontSlider()->setValue(96);
    EXPECT_EQ(saved(wide.id).fontSize, 96);
}

TEST_F(ButtonPanelInspectorUser, LeadTimesShortcutAndType)
{
    show();
    click(centerOf(a.id));
    QLineEdit* pre = single()->preField();
    ASSERT_TRUE(pre->isVisible());
    type(pre, "2,5");
    EXPECT_EQ(saved(a.id).markPreSeconds, 2.5);
    type(single()->postField(), "1e999"); // no infinite lead: 0, and saves keep working
    EXPECT_EQ(saved(a.id).markPostSeconds, 0);
    EXPECT_EQ(single()->postField()->text(), "");
    type(pre, "inf");
    EXPECT_EQ(saved(a.id).markPreSeconds, 0);
    type(pre, "3");
    type(single()->shortcutField(), " k ");
    EXPECT_EQ(saved(a.id).shortcut, "K");
    EXPECT_TRUE(alerts.isEmpty());

    // Category to descriptor: leads to 0, the court toggle appears, the leads hide.
    QComboBox* picker = single()->typePicker();
    picker->setCurrentIndex(picker->findData(int(ButtonType::descriptor)));
    emit picker->activated(picker->currentIndex());
    const ButtonDefinition descriptor = saved(a.id);
    EXPECT_EQ(descriptor.type, ButtonType::descriptor);
    EXPECT_EQ(descriptor.markPreSeconds, 0);
    EXPECT_TRUE(single()->courtToggle()->isVisible());
    EXPECT_FALSE(single()->preField()->isVisible());
    single()->courtToggle()->click();
    EXPECT_TRUE(saved(a.id).requestsCourtCoordinates);
}

TEST_F(ButtonPanelInspectorUser, DeleteOneAndTheSoleMaster)
{
    show();
    click(centerOf(model->buttons()[0].id));
    EXPECT_FALSE(single()->deleteButton()->isEnabled());
    click(centerOf(a.id));
    single()->deleteButton()->click();
    EXPECT_EQ(findButton(savedButtons(), a.id), nullptr);
}

TEST_F(ButtonPanelInspectorUser, MultipleSelectionWritesToAll)
{
    show();
    click(centerOf(a.id));
    click(centerOf(b.id), Qt::ControlModifier);
    click(centerOf(d.id), Qt::ControlModifier);
    EXPECT_TRUE(multiple()->courtToggle()->isEnabled());
    type(multiple()->widthField(), "50");
    EXPECT_EQ(saved(a.id).frame.width, 80);
    EXPECT_EQ(saved(b.id).frame.width, 80);
    EXPECT_EQ(saved(d.id).frame, QRectF(440, 300, 80, 50));
    type(multiple()->fontField(), "200");
    EXPECT_EQ(saved(b.id).fontSize, 96);
    multiple()->backgroundWell()->colorPicked(QColor(255, 0, 0));
    EXPECT_EQ(saved(a.id).backgroundColor, "#FFFF0000");
    EXPECT_EQ(saved(d.id).backgroundColor, "#FFFF0000");
    multiple()->courtToggle()->click();
    EXPECT_TRUE(saved(d.id).requestsCourtCoordinates);

    model->setSelectedButtonIds({a.id, b.id});
    EXPECT_FALSE(multiple()->courtToggle()->isEnabled());
    multiple()->deleteButton()->click();
    EXPECT_EQ(findButton(savedButtons(), a.id), nullptr);
    EXPECT_EQ(findButton(savedButtons(), b.id), nullptr);
    EXPECT_FALSE(column()->isVisible());
}

TEST_F(ButtonPanelInspectorUser, PendingTypingIsWrittenWhenTheSelectionMoves)
{
    show();
    click(centerOf(a.id));
    type(single()->titleField(), "Ataque", false);
    click(centerOf(b.id)); // focus leaves the field first: A gets the title
    EXPECT_EQ(saved(a.id).title, "Ataque");
    EXPECT_EQ(saved(b.id).title, "B");
    EXPECT_EQ(single()->titleField()->text(), "B");
}
