#include "AppOnScreen.h"

#include "app/AppMarkingWorkspace.h"
#include "app/ContentController.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "app/StartScreen.h"
#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelPlayerPickerModal.h"
#include "buttonpanel/ButtonPanelSystemPickerModal.h"
#include "buttonpanel/ButtonPanelView.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/context/PlayDiagramContextEditorController.h"
#include "diagram/context/PlayDiagramContextEditorView.h"
#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/DiagramModeView.h"
#include "editor/EditorView.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "model/PlaybookDocument.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "playbook/PlayLibrarySheets.h"
#include "playbook/PlaybookOutlineEditor.h"
#include "playbook/PlaybookOutlineView.h"
#include "production/DazudadureView.h"
#include "production/court/ProductionCourtPistaController.h"
#include "production/court/ProductionCourtPistaPanel.h"
#include "production/preview/DazudadurePreviewView.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "support/ChildTestRun.h"
#include "support/SettledFrames.h"
#include "support/TestPlays.h"
#include "support/TestVideos.h"
#include "ui/ItemViewAccessibility.h"
#include "ui/LineEditAccessibility.h"
#include "ui/ScrollAreaAccessibility.h"
#include "ui/TextEditAccessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

// What a screen reader finds on every screen of the application as it wires itself: each
// control it reaches has a name, in the interface's language.

namespace {

// Set in the children: the interface's language of the tour.
constexpr char kLanguageVariable[] = "QM_ACCESSIBLE_NAMES_LANGUAGE";

// Roles of what a user acts on. Scroll bars are left out: they are read by their orientation
// and value, as part of the area they scroll.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::MenuItem:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

// A name that reads as nothing to a person: none, a key of the tables, or the control's own
// object name.
bool isUnreadable(const QString& name, const QObject* object)
{
    return name.trimmed().isEmpty() || isLocalizationKey(name) ||
           (object && name == object->objectName());
}

struct ControlsOnScreen {
    QStringList all;      // every control on screen, as "class objectName «name»"
    QStringList nameless; // those whose name is unreadable
};

// The controls on screen in every window of the application.
ControlsOnScreen controlsOnScreen()
{
    ControlsOnScreen controls;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                     int depth) {
        if (!node || depth > 60 || node->state().invisible)
            return;
        if (isControl(node->role())) {
            const QObject* object = node->object();
            const QString name = node->text(QAccessible::Name);
            const QString control =
                QStringLiteral("%1 %2 «%3»")
                    .arg(object ? QLatin1String(object->metaObject()->className())
                                : QLatin1String("?"),
                         object ? object->objectName() : QString(), name);
            controls.all << control;
            if (isUnreadable(name, object))
                controls.nameless << control;
            // A combo box's list is read when it opens, and by its own name.
            if (const auto* combo = qobject_cast<const QComboBox*>(object)) {
                QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
                if (!list || isUnreadable(list->text(QAccessible::Name), combo->view()))
                    controls.nameless << control + QStringLiteral("'s list");
            }
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            walk(QAccessible::queryAccessibleInterface(window), 0);
    }
    controls.nameless.removeDuplicates();
    return controls;
}

QAbstractButton* shownButton(QWidget& window, const char* name)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>(name)) {
        if (button->isVisible() && button->isEnabled())
            return button;
    }
    return nullptr;
}

// The windows on screen that a sheet or a window of its own may be: not tooltips nor menus.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && type != Qt::ToolTip && type != Qt::Popup)
            windows << window;
    }
    return windows;
}

