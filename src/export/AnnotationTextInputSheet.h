#pragma once

#include "ui/ModalSheet.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The sheet in which the text of an annotation is typed. One class serves both editors:
// - the annotation layer's form: a title (key or literal), "editor.escribe.aqui", Cancel and
//   "app.guardar"; Save hands over the text as typed and is disabled while the text is blank of
//   spaces and tabs;
// - the freeze-frame editor's form: "editor.texto.de.la.anotacion", "editor.escribir.texto",
//   Cancel and "editor.anadir"; the text belongs to the editor, which hears every edit, and Add is
//   disabled while the text is blank of white space and line breaks.
// Return in the field confirms as the confirm button does; Escape and closing the window count
// as Cancel. Each button runs its callback before the sheet closes, once: a sheet answers once.
class AnnotationTextInputSheet : public ModalSheet {
    Q_OBJECT
public:
    static AnnotationTextInputSheet* annotationSheet(QWidget* parent, const QString& title,
                                                     const QString& initialText,
                                                     std::function<void(const QString&)> onSave);
    static AnnotationTextInputSheet* editorSheet(QWidget* parent, const QString& text,
                                                 std::function<void(const QString&)> onTextChanged,
                                                 std::function<void()> onAdd,
                                                 std::function<void()> onCancel);

    QString text() const;
    // As if typed.
    void setText(const QString& text);
    bool canConfirm() const;

    QLabel* titleLabel() const { return m_title; }
    QLineEdit* textField() const { return m_field; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

    void confirm();
    void cancel();

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    enum class BlankRule { spacesAndTabs, whiteSpaceAndLineBreaks };
    struct Texts {
        QString title;
        QString placeholder;
        QString confirmTitle;
        int width = 360;
        int fieldWidth = 0; // 0: the whole width
        BlankRule blankRule = BlankRule::spacesAndTabs;
    };
    AnnotationTextInputSheet(QWidget* parent, const Texts& texts, const QString& initialText);
    void refresh();

    BlankRule m_blankRule;
    bool m_answered = false;
    QLabel* m_title = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
    std::function<void(const QString&)> m_onSave;
    std::function<void(const QString&)> m_onTextChanged;
    std::function<void()> m_onAdd;
    std::function<void()> m_onCancel;
};
