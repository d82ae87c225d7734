#include "playbook/SendToPlaybookSheet.h"

#include "app/AppPlayLibraryPlugIns.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramModeSheets.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/FilePermissions.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/ModalSheetFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

struct Sent {
    QUuid playbookId;
    qint64 added = 0;
    qint64 skipped = 0;
    bool operator==(const Sent&) const = default;
};

QList<QUuid> referencedPlays(const PlaybookExportSection& section)
{
    QList<QUuid> ids;
    for (const auto& reference : section.references)
        ids.append(reference.playId);
    return ids;
}

} // namespace

class SendToPlaybookSheetTest : public CoreModeTest {
protected:
    void SetUp() override
    {
        CoreModeTest::SetUp();
        Play empty = makePlay("Sin cuadros");
        empty.steps.clear();
        plays = {makePlay("Zona"), makePlay("Cuernos"), empty};
        library = saveLibraryWith(plays);
    }

    PlayLibraryEntry entry(int i) const { return PlayLibraryEntry::fromPlay(library.id, plays.at(i)); }

    // The sheet as the diagram screen gets it from the application's wiring.
    std::unique_ptr<SendLibraryPlaysToPlaybookSheet> makeSheet(const QList<PlayLibraryEntry>& entries)
    {
        views = std::make_unique<AppDiagramNeighbourViews>(*store);
        ModalSheet* made = views->views().makeSendToPlaybookSheet(
            entries, library, [this] { ++cancels; },
            [this](QUuid id, qint64 added, qint64 skipped) { sent.append({id, added, skipped}); },
            nullptr);
        auto* sheet = qobject_cast<SendLibraryPlaysToPlaybookSheet*>(made);
        EXPECT_NE(sheet, nullptr);
        if (!sheet) {
            delete made;
            return nullptr;
        }
        sheet->present();
        QCoreApplication::processEvents();
        return std::unique_ptr<SendLibraryPlaysToPlaybookSheet>(sheet);
    }

    bool primaryEnabled(SendLibraryPlaysToPlaybookSheet& sheet) const
    {
        return sheet.footer()->primaryButton()->isEnabled();
    }

    QList<Play> plays;
    PlaybookDocument library;
    std::unique_ptr<AppDiagramNeighbourViews> views;
    QList<Sent> sent;
    int cancels = 0;
};

TEST_F(SendToPlaybookSheetTest, TheHeaderCountsEveryEntryAndTheNoteTheOnesWithoutFrames)
{
    saveUserPlaybook("Ataque");
    struct Case {
        QList<int> entries;
        QString summary;
        bool enabled;
        bool noteShown;
    };
    for (const Case& c : {
             Case{{0}, "«Zona» se referenciará en el playbook elegido.", true, false},
             Case{{0, 1, 2}, "3 jugadas se referenciarán en el playbook elegido (sin copiarlas).", true,
                  true},
             Case{{}, "0 jugadas se referenciarán en el playbook elegido (sin copiarlas).", false, false},
             Case{{2}, "«Sin cuadros» se referenciará en el playbook elegido.", false, true},
         }) {
        QList<PlayLibraryEntry> entries;
        for (int i : c.entries)
            entries.append(entry(i));
        auto sheet = makeSheet(entries);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->summaryText(), c.summary);
        EXPECT_EQ(primaryEnabled(*sheet), c.enabled) << c.summary.toStdString();
        EXPECT_EQ(sheet->skippedNote()->isVisible(), c.noteShown) << c.summary.toStdString();
        if (c.noteShown) {
            EXPECT_EQ(sheet->skippedNote()->text(), "1 jugada sin cuadros no se añadirá.");
        }
    }
}

// One play without steps is counted in the singular, in English too.
TEST_F(SendToPlaybookSheetTest, OnePlayWithoutStepsReadsInTheSingularInEnglish)
{
    saveUserPlaybook("Ataque");
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    auto sheet = makeSheet({entry(0), entry(2)});
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->skippedNote()->text(), "1 play without steps will not be added.");
}

TEST_F(SendToPlaybookSheetTest, WithoutPlaybooksANewOneGetsBloque1AndSeccion1)
{
    auto sheet = makeSheet({entry(0), entry(1), entry(2)});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->emptyStateLabel()->isVisible());
    EXPECT_FALSE(sheet->playbookPicker()->isVisible());
    EXPECT_FALSE(primaryEnabled(*sheet));
    // The library is never offered.
    EXPECT_TRUE(sheet->playbookSummaries().isEmpty());

    sheet->showCreatePlaybook();
    ASSERT_NE(sheet->newPlaybookSheet(), nullptr);
    sheet->createPlaybook("  Ataque \n", PlaybookCategory::ownTeam);
    ASSERT_TRUE(sheet->selectedPlaybookId());
    EXPECT_TRUE(sheet->playbookPicker()->isVisible());
    EXPECT_EQ(sheet->playbookPicker()->currentText(), "Ataque");
    EXPECT_EQ(sheet->noteLabel()->text(),
              localizedAppString("diagram.este.playbook.no.tiene.bloques.se.creara.bloque."));
    EXPECT_EQ(sheet->destinationLine()->text(),
              localizedAppFormat("diagram.destino.fmt",
                                 {localizedAppString("diagram.selecciona.bloque.y.seccion")}));
    EXPECT_TRUE(primaryEnabled(*sheet));
    QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
    const QUuid id = *sheet->selectedPlaybookId();
    EXPECT_EQ(sent, QList<Sent>({{id, 2, 1}}));
    const PlaybookDocument written = onDisk(id);
    ASSERT_EQ(written.exportOutline.chapters.size(), 1);
    const auto& chapter = written.exportOutline.chapters.first();
    EXPECT_EQ(chapter.name, "Bloque 1");
    ASSERT_EQ(chapter.sections.size(), 1);
    EXPECT_EQ(chapter.sections.first().name, "Sección 1");
    EXPECT_EQ(referencedPlays(chapter.sections.first()), QList<QUuid>({plays[0].id, plays[1].id}));
    EXPECT_TRUE(sheet->isVisible()); // the presenter closes it

    // The library's name is not given to a new playbook.
    sheet->createPlaybook("biblioteca", PlaybookCategory::other);
    EXPECT_EQ(sheet->playbookPicker()->currentText(), "Biblioteca (2)");
}

