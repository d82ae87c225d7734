#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// The alert that asks before a deletion: the title (a localisation key or a text) over the
// sentence, «Eliminar» in the destructive role and «Cancelar», which Escape and Return press.
// The caller opens it and reads the answer when it finishes.
QMessageBox* makeDiagramDeleteConfirmation(const QString& title, const QString& message,
                                           QWidget* parent);
// Whether the alert ended on its «Eliminar».
bool diagramDeleteConfirmed(const QMessageBox* box);
