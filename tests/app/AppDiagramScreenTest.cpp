#include "ShellFixture.h"
#include "app/ContentView.h"
#include "diagram/mode/DiagramModeTopBar.h"
#include "diagram/mode/DiagramModeView.h"

#include <QPushButton>
#include <QTest>

class AppDiagramScreen : public ShellFixture {};

TEST_F(AppDiagramScreen, TheWindowShowsTheDiagramScreenAndItsBackLeadsHome)
{
    showView();
    controller().setCurrentScreen(ContentScreen::diagram);
    settle();
    auto* screen = qobject_cast<DiagramModeView*>(view->currentScreenWidget());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->controller().fields().libraryDocument.has_value());
    EXPECT_EQ(screen->controller().fields().libraryDocument->name, QStringLiteral("Biblioteca"));
    // The window's screen runs the diagram's own operations: their package menu and workspaces.
    EXPECT_NE(screen->topBar()->packageMenuButton(), nullptr);
    // With no playbook to export, export stays off.
    screen->controller().setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook);
    settle();
    EXPECT_NE(screen->findChild<QWidget*>("diagramExportWorkspace"), nullptr);
    EXPECT_FALSE(screen->topBar()->exportPdfButton()->isEnabled());
    QTest::mouseClick(screen->topBar()->backButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}
