#pragma once

#include "ui/ModalSheet.h"

#include <QString>

#include <functional>
#include <optional>

class ModalFooter;
class QPlainTextEdit;

// The sheets in which many buttons, systems or players are typed, one per line. The draft text
// belongs to the host: the sheet reports every edit through onTextChanged and shows what the
// host sets with setText. The sheets never close themselves; the host dismisses them.

// The multi-line editor of both sheets: monospaced, padded, rounded and outlined.
QPlainTextEdit* makeBulkTextEditor(const QString& name, QWidget* parent);

class BulkEditButtonsSheet : public ModalSheet {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& text)> onTextChanged;
        std::function<void()> onRellenarDesdeBotonera;
        std::function<void()> onApply;
        std::function<void()> onCancel;
    };

    BulkEditButtonsSheet(const QString& text, Actions actions, QWidget* parent = nullptr);

    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_editor; }
    ModalFooter* footer() const { return m_footer; }

protected:
    void cancelFromKeyboard() override;

private:
    Actions m_actions;
    QPlainTextEdit* m_editor = nullptr;
    ModalFooter* m_footer = nullptr;
};

class BulkPickerTextSheet : public ModalSheet {
    Q_OBJECT
public:
    struct Config {
        QString title; // localisation keys of the header
        QString subtitle;
        QString text;
        std::function<void(const QString& text)> onTextChanged;
        std::optional<QString> secondaryButtonTitle;
        std::function<void()> onSecondary;
        std::function<void()> onApply;
        std::function<void()> onCancel;
    };

    explicit BulkPickerTextSheet(Config config, QWidget* parent = nullptr);

    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_editor; }
    ModalFooter* footer() const { return m_footer; }

protected:
    void cancelFromKeyboard() override;

private:
    void updateApply();

    Config m_config;
    QPlainTextEdit* m_editor = nullptr;
    ModalFooter* m_footer = nullptr;
};
