#pragma once

#include "ui/KeyEventInfo.h"

class QKeyEvent;
class QWidget;

// One key-down as the marking keyboard decides on it: the key of the original layout and its
// characters, the window it went to and what kind of widget had the focus.
struct MarkingKeyPress {
    enum class Focus { other, textInput, itemView };

    KeyEventInfo info;
    QWidget* window = nullptr;
    Focus focus = Focus::other;

    // The press of a key event delivered to `receiver`, with the application's focus widget.
    static MarkingKeyPress fromEvent(const QKeyEvent& event, QWidget* receiver);

    bool is(PlatformKeyCode key) const { return isKey(info, key); }
    // Ctrl, Alt or Meta (Shift and Caps Lock do not count).
    bool hasControlOptionOrCommand() const { return info.command || info.option || info.control; }
    bool isArrow() const
    {
        return is(PlatformKeyCode::leftArrow) || is(PlatformKeyCode::rightArrow) ||
               is(PlatformKeyCode::downArrow) || is(PlatformKeyCode::upArrow);
    }
    QString lowerCharacters() const { return info.charactersIgnoringModifiers.toLower(); }
};
