#pragma once

#include "app/ShellScreenFactory.h"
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
    // The sheet sends through this service; until it is set (it comes once the computer's key
    // is read) the sheet finds no tablet.
    void setWiFiTransferService(QuillmereWiFiTransferService* service) { m_wifi = service; }
    // There will be no service: the sheet says why (a text of the interface).
    void setWiFiTransferUnavailable(const QString& why) { m_wifiUnavailable = why; }
    ModalSheet* makeSendToiPadSheet(std::function<void()> onClose, QWidget* parent) override;

private:
    AppState& m_appStore;
    FileChooser& m_chooser;
    QuillmereWiFiTransferService* m_wifi = nullptr;
    QString m_wifiUnavailable;
};

// The window's screens and sheets: the production screen built over the store (its edits go to
// the store, the window's routing comes from the context) with `presenters` as its views of other
// subsystems, the diagram, projection and editor screens, and the sheets the window presents.
// The preferences and the first-run sheet work on `settings` (its store is the one handed to
// each sheet); without it they use the application's shared profile, catalogue and settings and
// offer no open panels.
class AppScreenFactory : public ShellScreenFactory {
public:
    explicit AppScreenFactory(std::shared_ptr<ProductionScreenPresenters> presenters,
                              AppStatePlayerFactory* playerFactory = nullptr);
    ~AppScreenFactory() override;

    void setSettingsEnvironment(const SettingsEnvironment& settings);

    QWidget* makeProductionScreen(const ProductionScreenContext& context, QWidget* parent) override;
    QWidget* makeReceivedAnalysisBanner(const QString& peerName, std::function<void()> onOpen,
                                        std::function<void()> onDismiss,
                                        QWidget* parent) override;
    QWidget* makeEditorScreen(AppState& store, const EditorScreenInputs& inputs,
                              QWidget* parent) override;
    ModalSheet* makeEditorSelectionModal(PersistenceManager& persistence,
                                         std::function<void(const QString& path)> onOpen,
                                         std::function<void()> onNew,
                                         std::function<void()> onCancel,
                                         QWidget* parent) override;
    QWidget* makeDiagramScreen(AppState& store, std::function<void()> onBack,
                               QWidget* parent) override;
    ModalSheet*
    makeButtonLayoutSelectionModal(AppState& store, PersistenceManager& persistence,
                                   std::function<void(const QString& layoutName)> onSelect,
                                   QWidget* parent) override;
    ModalSheet* makeButtonLayoutUsePromptModal(const QString& layoutName,
                                               std::function<void()> onUse,
                                               std::function<void()> onSkip,
                                               QWidget* parent) override;
    ModalSheet* makeMergeProductionsModal(PersistenceManager& persistence,
                                          std::function<void(const QStringList& paths)> onConfirm,
                                          std::function<void()> onCancel, QWidget* parent) override;
    ModalSheet* makeProductionNameModal(const QStringList& existingNames,
                                        std::function<void(const QString& name)> onConfirm,
                                        std::function<void()> onCancel, QWidget* parent) override;
    QWidget* makeMissingProductionVideosModal(
        const QList<MissingVideoPair>& missing,
        std::function<void(const QList<std::pair<QUuid, QString>>& replacements)> onApply,
        std::function<void()> onClose, QWidget* parent) override;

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
