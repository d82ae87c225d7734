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

MediaList withMediaNotListed(MediaList items, const QList<Media>& more)
{
    QSet<QUuid> known;
    for (const Media& media : items)
        known.insert(media.id);
    for (const Media& media : more) {
        if (!known.contains(media.id) && !media.videoFilename.trimmed().isEmpty()) {
            known.insert(media.id);
            items.append(media);
        }
    }
    return items;
}

MediaList everyAnalysisMediaItems(const AppState& store)
{
    MediaList items = store.mediaItems();
    for (Media& media : items) {
        if (const auto analysis = store.analysisStore().constFind(media.id);
            !media.videoPath && analysis != store.analysisStore().constEnd())
            media.videoPath = analysis->videoURL;
    }
    QList<const AnalysisSnapshot*> analyses;
    for (const AnalysisSnapshot& analysis : store.analysisStore())
        analyses.append(&analysis);
    std::stable_sort(analyses.begin(), analyses.end(), [](const auto* a, const auto* b) {
        return AppState::analysisOpenedMoreRecently(*a, *b);
    });
    // The store is keyed by media id: each analysis is there once.
    QList<Media> more;
    for (const AnalysisSnapshot* analysis : analyses)
        more.append(analysisMediaWithItsVideo(*analysis));
    if (const OptionalMedia& current = store.currentMedia())
        more.append(*current);
    return withMediaNotListed(std::move(items), more);
}
