#pragma once

#include "app/StandInScreens.h"
#include "editor/EditorScreen.h"
#include "production/ProductionScreenSheetPresenters.h"
#include "settings/SettingsEnvironment.h"

#include <memory>
#include <optional>

class FileChooser;
class QuillmereProfileSession;
class QuillmereWiFiTransferService;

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
    // The sheet sends through this service; without one the stand-in shows.
    void setWiFiTransferService(QuillmereWiFiTransferService* service) { m_wifi = service; }
    ModalSheet* makeSendToiPadSheet(std::function<void()> onClose, QWidget* parent) override;

private:
    AppState& m_appStore;
    FileChooser& m_chooser;
    QuillmereWiFiTransferService* m_wifi = nullptr;
};

// The window's screens: the production screen built over the store (its edits go to the store,
// the window's routing comes from the context), the projection and editor screens, the
// screens of subsystems still to come as stand-ins. `presenters` are the production screen's
// views of other subsystems; without them the screen shows stand-ins with the application's help button.
// The preferences and the first-run sheet work on `settings` (its store is the one handed to
// each sheet); without it they use the application's shared profile, catalogue and settings and
// offer no open panels.
class AppScreenFactory : public StandInScreenFactory {
public:
    explicit AppScreenFactory(std::shared_ptr<ProductionScreenPresenters> presenters = {},
                              AppStatePlayerFactory* playerFactory = nullptr);
    ~AppScreenFactory() override;

    void setSettingsEnvironment(const SettingsEnvironment& settings);

    QWidget* makeProductionScreen(const ProductionScreenContext& context, QWidget* parent) override;
    QWidget* makeReceivedAnalysisBanner(const QString& peerName, std::function<void()> onOpen,
                                        std::function<void()> onDismiss,
                                        QWidget* parent) override;
    QWidget* makeEditorScreen(AppState& store, const EditorScreenInputs& inputs,
                              QWidget* parent) override;
    ModalSheet* makeEditorSelectionModal(std::function<void(const QString& path)> onOpen,
                                         std::function<void()> onNew,
                                         std::function<void()> onCancel,
                                         QWidget* parent) override;

    // The editor's players and views of other subsystems; without them it previews nothing.
    void setEditorServices(EditorScreenServices services) { m_editorServices = std::move(services); }
    ModalSheet* makePreferencesSheet(AppState& store, QWidget* parent) override;
    ModalSheet* makeProfileSetupSheet(AppState& store, QWidget* parent) override;
    // The projection screen over the store, playing through the application's players.
    QWidget* makeProjectionScreen(AppState& store, const ProjectionScreenInputs& inputs,
                                  QWidget* parent) override;

private:
    SettingsEnvironment settingsFor(AppState& store);

    std::shared_ptr<ProductionScreenPresenters> m_presenters;
    EditorScreenServices m_editorServices;
    std::optional<SettingsEnvironment> m_settings;
    std::unique_ptr<QuillmereProfileSession> m_fallbackProfile;
    AppStatePlayerFactory* m_playerFactory = nullptr;
};
