#pragma once

#include <QMargins>

class QWidget;

// What the window manager adds around a top-level window (title bar, borders): its own once it
// is framed, else those of a shown top-level window of the same type (a window manager frames
// windows of one type alike), else none.
QMargins windowDecorationsOf(const QWidget* window);
// Whether the window manager has framed the window.
bool windowHasOwnDecorations(const QWidget* window);
