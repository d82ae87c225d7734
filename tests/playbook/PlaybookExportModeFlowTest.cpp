#include "app/AppDiagramScreen.h"
#include "diagram/DiagramTestFixtures.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramModeView.h"
#include "playbook/PlayDiagramExportWorkspaceView.h"

#include <QPushButton>

#include <memory>

// The export mode of the application's diagram screen over the real store: the header's export
// button follows what the workspace says of the scope as soon as the mode shows.
class PlaybookExportModeFlowTest : public CoreModeTest {
protected:
    QPushButton* showExportMode()
    {
        screen = std::make_unique<DiagramModeView>(services(), appDiagramModeOperationsFactory());
        screen->resize(1400, 900);
        screen->show();
        QCoreApplication::processEvents();
        screen->controller().setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook);
        QCoreApplication::processEvents();
        EXPECT_NE(screen->findChild<PlayDiagramExportWorkspaceView*>(), nullptr);
        return screen->findChild<QPushButton*>(QStringLiteral("exportPdfButton"));
    }

    std::unique_ptr<DiagramModeView> screen;
};

TEST_F(PlaybookExportModeFlowTest, APlaybookWithPlaysCanBeExportedFromTheHeader)
{
    saveUserPlaybook(QStringLiteral("Rival"),
                     {testPlay(2, QStringLiteral("Cuernos")), testPlay(1, QStringLiteral("Flex"))});
    QPushButton* exportButton = showExportMode();
    ASSERT_NE(exportButton, nullptr);
    EXPECT_TRUE(exportButton->isVisible());
    EXPECT_TRUE(exportButton->isEnabled());
}

TEST_F(PlaybookExportModeFlowTest, AnEmptyPlaybookCannotBeExportedFromTheHeader)
{
    saveUserPlaybook(QStringLiteral("Rival"));
    QPushButton* exportButton = showExportMode();
    ASSERT_NE(exportButton, nullptr);
    EXPECT_FALSE(exportButton->isEnabled());
}
