#pragma once

#include <QString>

class QWidget;

// One key-down as the marking keyboard decides on it: the other platform's virtual key code of
// the physical key on a US layout, the typed characters, and where the key went.
struct MarkingKeyPress {
    // Virtual key codes of the keys the marking keyboard knows.
    enum Code : int {
        keyG = 5,
        keyH = 4,
        keyL = 37,
        keyJ = 38,
        keyK = 40,
        keyN = 45,
        keyM = 46,
        space = 49,
        escape = 53,
        leftArrow = 123,
        rightArrow = 124,
        downArrow = 125,
        upArrow = 126,
    };
    enum class Focus { other, textInput, itemView };

    int keyCode = -1; // -1: a key without a code
    QString characters;
    QString charactersIgnoringModifiers;
    bool isRepeat = false;
    bool hasControlOptionOrCommand = false; // Shift and Caps Lock do not count
    QWidget* window = nullptr;              // the window the key went to, if any
    Focus focus = Focus::other;

    bool isArrow() const { return keyCode >= leftArrow && keyCode <= upArrow; }
};
