// The wheel over a button's properties as the application builds them: the marking workspace
// opened from the home, the panel put in edit mode, a button clicked, and the wheel turned over
// the properties its edit window shows. Each run is a child program of its own, so that the
// application object alone (as the program makes it) decides how a wheel is taken.

#include "AppOnScreen.h"

#include "app/QuillmereApp.h"
#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelDesignSections.h"
#include "buttonpanel/ButtonPanelDesignWindowView.h"
#include "buttonpanel/ButtonPanelFileWriter.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"
#include "buttonpanel/ButtonPanelView.h"
#include "buttonpanel/SingleButtonSidebar.h"
#include "support/ChildTestRun.h"
#include "support/WheelInput.h"

#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "QM_UNFOCUSED_WHEEL_APP_CHILD";

// What the panel's file holds, once every save is written.
QVariant storedPanel()
{
    ButtonPanelFileWriter::shared().flush();
    QFile file(QDir(PersistenceManager::shared().buttonLayoutFolder()).filePath("Ataque.bt"));
    return file.open(QIODevice::ReadOnly) ? QVariant(file.readAll()) : QVariant();
}

} // namespace

TEST(UnfocusedWheelApp, TheButtonPanelsPropertiesScrollAndKeepTheirValues)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "the child runs UnfocusedWheelAppChild";
    expectTestsPassInAChild(QStringLiteral("UnfocusedWheelAppChild.*"),
                            {QByteArray(kChildVariable) + "=1"});
}

// Runs only in the child of the test above.
TEST(UnfocusedWheelAppChild, ScrollsTheButtonsProperties)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs in the child of TheButtonPanelsPropertiesScrollAndKeepTheirValues";
    AppOnScreen::fillHome();
    QuillmereApp app;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    AppOnScreen::openTheAnalysis(app.window());
    MarkingWorkspaceWindow* window = MarkingMultiWindowManager::shared().windows().value(
        MarkingAuxiliaryWindowKind::buttonPanel);
    ASSERT_TRUE(window);
    auto* view = window->findChild<ButtonPanelView*>();
    ASSERT_TRUE(view && view->editToggle());
    ButtonPanelLayoutModel& panel = view->layoutModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.buttons().isEmpty(); }, 10000));
    QTest::mouseClick(view->editToggle(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.editingMode(); }, 10000));

    QUuid clicked;
    for (const ButtonDefinition& button : panel.buttons()) {
        if (button.type == ButtonType::category && clicked.isNull())
            clicked = button.id;
    }
    ASSERT_FALSE(clicked.isNull()) << "no category button on the panel";
    const std::optional<QRectF> drawn = view->canvas()->drawnFrame(clicked);
    ASSERT_TRUE(drawn);
    QTest::mouseClick(view->canvas(), Qt::LeftButton, {}, drawn->center().toPoint());
    ASSERT_EQ(panel.selectedButtonIds(), QSet<QUuid>{clicked});
    // The edit window beside the panel shows the button's properties, as short as it goes.
    QWidget* editWindow = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == QLatin1String("markingButtonPanelEditWindow"))
            editWindow = top;
    }
    ASSERT_TRUE(editWindow);
    auto* design = editWindow->findChild<ButtonPanelDesignWindowView*>();
    ASSERT_TRUE(design);
    editWindow->resize(editWindow->width(), 0);
    ButtonInspectorSidebar* properties =
        design->propertiesSection()->inspectorColumn()->singleInspector();
    ASSERT_TRUE(QTest::qWaitFor([&] { return properties->isVisible(); }, 5000));

    const QStringList checked = expectUnfocusedWheelChangesNothing(properties, true, storedPanel);
    for (const char* control :
         {"inspectorTypePicker", "inspectorShapePicker", "inspectorFontSlider"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(control))) << control;
}
