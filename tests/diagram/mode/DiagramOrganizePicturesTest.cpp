#include "DiagramModeOperationsFixture.h"

#include "support/CoachView.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

// Organize and export modes as a coach sees them with the plain views that serve until the
// playbook folders bring theirs: the empty state, an open playbook, the export side and the
// sheets the operations show over the screen.
class DiagramOrganizePictures : public DiagramModeOperationsTest {
protected:
    // The screen's root with one workspace filling it.
    void showIn(QWidget& root, QWidget* workspace)
    {
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(workspace);
        root.resize(1100, 640);
        root.show();
        // The export side's columns settle their sizes over a few turns.
        for (int turn = 0; turn < 4; ++turn)
            QApplication::processEvents();
    }
};

TEST_F(DiagramOrganizePictures, EmptyStateOpenPlaybookAndExportSide)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos"), makePlay("Flex"), makePlay("Iverson")});
    QWidget organizeRoot;
    showIn(organizeRoot, ops->makeOrganizeWorkspace(&organizeRoot));
    CoachView::expectSeenWhole(organizeRoot, QStringLiteral("diagram-organize-empty"));

    const PlaybookDocument playbook =
        makeUserPlaybook("Rival de liga", {plays[0].id, plays[2].id}, PlaybookCategory::opponent);
    makeUserPlaybook("Entrenamiento");
    ops->openOrganizePlaybook(playbook.id);
    host->reloadPlaybooks();
    QApplication::processEvents();
    CoachView::expectSeenWhole(organizeRoot, QStringLiteral("diagram-organize-open"));

    QWidget exportRoot;
    showIn(exportRoot, ops->makeExportWorkspace(&exportRoot));
    CoachView::expectSeenWhole(exportRoot, QStringLiteral("diagram-export-side"));
}

TEST_F(DiagramOrganizePictures, SheetsOverTheScreen)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos"), makePlay("Flex")});
    QWidget root;
    showIn(root, ops->makeOrganizeWorkspace(&root));
    ops->attachPresentations(&root);

    ops->requestNewOrganizePlaybook();
    QWidget* sheet = ops->presented(DiagramModePresentation::newOrganizePlaybookSheet);
    ASSERT_NE(sheet, nullptr);
    QApplication::processEvents();
    CoachView::expectSeenWhole(*sheet, QStringLiteral("diagram-new-playbook-sheet"));
    host->mutate([](DiagramModeFields& f) { f.showingNewOrganizePlaybookSheet = false; });

    ops->requestLibraryEntriesDeletion({entryOf(plays[0])});
    QWidget* confirm = ops->presented(DiagramModePresentation::deleteLibraryEntriesConfirmation);
    ASSERT_NE(confirm, nullptr);
    QApplication::processEvents();
    CoachView::savePicture(*confirm, QStringLiteral("diagram-delete-play-confirmation"));
    ops->cancelLibraryEntriesDeletion();

    engine.destination = QStringLiteral("/tmp/cuernos.mp4");
    PlayDiagramExportConfiguration configuration;
    configuration.scope = PlayDiagramExportScope::play(plays[0].id);
    configuration.format = PlayDiagramExportFormat::animatedDiagram;
    ops->runExport(configuration, *fields().drawDocument);
    engine.done(std::nullopt);
    QWidget* progress = ops->presented(DiagramModePresentation::exportProgressSheet);
    ASSERT_NE(progress, nullptr);
    QApplication::processEvents();
    CoachView::expectSeenWhole(*progress, QStringLiteral("diagram-export-finished"));
}
