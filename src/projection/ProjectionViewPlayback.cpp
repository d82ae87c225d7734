#include "projection/ProjectionViewController.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "platform/DiagnosticLog.h"
#include "platform/media/FrameTiming.h"
#include "production/preview/PreviewPlaybackMath.h"
#include "state/AppState.h"
#include "state/ProductionListEditor.h"

#include <QWidget>

#include <cmath>

namespace {

bool isClip(const ProductionItem& item)
{
    return item.kind == ProductionItemKind::clip;
}

QString fileNameOf(const std::optional<QUrl>& url)
{
    return url ? url->fileName() : QStringLiteral("ninguno");
}

} // namespace

std::optional<ProductionItem> ProjectionViewController::currentItem() const
{
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipItemId)
        for (const ProductionItem& item : items)
            if (item.id == *m_currentClipItemId)
                return item;
    if (m_currentClipIndex >= 0 && m_currentClipIndex < items.size())
        return items[m_currentClipIndex];
    return std::nullopt;
}

void ProjectionViewController::playClip(int index, bool backwards)
{
    const QList<ProductionItem> items = filteredItems();
    if (index < 0 || index >= items.size())
        return;
    const quint64 command = beginCommand();
    m_reachedBackwards = backwards;
    const std::optional<int> found = ProjectionClipList::nearestVisibleIndex(items, index);
    if (!found) {
        m_selectedClipIds = {items[index].id};
        stopOnHiddenItem(index);
        react();
        return;
    }
    const int target = *found;
    const ProductionItem item = items[target];
    if (!isClip(item)) {
        m_drawingStrokes.clear();
        m_diagramDrawingStrokes.clear();
        selectStaticSlide(target, item.id);
        react();
        return;
    }
    const std::optional<QUrl> url = resolveClipVideoURL(item);
    if (!url) {
        reportVideoLoadIssue(item);
        m_currentClipIndex = target;
        m_currentClipItemId = item.id;
        react();
        return;
    }
    m_videoLoadIssue.reset();
    m_staticSlideClock.stop();
    const qint64 startMs = clipStartMs(item);
    // The same clip only when it is the same item (after a re-sort an old index names another)
    // and its video is the one loaded (after a relink it is not yet).
    if (target == m_currentClipIndex && m_currentClipItemId == item.id
        && m_activeProjectionVideoURL == url) {
        if (m_isPlayingClip) {
            pausePlayback();
        }
        installClipEndObserver(item);
        m_isSeeking = true;
        setCurrentTime(double(startMs) / 1000.0);
        seekIntoClip(item, double(startMs) / 1000.0,
                     [this, startMs](bool finished) { finishSeek(startMs, finished); });
        react();
        return;
    }
    std::optional<QUrl> previousFile;
    if (m_currentClipIndex >= 0 && m_currentClipIndex < items.size()
        && isClip(items[m_currentClipIndex]))
        previousFile = resolveClipVideoURL(items[m_currentClipIndex]);
    m_currentClipIndex = target;
    m_currentClipItemId = item.id;
    m_isHandlingClipEnd = false;
    // A choice plays its clip on from its first frame: backwards there is nothing of it to play,
    // so a reverse speed gives way to play at normal speed, as Play does.
    if (m_playbackRate < 0)
        m_playbackRate = 1.0;
    resetClipPhaseState(item);
    removeClipEndObserver();
    pausePlayback();
    if (previousFile == url) {
        diagnosticLog(QStringLiteral("ℹ️ Mismo video, solo cambiando posición"));
    } else {
        diagnosticLog(QStringLiteral("🔄 Cambiando de video: ") + fileNameOf(previousFile)
                      + QStringLiteral(" → ") + url->fileName());
    }
    loadProjectionVideo(*url);
    installClipEndObserver(item);
    m_isSeeking = true;
    m_playOnLandingCommand = command;
    setCurrentTime(double(startMs) / 1000.0);
    seekIntoClip(item, double(startMs) / 1000.0, [this, startMs, command](bool finished) {
        finishClipStartSeek(startMs, command, finished);
    });
    react();
}

