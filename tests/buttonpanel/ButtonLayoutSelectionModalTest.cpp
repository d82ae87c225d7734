#include "LayoutLibraryTestSupport.h"

#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/ModalManageableRow.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

class ScriptedChooser final : public ButtonLayoutFileChooser {
public:
    std::optional<QString> chooseLayoutFile(QWidget*) override
    {
        ++calls;
        return path;
    }
    std::optional<QString> path;
    int calls = 0;
};

class LayoutLibraryModalTest : public LayoutLibraryFixture {
protected:
    void SetUp() override
    {
        LayoutLibraryFixture::SetUp();
        ButtonLayoutSelectionModal::timings().homeEditorDelayMs = 0;
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
    }

    void TearDown() override
    {
        modal.clear();
        host.reset();
        LayoutLibraryFixture::TearDown();
    }

    ButtonLayoutSelectionModal& openLibrary()
    {
        modal = new ButtonLayoutSelectionModal(
            *appState, store(), [this](const QString& name) { selected.append(name); }, host.get());
        modal->setAttribute(Qt::WA_DeleteOnClose);
        chooser = std::make_shared<ScriptedChooser>();
        modal->setFileChooser(chooser);
        modal->setHomeEditorOpener([this](const QString& name, AppState&, auto completion) {
            editorOpenings.append(name);
            editorCompletion = std::move(completion);
        });
        modal->present();
        QApplication::processEvents();
        return *modal;
    }

    QStringList visibleRowTitles()
    {
        QStringList titles;
        for (ModalManageableRow* row : modal->visibleRows())
            titles << row->content().title;
        return titles;
    }

    // Types into the open name sheet and presses its primary button.
    void confirmName(const QString& name)
    {
        ModalNameEntrySheet* sheet = modal->nameSheet();
        ASSERT_TRUE(sheet);
        sheet->textField()->selectAll();
        // QTest types ASCII only.
        bool ascii = true;
        for (const QChar c : name)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(sheet->textField(), name);
        else
            sheet->setText(name);
        QPushButton* primary = sheet->footer()->primaryButton();
        if (primary->isEnabled())
            QTest::mouseClick(primary, Qt::LeftButton);
        else
            sheet->submit();
        QApplication::processEvents();
    }

    void triggerRowAction(const QString& row, const QString& key)
    {
        ModalManageableRow* widget = modal->row(row);
        ASSERT_TRUE(widget);
        QMenu* menu = widget->openMenu();
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->text() == localizedAppString(key)) {
                menu->close();
                action->trigger();
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no action " << key.toStdString();
    }

    std::unique_ptr<QWidget> host;
    QPointer<ButtonLayoutSelectionModal> modal;
    std::shared_ptr<ScriptedChooser> chooser;
    QStringList selected;
    QStringList editorOpenings;
    std::function<void(const std::optional<QString>&)> editorCompletion;
};

