#include "diagram/mode/DiagramModeOperationsFixture.h"
#include "playbook/SendToPlaybookSheet.h"
#include "ui/ModalSheetFrame.h"

#include <QPushButton>
#include <QTest>

// Sending to the playbook open in organize mode, with an organize edit still pending, through
// the sheet the application shows: the new references stay in the file and in the open copy,
// and so does the pending edit.
TEST_F(DiagramModeOperationsTest, ReferencesSentThroughTheLibrarySheetSurviveTheOpenPlaybook)
{
    QWidget root;
    ops->attachPresentations(&root);
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    const PlaybookDocument target = makeUserPlaybook("Rival");
    ops->openOrganizePlaybook(target.id);
    host->mutate([](DiagramModeFields& f) {
        f.organizePlaybook->notes = QStringLiteral("apuntes");
        f.workspaceMode = DiagramWorkspaceMode::organize;
    });
    host->scheduleAutosave(DiagramAutosaveDocument::organize);

    for (int round = 0; round < 2; ++round) {
        ops->requestSendLibraryEntriesToPlaybook({entryOf(plays[round])});
        auto* sheet = qobject_cast<SendLibraryPlaysToPlaybookSheet*>(
            ops->presented(DiagramModePresentation::sendToPlaybookSheet));
        ASSERT_NE(sheet, nullptr);
        sheet->selectPlaybook(target.id);
        QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(ops->librarySendToPlaybookRequest().has_value());
    }
    host->saveCurrentDocument();

    const PlaybookDocument written = *onDisk(target.id);
    EXPECT_EQ(written.exportOutline.totalReferenceCount(), 2);
    EXPECT_EQ(written.notes, QStringLiteral("apuntes"));
    EXPECT_EQ(fields().organizePlaybook->exportOutline.totalReferenceCount(), 2);
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.referencias.anadidas");
}
