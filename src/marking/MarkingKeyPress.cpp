#include "marking/MarkingKeyPress.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

MarkingKeyPress MarkingKeyPress::fromEvent(const QKeyEvent& event, QWidget* receiver)
{
    MarkingKeyPress press;
    press.info = keyEventInfo(event);
    press.window = receiver ? receiver->window() : nullptr;
    // The key goes to the receiver: the focus widget of its window.
    QWidget* focus = receiver ? receiver : QApplication::focusWidget();
    if (isTextInputFocused(focus))
        press.focus = Focus::textInput;
    else if (qobject_cast<QAbstractItemView*>(focus))
        press.focus = Focus::itemView;
    return press;
}
