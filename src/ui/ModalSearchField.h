#pragma once

#include <QFrame>

class QLineEdit;
class QToolButton;

// A filter box for lists inside a dialog: a magnifying glass, a borderless text field and, while
// there is text, a clear button. The text belongs to the caller, who follows textChanged.
class ModalSearchField : public QFrame {
    Q_OBJECT
public:
    explicit ModalSearchField(const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_field; }
    QToolButton* clearButton() const { return m_clear; }

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_field;
    QToolButton* m_clear;
};
