#include "ShellFixture.h"

#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalManageableRow.h"
#include "ui/RenameModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

class Prompts : public ShellFixture {};

} // namespace

TEST_F(Prompts, DeletingTheOpenProductionGoesHomeAndAnotherOneStays)
{
    showView();
    const QString open = writeProduction(QStringLiteral("Abierta.pr"), QStringLiteral("Abierta"));
    const QString other = writeProduction(QStringLiteral("Otra.pr"), QStringLiteral("Otra"));
    controller().openProductionFileFromHome(open);
    ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
    QSignalSpy reloads(&controller(), &ContentController::productionsReloadTokenChanged);

    // The question reads in the interface's language, around the production's own name.
    const std::pair<QuillmereLanguagePreference, const char*> questions[] = {
        {QuillmereLanguagePreference::spanish,
         "Se borrará «Otra» de forma permanente. Esta acción no se puede deshacer."},
        {QuillmereLanguagePreference::english,
         "“Otra” will be deleted permanently. This can't be undone."},
    };
    for (const auto& [language, question] : questions) {
        const ScopedInterfaceLanguage scoped(language);
        controller().setProductionToDelete(
            IdentifiedProductionDelete{QUuid::createUuid(), other, std::nullopt, "Otra"});
        auto* sheet = qobject_cast<ModalConfirmSheet*>(
            view->presentedDialog(ContentView::Piece::deleteProduction));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->messageLabel()->text(), QString::fromUtf8(question));
        sheet->cancel();
        EXPECT_TRUE(QFile::exists(other));
    }
    controller().setProductionToDelete(
        IdentifiedProductionDelete{QUuid::createUuid(), other, std::nullopt, "Otra"});
    auto* sheet = qobject_cast<ModalConfirmSheet*>(
        view->presentedDialog(ContentView::Piece::deleteProduction));
    ASSERT_NE(sheet, nullptr);
    sheet->confirm();
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_FALSE(controller().productionToDelete());

    controller().setProductionToDelete(
        IdentifiedProductionDelete{QUuid::createUuid(), open, std::nullopt, "Abierta"});
    qobject_cast<ModalConfirmSheet*>(view->presentedDialog(ContentView::Piece::deleteProduction))
        ->confirm();
    EXPECT_FALSE(QFile::exists(open));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}

TEST_F(Prompts, DeletingAnAnalysisAsksFirstAndCancellingKeepsIt)
{
    showView();
    const AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Borrar.mp4"));
    store->reloadAnalysisStore();
    controller().setAnalysisToDelete(IdentifiedMediaId{snapshot.media.id});
    auto* sheet =
        qobject_cast<ModalConfirmSheet*>(view->presentedDialog(ContentView::Piece::deleteAnalysis));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Delete analysis"));
    sheet->cancel();
    EXPECT_FALSE(controller().analysisToDelete());
    EXPECT_EQ(filesIn(persistence->analysisFolder()).size(), 1);

    controller().setAnalysisToDelete(IdentifiedMediaId{snapshot.media.id});
    qobject_cast<ModalConfirmSheet*>(view->presentedDialog(ContentView::Piece::deleteAnalysis))
        ->confirm();
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
    EXPECT_TRUE(store->mediaItems().isEmpty());
}

TEST_F(Prompts, RenamingAnAnalysisStartsFromTheBestNameKnown)
{
    const AnalysisSnapshot listed = saveAnalysis(QStringLiteral("Lista.mp4"));
    const AnalysisSnapshot stored = saveAnalysis(QStringLiteral("Guardada.mp4"));
    store->reloadAnalysisStore();
    EXPECT_EQ(controller().analysisDisplayName(listed.media.id), QStringLiteral("Lista.mp4"));
    // Not among the media items any more, but still on disk.
    store->setMediaItems({});
    EXPECT_EQ(controller().analysisDisplayName(stored.media.id), QStringLiteral("Guardada.mp4"));
    EXPECT_EQ(controller().analysisDisplayName(QUuid::createUuid()), QStringLiteral("Analysis"));
}

