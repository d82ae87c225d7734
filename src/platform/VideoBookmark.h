#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A reference to a video file chosen by the user, kept as opaque bytes: the file's absolute path
// and its identity (device and inode, size, modification time). It grants no access right; it
// only remembers where the file was. Pure functions of their arguments and the file system, safe
// from any thread.
class VideoBookmark {
public:
    struct Resolution {
        QString path; // the absolute path recorded in the bookmark
        bool isStale; // the file there is gone or is another file: make a new bookmark
    };

    // Fails when no regular file exists at the path.
    static std::optional<QByteArray> create(const QString& filePath);

    // The recorded path, also when the file moved (then stale). Fails on bytes that are no
    // bookmark of ours.
    static std::optional<Resolution> resolve(const QByteArray& bookmark);
};
