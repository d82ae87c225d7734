#include "projection/ProjectionViewController.h"

namespace {

QList<QUuid> mediaIds(const QList<Media>& media)
{
    QList<QUuid> ids;
    ids.reserve(media.size());
    for (const Media& item : media)
        ids.append(item.id);
    return ids;
}

} // namespace

void ProjectionViewController::relinkVideo(const ClipVideoLoadIssue& issue)
{
    if (issue.mediaId) {
        if (m_inputs.onVideoNeedsRelinking)
            m_inputs.onVideoNeedsRelinking(*issue.mediaId, issue.filename, issue.originalPath);
        return;
    }
    if (m_inputs.onOpenMissingVideosModal)
        m_inputs.onOpenMissingVideosModal();
}

bool ProjectionViewController::canRelinkVideo(const ClipVideoLoadIssue& issue) const
{
    return (issue.mediaId && m_inputs.onVideoNeedsRelinking)
           || bool(m_inputs.onOpenMissingVideosModal);
}

void ProjectionViewController::setMediaItems(const QList<Media>& media)
{
    const bool idsChanged = mediaIds(media) != mediaIds(m_inputs.mediaItems);
    m_inputs.mediaItems = media;
    if (idsChanged && m_shown)
        handleMediaItemsChange();
}

void ProjectionViewController::handleMediaItemsChange()
{
    m_loadedMediaItems = m_inputs.mediaItems;
    retryAfterVideoRelink();
    react();
}

void ProjectionViewController::handleVideoResolutionRevisionChange()
{
    // A production picked on the screen brought its own media; the caller's belong to the
    // production it handed in, and would leave the picked one without videos.
    if (listsAreHandedIn())
        m_loadedMediaItems = m_inputs.mediaItems;
    retryAfterVideoRelink();
    refreshTableItems();
    react();
}

void ProjectionViewController::retryAfterVideoRelink()
{
    const QList<ProductionItem> items = filteredItems();
    if (!m_videoLoadIssue || items.isEmpty())
        return;
    m_videoLoadIssue.reset();
    if (m_currentClipItemId)
        for (int i = 0; i < items.size(); ++i)
            if (items[i].id == *m_currentClipItemId) {
                playClip(i);
                return;
            }
    configurePlayerForFilteredItems();
}
