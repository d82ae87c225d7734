#include "ButtonPanelViewTestSupport.h"

#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"
#include "buttonpanel/MultiSelectionPropertiesSidebar.h"
#include "buttonpanel/SingleButtonSidebar.h"
#include "support/WheelInput.h"
#include "ui/UnfocusedWheelGuard.h"

#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

namespace {

struct InspectorCase {
    const char* name;
    bool severalButtons;
};

const InspectorCase kInspectors[] = {{"OneButton", false}, {"SeveralButtons", true}};

} // namespace

// The edit mode's properties column, scrolled with the wheel over its controls as a coach
// scrolls it: the window is short, so the controls pass under the pointer.
class ButtonPanelUnfocusedWheel : public ButtonPanelViewFixture,
                                  public ::testing::WithParamInterface<InspectorCase> {
protected:
    void SetUp() override
    {
        installUnfocusedWheelGuard();
        ButtonPanelViewFixture::SetUp();
    }

    // The properties' pane of the selection the case makes.
    QScrollArea* showProperties()
    {
        show();
        view->resize(1000, 420);
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view.get()))
            return nullptr;
        ButtonPanelInspectorSidebarColumn* column = view->inspectorColumn();
        click(centerOf(a.id));
        if (!GetParam().severalButtons)
            return column->singleInspector()->findChild<QScrollArea*>();
        click(centerOf(c.id), Qt::ControlModifier);
        return column->multipleInspector()->findChild<QScrollArea*>();
    }

    // What the panel's file holds, once every save is written.
    QVariant storedPanel()
    {
        flushSaves();
        QFile file(panelPath("Panel"));
        return file.open(QIODevice::ReadOnly) ? QVariant(file.readAll()) : QVariant();
    }
};

TEST_P(ButtonPanelUnfocusedWheel, AnUnfocusedWheelScrollsThePropertiesAndChangesNothing)
{
    QScrollArea* pane = showProperties();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    ASSERT_GT(pane->verticalScrollBar()->maximum(), 0) << "the properties do not scroll";

    const QStringList checked =
        expectUnfocusedWheelChangesNothing(pane->widget(), true, [this] { return storedPanel(); });
    for (const char* control :
         {"inspectorTypePicker", "inspectorShapePicker", "inspectorFontSlider"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(control))) << control;
}

INSTANTIATE_TEST_SUITE_P(Inspectors, ButtonPanelUnfocusedWheel, ::testing::ValuesIn(kInspectors),
                         [](const auto& info) { return std::string(info.param.name); });
