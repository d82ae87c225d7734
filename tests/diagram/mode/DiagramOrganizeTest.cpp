#include "DiagramModeOperationsFixture.h"

#include "diagram/mode/DiagramOrganizeWorkspace.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QPushButton>
#include <QVBoxLayout>

using DiagramOrganizeTest = DiagramModeOperationsTest;

TEST_F(DiagramOrganizeTest, NewPlaybookIsTrimmedWrittenListedAndOpenInOrganizeMode)
{
    seedLibrary({makePlay("A")});
    host->mutate([](DiagramModeFields& f) {
        f.workspaceMode = DiagramWorkspaceMode::exportPlaybook;
        f.showingNewOrganizePlaybookSheet = true;
    });

    ops->handleNewOrganizePlaybook("  Rival de liga \n", PlaybookCategory::opponent);

    ASSERT_TRUE(fields().organizePlaybook.has_value());
    const PlaybookDocument open = *fields().organizePlaybook;
    EXPECT_EQ(open.name, "Rival de liga");
    EXPECT_EQ(open.category, PlaybookCategory::opponent);
    EXPECT_EQ(open.playerFontSize, 15.0);
    EXPECT_TRUE(open.exportOutline.chapters.isEmpty());
    ASSERT_TRUE(onDisk(open.id).has_value());
    EXPECT_EQ(onDisk(open.id)->name, open.name);
    EXPECT_EQ(onDisk(open.id)->category, PlaybookCategory::opponent);
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::organize);
    EXPECT_FALSE(fields().showingNewOrganizePlaybookSheet);
    ASSERT_EQ(fields().organizePlaybookSummaries.size(), 1);
    EXPECT_EQ(fields().organizePlaybookSummaries.first().id, open.id);
}

TEST_F(DiagramOrganizeTest, NamesOfTheLibraryBlankAndVeryLong)
{
    seedLibrary({makePlay("A")});
    const QUuid libraryId = fields().libraryDocument->id;
    struct Row {
        QString typed;
        std::optional<QString> expected; // none: nothing is created
    };
    const QString longName = QString(300, QChar(u'x'));
    const Row rows[] = {
        {"Biblioteca", "Biblioteca (2)"},
        {" biblioteca ", "Biblioteca (3)"},
        {"   \n", std::nullopt},
        {longName, longName},
    };
    for (const Row& row : rows) {
        const auto before = fields().organizePlaybookSummaries.size();
        const auto previous = fields().organizePlaybook;
        ops->createOrganizePlaybook(row.typed, PlaybookCategory::ownTeam);
        if (!row.expected) {
            EXPECT_EQ(fields().organizePlaybookSummaries.size(), before);
            EXPECT_EQ(fields().organizePlaybook, previous);
            continue;
        }
        ASSERT_TRUE(fields().organizePlaybook.has_value());
        EXPECT_EQ(fields().organizePlaybook->name, *row.expected);
        // Memory and file agree, and the library stays the library.
        ASSERT_TRUE(onDisk(fields().organizePlaybook->id).has_value());
        EXPECT_EQ(onDisk(fields().organizePlaybook->id)->name, *row.expected);
        EXPECT_EQ(store->loadPlaybookDocument(fields().organizePlaybook->id)->name, *row.expected);
        EXPECT_EQ(store->defaultPlaybookLibrary().id, libraryId);
    }
    EXPECT_EQ(fields().organizePlaybookSummaries.size(), 3);
}

