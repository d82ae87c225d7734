#include "ButtonPanelViewTestSupport.h"

#include "buttonpanel/ButtonPanelDesignSections.h"
#include "buttonpanel/ButtonPanelDesignWindowView.h"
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
    // In the panel's own column, else on the design window's properties page.
    bool inThePanel;
};

const InspectorCase kInspectors[] = {{"OneButton", false, true},
                                     {"SeveralButtons", true, true},
                                     {"OneButtonInTheDesignWindow", false, false},
                                     {"SeveralButtonsInTheDesignWindow", true, false}};

void PrintTo(const InspectorCase& inspector, std::ostream* out)
{
    *out << inspector.name;
}

} // namespace

// The edit mode's properties, in the panel's column and on the design window's page, scrolled
// with the wheel over their controls as a coach scrolls them: the window is short, so the
// controls pass under the pointer.
class ButtonPanelUnfocusedWheel : public ButtonPanelViewFixture,
                                  public ::testing::WithParamInterface<InspectorCase> {
protected:
    void SetUp() override
    {
        installUnfocusedWheelGuard();
        ButtonPanelViewFixture::SetUp();
    }

    // The properties of the selection the case makes, in a short window: what scrolls them.
    QWidget* showProperties()
    {
        QWidget* window = nullptr;
        if (GetParam().inThePanel) {
            show();
            window = view.get();
            window->resize(1000, 420);
        } else {
            model = loadedModel();
            ButtonPanelDesignWindowConfig config;
            config.showsViewerPresentationToggle = true;
            config.canvasPlacementHint =
                QStringLiteral("marking.arrastra.esta.ventana.para.ver.la.botonera");
            design = std::make_unique<ButtonPanelDesignWindowView>(*model, std::move(config));
            window = design.get();
            window->resize(360, 520);
            window->show();
        }
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        const QList<QUuid> selection =
            GetParam().severalButtons ? QList<QUuid>{a.id, c.id} : QList<QUuid>{a.id};
        if (GetParam().inThePanel) {
            click(centerOf(a.id));
            if (GetParam().severalButtons)
                click(centerOf(c.id), Qt::ControlModifier);
        } else {
            model->setSelectedButtonIds({selection.begin(), selection.end()});
        }
        ButtonPanelInspectorSidebarColumn* column =
            GetParam().inThePanel ? view->inspectorColumn()
                                  : design->propertiesSection()->inspectorColumn();
        return GetParam().severalButtons ? static_cast<QWidget*>(column->multipleInspector())
                                         : column->singleInspector();
    }

    void TearDown() override
    {
        design.reset();
        ButtonPanelViewFixture::TearDown();
    }

    // What the panel's file holds, once every save is written.
    QVariant storedPanel()
    {
        flushSaves();
        QFile file(panelPath("Panel"));
        return file.open(QIODevice::ReadOnly) ? QVariant(file.readAll()) : QVariant();
    }

    std::unique_ptr<ButtonPanelDesignWindowView> design;
};

TEST_P(ButtonPanelUnfocusedWheel, AnUnfocusedWheelScrollsThePropertiesAndChangesNothing)
{
    QWidget* inspector = showProperties();
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(inspector->isVisible());

    const QStringList checked =
        expectUnfocusedWheelChangesNothing(inspector, true, [this] { return storedPanel(); });
    for (const char* control :
         {"inspectorTypePicker", "inspectorShapePicker", "inspectorFontSlider"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(control))) << control;
}

INSTANTIATE_TEST_SUITE_P(Inspectors, ButtonPanelUnfocusedWheel, ::testing::ValuesIn(kInspectors),
                         [](const auto& info) { return std::string(info.param.name); });
