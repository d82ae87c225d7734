#pragma once

#include <QString>

// File steps of the exports. Outputs are written under a temporary name in the destination's
// folder and moved into place only when complete, so a failed or cancelled export never leaves a
// partial file at the destination. Any thread.

// A hidden name beside the destination that keeps its extension (the muxer chooses by it).
QString temporaryPathBeside(const QString& destinationPath);
// Renames the finished temporary file over the destination in one step.
bool moveIntoPlace(const QString& temporaryPath, const QString& destinationPath);
// Copies a file to the destination through a temporary file (streamed, never whole in memory).
bool copyFileIntoPlace(const QString& sourcePath, const QString& destinationPath,
                       QString* errorText = nullptr);
// Removes a file or a folder with its contents; errors are ignored.
void removeItemQuietly(const QString& path);
