#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// A text field that writes once, on Return or when it loses the focus, and only when its text
// changed since the value was last shown; refreshing never overwrites what is being typed.
class CommitLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CommitLineEdit(QWidget* parent = nullptr);

    // Shows a value of the model (kept while the field has the focus and was edited).
    void showValue(const QString& text);
    // Writes a pending edit now.
    void commitIfEdited();

signals:
    void committed(const QString& text);

private:
    QString m_shown;
};

// Small pieces of both inspectors.
QLabel* inspectorCaption(const QString& key, QWidget* parent);
QToolButton* inspectorCloseButton(const QString& tooltipKey, QWidget* parent);
QPushButton* inspectorDeleteButton(const QString& key, QWidget* parent);

// A menu picker of the three shapes.
QComboBox* shapePicker(QWidget* parent);
void showShape(QComboBox* picker, ButtonShape shape);
ButtonShape shapeAt(const QComboBox* picker, int index);
