#include "app/AppDiagramScreen.h"
#include "diagram/DiagramTestFixtures.h"
#include "diagram/mode/DiagramModeOperationsFixture.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramExportOptionsPanel.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "playbook/PlayDiagramExportWorkspaceView.h"
#include "state/RealAppStateFixture.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/ModalCards.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

Play namedPlay(const QString& name)
{
    Play play = testPlay(2, name);
    play.id = QUuid::createUuid();
    return play;
}

} // namespace

// The export mode's workspace as the application's diagram operations make it, over the real
// store, for a playbook whose outline names library plays: a block "Ataque" of four references
// and a block "Defensa" of one, which names the last play of "Ataque" too.
class PlaybookExportDeletedPlaysTest : public RealAppStateTest {
protected:
    void SetUp() override
    {
        RealAppStateTest::SetUp();
        makeState();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
        host = std::make_unique<FakeDiagramModeHost>(*state, *store, *catalog);
        operations = makeAppDiagramModeOperations(*host);
        ops = dynamic_cast<DiagramModeOperations*>(operations.get());
        ASSERT_NE(ops, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        operations.reset();
        host.reset();
        catalog.reset();
        RealAppStateTest::TearDown();
    }

    void open(const QList<QList<Play>>& blocks)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        for (const QList<Play>& block : blocks)
            for (const Play& play : block)
                if (!library.play(play.id))
                    library.plays.append(play);
        ASSERT_TRUE(store->savePlaybook(library));
        PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Rival"), Date{1000.0});
        const QStringList names{QStringLiteral("Ataque"), QStringLiteral("Defensa")};
        const QStringList sections{QStringLiteral("Sets"), QStringLiteral("Zonas")};
        for (qsizetype index = 0; index < blocks.size(); ++index) {
            PlaybookExportSection section{QUuid::createUuid(), sections[index], {}};
            for (const Play& play : blocks[index])
                section.references.append({QUuid::createUuid(), play.id});
            playbook.exportOutline.chapters.append(
                {QUuid::createUuid(), names[index], std::nullopt, {}, {section}});
        }
        ASSERT_TRUE(store->savePlaybook(playbook));
        host->appear();
        ops->openOrganizePlaybook(playbook.id);
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        ops->makeExportWorkspace(window.get())->resize(1400, 900);
        window->show();
        QCoreApplication::processEvents();
        workspace = window->findChild<PlayDiagramExportWorkspaceView*>();
        ASSERT_NE(workspace, nullptr);
    }

    // The scope rows' subtitles by title.
    QString subtitleOf(const QString& title) const
    {
        for (ModalSelectableRow* row : workspace->optionsPanel()->scopeRows()) {
            if (row->titleLabel()->text() == title)
                return row->subtitleLabel()->text();
        }
        return QStringLiteral("<no row %1>").arg(title);
    }

