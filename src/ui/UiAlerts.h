#pragma once

class QMessageBox;

// Widens an alert so that the window manager shows its whole title: a message box is only as wide
// as its text, and a short text gives a title cut to "¿Elimina…acción?".
void uiKeepAlertTitleWhole(QMessageBox* box);
