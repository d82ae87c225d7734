#include "buttonpanel/ButtonPropertyControls.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

CommitLineEdit::CommitLineEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &CommitLineEdit::commitIfEdited);
}

void CommitLineEdit::showValue(const QString& text)
{
    if (hasFocus() && QLineEdit::text() != m_shown)
        return; // the user is typing: the write comes on Return or focus-out
    m_shown = text;
    if (QLineEdit::text() != text) {
        const QSignalBlocker blocker(this);
        setText(text);
    }
}

void CommitLineEdit::commitIfEdited()
{
    const QString typed = text();
    if (typed == m_shown)
        return;
    m_shown = typed;
    emit committed(typed);
}

QLabel* inspectorCaption(const QString& key, QWidget* parent)
{
    return makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::subheadline),
                           uiColor(UiColor::secondary), false, parent);
}

QToolButton* inspectorCloseButton(const QString& tooltipKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(uiSymbolIcon(QStringLiteral("xmark.circle.fill")));
    if (button->icon().isNull())
        button->setText(QStringLiteral("×"));
    button->setToolTip(localizedAppString(tooltipKey));
    button->setAccessibleName(button->toolTip());
    return button;
}

QPushButton* inspectorDeleteButton(const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(localizedAppString(key), parent);
    applyButtonLook(button, UiButtonLook::borderedDestructive);
    return button;
}

QComboBox* shapePicker(QWidget* parent)
{
    auto* picker = new QComboBox(parent);
    picker->addItem(localizedAppString(QStringLiteral("marking.rectangulo")),
                    int(ButtonShape::roundedRect));
    picker->addItem(localizedAppString(QStringLiteral("marking.capsula")),
                    int(ButtonShape::capsule));
    picker->addItem(localizedAppString(QStringLiteral("marking.circulo")),
                    int(ButtonShape::circle));
    picker->setAccessibleName(localizedAppString(QStringLiteral("marking.forma")));
    return picker;
}

void showShape(QComboBox* picker, ButtonShape shape)
{
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(picker->findData(int(shape)));
}

ButtonShape shapeAt(const QComboBox* picker, int index)
{
    return ButtonShape(picker->itemData(index).toInt());
}
