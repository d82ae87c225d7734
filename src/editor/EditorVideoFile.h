#pragma once

#include "model/Mark.h"

#include <QSize>
#include <QString>

#include <cmath>
#include <optional>

// Whether a clip's video file is there and opens: the one rule the preview and the movie share. A
// clip whose file was moved, renamed or deleted on disk, or whose file holds neither a picture nor
// a sound (cut short, overwritten, a file of another kind), has no video: the preview passes over
// it as over a clip whose media it lacks, and the movie leaves it out.

// A regular file that may be read (a pipe or a device would keep a reader waiting), now.
bool editorVideoFileIsThere(const QString& path);
// The local file the media names, when it is there now.
std::optional<QString> editorVideoFileOf(const Media& media);

// Which file a path names and how it was last written: what was read of a file holds while this
// stays the same.
struct EditorVideoFileState {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 sizeBytes = 0;
    qint64 modifiedNs = 0;
    bool operator==(const EditorVideoFileState&) const = default;
};
// The state of the file at the path, when it is there now (editorVideoFileIsThere).
std::optional<EditorVideoFileState> editorVideoFileState(const QString& path);

// What a clip's file holds, from its header: its video, or sound alone (shown black under it).
struct EditorVideoFileRead {
    bool picture = false;
    bool sound = false;
    double nominalFrameRate = 0;
    double baseFrameRate = 0;              // see MediaAsset::baseFrameRate
    double durationSeconds = std::nan(""); // the file's, or its sound's without a picture
    double videoEndSeconds = std::nan(""); // where its picture ends
    QSize uprightSize;

    bool opens() const { return picture || sound; }
};
// Blocks on the file; any thread.
EditorVideoFileRead editorReadVideoFile(const QString& path);
