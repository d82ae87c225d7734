#pragma once

#include "model/Mark.h"

#include <QString>

#include <optional>

// Whether a clip's video file is there: the one rule the preview and the movie share. A clip
// whose file was moved, renamed or deleted on disk has no video: the preview passes over it as
// over a clip whose media it lacks, and the movie leaves it out.

// A regular file that may be read (a pipe or a device would keep a reader waiting), now.
bool editorVideoFileIsThere(const QString& path);
// The local file the media names, when it is there now.
std::optional<QString> editorVideoFileOf(const Media& media);
