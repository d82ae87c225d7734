#include "state/EveryAnalysisMedia.h"

#include <QSet>

#include <algorithm>

Media analysisMediaWithItsVideo(const AnalysisSnapshot& analysis)
{
    Media media = analysis.media;
    if (!media.videoPath && analysis.videoURL)
        media.videoPath = analysis.videoURL;
    return media;
}

MediaList everyAnalysisMediaItems(const AppState& store)
{
    MediaList items = store.mediaItems();
    QSet<QUuid> known;
    for (Media& media : items) {
        known.insert(media.id);
        if (const auto analysis = store.analysisStore().constFind(media.id);
            !media.videoPath && analysis != store.analysisStore().constEnd())
            media.videoPath = analysis->videoURL;
    }
    QList<const AnalysisSnapshot*> others;
    for (const AnalysisSnapshot& analysis : store.analysisStore()) {
        // Like the list itself, no entry for a video without a name.
        if (!known.contains(analysis.media.id) && !analysis.media.videoFilename.trimmed().isEmpty())
            others.append(&analysis);
    }
    std::stable_sort(others.begin(), others.end(), [](const auto* a, const auto* b) {
        return AppState::analysisOpenedMoreRecently(*a, *b);
    });
    // The store is keyed by media id: each of the others is there once.
    for (const AnalysisSnapshot* analysis : others) {
        known.insert(analysis->media.id);
        items.append(analysisMediaWithItsVideo(*analysis));
    }
    const OptionalMedia& current = store.currentMedia();
    if (current && !known.contains(current->id) && !current->videoFilename.trimmed().isEmpty())
        items.append(*current);
    return items;
}
