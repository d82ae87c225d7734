#pragma once

#include "platform/Localization.h"
#include "settings/SettingsEnvironment.h"
#include "ui/ModalSheet.h"

#include <QImage>

#include <optional>

class CrestPreview;
class QLineEdit;
class QPushButton;
class SettingsSelectableCard;
class SettingsSheetBody;

// The first-run sheet: the interface language, the team's name and its crest. It cannot be
// dismissed (Escape and Return do nothing) until Continue has stored a name that is not blank,
// registered it as a team and marked the first run as done. A change of language shows it again
// in the new language with the typed name and the focus kept.
//
// Quitting works beside it, and the next start shows it again: it does not block its window by
// modality (which would swallow the window's menu, its Quit shortcut and its close button), the
// content under it is disabled instead (ContentView), Ctrl+Q on the sheet quits, the
// application's closing of its windows closes it, and the window manager's closing of it quits.
class QuillmereProfileSetupSheet : public ModalSheet {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 520;
    static constexpr int sheetHeight = 560;

    QuillmereProfileSetupSheet(const SettingsEnvironment& environment, QWidget* parent = nullptr);
    ~QuillmereProfileSetupSheet() override;

    bool canContinue() const { return !m_teamName.trimmed().isEmpty(); }
    void completeSetup();
    void chooseCrestImage();
    void removeCrest();
    void reloadCrest();

    const QString& teamName() const { return m_teamName; }
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* continueButton() const { return m_continue; }
    QPushButton* uploadButton() const { return m_upload; }
    QPushButton* removeButton() const { return m_remove; } // null while no crest is stored
    CrestPreview* crestPreview() const { return m_preview; }
    QString crestCaptionText() const { return m_captionText; }
    SettingsSelectableCard* languageCard(QuillmereLanguagePreference option) const;

    void setVisible(bool visible) override;

protected:
    // No key dismisses this sheet.
    void cancelFromKeyboard() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    void rebuild();
    QWidget* makeBody();
    QWidget* makeLanguageBlock(QWidget* parent);
    QWidget* makeCrestBlock(QWidget* parent);

    SettingsEnvironment m_env;
    QString m_teamName;
    std::optional<QImage> m_teamCrestImage;
    std::optional<QString> m_teamCrestFileName;
    QString m_captionText;

    SettingsSheetBody* m_body = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_upload = nullptr;
    QPushButton* m_remove = nullptr;
    CrestPreview* m_preview = nullptr;
    QList<SettingsSelectableCard*> m_languageCards;
};
