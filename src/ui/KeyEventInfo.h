#pragma once

#include <QString>

#include <optional>

class QKeyEvent;
class QWidget;

// Virtual key codes of the original platform, which the screens' key handling is written in.
// Each names a physical key of a US keyboard.
enum class PlatformKeyCode : int {
    a = 0x00,
    s = 0x01,
    d = 0x02,
    f = 0x03,
    h = 0x04,
    g = 0x05,
    z = 0x06,
    x = 0x07,
    c = 0x08,
    v = 0x09,
    b = 0x0B,
    q = 0x0C,
    w = 0x0D,
    e = 0x0E,
    r = 0x0F,
    y = 0x10,
    t = 0x11,
    one = 0x12,
    two = 0x13,
    three = 0x14,
    four = 0x15,
    six = 0x16,
    five = 0x17,
    equal = 0x18,
    nine = 0x19,
    seven = 0x1A,
    minus = 0x1B,
    eight = 0x1C,
    zero = 0x1D,
    rightBracket = 0x1E,
    o = 0x1F,
    u = 0x20,
    leftBracket = 0x21,
    i = 0x22,
    p = 0x23,
    returnKey = 0x24,
    l = 0x25,
    j = 0x26,
    quote = 0x27,
    k = 0x28,
    semicolon = 0x29,
    backslash = 0x2A,
    comma = 0x2B,
    slash = 0x2C,
    n = 0x2D,
    m = 0x2E,
    period = 0x2F,
    tab = 0x30,
    space = 0x31,
    grave = 0x32,
    deleteKey = 0x33,
    escape = 0x35,
    keypadDecimal = 0x41,
    keypadMultiply = 0x43,
    keypadPlus = 0x45,
    keypadClear = 0x47,
    keypadDivide = 0x4B,
    keypadEnter = 0x4C,
    keypadMinus = 0x4E,
    keypadEquals = 0x51,
    keypad0 = 0x52,
    keypad1 = 0x53,
    keypad2 = 0x54,
    keypad3 = 0x55,
    keypad4 = 0x56,
    keypad5 = 0x57,
    keypad6 = 0x58,
    keypad7 = 0x59,
    keypad8 = 0x5B,
    keypad9 = 0x5C,
    f5 = 0x60,
    f6 = 0x61,
    f7 = 0x62,
    f3 = 0x63,
    f8 = 0x64,
    f9 = 0x65,
    f11 = 0x67,
    f13 = 0x69,
    f16 = 0x6A,
    f14 = 0x6B,
    f10 = 0x6D,
    f12 = 0x6F,
    f15 = 0x71,
    help = 0x72,
    home = 0x73,
    pageUp = 0x74,
    forwardDelete = 0x75,
    f4 = 0x76,
    end = 0x77,
    f2 = 0x78,
    pageDown = 0x79,
    f1 = 0x7A,
    leftArrow = 0x7B,
    rightArrow = 0x7C,
    downArrow = 0x7D,
    upArrow = 0x7E,
};

// A key press as the original platform's handlers read it.
struct KeyEventInfo {
    // The key code of the same physical key on a US layout; absent for keys without one.
    std::optional<int> keyCode;
    // The characters of the key as if no modifier but Shift were held ("a", "A", "1", "ñ");
    // special keys give the original platform's function-key characters (arrows U+F700...).
    QString charactersIgnoringModifiers;
    bool isARepeat = false;
    bool command = false; // Ctrl
    bool option = false;  // Alt
    bool shift = false;
    bool control = false; // Meta
};

KeyEventInfo keyEventInfo(const QKeyEvent& event);

// Whether a key code from a handler names `key`.
inline bool isKey(const KeyEventInfo& info, PlatformKeyCode key)
{
    return info.keyCode == int(key);
}

// Whether keyboard focus is in a text field or a spin box, where single-letter shortcuts must
// not fire. `focus` defaults to the application's focus widget.
bool isTextInputFocused(const QWidget* focus);
bool isTextInputFocused();
