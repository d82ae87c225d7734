#pragma once

#include "app/ContentTypes.h"
#include "app/ShellServices.h"

#include <QMainWindow>
#include <QPointer>

class ContentView;
class QAction;

// The application's one window: its content is a ContentView, built anew when the interface
// language changes while the store keeps its data. The window maps its own states to the
// phases the content saves on: minimised or hidden is the background; closing it saves like
// the background does.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `Content::later` leaves the window empty until buildContent(): the start shows the window
    // first, so that the window system maps it (and a window manager frames it) while the home
    // is built; its first frame is painted once both are done.
    enum class Content { now, later };
    explicit MainWindow(const ShellServices& services, Content content = Content::now,
                        QWidget* parent = nullptr);

    // Makes the content if there is none yet, shown and laid out at once in a shown window.
    void buildContent();

    ContentView* content() const;
    // Tears the shown content down and builds a fresh one from its initial state.
    void rebuildContent();
    // The background step's save, for the window closing and the application quitting.
    void saveBeforeLeaving();
    void setScenePhase(ScenePhase phase);
    ScenePhase scenePhase() const { return m_phase; }
    QAction* checkForUpdatesAction() const { return m_checkForUpdates; }
    // Opens the editor's project picker; enabled on the home screen.
    QAction* openEditorAction() const { return m_openEditor; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // Keeps the commands that act on one screen enabled on it only.
    void followContentScreen();
    void updateScenePhaseFromState();

    ShellServices m_services;
    ScenePhase m_phase = ScenePhase::active;
    QAction* m_checkForUpdates = nullptr;
    QAction* m_openEditor = nullptr;
};