TEST_F(DiagramOrganizeTest, DeletingTheOpenPlaybookOpensTheFirstRemaining)
{
    seedLibrary({makePlay("A")});
    const PlaybookDocument first = makeUserPlaybook("Uno");
    const PlaybookDocument second = makeUserPlaybook("Dos");
    const PlaybookDocument third = makeUserPlaybook("Tres");
    host->reloadPlaybooks();
    const auto summaryOf = [this](const QUuid& id) {
        for (const PlaybookSummary& summary : fields().organizePlaybookSummaries) {
            if (summary.id == id)
                return summary;
        }
        return PlaybookSummary{};
    };

    ops->openOrganizePlaybook(second.id);
    ops->requestOrganizePlaybookDeletion(summaryOf(second.id));
    EXPECT_TRUE(fields().showingDeleteOrganizePlaybookConfirmation);
    ops->cancelOrganizePlaybookDeletion();
    EXPECT_TRUE(onDisk(second.id).has_value());
    EXPECT_FALSE(fields().organizePlaybookPendingDeletion.has_value());

    ops->requestOrganizePlaybookDeletion(summaryOf(second.id));
    ops->confirmOrganizePlaybookDeletion(summaryOf(second.id));
    EXPECT_FALSE(QFile::exists(playbookPath(second.id)));
    ASSERT_TRUE(fields().organizePlaybook.has_value());
    EXPECT_EQ(fields().organizePlaybook->id, fields().organizePlaybookSummaries.first().id);

    // Deleting one that is not open leaves the open one.
    const QUuid open = fields().organizePlaybook->id;
    const QUuid other = open == first.id ? third.id : first.id;
    ops->deleteOrganizePlaybook(summaryOf(other));
    EXPECT_EQ(fields().organizePlaybook->id, open);

    ops->deleteOrganizePlaybook(summaryOf(open));
    EXPECT_FALSE(fields().organizePlaybook.has_value());
    EXPECT_TRUE(fields().organizePlaybookSummaries.isEmpty());
}

TEST_F(DiagramOrganizeTest, ColumnTextsComeFromTheSummaryAndTheOutline)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B"), makePlay("C")});
    PlaybookDocument playbook =
        makeUserPlaybook("Rival", {plays[0].id, plays[1].id}, PlaybookCategory::exercise);
    PlaybookExportChapter direct{QUuid::createUuid(), "Defensa", std::nullopt, {}, {}};
    for (const Play& play : plays)
        direct.references.append({QUuid::createUuid(), play.id});
    playbook.exportOutline.chapters.append(direct);
    ASSERT_TRUE(store->savePlaybook(playbook));
    host->reloadPlaybooks();

    EXPECT_FALSE(ops->organizeCategoryLabel().has_value());
    ops->openOrganizePlaybook(playbook.id);
    EXPECT_EQ(ops->organizeCategoryLabel(),
              localizedAppString(titleKey(PlaybookCategory::exercise)));
    EXPECT_EQ(ops->organizeOutlineSummary(),
              localizedAppFormat("diagram.n.bloques.n.referencias.fmt", {2, 5}));

    host->mutate([](DiagramModeFields& f) { f.organizePlaybookSummaries.clear(); });
    EXPECT_FALSE(ops->organizeCategoryLabel().has_value());
    host->mutate([](DiagramModeFields& f) { f.organizePlaybook->exportOutline = {}; });
    EXPECT_FALSE(ops->organizeOutlineSummary().has_value());
}

TEST_F(DiagramOrganizeTest, WorkspacesShowTheEmptyStateUntilAPlaybookOpens)
{
    seedLibrary({makePlay("A")});
    QWidget root;
    auto* organize = qobject_cast<DiagramOrganizeDetailStack*>(ops->makeOrganizeWorkspace(&root));
    ASSERT_NE(organize, nullptr);
    QWidget* exportSide = ops->makeExportWorkspace(&root);
    auto* exportDetail = exportSide->findChild<DiagramOrganizeDetailStack*>();
    ASSERT_NE(exportDetail, nullptr);
    // On screen, as the export tab is when its header's button is pressed.
    auto* layout = new QVBoxLayout(&root);
    layout->addWidget(organize);
    layout->addWidget(exportSide);
    root.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(organize->showsEmptyState());
    EXPECT_TRUE(exportDetail->showsEmptyState());
    EXPECT_TRUE(ops->exportHeaderDisabled());

    organize->emptyState()->newPlaybookButton()->click();
    EXPECT_TRUE(fields().showingNewOrganizePlaybookSheet);

    const PlaybookDocument playbook = makeUserPlaybook("Rival", {fields().libraryEntries[0].playId});
    ops->openOrganizePlaybook(playbook.id);
    EXPECT_FALSE(organize->showsEmptyState());
    EXPECT_FALSE(exportDetail->showsEmptyState());
    // The export tab reports what the export button runs.
    EXPECT_FALSE(ops->exportHeaderDisabled());
    EXPECT_EQ(ops->exportHeaderConfiguration().format, PlayDiagramExportFormat::pdf);

    host->mutate([](DiagramModeFields& f) { f.organizePlaybook->name = "Rival B"; });
    EXPECT_EQ(ops->organizePlaybookBinding().value().name, "Rival B");
}