void ProjectionViewController::selectClip(const QUuid& id)
{
    const QList<ProductionItem>& items = filteredItems();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].id != id)
            continue;
        // A hidden row is only selected (for the toolbar's show), with the rows selected
        // together with it: it never becomes what the players show, and the clip that plays
        // keeps its own end.
        if (items[i].isHiddenInProjection) {
            if (!m_selectedClipIds.contains(id))
                m_selectedClipIds = {id};
            react();
            return;
        }
        playClip(i);
        return;
    }
}

void ProjectionViewController::previousClip()
{
    const QList<ProductionItem>& items = filteredItems();
    for (int i = std::min(m_currentClipIndex, int(items.size())) - 1; i >= 0; --i) {
        if (items[i].isHiddenInProjection)
            continue;
        m_drawingStrokes.clear();
        m_diagramDrawingStrokes.clear();
        playClip(i, true);
        return;
    }
}

void ProjectionViewController::nextClip()
{
    const QList<ProductionItem>& items = filteredItems();
    for (int i = std::max(m_currentClipIndex, -1) + 1; i < items.size(); ++i) {
        if (items[i].isHiddenInProjection)
            continue;
        m_drawingStrokes.clear();
        m_diagramDrawingStrokes.clear();
        playClip(i);
        return;
    }
}

void ProjectionViewController::stopOnHiddenItem(int index)
{
    const QList<ProductionItem>& items = filteredItems();
    m_currentClipIndex = index;
    m_currentClipItemId =
        index >= 0 && index < items.size() ? std::optional(items[index].id) : std::nullopt;
    m_videoLoadIssue.reset();
    // The players let go of the video too: with nothing shown, no key, click or layout brings
    // a hidden clip back onto the players' window.
    stopPlayback();
}

void ProjectionViewController::leaveHiddenClip(int index)
{
    const QList<ProductionItem>& items = filteredItems();
    for (int i = index + 1; i < items.size(); ++i)
        if (!items[i].isHiddenInProjection)
            return playClip(i);
    for (int i = std::min(index, int(items.size())) - 1; i >= 0; --i)
        if (!items[i].isHiddenInProjection)
            return playClip(i);
    stopOnHiddenItem(0);
    react();
}

void ProjectionViewController::setClipsHiddenInProjection(const QSet<QUuid>& ids, bool hidden)
{
    if (ids.isEmpty())
        return;
    if (listsAreHandedIn()) {
        m_services.store->listEditor().setProductionItemHiddenInProjection(ids, hidden);
        replaceHandedInListsFromStore();
    } else {
        editScreenLists([&](ProductionList& list) {
            for (ProductionItem& item : list.items)
                if (ids.contains(item.id))
                    item.isHiddenInProjection = hidden;
        });
        savePickedProductionEdit([&](ProductionListEditor& editor) {
            editor.setProductionItemHiddenInProjection(ids, hidden);
        });
    }
    invalidateFilter();
    takeFilteredRows();
    syncSelectionToCurrentClip();
    if (hidden && m_currentClipItemId && ids.contains(*m_currentClipItemId)) {
        leaveHiddenClip(m_currentClipIndex);
    } else if (!hidden) {
        QList<QUuid> ordered(ids.begin(), ids.end());
        std::sort(ordered.begin(), ordered.end(),
                  [](const QUuid& a, const QUuid& b) { return a.toString() < b.toString(); });
        const QUuid first = ordered.first();
        if (m_selectedClipIds.isEmpty() || m_selectedClipIds.contains(first))
            selectClip(first);
        // A row shown again while the current one is hidden (nothing was shown) is loaded, so
        // that Play plays it.
        if (!currentVisibleItem())
            configurePlayerForFilteredItems();
    }
    react();
}

