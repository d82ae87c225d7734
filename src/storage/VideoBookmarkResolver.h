#pragma once

#include "model/AnalysisSnapshot.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <optional>

// Decides which stored location of an analysis's video is usable: the bookmark first, then the
// snapshot's videoURL, then its media's videoPath. Keeps nothing between calls.
class VideoBookmarkResolver {
public:
    struct Result {
        AnalysisSnapshot snapshot; // videoURL and media.videoPath as the check left them
        bool needsRelink = false;  // no usable video file was found
        bool bookmarkWasStale = false;
    };

    // The given locations without absent ones and without duplicates (same cleaned path); the
    // first of two duplicates stays as it was stored.
    static QList<QUrl> candidateURLs(const QList<std::optional<QUrl>>& locations);

    static Result resolveVideoBookmark(AnalysisSnapshot snapshot,
                                       const std::optional<QByteArray>& bookmark);
};
