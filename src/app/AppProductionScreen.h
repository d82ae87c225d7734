#pragma once

#include "app/StandInScreens.h"
#include "editor/EditorScreen.h"
#include "production/ProductionScreenSheetPresenters.h"

#include <memory>

class FileChooser;

// The production screen's views in the application: its own sheets over the store, the
// application's help button, and the open panels through the window's file chooser.
class AppProductionScreenPresenters : public ProductionScreenSheetPresenters {
public:
    AppProductionScreenPresenters(AppState& store, PersistenceManager& persistence,
                                  UserDefaults& defaults, FileChooser& chooser,
                                  std::function<QWidget*()> window,
                                  AppStatePlayerFactory* playerFactory);

    QWidget* makeHelpButton(QWidget* parent) override;
    QWidget* makePreferencesButton(QWidget* parent) override;
    void chooseProductionFile(const QString& startFolder,
                              std::function<void(std::optional<QString>)> completion) override;
    void chooseVideoFiles(std::function<void(QStringList)> completion) override;

private:
    AppState& m_appStore;
    FileChooser& m_chooser;
};

// The window's screens: the production screen built over the store (its edits go to the store,
// the window's routing comes from the context), the editor screen, the screens of subsystems
// still to come as stand-ins. `presenters` are the production screen's views of other
// subsystems; without them the screen shows stand-ins with the application's help button.
class AppScreenFactory : public StandInScreenFactory {
public:
    explicit AppScreenFactory(std::shared_ptr<ProductionScreenPresenters> presenters = {});
    ~AppScreenFactory() override;

    QWidget* makeProductionScreen(const ProductionScreenContext& context, QWidget* parent) override;
    QWidget* makeEditorScreen(AppState& store, const EditorScreenInputs& inputs,
                              QWidget* parent) override;
    ModalSheet* makeEditorSelectionModal(std::function<void(const QString& path)> onOpen,
                                         std::function<void()> onNew,
                                         std::function<void()> onCancel,
                                         QWidget* parent) override;

    // The editor's players and views of other subsystems; without them it previews nothing.
    void setEditorServices(EditorScreenServices services) { m_editorServices = std::move(services); }

private:
    std::shared_ptr<ProductionScreenPresenters> m_presenters;
    EditorScreenServices m_editorServices;
};