// The block and the section made for the plays are new texts: the English program writes them
// in English.
TEST_F(SendToPlaybookSheetTest, WithoutBlocksTheEnglishProgramMakesBlock1AndSection1)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    auto sheet = makeSheet({entry(0), entry(1)});
    ASSERT_TRUE(sheet);
    sheet->showCreatePlaybook();
    sheet->createPlaybook("Ataque", PlaybookCategory::ownTeam);
    ASSERT_TRUE(sheet->selectedPlaybookId());
    QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
    const PlaybookDocument written = onDisk(*sheet->selectedPlaybookId());
    ASSERT_EQ(written.exportOutline.chapters.size(), 1);
    EXPECT_EQ(written.exportOutline.chapters.first().name, "Block 1");
    ASSERT_EQ(written.exportOutline.chapters.first().sections.size(), 1);
    EXPECT_EQ(written.exportOutline.chapters.first().sections.first().name, "Section 1");
}

TEST_F(SendToPlaybookSheetTest, AChosenBlockWithoutSectionsGetsOneAfterItsOwnReferences)
{
    PlaybookDocument playbook = PlaybookDocument::create("Defensa", Date{1000.0});
    PlaybookExportChapter first;
    first.id = QUuid::createUuid();
    first.name = "Inicio";
    PlaybookExportSection section;
    section.id = QUuid::createUuid();
    section.name = "Zonas";
    section.references = {{QUuid::createUuid(), plays[1].id}};
    first.sections = {section};
    PlaybookExportChapter second;
    second.id = QUuid::createUuid();
    second.name = "Presión";
    const QUuid direct = QUuid::createUuid();
    second.references = {{direct, plays[1].id}};
    playbook.exportOutline.chapters = {first, second};
    ASSERT_TRUE(store->savePlaybook(playbook));
    saveUserPlaybook("Otro");

    const QUuid missing = QUuid::createUuid();
    PlayLibraryEntry gone = entry(0);
    gone.playId = missing;
    auto sheet = makeSheet({entry(1), gone, entry(2)});
    ASSERT_TRUE(sheet);
    sheet->selectPlaybook(playbook.id);
    EXPECT_EQ(sheet->selectedChapterId(), first.id);
    EXPECT_EQ(sheet->selectedSectionId(), section.id);
    EXPECT_EQ(sheet->destinationLabel(), "Inicio · Zonas");

    sheet->selectChapter(second.id);
    EXPECT_FALSE(sheet->selectedSectionId());
    EXPECT_FALSE(sheet->sectionPicker()->isVisible());
    EXPECT_EQ(sheet->noteLabel()->text(),
              localizedAppString("diagram.este.bloque.no.tiene.secciones.se.creara.seccion"));
    sheet->sendReferences();
    // The missing play and the one without frames are skipped; the rest is still written.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first(), (Sent{playbook.id, 1, 2}));
    const PlaybookDocument written = onDisk(playbook.id);
    const auto& chapter = written.exportOutline.chapters.at(1);
    EXPECT_TRUE(chapter.references.isEmpty());
    ASSERT_EQ(chapter.sections.size(), 1);
    EXPECT_EQ(chapter.sections.first().name, localizedAppString("diagram.seccion.1"));
    EXPECT_EQ(chapter.sections.first().references.first().id, direct);
    EXPECT_EQ(referencedPlays(chapter.sections.first()), QList<QUuid>({plays[1].id, plays[1].id}));
    // The sheet's own copy is still the playbook from before the send.
    EXPECT_TRUE(sheet->playbookDocument()->exportOutline.chapters.at(1).sections.isEmpty());

    // Choosing no playbook hides the destination and disables the send.
    sheet->playbookPicker()->setCurrentIndex(0);
    sheet->playbookPicker()->activated(0);
    EXPECT_FALSE(sheet->selectedPlaybookId());
    EXPECT_FALSE(sheet->destinationChooser()->isVisible());
    EXPECT_FALSE(primaryEnabled(*sheet));
}

TEST_F(SendToPlaybookSheetTest, APlaybookThatIsNotWrittenKeepsTheSheetOpenAndTheFileAsItWas)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const PlaybookDocument playbook = saveUserPlaybook("Ataque");
    auto sheet = makeSheet({entry(0)});
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(primaryEnabled(*sheet));
    store->waitForPlaybookWrites();
    const QByteArray before = bytesOf(playbookPath(playbook.id));
    alerts.clear();
    ASSERT_TRUE(QFile::setPermissions(store->playbookFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(QFile::setPermissions(store->playbookFolder(), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.last().title, "diagram.no.se.pudo.guardar.el.playbook");
    EXPECT_EQ(bytesOf(playbookPath(playbook.id)), before);
    // Once the folder can be written again, the same sheet sends.
    QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(sent, QList<Sent>({{playbook.id, 1, 0}}));
}
