#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/ContentController.h"
#include "app/ContentView.h"
#include "platform/Localization.h"
#include "platform/Updater.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "state/AppState.h"
#include "ui/UiAlerts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>

namespace {

// Quit answers from a window-modal sheet too, which holds the window's menu back: the sheets
// carry the one action, so that its key has one owner wherever it is pressed. An application-
// modal window still holds it back, as it does the menu.
class QuitFromSheets final : public QObject {
public:
    explicit QuitFromSheets(QAction* quit) : QObject(quit), m_quit(quit)
    {
        qApp->installEventFilter(this);
    }
    ~QuitFromSheets() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->windowModality() == Qt::WindowModal &&
            !window->actions().contains(m_quit))
            window->addAction(m_quit);
        return false;
    }

private:
    QAction* m_quit;
};

} // namespace

MainWindow::MainWindow(const ShellServices& services, Content content, QWidget* parent)
    : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillmere"));
    // A window manager cuts a title wider than its window in the middle.
    uiKeepEveryAlertTitleWhole();
    if (content == Content::now)
        setCentralWidget(new ContentView(m_services, this));
    buildMenus();
    resize(1280, 800);
    // The marking screen's video later: the window keeps its place when it arrives.
    PlayerSurface::prepareHostWindow(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this] { updateScenePhaseFromState(); });
}

void MainWindow::buildContent()
{
    if (content())
        return;
    auto* view = new ContentView(m_services, this);
    setCentralWidget(view);
    followContentScreen();
    // Shown now rather than by the layout's queued call: a child shown in a shown window lays
    // out the window's layouts on the spot, so the next paint has the whole content.
    view->show();
    // The counts come a few turns after the home is shown, so as not to hold a window up that
    // is waiting for its content; this one is on screen already, and its first frame, next,
    // shows them.
    if (view->controller().currentScreen() == ContentScreen::start)
        view->controller().refreshHomeStatisticsNow();
}

ContentView* MainWindow::content() const
{
    return qobject_cast<ContentView*>(centralWidget());
}

void MainWindow::buildMenus()
{
    // The menus of the content before, which clearing the bar leaves behind.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        menu->deleteLater();
    menuBar()->clear();
    QMenu* application = menuBar()->addMenu(QStringLiteral("Quillmere"));
    QAction* about =
        application->addAction(localizedAppString(QStringLiteral("app.acerca.de.quillmere")));
    about->setMenuRole(QAction::AboutRole);
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, [this] { showAboutQuillmere(this); });
    // Right after the application's information, as the update command always stands; the
    // updater's answer is read now, not observed.
    m_checkForUpdates =
        application->addAction(localizedAppString(QStringLiteral("sparkle.check.for.updates")));
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdatesAction"));
    m_checkForUpdates->setEnabled(Updater::shared().canCheckForUpdates());
    connect(m_checkForUpdates, &QAction::triggered, this,
            [] { Updater::shared().checkForUpdates(); });
    application->addSeparator();
    QAction* quit = application->addAction(localizedAppString(QStringLiteral("app.salir")));
    quit->setMenuRole(QAction::QuitRole);
    // Ctrl+Q as every Linux desktop binds it (the platform's binding is empty where Qt knows no
    // desktop: the tests' offscreen platform). The menu's keys answer from every window of the
    // program (the workspace's panels, the players' window), not only from this one.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    new QuitFromSheets(quit);

    // The video editor's projects, from the home screen as its card there.
    QMenu* file = menuBar()->addMenu(localizedAppString(QStringLiteral("app.menu.archivo")));
    m_openEditor =
        file->addAction(localizedAppString(QStringLiteral("app.menu.editor.de.video")));
    m_openEditor->setObjectName(QStringLiteral("openEditorAction"));
    m_openEditor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_openEditor->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_openEditor, &QAction::triggered, this, [this] {
        if (ContentView* view = content();
            view && view->controller().currentScreen() == ContentScreen::start)
            view->controller().setShowingEditorSelectionModal(true);
    });
    followContentScreen();
}

void MainWindow::followContentScreen()
{
    // Not from under the first-run sheet either, which leaves the window's menu usable.
    const auto update = [this] {
        ContentView* view = content();
        m_openEditor->setEnabled(view &&
                                 view->controller().currentScreen() == ContentScreen::start &&
                                 !m_services.store->isProfileSetupPresented());
    };
    if (ContentView* view = content())
        connect(&view->controller(), &ContentController::currentScreenChanged, m_openEditor,
                update);
    connect(m_services.store, &AppState::isProfileSetupPresentedChanged, m_openEditor, update);
    update();
}

void MainWindow::rebuildContent()
{
    ContentView::KeptSheets kept;
    if (ContentView* old = content()) {
        kept = old->releaseKeptSheets();
        old->tearDown();
    }
    // The old content is deleted later by the window; the new one starts from its initial state,
    // but for the sheets that follow the language on their own.
    setCentralWidget(new ContentView(m_services, this, kept));
    buildMenus();
}

void MainWindow::saveBeforeLeaving()
{
    if (ContentView* view = content())
        view->controller().saveForBackground();
}

void MainWindow::setScenePhase(ScenePhase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    if (ContentView* view = content())
        view->controller().handleScenePhaseChange(phase);
}

void MainWindow::updateScenePhaseFromState()
{
    if (isMinimized() || !isVisible() ||
        QGuiApplication::applicationState() == Qt::ApplicationHidden ||
        QGuiApplication::applicationState() == Qt::ApplicationSuspended)
        setScenePhase(ScenePhase::background);
    else if (isActiveWindow())
        setScenePhase(ScenePhase::active);
    else
        setScenePhase(ScenePhase::inactive);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange)
        updateScenePhaseFromState();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveBeforeLeaving();
    QMainWindow::closeEvent(event);
}