class AccessibleNamesChild : public ::testing::Test {
protected:
    // An analysis of a real video with marks, a play in the library and a playbook that holds it,
    // and an editor project: something on every screen.
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kLanguageVariable))
            return;
        AppOnScreen::fillHome(false);
        PersistenceManager& persistence = PersistenceManager::shared();

        PlaybookDocument library = persistence.defaultPlaybookLibrary();
        const Play play = testPlay(QStringLiteral("Cuernos"));
        library.plays.append(play);
        ASSERT_TRUE(persistence.savePlaybook(library));
        PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Rival"));
        playbook.exportOutline.chapters.append(
            {QUuid::createUuid(), "Bloque 1", std::nullopt, {{QUuid::createUuid(), play.id}}, {}});
        ASSERT_TRUE(persistence.savePlaybook(playbook));

        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Montaje");
        EditorTrack track;
        track.id = QUuid::createUuid();
        track.kind = EditorTrackKind::video;
        project.videoTracks.append(track);
        persistence.saveEditorProject(project);
        editorProject = persistence.editorProjectFileURL(project);
    }
    void TearDown() override { UserDefaults::standard().remove(kLanguagePreferenceKey); }

    // Walks the screens as a coach reaches them, and opens their sheets, noting each one's
    // nameless controls.
    void tour(QuillmereApp& app)
    {
        MainWindow& window = app.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ContentController& controller = window.content()->controller();
        const auto screenShows = [&](ContentScreen screen) {
            return QTest::qWaitFor([&] { return controller.currentScreen() == screen; }, 20000);
        };
        look("home");
        homeSheets(app, window);

        QAbstractButton* open = shownButton(window, "homeItemOpen");
        ASSERT_TRUE(open);
        QTest::mouseClick(open, Qt::LeftButton);
        ASSERT_TRUE(screenShows(ContentScreen::marking));
        // The workspace's windows open once the video has loaded.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                const auto& windows = MarkingMultiWindowManager::shared().windows();
                for (MarkingAuxiliaryWindowKind kind :
                     {MarkingAuxiliaryWindowKind::buttonPanel,
                      MarkingAuxiliaryWindowKind::actionFeed,
                      MarkingAuxiliaryWindowKind::graphicTimeline}) {
                    if (!windows.value(kind) || !windows.value(kind)->isVisible())
                        return false;
                }
                return true;
            },
            20000));
        look("marking");
        markingSheets(controller);

        controller.goToProductionFromMarking();
        ASSERT_TRUE(screenShows(ContentScreen::production));
        look("production");
        productionSheets(app);

        controller.openProjectionFromProduction();
        ASSERT_TRUE(screenShows(ContentScreen::projection));
        look("projection");

        controller.setCurrentScreen(ContentScreen::diagram);
        ASSERT_TRUE(screenShows(ContentScreen::diagram));
        look("diagram");
        auto* diagram = qobject_cast<DiagramModeView*>(window.content()->currentScreenWidget());
        ASSERT_TRUE(diagram);
        diagramSheets(window, diagram->controller(), *diagram);
        diagram->controller().setWorkspaceMode(DiagramWorkspaceMode::organize);
        look("organiser");
        organiserSheets(window, diagram->controller());
        diagram->controller().setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook);
        look("export");

        controller.setCurrentScreen(ContentScreen::start);
        ASSERT_TRUE(screenShows(ContentScreen::start));
        controller.openEditorProject(editorProject);
        ASSERT_TRUE(screenShows(ContentScreen::editor));
        look("editor");
        editorSheets(window);

        controller.setCurrentScreen(ContentScreen::start);
        ASSERT_TRUE(screenShows(ContentScreen::start));
        app.appState().setIsQuillmerePreferencesPresented(true);
        QuillmerePreferencesSheet* preferences = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                preferences = qobject_cast<QuillmerePreferencesSheet*>(
                    window.content()->presentedDialog(ContentView::Piece::preferences));
                return preferences && preferences->isVisible();
            },
            20000));
        for (QuillmerePreferencesSection section : preferencesSidebarSections()) {
            QTest::mouseClick(preferences->sidebarRow(section), Qt::LeftButton);
            look("preferences");
        }
        app.appState().setIsQuillmerePreferencesPresented(false);
        productionHomeSheets(window);
    }

    // The home's sheets of analyses, panels, projects and help.
    void homeSheets(QuillmereApp& app, MainWindow& window)
    {
        ContentController& controller = window.content()->controller();
        lookAtSheet("analysis picker",
                    [&] { controller.setFileSelectionType(FileSelectionType::analysis); });
        lookAtSheet("all analyses",
                    [&] { window.content()->startScreen()->setShowingAllAnalyses(true); });
        lookAtSheet("rename analysis", [&] { click(window, "homeItemEdit"); });
        lookAtSheet("delete analysis", [&] { click(window, "homeItemDelete"); });
        lookAtSheet(
            "profile", [&] { app.appState().setIsProfileSetupPresented(true); }, {},
            [&] { app.appState().setIsProfileSetupPresented(false); });
        lookAtSheet(
            "panel library", [&] { controller.setShowingButtonLayoutModal(true); },
            [&](QWidget& library) {
                lookAtSheet("new panel", [&] {
                    qobject_cast<ButtonLayoutSelectionModal*>(&library)->presentCreateSheet();
                });
            });
        lookAtSheet("panel prompt",
                    [&] { controller.presentButtonLayoutUsePrompt(QStringLiteral("Ataque")); });
        lookAtSheet("editor projects", [&] { controller.setShowingEditorSelectionModal(true); });
        lookAtSheet("help", [&] { click(window, "helpButton"); });
    }

    // The home's sheets of productions, once the tour has made one.
    void productionHomeSheets(MainWindow& window)
    {
        ContentController& controller = window.content()->controller();
        lookAtSheet("production picker",
                    [&] { controller.setFileSelectionType(FileSelectionType::production); });
        lookAtSheet("all productions",
                    [&] { window.content()->startScreen()->setShowingAllProductions(true); });
        lookAtSheet("production name", [&] { controller.setShowingProductionNameModal(true); });
        lookAtSheet("merge productions", [&] { controller.setShowingMergeProductionsModal(true); });
    }

    void markingSheets(ContentController& controller)
    {
        auto* marking = dynamic_cast<AppMarkingWorkspace*>(&controller.marking());
        ASSERT_TRUE(marking);
        MarkingWorkspaceSession& session = marking->session();
        MarkingViewModel& viewModel = marking->viewModel();
        lookAtSheet("notes", [&] { session.openNotesForLastAction(viewModel); });
        ButtonPanelLayoutModel* panel = session.buttonPanelLayoutModel.get();
        ASSERT_TRUE(panel);
        lookAtSheet("panel picker", [&] { panel->setShowingLayoutPicker(true); });
        lookAtSheet("bulk buttons", [&] { panel->setShowingBulkEditSheet(true); });
        // The pickers and their sheets, from the panel's buttons as a screen reader presses them.
        lookAtSheet(
            "systems", [&] { pressPanelButton(localizedAppString("marking.sistema")); },
            [&](QWidget& window) {
                auto* picker = window.findChild<ButtonPanelSystemPickerModal*>();
                ASSERT_TRUE(picker);
                lookAtSheet("new system", [&] { picker->presentCreateSystemSheet(); });
                lookAtSheet("new system playbook", [&] { picker->presentCreatePlaybookSheet(); });
                lookAtSheet("systems as text", [&] { picker->openBulkSystemSheet(); });
            });
        lookAtSheet(
            "players", [&] { pressPanelButton(localizedAppString("marking.jugadores")); },
            [&](QWidget& window) {
                auto* picker = window.findChild<ButtonPanelPlayerPickerModal*>();
                ASSERT_TRUE(picker);
                lookAtSheet("new player", [&] { picker->presentCreatePlayerSheet(); });
                lookAtSheet("new team", [&] { picker->presentCreateTeamSheet(); });
                lookAtSheet("players as text", [&] { picker->openBulkPlayerSheet(); });
            });

        // The panel in edit mode, with the inspector of the button a screen reader selected.
        QWidget* panelWindow = MarkingMultiWindowManager::shared().windows().value(
            MarkingAuxiliaryWindowKind::buttonPanel);
        ASSERT_TRUE(panelWindow);
        auto* view = panelWindow->findChild<ButtonPanelView*>();
        ASSERT_TRUE(view && view->editToggle());
        QTest::mouseClick(view->editToggle(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->editingMode(); }, 20000));
        ASSERT_FALSE(panel->buttons().isEmpty());
        pressPanelButton(panel->buttons().first().title);
        EXPECT_FALSE(panel->selectedButtonIds().isEmpty());
        look("panel editing");
        for (const ButtonDefinition& button : panel->buttons())
            panel->selectButton(button.id, true);
        look("panel editing of several buttons");
        QTest::mouseClick(view->editToggle(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->editingMode(); }, 20000));
    }

    void productionSheets(QuillmereApp& app)
    {
        MainWindow& window = app.window();
        auto* production = window.findChild<DazudadureView*>();
        ASSERT_TRUE(production && !production->currentLists().isEmpty());
        const QUuid list = production->currentLists().first().id;
        lookAtSheet("new list", [&] { production->requestCreateList(); });
        lookAtSheet("rename list", [&] { production->requestRename(list); });
        lookAtSheet("delete list", [&] { production->requestDeleteList(list); });
        lookAtSheet("merge lists", [&] { production->requestMerge(list); });
        lookAtSheet("title card", [&] { production->beginNewTitleCard(list); });
        lookAtSheet("diagram slide", [&] { production->beginNewDiagramSlide(list); });
        ASSERT_FALSE(production->currentItems().isEmpty());
        lookAtSheet("clip", [&] { production->editItem(production->currentItems().first().id); });
        lookAtSheet(
            "clip's diagram",
            [&] { production->openDiagramEditor({production->currentItems().first().id}); },
            [&](QWidget& sheet) {
                auto* diagram = sheet.findChild<PlayDiagramContextEditorView*>();
                ASSERT_TRUE(diagram);
                PlayDiagramContextEditorController& editor = diagram->controller();
                lookAtSheet("clip's new play", [&] { editor.showNewPlaySheet(true); });
                lookAtSheet("clip's copied start", [&] { editor.showCopyStartSheet(true); });
            });
        lookAtSheet("export clips", [&] { click(window, "export"); });
        lookAtSheet("send to tablet", [&] { click(window, "sendToiPadButton"); });

        production->openPreview(production->currentItems().first().id,
                                DazudadurePreviewClipAction::none);
        DazudadurePreviewView* preview = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                preview = production->findChild<DazudadurePreviewView*>();
                return preview && preview->isVisible();
            },
            20000));
        look("preview");
        DazudadurePreviewController& clip = preview->controller();
        lookAtSheet("detailed edit", [&] { clip.openDetailedEdit(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return clip.canOpenFreezeFrameEditor(); }, 20000));
        lookAtSheet("freeze frame", [&] { clip.openFreezeFrameEditor(); });
        lookAtSheet("preview export", [&] { clip.setShowingPreviewExport(true); });
        production->closePreview(std::nullopt);

        production->showCourtView(true);
        look("court view");
        auto* court = production->findChild<ProductionCourtPistaPanel*>();
        ASSERT_TRUE(court);
        lookAtSheet("court's new list", [&] { court->controller().beginNewListFromPista(); });
        // A mark that no clip holds opens in its in/out sheet.
        ASSERT_FALSE(app.appState().marks().isEmpty());
        Mark unlisted = app.appState().marks().first();
        unlisted.id = QUuid::createUuid();
        lookAtSheet("court's mark", [&] { court->controller().openMark(unlisted); });
        production->showCourtView(false);
        lookAtSheet("add clips", [&] { production->openAddClipsWindows(list); });
    }

    void diagramSheets(MainWindow& window, DiagramModeController& controller, QWidget& diagram)
    {
        lookAtSheet(
            "new play", [&] { click(window, "newPlayButton"); },
            [&](QWidget& sheet) {
                lookAtSheet("new group", [&] {
                    qobject_cast<NewPlayLibrarySheet*>(&sheet)->beginMetadataCreate(
                        PlayLibraryMetadataCatalog::Kind::group);
                });
            });
        ASSERT_FALSE(controller.fields().libraryEntries.isEmpty());
        const PlayLibraryEntry entry = controller.fields().libraryEntries.first();
        lookAtSheet("rename play", [&] { controller.requestLibraryEntryRename(entry); });
        lookAtSheet("send to playbook",
                    [&] { controller.operations()->requestSendLibraryEntriesToPlaybook({entry}); });
        lookAtSheet("delete plays",
                    [&] { controller.operations()->requestLibraryEntriesDeletion({entry}); });
        lookAtSheet("video export", [&] { controller.operations()->openVideoExportSheet(); });
        lookAtSheet(
            "catalogue", [&] { click(window, "playLibraryManage"); },
            [&](QWidget& sheet) {
                auto* manager = qobject_cast<PlayLibraryMetadataManagerSheet*>(&sheet);
                manager->selectKind(PlayLibraryMetadataCatalog::Kind::group);
                lookAtSheet("catalogue value",
                            [&] { manager->beginEdit(QStringLiteral("Ataque")); });
            });

        PlayDiagramEditorView* editor = diagram.findChild<PlayDiagramEditorView*>();
        ASSERT_TRUE(editor && editor->isVisible());
        lookAtSheet("text", [&] {
            QTest::mouseClick(editor->headerToolbar()->textButton(), Qt::LeftButton);
            QTest::mouseClick(editor->canvas(), Qt::LeftButton, {},
                              editor->canvas()->rect().center());
        });
        const Play play = editor->state().play();
        ASSERT_FALSE(play.steps.isEmpty() || play.steps.first().players.isEmpty());
        lookAtSheet("player", [&] {
            editor->state().playerEditSheetId = play.steps.first().players.first().id;
            editor->refresh();
        });
        lookAtSheet("step name", [&] {
            editor->state().renameStepIndex = 0;
            editor->refresh();
        });
        lookAtSheet("caption", [&] { editor->beginCaptionEdit(0); });
    }

    void organiserSheets(MainWindow& window, DiagramModeController& controller)
    {
        lookAtSheet("add plays", [&] { click(window, "organizeAddPlays"); });
        auto* organiser = window.findChild<PlayDiagramOrganizeView*>();
        ASSERT_TRUE(organiser);
        PlaybookOutlineEditor& outline = organiser->editor();
        const auto chapter = outline.selectedChapter();
        ASSERT_TRUE(chapter && !chapter->sections.isEmpty());
        lookAtSheet("rename section",
                    [&] { outline.presentRenameSection(chapter->id, chapter->sections.first()); });
        lookAtSheet("new playbook", [&] {
            controller.mutate(
                [](DiagramModeFields& f) { f.showingNewOrganizePlaybookSheet = true; });
        });
    }

    void editorSheets(MainWindow& window)
    {
        auto* editor = window.findChild<EditorView*>();
        ASSERT_TRUE(editor);
        lookAtSheet("editor productions", [&] { editor->setShowingProductionSelector(true); });
        lookAtSheet("editor export", [&] { editor->setShowingExportDialog(true); });
    }

    // Presses the marking panel's button of that title through its accessible element.
    static void pressPanelButton(const QString& title)
    {
        QWidget* window = MarkingMultiWindowManager::shared().windows().value(
            MarkingAuxiliaryWindowKind::buttonPanel);
        ASSERT_TRUE(window);
        QAccessibleInterface* canvas =
            QAccessible::queryAccessibleInterface(window->findChild<ButtonPanelCanvas*>());
        ASSERT_TRUE(canvas);
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* button = canvas->child(i);
            if (button->text(QAccessible::Name) == title && button->actionInterface()) {
                button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        }
        FAIL() << "no panel button " << title.toStdString();
    }

    // A click on the shown button of that name.
    static void click(QWidget& window, const char* name)
    {
        QAbstractButton* button = shownButton(window, name);
        ASSERT_TRUE(button) << "no button " << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Opens a sheet (or a window of its own) as `open` does, reads it and what `inside` opens
    // over it, and closes it as Escape does, or as `close` does for a sheet that Escape leaves
    // open.
    void lookAtSheet(const char* sheet, const std::function<void()>& open,
                     const std::function<void(QWidget&)>& inside = {},
                     const std::function<void()>& close = {})
    {
        SCOPED_TRACE(sheet);
        const QList<QWidget*> before = shownWindows();
        open();
        QPointer<QWidget> shown;
        const bool opened = QTest::qWaitFor(
            [&] {
                for (QWidget* window : shownWindows()) {
                    if (!before.contains(window))
                        shown = window;
                }
                return !shown.isNull();
            },
            20000);
        ASSERT_TRUE(opened) << sheet << " did not open";
        look(sheet);
        if (inside)
            inside(*shown);
        if (close)
            close();
        else if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
            dialog->reject();
        else if (shown)
            shown->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 20000))
            << sheet << " did not close";
    }

    // Once the screen's controls stand still (players loaded, windows and sheets laid out).
    void look(const char* screen)
    {
        EXPECT_TRUE(waitForSettledFrames([] { return controlsOnScreen().all; }, 400, 20000))
            << screen;
        for (const QString& control : controlsOnScreen().nameless)
            nameless << QLatin1String(screen) + QStringLiteral(": ") + control;
    }

    QString editorProject;
    QStringList nameless;
};

} // namespace

