#pragma once

class QWidget;
class QWindow;

// Keys typed as a sheet opens reach it. Until the window manager has mapped the sheet and given
// it the keyboard, the X server sends the keys to the window under it, which the sheet blocks,
// and Qt drops them; on a busy machine that takes long enough for the first letters of a name
// typed right after the click to vanish. From holdTypedKeys() on, the keys that reach the sheet
// or a window it blocks are kept with what each meant as it was typed, and releaseTypedKeys()
// hands them to the sheet in the order they were typed: through the X server, so they arrive as
// typed keys (input method, dead keys, modifiers, the focused widget), where the keyboard map
// still gives their codes that meaning; else as the characters they typed (a tool that types a
// character off the map lends it a spare key for a moment). A sheet hidden before then drops
// them, as Qt did. Off X11 nothing is kept. Main thread only.
void holdTypedKeys(QWidget* sheet);
// Once the sheet has the keyboard and the widget meant to take the typing has the focus.
void releaseTypedKeys(QWidget* sheet);

// Whether input to `window` is blocked while the window-modal `sheet` is shown, by Qt's rule: the
// sheet's parents block every window below them (a parent's children and transient windows).
bool sheetBlocksWindow(const QWindow& sheet, const QWindow& window);
