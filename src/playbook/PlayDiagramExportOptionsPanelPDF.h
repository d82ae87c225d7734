#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QWidget>

#include <functional>

class PlayDiagramExportDisclosure;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The five sub-sections of the PDF options and the summary line under them. Controls show the
// bound settings; their values are set with signals blocked, so only a change the user makes
// reaches the actions: the preset picker asks for its bundle, every other control hands the
// edited settings on to be marked custom, and a typed logo path keeps the preset.
// Controls are named "pdf.<field>" (the break rules, toggles and pickers alike).
class PlayDiagramPDFOptionsSections : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        UiBinding<PlayDiagramPDFExportSettings> settings;
        std::function<void(PlayDiagramPDFExportPreset)> onPreset;
        std::function<void(const PlayDiagramPDFExportSettings&)> onEdit;
        std::function<void(const PlayDiagramPDFExportSettings&)> onLogoTyped;
        std::function<void()> onBrowseLogo;
    };

    explicit PlayDiagramPDFOptionsSections(Actions actions, QWidget* parent = nullptr);

    void refresh();
    void expandAll();
    // 0 print settings, 1 page, 2 play, 3 design, 4 included pages.
    PlayDiagramExportDisclosure* subsection(int index) const { return m_sections.value(index); }
    QComboBox* presetPicker() const { return m_preset; }
    QLineEdit* customTitleField() const { return m_customTitle; }
    QLineEdit* subtitleField() const { return m_subtitle; }
    QComboBox* numberPositionPicker() const { return m_numberPosition; }
    QLineEdit* logoField() const { return m_logo; }
    QPushButton* browseButton() const { return m_browse; }
    QLabel* logoHint() const { return m_logoHint; }
    QLabel* tableOfContentsNote() const { return m_tocNote; }
    QLabel* summaryLine() const { return m_summary; }
    QCheckBox* toggle(bool PlayDiagramPDFExportSettings::*field) const;
    QList<QCheckBox*> breakRuleToggles() const;

private:
    struct Toggle {
        bool PlayDiagramPDFExportSettings::*field;
        QCheckBox* box;
    };

    PlayDiagramExportDisclosure* addSection(const char* titleKey, int spacing);
    QCheckBox* addToggle(QWidget* section, const char* key, const char* name,
                         bool PlayDiagramPDFExportSettings::*field);
    QComboBox* addIntPicker(QWidget* owner, const char* name,
                            int PlayDiagramPDFExportSettings::*field, int last);
    void buildPageSection();
    void buildPlaySection();
    void buildDesignSection();
    void buildIncludedPagesSection();
    void edit(const std::function<void(PlayDiagramPDFExportSettings&)>& change);

    Actions m_actions;
    QList<PlayDiagramExportDisclosure*> m_sections;
    QList<Toggle> m_toggles;
    QList<std::pair<int PlayDiagramPDFExportSettings::*, QComboBox*>> m_counts;
    QComboBox* m_preset = nullptr;
    QComboBox* m_titleMode = nullptr;
    QLineEdit* m_customTitle = nullptr;
    QLineEdit* m_subtitle = nullptr;
    QComboBox* m_numberPosition = nullptr;
    QLineEdit* m_logo = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_logoHint = nullptr;
    QComboBox* m_ballStyle = nullptr;
    QLabel* m_tocNote = nullptr;
    QLabel* m_summary = nullptr;
};