TEST_F(LayoutLibraryModalTest, AnEmptyLibraryShowsTheCardsTheEmptyStateAndCancelOnly)
{
    ButtonLayoutSelectionModal& library = openLibrary();
    EXPECT_TRUE(library.emptyState());
    EXPECT_TRUE(library.visibleRows().isEmpty());
    EXPECT_TRUE(library.findChild<QWidget*>("newLayoutCard")->isVisible());
    EXPECT_TRUE(library.findChild<QWidget*>("importLayoutCard")->isVisible());
    EXPECT_FALSE(library.footer()->primaryButton());
    QTest::mouseClick(library.footer()->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(modal);
    EXPECT_TRUE(selected.isEmpty());
}

TEST_F(LayoutLibraryModalTest, SearchAppearsFromSixLayoutsAndFiltersByLowerCaseText)
{
    for (const char* name : {"Ataque", "Defensa zona", "Pizarra ataque"})
        writePanelFile(QString::fromUtf8(name) + ".bt");
    ButtonLayoutSelectionModal& library = openLibrary();
    EXPECT_FALSE(library.searchField()->isVisibleTo(&library));
    library.setSearchText(" ATA");
    EXPECT_EQ(visibleRowTitles(), (QStringList{"Ataque", "Pizarra ataque"}));
    EXPECT_EQ(library.countLabel()->text(), localizedAppFormat("app.count.of.total", {2, 3}));

    library.setSearchText("xyz ");
    EXPECT_TRUE(visibleRowTitles().isEmpty());
    EXPECT_TRUE(library.noMatchLabel()->isVisibleTo(&library));
    EXPECT_EQ(library.noMatchLabel()->text(),
              localizedAppFormat("app.no.buttonPanels.match", {"xyz "}));

    EXPECT_EQ(ButtonLayoutSelectionModal::filterLayouts({"a", "b", "c", "d", "e"}, "").size(), 5);
    for (const char* name : {"E", "F", "G"})
        writePanelFile(QString::fromUtf8(name) + ".bt");
    library.library().reloadLayouts();
    EXPECT_TRUE(library.searchField()->isVisibleTo(&library));
    QTest::keyClicks(library.searchField(), "g");
    EXPECT_EQ(library.searchText(), "xyz g");
}

TEST_F(LayoutLibraryModalTest, UseHandsTheSelectedNameOnceAndCloses)
{
    writePanelFile("Ataque.bt");
    writePanelFile("Defensa.bt");
    ButtonLayoutSelectionModal& library = openLibrary();
    library.library().setSelectedLayout(std::nullopt);
    EXPECT_FALSE(library.footer()->primaryButton()->isEnabled());
    QTest::mouseClick(library.row("Defensa"), Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_EQ(library.library().selectedLayout(), std::optional<QString>("Defensa"));
    QTest::mouseClick(library.footer()->primaryButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(selected, QStringList{"Defensa"});
    EXPECT_FALSE(modal);
}

TEST_F(LayoutLibraryModalTest, ACreatedLayoutOpensTheHomeEditorWhoseSaveSelectsItOnce)
{
    writePanelFile("a_b.bt", 2);
    ButtonLayoutSelectionModal& library = openLibrary();
    library.presentCreateSheet();
    const auto before = folderContents();

    // "a/b" would be written to "a_b.bt": refused, the sheet stays, nothing changes.
    confirmName("a/b");
    ASSERT_TRUE(modal && modal->nameSheet());
    EXPECT_EQ(modal->nameSheet()->messageLabel()->text(),
              localizedAppString("app.ya.existe.un.elemento.con.ese.nombre"));
    EXPECT_EQ(folderContents(), before);

    confirmName("Mi botonera");
    processEventsFor(20);
    EXPECT_FALSE(modal);
    EXPECT_TRUE(readPanelFile("Mi botonera.bt"));
    ASSERT_EQ(editorOpenings, QStringList{"Mi botonera"});
    ASSERT_TRUE(editorCompletion);
    editorCompletion(QStringLiteral("Mi botonera"));
    EXPECT_EQ(selected, QStringList{"Mi botonera"});
}

TEST_F(LayoutLibraryModalTest, EditingAListedLayoutNeverSelectsIt)
{
    writePanelFile("Ataque.bt");
    openLibrary();
    triggerRowAction("Ataque", "app.editar");
    processEventsFor(20);
    EXPECT_FALSE(modal);
    ASSERT_EQ(editorOpenings, QStringList{"Ataque"});
    editorCompletion(QStringLiteral("Ataque"));
    EXPECT_TRUE(selected.isEmpty());
}

TEST_F(LayoutLibraryModalTest, DuplicateAndRenameSheetsCheckTheirNames)
{
    writePanelFile("Ataque.bt", 2);
    writePanelFile("Ataque copia.bt", 1);
    ButtonLayoutSelectionModal& library = openLibrary();

    triggerRowAction("Ataque", "app.duplicar");
    ASSERT_TRUE(library.nameSheet());
    EXPECT_EQ(library.nameSheet()->name(), "Ataque copia");
    library.nameSheet()->submit();
    EXPECT_EQ(library.nameSheet()->errorMessage(),
              std::optional<QString>("app.ya.existe.un.elemento.con.ese.nombre"));
    library.nameSheet()->cancel();
    // The copy's proposed name is a new text, in the interface's language.
    {
        const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
        triggerRowAction("Ataque", "app.duplicar");
        ASSERT_TRUE(library.nameSheet());
        EXPECT_EQ(library.nameSheet()->name(), "Ataque copy");
        library.nameSheet()->cancel();
    }

    // The rename sheet accepts the name unchanged and writes nothing.
    const auto before = folderContents();
    triggerRowAction("Ataque", "app.renombrar");
    ASSERT_TRUE(library.nameSheet());
    EXPECT_EQ(library.nameSheet()->name(), "Ataque");
    library.nameSheet()->submit();
    QApplication::processEvents();
    EXPECT_FALSE(library.nameSheet());
    EXPECT_EQ(folderContents(), before);

    triggerRowAction("Ataque", "app.renombrar");
    confirmName("Presión");
    EXPECT_TRUE(readPanelFile("Presión.bt"));
    EXPECT_FALSE(QFile::exists(fileOf("Ataque.bt")));
    EXPECT_TRUE(library.row("Presión"));
}

TEST_F(LayoutLibraryModalTest, DeletingAsksFirst)
{
    writePanelFile("Ataque.bt");
    ButtonLayoutSelectionModal& library = openLibrary();
    triggerRowAction("Ataque", "app.eliminar");
    ASSERT_TRUE(library.deleteConfirmation());
    library.deleteConfirmation()->cancel();
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(fileOf("Ataque.bt")));
    EXPECT_TRUE(library.row("Ataque"));

    triggerRowAction("Ataque", "app.eliminar");
    library.deleteConfirmation()->confirm();
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(fileOf("Ataque.bt")));
    EXPECT_TRUE(library.emptyState());
}

TEST_F(LayoutLibraryModalTest, ImportThroughTheChooserAsksForATakenName)
{
    writePanelFile("Ataque.bt", 2);
    ButtonLayoutSelectionModal& library = openLibrary();
    const QString outside = QDir(root).filePath("outside/Ataque.bt");
    writeFile(outside, panelBytes(5));

    // A cancelled panel changes nothing.
    library.importLayoutFile();
    EXPECT_EQ(chooser->calls, 1);
    EXPECT_FALSE(library.nameSheet());

    chooser->path = outside;
    const auto before = folderContents();
    QTest::mouseClick(library.findChild<QWidget*>("importLayoutCard"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(library.nameSheet());
    EXPECT_EQ(library.nameSheet()->name(), "Ataque");
    library.nameSheet()->cancel();
    QApplication::processEvents();
    EXPECT_EQ(folderContents(), before);
    EXPECT_FALSE(library.library().pendingImport());

    library.importLayoutFile();
    confirmName("Ataque rival");
    EXPECT_EQ(readPanelFile("Ataque rival.bt")->buttons.size(), 5);
    EXPECT_EQ(library.library().selectedLayout(), std::optional<QString>("Ataque rival"));
}

} // namespace
