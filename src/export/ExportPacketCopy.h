#pragma once

#include "export/ExportCancellation.h"

#include <QSize>
#include <QString>

#include <optional>

// The copy of a plain clip (no edit, no texts) by packets, without decoding or encoding: when the
// source is an MP4 or QuickTime file whose video is H.264 shown upright, at the asked size (none: its own), its sound (when kept)
// AAC, and the range starts on a key frame (the frame shown at the start is one), the packets
// from that key frame to the range's end are written into an MP4 file as they are. The last
// pictures before the end are kept whole: packets they are decoded from are kept even when they
// are shown after the end (at most the few frames of the source's reorder delay).
//
// Threading: blocks; any thread. The cancellation is looked at before every packet.

enum class PacketCopyResult {
    copied,        // the file is written
    notApplicable, // the source or range does not allow it; nothing is written
    failed,        // reading or writing failed, or cancelled; the file may be partial
};

PacketCopyResult copyClipPackets(const QString& sourcePath, qint64 startMs, qint64 endMs,
                                 const QString& outputPath, const std::optional<QSize>& size,
                                 bool includeAudio, const ExportCancellation* cancellation);