TEST_F(Prompts, RenameSheetsWriteTheNewNamesAndReloadTheLists)
{
    showView();
    const AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Viejo.mp4"));
    store->reloadAnalysisStore();
    controller().setAnalysisToEdit(IdentifiedMediaId{snapshot.media.id});
    auto* rename =
        qobject_cast<RenameModal*>(view->presentedDialog(ContentView::Piece::renameAnalysis));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->newName(), QStringLiteral("Viejo.mp4"));
    rename->findChild<QLineEdit*>()->setText(QStringLiteral("Nuevo.mp4"));
    rename->save();
    store->drainPendingSaves();
    EXPECT_FALSE(controller().analysisToEdit());
    EXPECT_EQ(filesIn(persistence->analysisFolder()), QStringList{"Nuevo.ay"});

    writeProduction(QStringLiteral("Suelta.pr"), QStringLiteral("Suelta"));
    QSignalSpy reloads(&controller(), &ContentController::productionsReloadTokenChanged);
    controller().setProductionToEdit(ProductionEditContext{"Suelta", std::nullopt});
    rename =
        qobject_cast<RenameModal*>(view->presentedDialog(ContentView::Piece::renameProduction));
    ASSERT_NE(rename, nullptr);
    rename->findChild<QLineEdit*>()->setText(QStringLiteral("Renombrada"));
    rename->save();
    store->drainPendingSaves();
    EXPECT_FALSE(controller().productionToEdit());
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(filesIn(persistence->productionFolder()), QStringList{"Renombrada.pr"});
}

// --- Editor projects and loaders ---------------------------------------------------------------

TEST_F(Prompts, ANewEditorProjectIsFiledInTheEditorFolderWhateverFolderWasChosen)
{
    chooser.saveAnswers = {root + "/Escritorio/Mi: montaje.qmedit"};
    controller().editorPickerNew();
    ASSERT_EQ(chooser.saved.size(), 1);
    EXPECT_EQ(chooser.saved[0].proposedName, QStringLiteral("New Project"));
    EXPECT_EQ(chooser.saved[0].prompt, QStringLiteral("Create"));
    EXPECT_EQ(chooser.saved[0].title, QStringLiteral("New Editor Project"));
    EXPECT_EQ(chooser.saved[0].startFolder, root + "/internal/Editor");
    ASSERT_TRUE(controller().selectedEditorProject());
    const EditorProjectSnapshot project = *controller().selectedEditorProject();
    EXPECT_EQ(project.name, QStringLiteral("Mi: montaje"));
    EXPECT_EQ(project.videoTracks.size(), 1);
    EXPECT_TRUE(project.audioTracks.isEmpty());
    EXPECT_EQ(controller().currentScreen(), ContentScreen::editor);
    EXPECT_TRUE(QFile::exists(root + "/internal/Editor/Mi_ montaje.qmedit"));
    EXPECT_FALSE(QFile::exists(root + "/Escritorio/Mi: montaje.qmedit"));

    // The sanitised file opens the same project again.
    controller().leaveEditor();
    controller().editorPickerOpen(root + "/internal/Editor/Mi_ montaje.qmedit");
    EXPECT_EQ(controller().selectedEditorProject()->id, project.id);
    EXPECT_FALSE(controller().showingEditorSelectionModal());

    // The panel speaks the interface language; cancelled, it leaves the editor as it was.
    controller().leaveEditor();
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    chooser.saveAnswers.clear();
    controller().editorPickerNew();
    ASSERT_EQ(chooser.saved.size(), 2);
    EXPECT_EQ(chooser.saved[1].proposedName, QStringLiteral("Nuevo proyecto"));
    EXPECT_EQ(chooser.saved[1].prompt, QStringLiteral("Crear"));
    EXPECT_EQ(chooser.saved[1].title, QStringLiteral("Nuevo proyecto de editor"));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}

// Only the project extension leaves the typed name: the panel adds it to names without a dot only.
TEST_F(Prompts, ANewProjectKeepsTheNameTypedInTheSavePanel)
{
    const struct {
        QString chosen;
        QString name;
    } cases[] = {
        {"Partido.v2", "Partido.v2"},
        {"Temporada 24.25.qmedit", "Temporada 24.25"},
        {"Final.QMEDIT", "Final"},
        {"Ataque.qmedit.bak", "Ataque.qmedit.bak"},
    };
    for (const auto& c : cases) {
        chooser.saveAnswers = {root + "/Escritorio/" + c.chosen};
        controller().editorPickerNew();
        ASSERT_TRUE(controller().selectedEditorProject()) << c.chosen.toStdString();
        const EditorProjectSnapshot project = *controller().selectedEditorProject();
        EXPECT_EQ(project.name, c.name);
        // Its file, whatever name the store gives it, opens it again.
        controller().leaveEditor();
        controller().openEditorProject(persistence->editorProjectFileURL(project));
        ASSERT_TRUE(controller().selectedEditorProject());
        EXPECT_EQ(controller().selectedEditorProject()->id, project.id);
        controller().leaveEditor();
    }
}