    void chooseScope(const QString& title)
    {
        for (ModalSelectableRow* row : workspace->optionsPanel()->scopeRows()) {
            if (row->titleLabel()->text() == title)
                QTest::mouseClick(row, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    }

    // Deletes the library plays as the library's delete command does, once confirmed.
    void deleteFromLibrary(const QList<Play>& plays)
    {
        QSet<QUuid> ids;
        for (const Play& play : plays)
            ids.insert(play.id);
        QList<PlayLibraryEntry> entries;
        for (const PlayLibraryEntry& entry : host->fields().libraryEntries) {
            if (ids.contains(entry.playId))
                entries.append(entry);
        }
        ops->requestLibraryEntriesDeletion(entries);
        ASSERT_TRUE(host->fields().showingDeleteLibraryEntryConfirmation);
        ops->deletePendingLibraryEntries();
        QCoreApplication::processEvents();
    }

    QString note() const
    {
        QLabel* label = workspace->missingReferencesNote();
        return label->isVisibleTo(workspace) ? label->text() : QString();
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<FakeDiagramModeHost> host;
    std::unique_ptr<DiagramModeOperationsApi> operations;
    DiagramModeOperations* ops = nullptr;
    std::unique_ptr<QWidget> window;
    PlayDiagramExportWorkspaceView* workspace = nullptr;
};

// A play deleted from the library while the workspace is open: the rows count what the PDF
// holds, and the note names the references that point at deleted plays, block by block.
TEST_F(PlaybookExportDeletedPlaysTest, TheCountsAreThePDFsAndTheNoteNamesTheDeletedReferences)
{
    const Play a = namedPlay("Cuernos"), b = namedPlay("Flex"), c = namedPlay("Iverson"),
               d = namedPlay("Zona");
    open({{a, b, c, d}, {d}});
    const QString whole = localizedAppString("diagram.playbook.completo");
    EXPECT_EQ(subtitleOf(whole),
              localizedAppFormat("diagram.n.bloques.n.referencias.fmt", {qint64(2), qint64(5)}));
    EXPECT_TRUE(note().isEmpty());

    deleteFromLibrary({d});
    EXPECT_EQ(subtitleOf(whole),
              localizedAppFormat("diagram.n.bloques.n.referencias.fmt", {qint64(1), qint64(3)}));
    EXPECT_EQ(subtitleOf("Ataque"), localizedAppFormat("diagram.n.referencias.fmt", {qint64(3)}));
    // The playbook column beside the workspace says the same of the PDF's content.
    auto* content = window->findChild<QLabel*>(QStringLiteral("playbookSidebarContentValue"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(),
              localizedAppFormat("diagram.n.bloques.n.referencias.fmt", {qint64(1), qint64(3)}));
    EXPECT_EQ(subtitleOf("Defensa"), localizedAppFormat("diagram.n.referencias.fmt", {qint64(0)}));
    const QStringList lines = note().split(u'\n');
    ASSERT_EQ(lines.size(), 4) << note().toStdString();
    EXPECT_EQ(lines[0],
              localizedAppFormat("diagram.referencias.a.jugadas.eliminadas.fmt", {qint64(2)}));
    EXPECT_TRUE(lines[1].endsWith(localizedAppFormat("diagram.referencia.eliminada.lugar.fmt",
                                                     {"Ataque", "Sets", qint64(4)})));
    EXPECT_TRUE(lines[2].endsWith(localizedAppFormat("diagram.referencia.eliminada.lugar.fmt",
                                                     {"Defensa", "Zonas", qint64(1)})));
    EXPECT_EQ(lines[3], localizedAppFormat("diagram.bloques.vacios.no.salen.fmt", {"Defensa"}));

    // A block's scope speaks of its own references; it loses no block of its own.
    chooseScope("Ataque");
    ASSERT_EQ(workspace->scope().kind, PlayDiagramExportScope::Kind::chapter);
    EXPECT_EQ(note().split(u'\n'),
              QStringList({localizedAppFormat("diagram.referencias.a.jugadas.eliminadas.fmt",
                                              {qint64(1)}),
                           QStringLiteral("• ") +
                               localizedAppFormat("diagram.referencia.eliminada.lugar.fmt",
                                                  {"Ataque", "Sets", qint64(4)})}));
    // A block emptied by the deletion says so, and there is nothing to export.
    chooseScope("Defensa");
    EXPECT_EQ(note().split(u'\n').size(), 3) << note().toStdString();
    EXPECT_TRUE(note().endsWith(
        localizedAppFormat("diagram.bloques.vacios.no.salen.fmt", {"Defensa"})));
    EXPECT_TRUE(workspace->isExportDisabled());
}

// Bad input: an outline of no references says nothing; one of a thousand deleted plays names the
// first five places and counts the rest.
TEST_F(PlaybookExportDeletedPlaysTest, NoReferencesSayNothingAndAThousandAreCountedNotListed)
{
    const Play a = namedPlay("Cuernos");
    open({{}});
    EXPECT_TRUE(note().isEmpty());
    EXPECT_EQ(subtitleOf(localizedAppString("diagram.playbook.completo")),
              localizedAppFormat("diagram.n.jugadas.fmt", {qint64(0)}));
    window.reset();

    QList<Play> many;
    for (int index = 0; index < 1000; ++index)
        many.append(namedPlay(QStringLiteral("J%1").arg(index)));
    open({many, {a}});
    deleteFromLibrary(many);
    const QStringList lines = note().split(u'\n');
    ASSERT_EQ(lines.size(), 8) << note().toStdString();
    EXPECT_EQ(lines[0],
              localizedAppFormat("diagram.referencias.a.jugadas.eliminadas.fmt", {qint64(1000)}));
    EXPECT_EQ(lines[6], localizedAppFormat("diagram.y.n.mas.fmt", {qint64(995)}));
    EXPECT_EQ(lines[7], localizedAppFormat("diagram.bloques.vacios.no.salen.fmt", {"Ataque"}));
    EXPECT_EQ(subtitleOf(localizedAppString("diagram.playbook.completo")),
              localizedAppFormat("diagram.n.bloques.n.referencias.fmt", {qint64(1), qint64(1)}));
}

// The scope section of the workspace is titled in the interface's language.
TEST_F(PlaybookExportDeletedPlaysTest, TheScopeSectionSpeaksTheInterfacesLanguage)
{
    const Play a = namedPlay("Cuernos");
    for (const auto& [language, title] :
         {std::pair{QuillmereLanguagePreference::spanish, "Alcance"},
          std::pair{QuillmereLanguagePreference::english, "Scope"}}) {
        ScopedInterfaceLanguage chosen(language);
        open({{a}});
        EXPECT_EQ(workspace->optionsPanel()->scopeSection()->toggleButton()->text(), title);
        window.reset();
    }
}
