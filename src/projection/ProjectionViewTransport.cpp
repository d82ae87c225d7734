#include "projection/ProjectionViewController.h"

#include <algorithm>
#include <cmath>

void ProjectionViewController::seekToRatio(double ratio)
{
    m_drawingStrokes.clear();
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex < 0 || m_currentClipIndex >= items.size()) {
        react();
        return;
    }
    beginCommand();
    const ProductionItem& item = items[m_currentClipIndex];
    const double r = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    if (item.kind == ProductionItemKind::clip) {
        const qint64 start = clipStartMs(item);
        const qint64 end = clipPlayEndMs(item);
        m_lastFreezeFrameTime = -1000.0;
        m_activeFreezeFrame.reset();
        m_isSeeking = true;
        if (m_player) {
            // Up to the clip's end, which shows its last frame.
            m_player->setPlaybackWindow(clipWindowStartSeconds(item), clipWindowEndSeconds(item));
            const double target = double(start) / 1000.0 + r * double(end - start) / 1000.0;
            const qint64 targetMs = qint64(std::llround(target * 1000.0));
            seekExactly(target, [this, targetMs](bool finished) { finishSeek(targetMs, finished); });
        }
    } else if (!item.isAnimatedDiagram()) {
        m_currentTime = r * staticSlideDurationSeconds(item);
        setPlayingClip(false);
    }
    react();
}

void ProjectionViewController::toggleMute()
{
    if (!m_player)
        return;
    m_player->setMuted(!m_player->isMuted());
    m_isMuted = m_player->isMuted();
    react();
}

void ProjectionViewController::skipSeconds(double seconds)
{
    m_drawingStrokes.clear();
    if (m_player) {
        beginCommand();
        const double now = m_player->currentTimeSeconds();
        if (std::isfinite(now)) {
            // A skip back before the clip shows the video before it, which then plays on into
            // the clip (reverse play rests there); one past its end stops on its last frame, its
            // end.
            const double target = std::max(0.0, now + seconds);
            const std::optional<ProductionItem> item = currentVisibleItem();
            if (item && item->kind == ProductionItemKind::clip) {
                m_player->seekIntoPlaybackWindow(std::min(clipWindowStartSeconds(*item), target),
                                                 clipWindowEndSeconds(*item),
                                                 [&] { m_player->seekFast(target, {}); });
            } else {
                m_player->seekFast(target, {});
            }
        }
    }
    react();
}

bool ProjectionViewController::canGoPreviousClip() const
{
    const QList<ProductionItem>& items = filteredItems();
    for (int i = std::min(m_currentClipIndex, int(items.size())) - 1; i >= 0; --i)
        if (!items[i].isHiddenInProjection)
            return true;
    return false;
}

bool ProjectionViewController::canGoNextClip() const
{
    const QList<ProductionItem>& items = filteredItems();
    for (int i = std::max(m_currentClipIndex + 1, 0); i < items.size(); ++i)
        if (!items[i].isHiddenInProjection)
            return true;
    return false;
}
