#include "ui/KeyEventInfo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

using K = PlatformKeyCode;

// Qt key values, with the shifted symbols of a US keyboard folded onto their key.
const QHash<int, K>& mainKeys()
{
    static const QHash<int, K> keys = {
        {Qt::Key_A, K::a},
        {Qt::Key_B, K::b},
        {Qt::Key_C, K::c},
        {Qt::Key_D, K::d},
        {Qt::Key_E, K::e},
        {Qt::Key_F, K::f},
        {Qt::Key_G, K::g},
        {Qt::Key_H, K::h},
        {Qt::Key_I, K::i},
        {Qt::Key_J, K::j},
        {Qt::Key_K, K::k},
        {Qt::Key_L, K::l},
        {Qt::Key_M, K::m},
        {Qt::Key_N, K::n},
        {Qt::Key_O, K::o},
        {Qt::Key_P, K::p},
        {Qt::Key_Q, K::q},
        {Qt::Key_R, K::r},
        {Qt::Key_S, K::s},
        {Qt::Key_T, K::t},
        {Qt::Key_U, K::u},
        {Qt::Key_V, K::v},
        {Qt::Key_W, K::w},
        {Qt::Key_X, K::x},
        {Qt::Key_Y, K::y},
        {Qt::Key_Z, K::z},
        {Qt::Key_1, K::one},
        {Qt::Key_Exclam, K::one},
        {Qt::Key_2, K::two},
        {Qt::Key_At, K::two},
        {Qt::Key_3, K::three},
        {Qt::Key_NumberSign, K::three},
        {Qt::Key_4, K::four},
        {Qt::Key_Dollar, K::four},
        {Qt::Key_5, K::five},
        {Qt::Key_Percent, K::five},
        {Qt::Key_6, K::six},
        {Qt::Key_AsciiCircum, K::six},
        {Qt::Key_7, K::seven},
        {Qt::Key_Ampersand, K::seven},
        {Qt::Key_8, K::eight},
        {Qt::Key_Asterisk, K::eight},
        {Qt::Key_9, K::nine},
        {Qt::Key_ParenLeft, K::nine},
        {Qt::Key_0, K::zero},
        {Qt::Key_ParenRight, K::zero},
        {Qt::Key_Minus, K::minus},
        {Qt::Key_Underscore, K::minus},
        {Qt::Key_Equal, K::equal},
        {Qt::Key_Plus, K::equal},
        {Qt::Key_BracketLeft, K::leftBracket},
        {Qt::Key_BraceLeft, K::leftBracket},
        {Qt::Key_BracketRight, K::rightBracket},
        {Qt::Key_BraceRight, K::rightBracket},
        {Qt::Key_Backslash, K::backslash},
        {Qt::Key_Bar, K::backslash},
        {Qt::Key_Semicolon, K::semicolon},
        {Qt::Key_Colon, K::semicolon},
        {Qt::Key_Ntilde, K::semicolon},
        {Qt::Key_Apostrophe, K::quote},
        {Qt::Key_QuoteDbl, K::quote},
        {Qt::Key_Comma, K::comma},
        {Qt::Key_Less, K::comma},
        {Qt::Key_Period, K::period},
        {Qt::Key_Greater, K::period},
        {Qt::Key_Slash, K::slash},
        {Qt::Key_Question, K::slash},
        {Qt::Key_QuoteLeft, K::grave},
        {Qt::Key_AsciiTilde, K::grave},
        {Qt::Key_Return, K::returnKey},
        {Qt::Key_Enter, K::keypadEnter},
        {Qt::Key_Tab, K::tab},
        {Qt::Key_Backtab, K::tab},
        {Qt::Key_Space, K::space},
        {Qt::Key_Backspace, K::deleteKey},
        {Qt::Key_Escape, K::escape},
        {Qt::Key_Delete, K::forwardDelete},
        {Qt::Key_Help, K::help},
        {Qt::Key_Home, K::home},
        {Qt::Key_End, K::end},
        {Qt::Key_PageUp, K::pageUp},
        {Qt::Key_PageDown, K::pageDown},
        {Qt::Key_Left, K::leftArrow},
        {Qt::Key_Right, K::rightArrow},
        {Qt::Key_Up, K::upArrow},
        {Qt::Key_Down, K::downArrow},
        {Qt::Key_Clear, K::keypadClear},
        {Qt::Key_F1, K::f1},
        {Qt::Key_F2, K::f2},
        {Qt::Key_F3, K::f3},
        {Qt::Key_F4, K::f4},
        {Qt::Key_F5, K::f5},
        {Qt::Key_F6, K::f6},
        {Qt::Key_F7, K::f7},
        {Qt::Key_F8, K::f8},
        {Qt::Key_F9, K::f9},
        {Qt::Key_F10, K::f10},
        {Qt::Key_F11, K::f11},
        {Qt::Key_F12, K::f12},
        {Qt::Key_F13, K::f13},
        {Qt::Key_F14, K::f14},
        {Qt::Key_F15, K::f15},
        {Qt::Key_F16, K::f16},
    };
    return keys;
}

