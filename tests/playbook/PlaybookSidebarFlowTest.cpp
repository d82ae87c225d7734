#include "app/AppDiagramScreen.h"
#include "app/AppPlayLibraryPlugIns.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramModeView.h"
#include "platform/Localization.h"
#include "playbook/NewOrganizePlaybookSheet.h"
#include "playbook/PlayDiagramPlaybookSelectorView.h"
#include "playbook/PlayDiagramPlaybookSidebarView.h"
#include "playbook/SendToPlaybookSheet.h"
#include "support/FilePermissions.h"
#include "ui/ModalSheetFrame.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

// The playbook sidebar of the application's diagram screen, over the real store in a temporary
// folder: the screen, its operations and the playbook folder's views as the application makes
// them.
class PlaybookSidebarFlowTest : public CoreModeTest {
protected:
    void showScreen()
    {
        screen = std::make_unique<DiagramModeView>(services(), appDiagramModeOperationsFactory());
        screen->resize(1400, 900);
        screen->show();
        QCoreApplication::processEvents();
        showExportMode();
    }

    // Export mode shows the sidebar beside the playbook.
    void showExportMode()
    {
        screen->controller().setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook);
        QCoreApplication::processEvents();
    }

    const DiagramModeFields& screenFields() const { return screen->controller().fields(); }

    PlayDiagramPlaybookSelectorView* selector() const
    {
        auto* sidebar = screen->findChild<PlayDiagramPlaybookSidebarView*>();
        return sidebar ? sidebar->selector() : nullptr;
    }

    QStringList listed() const
    {
        QStringList names;
        for (QAction* entry : selector()->entryActions())
            names.append(entry->text() + (selector()->entryShowsCheckmark(entry) ? " ✓" : ""));
        return names;
    }

    NewOrganizePlaybookSheet* presentedSheet() const
    {
        for (auto* sheet : screen->findChildren<NewOrganizePlaybookSheet*>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    // Asks the selector for a new playbook and creates it in the sheet under `typed`.
    void createThroughTheSheet(const QString& typed, PlaybookCategory category)
    {
        ASSERT_NE(selector(), nullptr);
        if (selector()->menuButton()->isVisible())
            selector()->createAction()->trigger();
        else
            selector()->emptyStateCreateButton()->click();
        QCoreApplication::processEvents();
        NewOrganizePlaybookSheet* sheet = presentedSheet();
        ASSERT_NE(sheet, nullptr);
        // Every presentation starts afresh.
        EXPECT_TRUE(sheet->nameField()->text().isEmpty());
        EXPECT_EQ(sheet->category(), PlaybookCategory::ownTeam);
        sheet->nameField()->setText(typed);
        sheet->categoryPicker()->setCurrentIndex(
            sheet->categoryPicker()->findData(int(category)));
        sheet->footer()->primaryButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(presentedSheet(), nullptr);
        EXPECT_FALSE(screenFields().showingNewOrganizePlaybookSheet);
    }

    std::unique_ptr<DiagramModeView> screen;
};

// Created through the sheet, the playbook is written and listed and opens; choosing another
// opens that one; deleting asks first and removes the file only once confirmed.
TEST_F(PlaybookSidebarFlowTest, APlaybookIsCreatedOpenedAndDeletedFromTheSidebar)
{
    saveUserPlaybook(QStringLiteral("Rival"));
    showScreen();
    ASSERT_NE(selector(), nullptr);
    // The screen opens the playbook there is.
    EXPECT_EQ(listed(), QStringList{"Rival ✓"});

    createThroughTheSheet(QStringLiteral("  Ataque  "), PlaybookCategory::exercise);
    ASSERT_TRUE(screenFields().organizePlaybook.has_value());
    const PlaybookDocument created = *screenFields().organizePlaybook;
    EXPECT_EQ(created.name, QStringLiteral("Ataque"));
    EXPECT_EQ(onDisk(created.id).name, QStringLiteral("Ataque"));
    EXPECT_EQ(onDisk(created.id).category, PlaybookCategory::exercise);
    EXPECT_EQ(screenFields().workspaceMode, DiagramWorkspaceMode::organize);

    showExportMode();
    EXPECT_EQ(listed(), (QStringList{"Ataque ✓", "Rival"}));
    EXPECT_EQ(selector()->menuTitleLabel()->text(), QStringLiteral("Ataque"));
    auto* sidebar = screen->findChild<PlayDiagramPlaybookSidebarView*>();
    EXPECT_TRUE(sidebar->typeRow()->isVisible());
    EXPECT_EQ(sidebar->typeValue()->text(), localizedAppString("diagram.categoria.ejercicio"));

    // Open the other one.
    selector()->entryActions()[1]->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(screenFields().organizePlaybook.has_value());
    EXPECT_EQ(screenFields().organizePlaybook->name, QStringLiteral("Rival"));
    EXPECT_EQ(listed(), (QStringList{"Ataque", "Rival ✓"}));

    // Delete it: asked first, removed once confirmed.
    const QUuid rivalId = screenFields().organizePlaybook->id;
    selector()->deleteAction()->trigger();
    QCoreApplication::processEvents();
    QMessageBox* confirmation = nullptr;
    for (auto* box : screen->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            confirmation = box;
    }
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->windowTitle(), localizedAppString("diagram.eliminar.playbook.confirm"));
    EXPECT_TRUE(QFile::exists(playbookPath(rivalId)));
    confirmation->findChild<QPushButton*>(QStringLiteral("diagramConfirmDelete"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(playbookPath(rivalId)));
    EXPECT_EQ(listed(), QStringList{"Ataque ✓"});
    EXPECT_EQ(screenFields().organizePlaybook->id, created.id);
}

// The library's name, in any letter case, is settled by the screen's rule: the new playbook
// takes the next free name and the library stays the one "Biblioteca".
TEST_F(PlaybookSidebarFlowTest, ALibrarysNameTypedInTheSheetGivesTheNextFreeName)
{
    showScreen();
    ASSERT_NE(selector(), nullptr);
    EXPECT_TRUE(selector()->emptyStateLabel()->isVisible());
    createThroughTheSheet(QStringLiteral("biblioteca"), PlaybookCategory::ownTeam);
    showExportMode();
    createThroughTheSheet(QStringLiteral("BIBLIOTECA "), PlaybookCategory::ownTeam);
    showExportMode();
    QStringList names;
    for (const PlaybookSummary& summary : store->loadAllPlaybooks())
        names.append(summary.name);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Biblioteca", "Biblioteca (2)", "Biblioteca (3)"}));
    QStringList shown = listed();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Biblioteca (2)", "Biblioteca (3) ✓"}));
}

// A playbook the store could not write is not opened as if it had been: the store's alert says
// why, and the screen stays where it was.
TEST_F(PlaybookSidebarFlowTest, APlaybookThatCouldNotBeWrittenDoesNotOpen)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    showScreen();
    ASSERT_TRUE(QFile::setPermissions(store->playbookFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    createThroughTheSheet(QStringLiteral("Ataque"), PlaybookCategory::ownTeam);
    EXPECT_FALSE(screenFields().organizePlaybook.has_value());
    EXPECT_EQ(screenFields().workspaceMode, DiagramWorkspaceMode::exportPlaybook);
    EXPECT_FALSE(alerts.isEmpty());
    ASSERT_NE(selector(), nullptr);
    EXPECT_TRUE(selector()->emptyStateLabel()->isVisible());
}

// The send-to-playbook sheet of the library asks for its new destination in the same sheet,
// and the playbook created there becomes the destination.
TEST_F(PlaybookSidebarFlowTest, TheSendSheetCreatesItsDestinationThroughTheSameSheet)
{
    const Play play = makePlay(QStringLiteral("Cuernos"));
    const PlaybookDocument library = saveLibraryWith({play});
    AppDiagramNeighbourViews views(*store);
    QWidget window;
    window.resize(900, 700);
    window.show();
    std::unique_ptr<ModalSheet> made(views.views().makeSendToPlaybookSheet(
        {PlayLibraryEntry::fromPlay(library.id, play)}, library, [] {}, [](QUuid, qint64, qint64) {},
        &window));
    auto* send = qobject_cast<SendLibraryPlaysToPlaybookSheet*>(made.get());
    ASSERT_NE(send, nullptr);
    send->present();
    send->showCreatePlaybook();
    QPointer<NewOrganizePlaybookSheet> create =
        qobject_cast<NewOrganizePlaybookSheet*>(send->newPlaybookSheet());
    ASSERT_NE(create, nullptr);
    create->nameField()->setText(QStringLiteral(" Rival "));
    create->categoryPicker()->setCurrentIndex(1);
    create->footer()->primaryButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(!create || !create->isVisible());
    ASSERT_TRUE(send->selectedPlaybookId().has_value());
    EXPECT_EQ(send->playbookPicker()->currentText(), QStringLiteral("Rival"));
    EXPECT_EQ(onDisk(*send->selectedPlaybookId()).category, PlaybookCategory::opponent);
}
