#pragma once

#include "export/ExportCancellation.h"
#include "storage/StoreSettingsRecords.h"

#include <QString>

#include <cstdint>
#include <optional>

// The caption burnt into one linked clip of a play: up to three texts, at least one present.
struct LinkedClipCaption {
    std::optional<QString> categoryText;
    std::optional<QString> descriptorsText;
    std::optional<QString> noteText;

    bool operator==(const LinkedClipCaption&) const = default;
};

// How a clip written to be joined with others by copy is encoded: at the join's frame rate and
// bit rate, so its pictures go into the joined file as they are.
struct LinkedClipEncoding {
    int framesPerSecond = 30;
    int64_t bitRate = 0;
};

// Writes the range [startMs, endMs) of the video as an MP4 file of renderWidth x renderHeight
// (the picture turned upright, fitted and centred), at the source's rounded frame rate (30 when
// it has none) and the highest quality unless an encoding is given, with the caption's box drawn
// over it in the overlay style, and the source's sound when withAudio is set and it has one. True when the file was written completely; a
// failed or cancelled export leaves nothing at the output path (an older file there stays).
// Blocks; worker thread.
bool exportLinkedClipWithCaption(const QString& videoPath, qint64 startMs, qint64 endMs,
                                 const QString& outputPath,
                                 const std::optional<LinkedClipCaption>& caption,
                                 const OverlayStyleSettings& settings, bool withAudio,
                                 double renderWidth, double renderHeight,
                                 const ExportCancellationPtr& cancellation = {},
                                 const std::optional<LinkedClipEncoding>& encoding = {});