const QHash<int, K>& keypadKeys()
{
    static const QHash<int, K> keys = {
        {Qt::Key_0, K::keypad0},
        {Qt::Key_1, K::keypad1},
        {Qt::Key_2, K::keypad2},
        {Qt::Key_3, K::keypad3},
        {Qt::Key_4, K::keypad4},
        {Qt::Key_5, K::keypad5},
        {Qt::Key_6, K::keypad6},
        {Qt::Key_7, K::keypad7},
        {Qt::Key_8, K::keypad8},
        {Qt::Key_9, K::keypad9},
        {Qt::Key_Period, K::keypadDecimal},
        {Qt::Key_Comma, K::keypadDecimal},
        {Qt::Key_Asterisk, K::keypadMultiply},
        {Qt::Key_Plus, K::keypadPlus},
        {Qt::Key_Minus, K::keypadMinus},
        {Qt::Key_Slash, K::keypadDivide},
        {Qt::Key_Equal, K::keypadEquals},
        {Qt::Key_Enter, K::keypadEnter},
        {Qt::Key_Return, K::keypadEnter},
        {Qt::Key_Clear, K::keypadClear},
    };
    return keys;
}

// The original platform's characters of keys that type none.
const QHash<int, char16_t>& functionKeyCharacters()
{
    static const QHash<int, char16_t> characters = {
        {Qt::Key_Up, 0xF700},      {Qt::Key_Down, 0xF701},   {Qt::Key_Left, 0xF702},
        {Qt::Key_Right, 0xF703},   {Qt::Key_F1, 0xF704},     {Qt::Key_F2, 0xF705},
        {Qt::Key_F3, 0xF706},      {Qt::Key_F4, 0xF707},     {Qt::Key_F5, 0xF708},
        {Qt::Key_F6, 0xF709},      {Qt::Key_F7, 0xF70A},     {Qt::Key_F8, 0xF70B},
        {Qt::Key_F9, 0xF70C},      {Qt::Key_F10, 0xF70D},    {Qt::Key_F11, 0xF70E},
        {Qt::Key_F12, 0xF70F},     {Qt::Key_Delete, 0xF728}, {Qt::Key_Home, 0xF729},
        {Qt::Key_End, 0xF72B},     {Qt::Key_PageUp, 0xF72C}, {Qt::Key_PageDown, 0xF72D},
        {Qt::Key_Help, 0xF746},    {Qt::Key_Return, u'\r'},  {Qt::Key_Enter, 0x03},
        {Qt::Key_Tab, u'\t'},      {Qt::Key_Backtab, 0x19},  {Qt::Key_Escape, 0x1B},
        {Qt::Key_Backspace, 0x7F}, {Qt::Key_Space, u' '},
    };
    return characters;
}

bool isNtilde(const QString& text)
{
    return text == QStringLiteral("ñ") || text == QStringLiteral("Ñ");
}

std::optional<int> keyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        const auto found = keypadKeys().constFind(key);
        if (found != keypadKeys().constEnd())
            return int(*found);
    }
    const auto found = mainKeys().constFind(key);
    if (found != mainKeys().constEnd())
        return int(*found);
    if (isNtilde(event.text()))
        return int(K::semicolon);
    return std::nullopt;
}

QString charactersOf(const QKeyEvent& event, bool shift)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(char16_t(u'a' + (key - Qt::Key_A)));
        return shift ? QString(letter.toUpper()) : QString(letter);
    }
    if (key == Qt::Key_Ntilde || isNtilde(event.text()))
        return shift ? QStringLiteral("Ñ") : QStringLiteral("ñ");
    const auto special = functionKeyCharacters().constFind(key);
    if (special != functionKeyCharacters().constEnd())
        return QString(QChar(*special));
    // Ctrl and Alt turn the typed text into control characters or nothing; the key value of a
    // printable key is its character.
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return text;
    if (key >= 0x20 && key <= 0x7E)
        return QString(QChar(char16_t(key)));
    if (key > 0x7E && key < 0x110000 && QChar::isPrint(char32_t(key)))
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1).toLower();
    return {};
}

} // namespace

KeyEventInfo keyEventInfo(const QKeyEvent& event)
{
    KeyEventInfo info;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    info.shift = modifiers.testFlag(Qt::ShiftModifier);
    info.command = modifiers.testFlag(Qt::ControlModifier);
    info.option = modifiers.testFlag(Qt::AltModifier);
    info.control = modifiers.testFlag(Qt::MetaModifier);
    info.isARepeat = event.isAutoRepeat();
    info.keyCode = keyCodeOf(event);
    info.charactersIgnoringModifiers = charactersOf(event, info.shift);
    return info;
}

bool isTextInputFocused(const QWidget* focus)
{
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus);
}

bool isTextInputFocused()
{
    return isTextInputFocused(QApplication::focusWidget());
}
