#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class AppState;
class NotificationCenter;
class PlayLibraryMetadataCatalog;
class QuillmereLanguageSettings;
class QuillmereProfileSession;
class UserDefaults;

// The open panels of the preferences and the first-run sheet: a crest image and an export
// folder. Each answers a path, or none when the user cancels. The application answers with its
// file dialogs; tests with a script.
class SettingsPanels {
public:
    virtual ~SettingsPanels() = default;
    virtual std::optional<QString> chooseImage(const QString& title, const QString& message,
                                               const QStringList& nameFilters) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title,
                                                const QString& startFolder) = 0;
};

// What both sheets work on.
struct SettingsEnvironment {
    AppState* store = nullptr;
    QuillmereProfileSession* profile = nullptr;
    PlayLibraryMetadataCatalog* catalog = nullptr;
    QuillmereLanguageSettings* language = nullptr;
    NotificationCenter* notifications = nullptr;
    UserDefaults* defaults = nullptr;
    SettingsPanels* panels = nullptr;
};

// The crest's open panel, then the store's copy of the chosen file: true when a crest was stored.
bool chooseAndSaveTeamCrest(const SettingsEnvironment& environment);