void ProjectionViewController::togglePlayPause()
{
    // A choice's play still on its way (its seek has not landed) is play the toggle pauses.
    const bool playOnItsWay = m_isSeeking && isLatestCommand(m_playOnLandingCommand);
    beginCommand();
    m_drawingStrokes.clear();
    // A current row hidden from the projection (every row is) has nothing to play.
    const std::optional<ProductionItem> current = currentVisibleItem();
    if (!current) {
        react();
        return;
    }
    const ProductionItem& item = *current;
    if (!isClip(item)) {
        toggleStaticSlidePlayback(item);
    } else if (m_player) {
        if (m_isPlayingClip || playOnItsWay) {
            pausePlayback();
        } else {
            // Play goes on forwards from a clip it cannot play, however that clip was reached.
            m_reachedBackwards = false;
            if (!endsAtClipEnd(item, true) && !endsForWantOfVideo(item, true)) {
                m_playbackRate = 1.0;
                keepPlaybackToClip(1.0);
                playAtEffectiveRate(1.0);
                setPlayingClip(true);
            }
        }
    }
    react();
}

void ProjectionViewController::handleFrameStepNotification(const QVariantMap& userInfo)
{
    const QVariant forward = userInfo.value(ProjectionNotification::forwardKey);
    const bool backward = forward.typeId() == QMetaType::Bool && !forward.toBool();
    stepFrame(backward ? -1 : 1);
}

void ProjectionViewController::stepFrame(int direction)
{
    m_drawingStrokes.clear();
    const QList<ProductionItem>& items = filteredItems();
    if (m_isSeeking || m_currentClipIndex < 0 || m_currentClipIndex >= items.size()) {
        react();
        return;
    }
    beginCommand();
    const ProductionItem item = items[m_currentClipIndex];
    if (!isClip(item)) {
        const double duration = staticSlideDurationSeconds(item);
        if (!item.isAnimatedDiagram() && duration > 0) {
            setPlayingClip(false);
            setCurrentTime(std::clamp(m_currentTime + direction / 30.0, 0.0, duration));
        }
        react();
        return;
    }
    if (!m_player) {
        react();
        return;
    }
    pausePlayback();
    const double fps = itemFrameRate(item);
    if (!(fps > 0) || !std::isfinite(fps)) {
        react();
        return;
    }
    double now = m_player->currentTimeSeconds();
    if (!std::isfinite(now))
        now = m_currentTime;
    const double start = double(clipStartMs(item)) / 1000.0;
    const double end = double(clipPlayEndMs(item)) / 1000.0;
    // Resting on the clip's end the picture is its last frame, though the time reads the end:
    // steps count from that frame.
    if (std::fabs(now - end) <= frameTimeSlackSeconds)
        now = frameBeforeTimeSeconds(end);
    const double step = 1.0 / fps;
    double target = direction > 0 ? now + step : now - step;
    if (direction <= 0 && !(target > 0))
        target = 0;
    // Steps go on past the clip's end and back to the video's start: one that leaves the clip
    // frees the player from it until the clip plays again.
    if (target < start || target > frameBeforeTimeSeconds(end))
        m_player->clearPlaybackWindow();
    m_isSeeking = true;
    seekExactly(target, [this](bool finished) { finishSeekFromPlayerTime(finished); });
    react();
}

void ProjectionViewController::stepSpeed(bool forward)
{
    m_drawingStrokes.clear();
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex < 0 || m_currentClipIndex >= items.size()
        || !isClip(items[m_currentClipIndex])) {
        react();
        return;
    }
    const QList<double>& steps = speedSteps();
    const double magnitude = std::fabs(m_playbackRate);
    const qsizetype found = steps.indexOf(magnitude);
    double rate = forward ? 2.0 : -2.0;
    if (found >= 0) {
        const qsizetype next = (found + 1) % steps.size();
        rate = next == 0 ? 1.0 : (forward ? steps[next] : -steps[next]);
    }
    if (rate < 0 && m_player && m_player->hasCurrentItem() && !m_player->canPlayReverse())
        rate = 1.0;
    setPlaybackRate(rate);
}

void ProjectionViewController::setPlaybackRate(double rate)
{
    const std::optional<ProductionItem> current = currentVisibleItem();
    if (!current || !isClip(*current) || !std::isfinite(rate)) {
        react();
        return;
    }
    beginCommand();
    m_reachedBackwards = false; // as Play does
    if (m_player && (endsAtClipEnd(*current, rate > 0) || endsForWantOfVideo(*current, rate > 0))) {
        react();
        return;
    }
    m_playbackRate = rate;
    if (m_player) {
        keepPlaybackToClip(rate);
        playAtEffectiveRate(rate);
        setPlayingClip(true);
    }
    react();
}

