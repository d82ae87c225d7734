#include "DiagramModeOperationsFixture.h"

#include "diagram/mode/PlaybookPackageService.h"
#include "platform/Localization.h"
#include "playbook/PlayLibrarySheets.h"
#include "playbook/PlaybookImportConflictsSheet.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>
#include <QPushButton>

using DiagramModeOperationsSheetsTest = DiagramModeOperationsTest;

namespace {

QMessageBox* box(QWidget* widget)
{
    return qobject_cast<QMessageBox*>(widget);
}

QAbstractButton* buttonWithRole(QMessageBox* message, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : message->buttons()) {
        if (message->buttonRole(button) == role)
            return button;
    }
    return nullptr;
}

} // namespace

TEST_F(DiagramModeOperationsSheetsTest, DeleteConfirmationTitlesAndButtons)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B"), makePlay("C")});
    QWidget root;
    ops->attachPresentations(&root);

    ops->requestLibraryEntriesDeletion({entryOf(plays[0]), entryOf(plays[1]), entryOf(plays[2])});
    QMessageBox* confirm = box(ops->presented(DiagramModePresentation::deleteLibraryEntriesConfirmation));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), localizedAppString("diagram.eliminar.jugadas.seleccionadas.confirm"));
    buttonWithRole(confirm, QMessageBox::RejectRole)->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fields().showingDeleteLibraryEntryConfirmation);
    EXPECT_TRUE(fields().libraryEntriesPendingDeletion.isEmpty());
    EXPECT_EQ(libraryOnDisk().plays.size(), 3);

    ops->requestLibraryEntriesDeletion({entryOf(plays[2])});
    confirm = box(ops->presented(DiagramModePresentation::deleteLibraryEntriesConfirmation));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), localizedAppString("diagram.eliminar.jugada.confirm"));
    buttonWithRole(confirm, QMessageBox::DestructiveRole)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(libraryOnDisk().plays.size(), 2);
    EXPECT_EQ(ops->presented(DiagramModePresentation::deleteLibraryEntriesConfirmation), nullptr);
}

TEST_F(DiagramModeOperationsSheetsTest, ItemSheetsFollowTheirFieldsAndIdentity)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    QWidget root;
    ops->attachPresentations(&root);

    ops->openVideoExportSheet();
    QWidget* first = ops->presented(DiagramModePresentation::exportSheet);
    ASSERT_NE(first, nullptr);
    ops->openVideoExportSheet();
    QWidget* second = ops->presented(DiagramModePresentation::exportSheet);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Closed by the window: the request goes.
    static_cast<ModalSheet*>(second)->reject();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ops->exportSheetRequest().has_value());

    host->mutate([&](DiagramModeFields& f) { f.libraryEntryPendingRename = entryOf(plays[1]); });
    auto* rename =
        qobject_cast<RenamePlayLibrarySheet*>(ops->presented(DiagramModePresentation::renamePlaySheet));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameField()->text(), "B");
    rename->nameField()->setText("  Nueva  ");
    rename->footer()->primaryButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(libraryOnDisk().plays[1].name, "Nueva");
    EXPECT_FALSE(fields().libraryEntryPendingRename.has_value());
    EXPECT_EQ(ops->presented(DiagramModePresentation::renamePlaySheet), nullptr);

    host->mutate([&](DiagramModeFields& f) {
        f.pendingPlayMetadataCreate =
            PendingPlayMetadataCreate{PlayLibraryMetadataCatalog::Kind::season, plays[0].id};
    });
    EXPECT_NE(ops->presented(DiagramModePresentation::createMetadataSheet), nullptr);
    host->mutate([](DiagramModeFields& f) { f.pendingPlayMetadataCreate.reset(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(ops->presented(DiagramModePresentation::createMetadataSheet), nullptr);
}

TEST_F(DiagramModeOperationsSheetsTest, ProgressSheetShowsTheRunAndClosesWithOk)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    QWidget root;
    ops->attachPresentations(&root);
    engine.destination = QStringLiteral("/tmp/p.mp4");
    PlayDiagramExportConfiguration configuration;
    configuration.scope = PlayDiagramExportScope::play(plays[0].id);
    configuration.format = PlayDiagramExportFormat::animatedDiagram;
    ops->runExport(configuration, *fields().drawDocument);

    auto* modal = qobject_cast<ExportProgressModal*>(
        ops->presented(DiagramModePresentation::exportProgressSheet));
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->fields().inProgress);
    EXPECT_FALSE(modal->fields().canCancel);
    engine.done(PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed));
    EXPECT_FALSE(modal->fields().inProgress);
    EXPECT_FALSE(modal->revealButton()->isEnabled());
    modal->okButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ops->exportRun().exportProgressVisible);
    EXPECT_EQ(ops->presented(DiagramModePresentation::exportProgressSheet), nullptr);
}

TEST_F(DiagramModeOperationsSheetsTest, ClosingTheImportResultOpensTheCreatedPlaybook)
{
    const QList<Play> plays = seedLibrary({makePlay("A")});
    const PlaybookDocument shared = makeUserPlaybook("Rival", {plays[0].id});
    const QString path = TestEnvironment::makeTempFolder("import") + "/rival.pb";
    PlaybookPackageService::writePackage(
        *PlaybookPackageService(*store).makePlaybookPackage(shared, *fields().libraryDocument),
        path);
    QWidget root;
    ops->attachPresentations(&root);

    panels.answers = {path};
    ops->importPlaybookPackage();
    auto* sheet = qobject_cast<PlaybookImportConflictsSheet*>(
        ops->presented(DiagramModePresentation::importConflictsSheet));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->session().summaryMessage, ops->importSession()->summaryMessage);
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::draw);

    sheet->finish();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ops->importSession().has_value());
    EXPECT_EQ(ops->presented(DiagramModePresentation::importConflictsSheet), nullptr);
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::organize);
    ASSERT_TRUE(fields().organizePlaybook.has_value());
    EXPECT_EQ(fields().organizePlaybook->name, "Rival (2)");
    EXPECT_EQ(fields().organizePlaybook->exportOutline, shared.exportOutline);
}
