#pragma once

#include <QString>

// Why a media operation failed. The message is a plain diagnostic sentence (with the path and
// FFmpeg's own reason where there is one); callers map the kind to their own error cases.
enum class MediaErrorKind {
    fileNotFound,    // no file at the path
    notReadable,     // a folder, or no permission to read
    notAVideo,       // not a media file, an image, or a file without a video track
    damaged,         // a media file that is truncated or corrupt
    noCodec,         // FFmpeg lacks the decoder or encoder
    decodeFailed,    // reading or decoding failed part-way
    encodeFailed,    // the encoder refused the settings or a frame
    writeFailed,     // the output file could not be written or moved into place
    invalidArgument, // a call with settings or input that cannot work (empty size, wrong order)
    cancelled,       // cancel() was called
};

struct MediaError {
    MediaErrorKind kind = MediaErrorKind::decodeFailed;
    QString message;
};
