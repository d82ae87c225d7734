#pragma once

class QMessageBox;

// Widens an alert so that the window manager shows its whole title and its sentence (the
// informative text, set before) keeps one line up to a reading width: a message box is only as
// wide as its text, and a short text gives a title cut to "¿Elimina…acción?" over a sentence
// wrapped into a narrow column.
void uiKeepAlertTitleWhole(QMessageBox* box);

// From now to the application's end, every alert it shows is widened so, as it comes on screen
// (whoever made it, the static QMessageBox functions included). Calling it again does nothing.
void uiKeepEveryAlertTitleWhole();
