#pragma once

#include "storage/OutsideTemporaries.h"

#include <QString>

// Names of exported files and the short time text of the export's messages. Any thread.

// Ten characters (: / \ ? % * | " < >) become "-", an en dash "-", double spaces single; trimmed;
// "Clip" when nothing is left.
QString sanitizedExportFileName(const QString& text);
// The item's number, a space and its sanitised title: "3 Ataque rápido".
QString exportFileBaseName(int number, const QString& title);
// The first free name for the base in the folder: base.mp4, else "base (1).mp4", "base (2).mp4" ...
QString uniqueExportFilePath(const QString& folder, const QString& baseName);
// Like uniqueExportFilePath, and creates the file empty in the same step, so no other export and
// no file made in between can take the name; the writer then replaces its own empty file. The
// path is empty when the folder cannot be written. Outside the store the reservation is recorded
// while it lives, so that the next start removes the empty file a killed export left.
struct ReservedExportFile {
    QString path;
    OutsideTemporaryRecord record;
};
ReservedExportFile reserveUniqueExportFile(const QString& folder, const QString& baseName);
// "m:ss", or "h:mm:ss" from an hour; whole seconds, truncated.
QString formatExportTime(qint64 milliseconds);