double ProjectionViewController::effectivePlaybackRate(double rate) const
{
    const double base = rate * (m_isSlowMotionHalf ? 0.5 : 1.0);
    if (m_clipPhase != ProjectionClipPhase::main)
        return base;
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipIndex < 0 || m_currentClipIndex >= items.size())
        return base;
    const ProductionItem& item = items[m_currentClipIndex];
    const std::optional<DetailedEditConfig> edit = effectiveDetailedEdit(item);
    if (!edit || !edit->slowMotion)
        return base;
    const double positionMs = m_currentTime * 1000.0;
    if (!std::isfinite(positionMs))
        return base;
    // The preview's and the export's curve: slow from S to E, linear ramps around it.
    return base * slowMotionSpeedAt(positionMs, clipStartMs(item), clipEndMs(item),
                                    *edit->slowMotion);
}

void ProjectionViewController::syncPlayerRate()
{
    if (!m_player || !m_isPlayingClip || !(m_playbackRate > 0))
        return;
    const double rate = effectivePlaybackRate(m_playbackRate);
    if (std::isfinite(rate) && std::fabs(float(m_player->rate()) - float(rate)) > 0.02f)
        m_player->setRate(rate);
}

void ProjectionViewController::playAtEffectiveRate(double rate)
{
    if (!m_player)
        return;
    const double effective = effectivePlaybackRate(rate);
    m_player->setRate(std::isfinite(effective) ? effective : 1.0);
}

void ProjectionViewController::stopPlayback()
{
    beginCommand();
    setPlayingClip(false);
    removeClipEndObserver();
    dropPlayer(true);
    m_staticSlideClock.stop();
    react();
}

void ProjectionViewController::closeOutputWindow()
{
    m_outputModel->setIsOutputWindowOpen(false);
    m_outputModel->setDisplayMode(ProjectionOutputModel::DisplayMode::video);
    m_outputModel->diagramPlayback().stop();
    m_outputLayoutMode = OutputLayoutMode::mirror;
    if (QWidget* window = m_outputWindow)
        window->close();
    m_outputWindow.clear();
    react();
}

void ProjectionViewController::setOutputWindow(QWidget* window)
{
    m_outputWindow = window;
    emit changed();
}

void ProjectionViewController::reconcileCurrentClipWithFilter()
{
    const QList<ProductionItem>& items = filteredItems();
    if (items.isEmpty()) {
        stopPlayback();
        m_currentClipIndex = 0;
        m_currentClipItemId.reset();
        m_selectedClipIds.clear();
        m_checkedClipIds.clear();
        react();
        return;
    }
    if (m_currentClipItemId
        && std::none_of(items.begin(), items.end(), [&](const ProductionItem& item) {
               return item.id == *m_currentClipItemId;
           })) {
        m_currentClipItemId.reset();
        m_selectedClipIds.clear();
        QSet<QUuid> kept;
        for (const ProductionItem& item : items)
            if (m_checkedClipIds.contains(item.id))
                kept.insert(item.id);
        m_checkedClipIds = kept;
    }
    configurePlayerForFilteredItems();
    syncSelectionToCurrentClip();
    react();
}

void ProjectionViewController::pauseForDrawing()
{
    beginCommand();
    pausePlayback();
    react();
}

void ProjectionViewController::setIsSlowMotionHalf(bool value)
{
    const bool changedValue = value != m_isSlowMotionHalf;
    m_isSlowMotionHalf = value;
    if (m_shown && changedValue)
        syncPlayerRate();
    react();
}

void ProjectionViewController::setIsMuted(bool value)
{
    m_isMuted = value;
    if (m_player)
        m_player->setMuted(value);
    emit changed();
}

void ProjectionViewController::setPlayingClip(bool playing)
{
    m_isPlayingClip = playing;
}

void ProjectionViewController::pausePlayback()
{
    setPlayingClip(false);
    if (m_player)
        m_player->pause();
}

void ProjectionViewController::setCurrentTime(double seconds)
{
    if (std::isfinite(seconds))
        m_currentTime = seconds;
}
