#pragma once

#include "platform/Localization.h"
#include "settings/PreferencesSections.h"
#include "settings/SettingsEnvironment.h"
#include "ui/ModalSheet.h"

#include <QAbstractButton>
#include <QImage>
#include <QRect>

#include <optional>

class ExportPreferencesForm;
class ModalFooter;
class ModalHeader;
class OverlayStyleEditorForm;
class OverlayStylePreviewView;
class PreferencesTeamSection;
class QPushButton;
class SettingsSheetBody;

// One row of the sidebar: icon, title, and the accent fill while selected.
class QuillmerePreferencesSidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    QuillmerePreferencesSidebarRow(QuillmerePreferencesSection section, bool isSelected,
                                   QWidget* parent = nullptr);
    QuillmerePreferencesSection section() const { return m_section; }
    bool isSelectedRow() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuillmerePreferencesSection m_section;
    bool m_selected;
};

// The preferences: a sidebar of five sections beside the selected section, under a header and
// over a single Done button. Every section writes as the user changes it; nothing is saved on
// closing. On a change of the interface language the sheet shows itself again in the new
// language, keeping its section, its fields and the keyboard focus.
class QuillmerePreferencesSheet : public ModalSheet {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 220;
    static constexpr int overlayControlsWidth = 380;
    static constexpr int teamCrestSize = 80;

    QuillmerePreferencesSheet(const SettingsEnvironment& environment, QWidget* parent = nullptr);
    ~QuillmerePreferencesSheet() override;

    // The sheet takes the size its sections need, at most 0.9 of the screen's available size
    // (1152 x 720 without a screen).
    static QSize largestSize(const std::optional<QRect>& availableGeometry);
    // What the sections need, header, sidebar and footer included, no wider than `widthLimit`:
    // the widest's width, and the highest's height at that width.
    QSize contentSize(int widthLimit);

    QuillmerePreferencesSection selectedSection() const { return m_selectedSection; }
    void selectSection(QuillmerePreferencesSection section);
    void closeSheet();
    void reloadProfileFields();
    void pickTeamCrest();
    void removeTeamCrest();

    QuillmerePreferencesSidebarRow* sidebarRow(QuillmerePreferencesSection section) const;
    QWidget* sectionDetail() const { return m_detail; }
    ModalHeader* header() const { return m_header; }
    ModalFooter* footer() const { return m_footer; }
    PreferencesTeamSection* teamSection() const;
    OverlayStyleEditorForm* overlayForm() const;
    OverlayStylePreviewView* overlayPreview() const;
    ExportPreferencesForm* exportForm() const;
    QPushButton* updatesButton() const;
    // How often the team fields were read (the first reading included), for checks.
    int profileReloadCount() const { return m_profileReloads; }

    const QString& teamName() const { return m_teamName; }
    const std::optional<QImage>& teamCrestImage() const { return m_teamCrestImage; }
    const std::optional<QString>& teamCrestFileName() const { return m_teamCrestFileName; }

protected:
    void cancelFromKeyboard() override { closeSheet(); }

private:
    void rebuild();
    QWidget* makeBody();
    QWidget* makeSectionBody();
    QWidget* makeSidebar(QWidget* parent);
    QWidget* makeSectionDetail(QWidget* parent);
    void showSection();
    void teamNameEdited(const QString& text);
    void endTeamNameEdit();

    SettingsEnvironment m_env;
    QuillmerePreferencesSection m_selectedSection = QuillmerePreferencesSection::account;
    QString m_teamName;
    std::optional<QImage> m_teamCrestImage;
    std::optional<QString> m_teamCrestFileName;
    // The stored name when the current edit of the name field began; none between edits.
    std::optional<QString> m_nameEditStart;
    int m_profileReloads = 0;

    SettingsSheetBody* m_body = nullptr;
    ModalHeader* m_header = nullptr;
    ModalFooter* m_footer = nullptr;
    QWidget* m_detail = nullptr;
    QList<QuillmerePreferencesSidebarRow*> m_rows;
    // The content size measured in the language it was measured in.
    std::optional<QSize> m_contentSize;
    QuillmereLanguagePreference m_contentSizeLanguage = QuillmereLanguagePreference::spanish;
    int m_contentSizeWidthLimit = 0;
};
