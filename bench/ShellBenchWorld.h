#pragma once

// One window's world over a data folder, wired as the application wires it (its store, screen
// factory and marking workspace), with answers of no to every prompt, panel and link.

#include "app/AppMarkingWorkspace.h"
#include "app/AppProductionScreen.h"
#include "app/ContentView.h"
#include "app/OutsideFileImporters.h"
#include "app/Prompter.h"
#include "app/ShellWiFiTransfer.h"
#include "editor/EditorScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "ui/AppStateFileSelectionDocuments.h"
#include "ui/FileChooser.h"

#include <memory>

namespace shellbench {

class NoPrompter : public Prompter {
public:
    int ask(const PromptRequest&) override { return -1; }
};

class NoChooser : public FileChooser {
public:
    std::optional<QString> chooseToOpen(const OpenPanelRequest&) override { return {}; }
    std::optional<QString> chooseToSave(const SavePanelRequest&) override { return {}; }
};

class NoUrls : public UrlOpener {
public:
    bool openUrl(const QUrl&) override { return false; }
};

// A transfer that never advertises and never asks: the benches meet no tablet.
class IdleWiFiTransfer : public ShellWiFiTransfer {
public:
    using ShellWiFiTransfer::ShellWiFiTransfer;

    std::optional<WiFiPeerInvitation> pendingInvitation() const override { return std::nullopt; }
    std::optional<WiFiAnalysisConflictPrompt> pendingConflict() const override
    {
        return std::nullopt;
    }
    std::optional<WiFiReceivedAnalysisPrompt> receivedAnalysis() const override
    {
        return std::nullopt;
    }
    void startListening() override {}
    void stopListening() override {}
    bool isListening() const override { return false; }
    void respondToInvitation(bool) override {}
    void respondToConflict(bool) override {}
    void clearReceivedAnalysis() override {}
};

struct Shell {
    explicit Shell(const QString& root)
        : defaults(root + "/defaults.ini"),
          disk(root + "/data", root + "/internal", defaults, notifications)
    {
        defaults.setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), true);
    }

    // With `players`, the store and the editor screen play through them.
    void start(AppStatePlayerFactory* players = nullptr)
    {
        AppStateServices storeServices;
        storeServices.storage = &disk.storage;
        storeServices.userDefaults = &defaults;
        storeServices.notifications = &notifications;
        storeServices.playerFactory = players;
        store = std::make_unique<AppState>(storeServices);
        documents = std::make_unique<AppStateFileSelectionDocuments>(*store);
        presenters = std::make_shared<AppProductionScreenPresenters>(
            *store, disk.persistence, defaults, chooser, [] { return nullptr; }, players);
        screens = std::make_unique<AppScreenFactory>(presenters, players);
        if (players) {
            EditorScreenServices editorServices;
            editorServices.playerFactory = players;
            editorServices.persistence = &disk.persistence;
            screens->setEditorServices(editorServices);
        }
        services.store = store.get();
        services.persistence = &disk.persistence;
        services.defaults = &defaults;
        services.notifications = &notifications;
        services.prompter = &prompter;
        services.chooser = &chooser;
        services.urlOpener = &urls;
        services.wifiTransfer = &wifi;
        services.importers = &importers;
        services.screens = screens.get();
        services.documents = documents.get();
        services.makeMarking = [this]() -> std::unique_ptr<ShellMarking> {
            return std::make_unique<AppMarkingWorkspace>(*store, defaults, notifications);
        };
    }

    NotificationCenter notifications;
    UserDefaults defaults;
    StoreOnDisk disk;
    std::unique_ptr<AppState> store;
    std::unique_ptr<AppStateFileSelectionDocuments> documents;
    NoPrompter prompter;
    NoChooser chooser;
    NoUrls urls;
    IdleWiFiTransfer wifi;
    OutsideFileImporters importers;
    std::shared_ptr<AppProductionScreenPresenters> presenters;
    std::unique_ptr<AppScreenFactory> screens;
    ShellServices services;
};

} // namespace shellbench
