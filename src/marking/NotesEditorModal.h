#pragma once

#include "ui/ModalSheet.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

// The sheet in which the note of one action is written. It edits a copy of the note and writes
// it back only on saving; it never closes itself: its presenter closes it from `onSave` and
// `onCancel`. Return in the field and Ctrl+Return save; Ctrl+Escape (and Escape) cancel.
class NotesEditorModal : public ModalSheet {
    Q_OBJECT
public:
    struct Binding {
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };

    NotesEditorModal(Binding note, std::function<void()> onSave, std::function<void()> onCancel,
                     QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    void save();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void cancelFromKeyboard() override { cancel(); }

private:
    Binding m_note;
    std::function<void()> m_onSave;
    std::function<void()> m_onCancel;
    QLineEdit* m_field;
    QPushButton* m_cancel;
    QPushButton* m_save;
};
