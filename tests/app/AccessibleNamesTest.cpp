#include "AppOnScreen.h"

#include "app/ContentController.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/DiagramModeView.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "model/PlaybookDocument.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "support/ChildTestRun.h"
#include "support/SettledFrames.h"
#include "support/TestVideos.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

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
        Play play;
        play.id = QUuid::createUuid();
        play.name = QStringLiteral("Cuernos");
        play.group = QStringLiteral("Ataque");
        PlayStep step = PlayStep::makeEmpty();
        step.players.append({QUuid::createUuid(), QStringLiteral("1"), 0.5, 0.6, true});
        play.steps = {step, step};
        play.createdAt = play.updatedAt = Date{1000.0};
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

    // Walks the screens as a coach reaches them, noting each screen's nameless controls.
    void tour(QuillmereApp& app)
    {
        MainWindow& window = app.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ContentController& controller = window.content()->controller();
        const auto screenShows = [&](ContentScreen screen) {
            return QTest::qWaitFor([&] { return controller.currentScreen() == screen; }, 20000);
        };
        look("home");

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

        controller.goToProductionFromMarking();
        ASSERT_TRUE(screenShows(ContentScreen::production));
        look("production");

        controller.openProjectionFromProduction();
        ASSERT_TRUE(screenShows(ContentScreen::projection));
        look("projection");

        controller.setCurrentScreen(ContentScreen::diagram);
        ASSERT_TRUE(screenShows(ContentScreen::diagram));
        look("diagram");
        auto* diagram = qobject_cast<DiagramModeView*>(window.content()->currentScreenWidget());
        ASSERT_TRUE(diagram);
        diagram->controller().setWorkspaceMode(DiagramWorkspaceMode::organize);
        look("organiser");
        diagram->controller().setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook);
        look("export");

        controller.setCurrentScreen(ContentScreen::start);
        ASSERT_TRUE(screenShows(ContentScreen::start));
        controller.openEditorProject(editorProject);
        ASSERT_TRUE(screenShows(ContentScreen::editor));
        look("editor");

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
TEST(AccessibleNames, EveryControlOfEveryScreenHasANameInTheInterfacesLanguage)
{
    if (qEnvironmentVariableIsSet(kLanguageVariable))
        GTEST_SKIP() << "the children run AccessibleNamesChild";
    for (const char* language : {"spanish", "english"}) {
        SCOPED_TRACE(language);
        expectTestsPassInAChild(QStringLiteral("AccessibleNamesChild.*"),
                                {QByteArray(kLanguageVariable) + '=' + language});
    }
}

// Runs only in the children of the test above, in the language it is given.
TEST_F(AccessibleNamesChild, TourOfEveryScreen)
{
    if (!qEnvironmentVariableIsSet(kLanguageVariable))
        GTEST_SKIP()
            << "runs in the children of EveryControlOfEveryScreenHasANameInTheInterfacesLanguage";
    UserDefaults::standard().setString(kLanguagePreferenceKey,
                                       qEnvironmentVariable(kLanguageVariable));
    {
        QuillmereApp app;
        tour(app);
    }
    nameless.removeDuplicates();
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(u'\n').toStdString();
}
