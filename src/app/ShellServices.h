#pragma once

#include "app/ShellScreenFactory.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class FileSelectionDocumentStore;
class FileChooser;
class NotificationCenter;
class PersistenceManager;
class Prompter;
class ShellImporters;
class ShellMarking;
class ShellWiFiTransfer;
class UrlOpener;
class UserDefaults;

// Delays of the window's deferred steps, in one place so tests can shorten them.
struct ShellTimings {
    // From choosing a panel in the library to the prompt offering it.
    int usePromptDelayMs = 350;
};

// Everything a window content is built on. The application makes these once and keeps them
// while contents come and go (a language change builds a new content over the same store).
struct ShellServices {
    AppState* store = nullptr;
    PersistenceManager* persistence = nullptr;
    UserDefaults* defaults = nullptr;
    NotificationCenter* notifications = nullptr;
    Prompter* prompter = nullptr;
    FileChooser* chooser = nullptr;
    UrlOpener* urlOpener = nullptr;
    ShellWiFiTransfer* wifiTransfer = nullptr;
    ShellImporters* importers = nullptr;
    ShellScreenFactory* screens = nullptr;
    // The store's document operations: rename and delete analyses and productions.
    FileSelectionDocumentStore* documents = nullptr;
    // A new marking workspace for each content.
    std::function<std::unique_ptr<ShellMarking>()> makeMarking;
    // Recomputes which video plays each item of the open production and answers the videos
    // that can't be found (the store's refreshProductionVideoResolution).
    std::function<QList<MissingVideoPair>(const std::optional<MissingVideoPair>& focus)>
        refreshProductionVideoResolution;
    // Applies the user's replacement files for missing videos (the store's relinkMissingVideos).
    std::function<void(const QList<std::pair<QUuid, QString>>& replacements)> relinkMissingVideos;
    // The support address of this build; empty when it has none.
    QString supportEmail;
    ShellTimings timings;
};
