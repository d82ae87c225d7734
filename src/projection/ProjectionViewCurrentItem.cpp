#include "projection/ProjectionViewController.h"

#include "export/ProductionItemEffectiveRange.h"
#include "export/ProductionItemTitles.h"
#include "export/SlideContent.h"
#include "platform/Localization.h"
#include "production/preview/PreviewPlaybackMath.h"
#include "state/AppState.h"

#include <cmath>

std::optional<ProductionItem> ProjectionViewController::currentVisibleItem() const
{
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex < 0 || m_currentClipIndex >= items.size()
        || items[m_currentClipIndex].isHiddenInProjection)
        return std::nullopt;
    return items[m_currentClipIndex];
}

QList<Descriptor> ProjectionViewController::tableDescriptors() const
{
    return m_loadedDescriptors.isEmpty() ? m_services.store->descriptors() : m_loadedDescriptors;
}

// Cached per item until the projected items change: ticks ask many times a second, and the older
// side file is a read from disk.
std::optional<DetailedEditConfig>
ProjectionViewController::effectiveDetailedEdit(const ProductionItem& item) const
{
    const auto cached = m_effectiveEditCache.constFind(item.id);
    if (cached != m_effectiveEditCache.constEnd())
        return *cached;
    std::optional<DetailedEditConfig> edit = ::effectiveDetailedEdit(item, m_services.legacyDetailedEdit);
    m_effectiveEditCache.insert(item.id, edit);
    return edit;
}

ProjectionOverlayDisplayMetadata
ProjectionViewController::overlayMetadata(const ProductionItem& item) const
{
    const std::optional<Mark> mark = markIndex().markFor(item);
    ProjectionOverlayDisplayMetadata metadata;
    metadata.categoryName = productionItemDisplayTitle(
        item, mark, effectiveCategories(),
        localizedAppString(mark ? QStringLiteral("production.sin.categoria")
                                : QStringLiteral("production.video.externo")));
    if (mark) {
        QHash<QUuid, QString> names;
        for (const Descriptor& descriptor : tableDescriptors())
            if (!names.contains(descriptor.id))
                names.insert(descriptor.id, descriptor.name);
        for (const QUuid& id : mark->descriptorIds)
            if (const auto found = names.constFind(id); found != names.constEnd())
                metadata.descriptorNames.append(*found);
    }
    if (item.clipDescription)
        metadata.note = *item.clipDescription;
    else if (mark)
        metadata.note = mark->note;
    metadata.note = metadata.note.trimmed();
    return metadata;
}

qint64 ProjectionViewController::clipStartMs(const ProductionItem& item) const
{
    return productionItemEffectiveStartMs(item, markIndex().markFor(item));
}

qint64 ProjectionViewController::clipEndMs(const ProductionItem& item) const
{
    return productionItemEffectiveEndMs(item, markIndex().markFor(item));
}

qint64 ProjectionViewController::itemEndMs(const ProductionItem& item) const
{
    if (item.kind == ProductionItemKind::clip)
        return clipPlayEndMs(item);
    return qint64(std::trunc(staticSlideDurationSeconds(item) * 1000.0));
}

double ProjectionViewController::staticSlideDurationSeconds(const ProductionItem& item) const
{
    const auto cached = m_slideDurationCache.constFind(item.id);
    if (cached != m_slideDurationCache.constEnd())
        return *cached;
    double ms = 0;
    std::optional<DiagramSlideContent> content;
    if (item.isAnimatedDiagram())
        content = loadDiagramSlideContent(item, *m_services.persistence);
    if (content) {
        double speed = item.diagramPlaybackSpeed.value_or(kDiagramSlideNormalSpeed);
        if (!std::isfinite(speed))
            speed = kDiagramSlideNormalSpeed;
        ms = animatedDiagramSlideDurationMs(content->second, speed);
    } else {
        ms = double(std::clamp<qint64>(item.staticDurationMs.value_or(3000), 1000, 30000));
    }
    const double seconds = ms / 1000.0;
    m_slideDurationCache.insert(item.id, seconds);
    return seconds;
}

double ProjectionViewController::clipProgress() const
{
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex < 0 || m_currentClipIndex >= items.size())
        return 0;
    const ProductionItem& item = items[m_currentClipIndex];
    double progress = 0;
    if (item.kind == ProductionItemKind::clip) {
        const qint64 start = clipStartMs(item);
        const double length = double(clipPlayEndMs(item) - start) / 1000.0;
        if (length > 0)
            progress = (m_currentTime - double(start) / 1000.0) / length;
    } else {
        const double duration = staticSlideDurationSeconds(item);
        if (duration > 0)
            progress = m_currentTime / duration;
    }
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}

