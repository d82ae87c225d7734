#pragma once

#include <QString>

class QFileDialog;

// Puts a message in a wrapping line above everything else of Qt's own file dialog (the panels'
// message); nothing for an empty message or a native dialog.
void addFileDialogMessageLine(QFileDialog& dialog, const QString& message);
