#pragma once

#include "storage/StoreSettingsRecords.h"

#include <QWidget>

#include <functional>

class ElidedLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingsPanels;
class SettingsSelectableCard;

// The export defaults: mode cards, the video format, the texts written over the picture and the
// destination folder. Every control writes the whole record through `write`; setPreferences
// shows a record without writing it.
class ExportPreferencesForm : public QWidget {
    Q_OBJECT
public:
    ExportPreferencesForm(const ExportPreferences& preferences,
                          std::function<void(const ExportPreferences&)> write,
                          SettingsPanels* panels, QWidget* parent = nullptr);

    void setPreferences(const ExportPreferences& preferences);
    const ExportPreferences& preferences() const { return m_preferences; }
    // The folder panel: starts at the resolved folder; a chosen folder's path is stored as is.
    void chooseDestinationFolder();

    SettingsSelectableCard* modeCard(ExportMode mode) const;
    QComboBox* resolutionMenu() const { return m_resolution; }
    QComboBox* bitrateMenu() const { return m_bitrate; }
    QCheckBox* toggle(const QString& objectName) const;
    QWidget* summaryRow() const { return m_summary; }
    QStringList summaryTexts() const;
    QLabel* folderName() const { return m_folderName; }
    ElidedLabel* folderPath() const { return m_folderPath; }

private:
    void change(const std::function<void(ExportPreferences&)> &edit);
    QCheckBox* addToggle(QVBoxLayout* layout, const char* key, const QString& name,
                         bool ExportPreferences::*field);
    void showPreferences();
    void rebuildModeCards();
    void rebuildSummary();

    ExportPreferences m_preferences;
    std::function<void(const ExportPreferences&)> m_write;
    SettingsPanels* m_panels;
    QVBoxLayout* m_modeLayout = nullptr;
    QList<SettingsSelectableCard*> m_modeCards;
    QComboBox* m_resolution = nullptr;
    QComboBox* m_bitrate = nullptr;
    QList<std::pair<QCheckBox*, bool ExportPreferences::*>> m_toggles;
    QVBoxLayout* m_formatLayout = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_folderName = nullptr;
    ElidedLabel* m_folderPath = nullptr;
};
