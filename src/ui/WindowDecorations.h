#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// What the window manager adds around a top-level window (title bar, borders): its own once it
// is framed, else those of a shown top-level window of the same type (a window manager frames
// windows of one type alike), else none.
QMargins windowDecorationsOf(const QWidget* window);
// Whether the window manager has framed the window.
bool windowHasOwnDecorations(const QWidget* window);

// Gives a window of `size` (content, without the frame) with `minimum` its place centred on the
// main screen, its frame and title bar inside the screen's available area: a smaller screen gets
// a smaller window and a minimum it can hold.
void placeWindowWithinScreen(QWidget* window, QSize size, QSize minimum);