// Two projects of one name live in two files; each file opens its own project.
TEST_F(Prompts, TwoProjectsOfOneNameEachOpenFromTheirOwnFile)
{
    EditorProjectSnapshot first;
    first.id = QUuid::createUuid();
    first.name = QStringLiteral("Partido");
    EditorProjectSnapshot second = first;
    second.id = QUuid::createUuid();
    persistence->saveEditorProject(first);
    persistence->saveEditorProject(second);
    const QString firstFile = persistence->editorProjectFileURL(first);
    const QString secondFile = persistence->editorProjectFileURL(second);
    ASSERT_NE(firstFile, secondFile);
    controller().openEditorProject(secondFile);
    EXPECT_EQ(controller().selectedEditorProject()->id, second.id);
    controller().openEditorProject(firstFile);
    EXPECT_EQ(controller().selectedEditorProject()->id, first.id);

    // A file whose project's name leads elsewhere opens nothing.
    controller().leaveEditor();
    const QString renamed = root + "/internal/Editor/Otro nombre.qmedit";
    QFile::copy(firstFile, renamed);
    QFile::remove(firstFile);
    controller().openEditorProject(renamed);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    // A name empty after cleaning is matched against "untitled".
    EditorProjectSnapshot blank;
    blank.id = QUuid::createUuid();
    blank.name = QStringLiteral("   ");
    EXPECT_TRUE(controller().isEditorProjectFile(blank, root + "/internal/Editor/untitled.qmedit"));
}

TEST_F(Prompts, TheEditorsSourcesSkipFilesThatAreNoProductions)
{
    saveAnalysis(QStringLiteral("A.mp4"), 2);
    saveAnalysis(QStringLiteral("B.mp4"), 3);
    const QString buena =
        writeProduction(QStringLiteral("Buena.pr"), QStringLiteral("Buena"), std::nullopt, 2);
    writeProduction(QStringLiteral("Mayusculas.PR"), QStringLiteral("Mayusculas"));
    writeFile(persistence->productionFolder() + "/Rota.pr", "{ no es json");
    // A link is never one of the store's documents, wherever it points.
    const QString outside = root + "/fuera";
    QDir().mkpath(outside);
    QFile::copy(buena, outside + "/Fuera.pr");
    ASSERT_TRUE(QFile::link(outside + "/Fuera.pr", persistence->productionFolder() + "/Enlace.pr"));
    controller().loadEditorSources();
    EXPECT_EQ(controller().editorMarks().size(), 5);
    EXPECT_EQ(controller().editorProductionLists().size(), 2);
    EXPECT_FALSE(failure());
}

TEST_F(Prompts, TheHomeScreensLibraryListsThePanelsAndItsUseButtonOffersTheChosenOne)
{
    showView();
    const QString panel = PersistenceManager::defaultButtonLayoutTemplateName();
    controller().setShowingButtonLayoutModal(true);
    auto* library = qobject_cast<ButtonLayoutSelectionModal*>(
        view->presentedDialog(ContentView::Piece::buttonLayoutLibrary));
    ASSERT_NE(library, nullptr);
    settle();
    ModalManageableRow* row = library->row(panel);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {},
                      manageableRowSelectRect(row->rect(), row->hasMenu()).center());
    library->useSelectedLayout();
    settle();
    EXPECT_FALSE(controller().showingButtonLayoutModal());
    ASSERT_TRUE(controller().buttonLayoutUsePrompt());
    EXPECT_EQ(controller().buttonLayoutUsePrompt()->layoutName, panel);
}

TEST_F(Prompts, ThePanelChosenInTheLibraryIsOfferedAndUsedOrSkipped)
{
    showView();
    const QString panel = PersistenceManager::defaultButtonLayoutTemplateName();
    controller().setShowingButtonLayoutModal(true);
    ASSERT_NE(view->presentedDialog(ContentView::Piece::buttonLayoutLibrary), nullptr);
    const QString before = store->activeButtonLayoutName();
    controller().buttonLayoutSelected(panel);
    EXPECT_FALSE(controller().buttonLayoutUsePrompt());
    settle();
    ASSERT_TRUE(controller().buttonLayoutUsePrompt());
    EXPECT_NE(view->presentedDialog(ContentView::Piece::buttonLayoutUsePrompt), nullptr);
    controller().skipButtonLayout();
    EXPECT_EQ(store->activeButtonLayoutName(), before);
    const QString preferredKey = QStringLiteral("quillmere.marking.preferredButtonLayoutName");
    EXPECT_NE(defaults->string(preferredKey), panel);

    controller().presentButtonLayoutUsePrompt(panel);
    controller().useButtonLayout(panel);
    EXPECT_EQ(store->activeButtonLayoutName(), panel);
    EXPECT_EQ(store->selectedButtonLayoutName(), panel);
    EXPECT_EQ(defaults->string(preferredKey), panel);
    EXPECT_EQ(view->presentedDialog(ContentView::Piece::buttonLayoutUsePrompt), nullptr);
}
