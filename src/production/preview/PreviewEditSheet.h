#pragma once

#include <QDialog>

class DazudadurePreviewController;
class QLineEdit;
class QPlainTextEdit;

// A plain stand-in for the production screen's name and note sheet: the name (and, for one clip,
// the note) with Save and Cancel, stepping to the previous and next clip and the way to the
// detailed editor. It hands the texts as the user left them to the preview, which decides what
// is written. Window-modal, opened with open().
class PreviewEditSheet : public QDialog {
    Q_OBJECT
public:
    PreviewEditSheet(DazudadurePreviewController& controller, QWidget* parent);

    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* noteField() const { return m_note; }
    void save();
    void step(int offset);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finishWith(std::function<void()> action);

    DazudadurePreviewController& m_controller;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_note = nullptr;
    bool m_handled = false;
};
