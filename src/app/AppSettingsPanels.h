#pragma once

#include "settings/SettingsEnvironment.h"

class FileChooser;

// The preferences' open panels through the window's file chooser.
class AppSettingsPanels : public SettingsPanels {
public:
    explicit AppSettingsPanels(FileChooser& chooser) : m_chooser(chooser) {}
    std::optional<QString> chooseImage(const QString& title, const QString& message,
                                       const QStringList& nameFilters) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;

private:
    FileChooser& m_chooser;
};
