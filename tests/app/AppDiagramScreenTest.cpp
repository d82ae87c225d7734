#include "SharedLibraryPlay.h"
#include "ShellFixture.h"
#include "app/ContentView.h"
#include "diagram/mode/DiagramModeTopBar.h"
#include "diagram/mode/DiagramModeView.h"
#include "diagram/mode/PlaybookPackageService.h"
#include "playbook/PlaybookImportConflictsSheet.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

// A package chosen in the open panel of the window's diagram screen: the conflicts sheet of the
// playbook folder settles a play, and closing it opens the playbook the import created.
TEST_F(AppDiagramScreen, AnImportedPackageIsSettledInTheConflictsSheetAndItsPlaybookOpens)
{
    PersistenceManager& shared = PersistenceManager::shared();
    const Play play = saveSharedLibraryPlay(QStringLiteral("Cuernos"));
    Play changed = play;
    changed.name = QStringLiteral("Cuernos rival");
    PlaybookDocument rival = PlaybookDocument::create(QStringLiteral("Rival"));
    rival.plays = {changed};
    rival.exportOutline.chapters.append(
        {QUuid::createUuid(), "Bloque 1", std::nullopt, {{QUuid::createUuid(), play.id}}, {}});
    const QString path = TestEnvironment::makeTempFolder("app-import") + "/rival.pb";
    PlaybookPackageService::writePackage(
        *PlaybookPackageService(shared).makePlaybookPackage(rival, rival), path);

    showView();
    controller().setCurrentScreen(ContentScreen::diagram);
    settle();
    auto* screen = qobject_cast<DiagramModeView*>(view->currentScreenWidget());
    ASSERT_NE(screen, nullptr);
    auto* import = screen->findChild<QAction*>(QStringLiteral("diagramImportPackage"));
    ASSERT_NE(import, nullptr);
    // The desktop's open panel, answered as a user would.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* panel = qobject_cast<QFileDialog*>(widget); panel && panel->isVisible()) {
                // Once: a path the panel did not take fails the test instead of asking again.
                answer.stop();
                auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name)
                    name->setText(path);
                static_cast<QDialog*>(panel)->done(QDialog::Accepted);
                return;
            }
        }
    });
    answer.start(20);
    import->trigger();
    answer.stop();
    settle();

    auto* sheet = screen->findChild<PlaybookImportConflictsSheet*>();
    ASSERT_NE(sheet, nullptr) << screen->controller().fields().playbookAlertMessage.toStdString();
    ASSERT_TRUE(sheet->isVisible());
    auto* copy = sheet->findChild<QPushButton*>(QStringLiteral("importConflictSaveAsCopy"));
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    settle();
    bool listed = false;
    for (const PlayLibraryEntry& entry : screen->controller().fields().libraryEntries)
        listed = listed || entry.playName == QStringLiteral("Cuernos rival (imported)");
    EXPECT_TRUE(listed);

    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("importConflictsClose")),
                      Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->controller().fields().workspaceMode, DiagramWorkspaceMode::organize);
    ASSERT_TRUE(screen->controller().fields().organizePlaybook.has_value());
    EXPECT_TRUE(screen->controller().fields().organizePlaybook->name.startsWith("Rival"));
    EXPECT_EQ(screen->findChild<PlaybookImportConflictsSheet*>(), nullptr);
}