// Each language in a program of its own, started as the application starts: the tour leaves
// documents and settings behind that the other tests of this program do not expect.
class AccessibleNames : public ::testing::TestWithParam<const char*> {};

TEST_P(AccessibleNames, EveryControlOfEveryScreenAndSheetHasANameInTheInterfacesLanguage)
{
    if (qEnvironmentVariableIsSet(kLanguageVariable))
        GTEST_SKIP() << "the children run AccessibleNamesChild";
    // The tour opens the sheets one by one and waits for each to stand still: it takes longer
    // than most children.
    expectTestsPassInAChild(QStringLiteral("AccessibleNamesChild.*"),
                            {QByteArray(kLanguageVariable) + '=' + GetParam()}, 300000);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames, ::testing::Values("spanish", "english"));

// Runs only in the children of the test above, in the language it is given.
TEST_F(AccessibleNamesChild, TourOfEveryScreen)
{
    if (!qEnvironmentVariableIsSet(kLanguageVariable))
        GTEST_SKIP() << "runs in the children of "
                        "EveryControlOfEveryScreenAndSheetHasANameInTheInterfacesLanguage";
    UserDefaults::standard().setString(kLanguagePreferenceKey,
                                       qEnvironmentVariable(kLanguageVariable));
    // The accessibles the program installs for its scroll areas, item views and text fields.
    installScrollAreaAccessibility();
    installItemViewAccessibility();
    installTextEditAccessibility();
    installLineEditAccessibility();
    {
        QuillmereApp app;
        tour(app);
    }
    nameless.removeDuplicates();
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(u'\n').toStdString();
}
