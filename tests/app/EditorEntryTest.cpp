#include "ShellFixture.h"

#include "app/HomeCards.h"
#include "app/MainWindow.h"
#include "app/StartScreen.h"
#include "editor/EditorExportSheets.h"
#include "editor/EditorScreen.h"
#include "editor/EditorSelectionModal.h"
#include "export/ClipsExportSheetModel.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/ModalSheetFrame.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

// The ways into the video editor, wired as the application wires them over the real store: the
// home screen's card and the File menu's command with its shortcut open the project picker, and
// a new project asked for there reaches the editor screen.

namespace {

class EditorEntry : public ShellFixture {
protected:
    void SetUp() override
    {
        setUpShell(false);
        EditorScreenServices editorServices;
        editorServices.persistence = persistence.get();
        screens->setEditorServices(editorServices);
    }
    void TearDown() override
    {
        screens->setEditorServices({});
        ShellFixture::TearDown();
    }
    // The picker shown in `in`, null when there is none.
    static EditorSelectionModal* shownPicker(QWidget& in)
    {
        auto* picker = in.findChild<EditorSelectionModal*>();
        return picker && picker->isVisible() ? picker : nullptr;
    }
    // "New" in the picker, the save panel answered with `name`: the editor screen shows it.
    void createProject(EditorSelectionModal& picker, const QString& name)
    {
        chooser.saveAnswers = {root + "/" + name + ".qmedit"};
        QTest::mouseClick(picker.footer()->secondaryButtons().value(0), Qt::LeftButton);
        settle();
    }
    static EditorScreen* shownEditor(QWidget& in)
    {
        auto* screen = in.findChild<EditorScreen*>();
        return screen && screen->isVisible() ? screen : nullptr;
    }
};

} // namespace

TEST_F(EditorEntry, TheHomeCardOpensThePickerAndANewProjectReachesTheEditor)
{
    ContentView& content = showView();
    StatCard* card = content.startScreen()->statsGrid()->editorCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->titleText(), QStringLiteral("Video editor"));
    {
        ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
        EXPECT_EQ(card->titleText(), QStringLiteral("Editor de vídeo"));
    }
    EXPECT_EQ(shownPicker(content), nullptr);

    QTest::mouseClick(card, Qt::LeftButton);
    settle();
    EditorSelectionModal* picker = shownPicker(content);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(controller().showingEditorSelectionModal());
    createProject(*picker, QStringLiteral("Montaje"));

    EXPECT_FALSE(controller().showingEditorSelectionModal());
    EXPECT_EQ(controller().currentScreen(), ContentScreen::editor);
    EditorScreen* editor = shownEditor(content);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->editor().currentProject().name, QStringLiteral("Montaje"));
    EXPECT_TRUE(QFile::exists(root + "/internal/Editor/Montaje.qmedit"));
}

TEST_F(EditorEntry, TheFileMenusCommandAndItsShortcutOpenThePickerFromTheHomeScreen)
{
    MainWindow window(services);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAction* command = window.openEditorAction();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("Video Editor…"));
    EXPECT_EQ(qobject_cast<QMenu*>(command->parent())->title(), QStringLiteral("File"));
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_TRUE(command->isEnabled());

    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    settle();
    EditorSelectionModal* picker = shownPicker(window);
    ASSERT_NE(picker, nullptr) << "the shortcut opens the picker";
    QTest::mouseClick(picker->footer()->cancelButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(shownPicker(window), nullptr);

    command->trigger();
    settle();
    picker = shownPicker(window);
    ASSERT_NE(picker, nullptr) << "the menu command opens the picker";
    createProject(*picker, QStringLiteral("Desde el menú"));
    ASSERT_NE(shownEditor(window), nullptr);

    // Elsewhere than home the command stands disabled, and its shortcut does nothing.
    EXPECT_FALSE(command->isEnabled());
    while (QWidget* sheet = QApplication::activeModalWidget()) {
        sheet->close(); // the production picker of a project without lists
        settle();
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(window.content()->controller().showingEditorSelectionModal());
    window.content()->controller().leaveEditor();
    settle();
    EXPECT_TRUE(command->isEnabled());

    // A new content in the other language keeps the command, in that language.
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    window.rebuildContent();
    settle();
    command = window.openEditorAction();
    EXPECT_EQ(command->text(), QStringLiteral("Editor de vídeo…"));
    EXPECT_EQ(qobject_cast<QMenu*>(command->parent())->title(), QStringLiteral("Archivo"));
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    settle();
    EXPECT_NE(shownPicker(window), nullptr);
}

TEST_F(EditorEntry, TheSavePanelOfANewProjectOpensInTheEditorFolder)
{
    controller().editorPickerNew(); // cancelled
    ASSERT_EQ(chooser.saved.size(), 1);
    EXPECT_EQ(chooser.saved[0].startFolder, root + "/internal/Editor");
    EXPECT_TRUE(QDir(root + "/internal/Editor").exists())
        << "the panel starts in the folder even before the first project";
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}

// The export's save panel, the desktop's own, opens at the folder the preferences give exports
// (the videos folder when none is set) with the project's name proposed.
TEST_F(EditorEntry, TheExportPanelOpensAtThePreferencesExportFolder)
{
    const QString chosen = root + "/Exportaciones";
    const std::optional<QString> movies = ClipsExportSheetState::defaultExportMoviesFolder();
    ASSERT_TRUE(movies.has_value());
    ASSERT_TRUE(QDir().mkpath(chosen) && QDir().mkpath(*movies));
    for (const auto& [preference, expected] : {std::pair{std::optional<QString>(chosen), chosen},
                                               std::pair{std::optional<QString>(), *movies}}) {
        SCOPED_TRACE(expected.toStdString());
        ExportPreferences preferences = store->exportPreferences();
        preferences.defaultDestinationPath = preference;
        store->setExportPreferences(preferences);
        ContentView& content = showView();
        controller().setShowingEditorSelectionModal(true);
        settle();
        EditorSelectionModal* picker = shownPicker(content);
        ASSERT_NE(picker, nullptr);
        createProject(*picker, QStringLiteral("Montaje"));
        EditorScreen* editor = shownEditor(content);
        ASSERT_NE(editor, nullptr);
        editor->editor().setShowingExportDialog(true);
        settle();
        auto* sheet = qobject_cast<ExportDialogView*>(editor->exportSheet());
        ASSERT_NE(sheet, nullptr);
        QTest::mouseClick(sheet->chooseButton(), Qt::LeftButton);
        settle();
        QFileDialog* panel = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
                panel = found;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(QDir(panel->directory()).absolutePath(), QDir(expected).absolutePath());
        EXPECT_EQ(panel->selectedFiles().value(0), QDir(expected).filePath("Montaje.mp4"));
        panel->reject();
        settle();
        controller().leaveEditor();
        settle();
    }
}