QList<FreezeFrameEvent> ProjectionViewController::currentClipFreezeFrames() const
{
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex < 0 || m_currentClipIndex >= items.size())
        return {};
    const ProductionItem& item = items[m_currentClipIndex];
    if (const auto edit = effectiveDetailedEdit(item); edit && !edit->freezeFrames.isEmpty())
        return {};
    if (!item.markId)
        return {};
    auto cached = m_markFreezeFramesCache.constFind(*item.markId);
    if (cached == m_markFreezeFramesCache.constEnd())
        cached = m_markFreezeFramesCache.insert(*item.markId,
                                                m_services.legacyFreezeFrames(*item.markId));
    return *cached;
}

bool ProjectionViewController::shouldShowReplayBadge() const
{
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex < 0 || m_currentClipIndex >= items.size())
        return false;
    const ProductionItem& item = items[m_currentClipIndex];
    const qint64 start = clipStartMs(item);
    const qint64 end = clipEndMs(item);
    const std::optional<qint64> nowMs = previewRounded(m_currentTime * 1000.0);
    if (m_clipPhase == ProjectionClipPhase::main || !nowMs)
        return false;
    const std::optional<DetailedEditConfig> edit = effectiveDetailedEdit(item);
    if (!edit || !edit->slowMotion)
        return false;
    const SlowMotionConfig& slow = *edit->slowMotion;
    if ((!slow.repeatNormalBefore && !slow.repeatNormalAfter) || !slow.showReplayBadge)
        return false;
    const qint64 window = previewReplayBadgeWindowMs(start, end);
    const qint64 sinceStart = *nowMs - start;
    return sinceStart >= 0 && sinceStart < window;
}

void ProjectionViewController::selectStaticSlide(int index, const QUuid& itemId)
{
    m_videoLoadIssue.reset();
    removeClipEndObserver();
    pausePlayback();
    m_currentClipIndex = index;
    m_currentClipItemId = itemId;
    m_isHandlingClipEnd = false;
    m_currentTime = 0;
    setPlayingClip(false);
    m_staticSlideClock.start();
    syncOutputModel();
}

void ProjectionViewController::tickStaticSlideClock()
{
    const QList<ProductionItem>& items = filteredItems();
    if (!m_isPlayingClip || m_currentClipIndex < 0 || m_currentClipIndex >= items.size())
        return;
    const ProductionItem& item = items[m_currentClipIndex];
    if (item.kind == ProductionItemKind::clip || item.isAnimatedDiagram())
        return;
    const double duration = staticSlideDurationSeconds(item);
    if (!(duration > 0))
        return;
    m_currentTime = std::min(m_currentTime + 1.0 / 30.0, duration);
    if (m_currentTime >= duration - 0.001) {
        m_currentTime = duration;
        setPlayingClip(false);
        if (m_currentClipIndex < items.size() - 1)
            nextClip();
    }
    react();
}

void ProjectionViewController::toggleStaticSlidePlayback(const ProductionItem& item)
{
    if (m_isPlayingClip) {
        setPlayingClip(false);
        return;
    }
    const double duration = staticSlideDurationSeconds(item);
    if (duration > 0 && m_currentTime >= duration - 0.01)
        m_currentTime = 0;
    setPlayingClip(true);
}

void ProjectionViewController::handleDiagramSlideFinished()
{
    setPlayingClip(false);
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex >= 0 && m_currentClipIndex < items.size()) {
        m_currentTime = staticSlideDurationSeconds(items[m_currentClipIndex]);
        if (m_currentClipIndex < items.size() - 1)
            nextClip();
    }
    react();
}

void ProjectionViewController::syncOutputModel()
{
    refreshLinkedDiagram();
    syncOutputDiagram();
    syncOutputDisplayMode();
    ProjectionOutputModel& model = *m_outputModel;
    model.setPlayer(sharedShownPlayer());
    model.setOverlayStyleSettings(m_services.store->overlayStyleSettings());
    model.setDrawingStrokes(m_drawingStrokes);
    model.setDiagramDrawingStrokes(m_diagramDrawingStrokes);
    model.setActiveFreezeFrame(m_activeFreezeFrame);
    model.setShowsVideoPicture(!currentClipStartsPastVideoEnd());
    // A row hidden from the projection never reaches the players' window.
    if (const std::optional<ProductionItem> current = currentVisibleItem()) {
        const ProductionItem& item = *current;
        if (item.kind == ProductionItemKind::clip) {
            model.setStaticSlideItem(std::nullopt);
            model.setStaticSlideIsPlaying(false);
        } else {
            model.setStaticSlideItem(item);
            model.setStaticSlideIsPlaying(m_isPlayingClip);
        }
        const ProjectionOverlayDisplayMetadata metadata = overlayMetadata(item);
        model.setClipCategoryName(metadata.categoryName);
        model.setClipDescriptorNames(metadata.descriptorNames);
        model.setClipNote(metadata.note.isEmpty() ? std::nullopt
                                                  : std::optional<QString>(metadata.note));
    } else {
        model.setStaticSlideItem(std::nullopt);
        model.setStaticSlideIsPlaying(false);
        model.setClipCategoryName(std::nullopt);
        model.setClipDescriptorNames({});
        model.setClipNote(std::nullopt);
    }
}
