#include "state/AppState.h"

#include "platform/MainThreadHandOff.h"
#include "state/AppStateLog.h"

#include <QPointer>

namespace {

// Lines of the marking screen below this many are copied and freed where they are.
constexpr qsizetype kLinesWorthAWorker = 512;

// Copies `shared` on a worker, with room for `room` more, and hands both lists to `takeIn` on the
// main thread. `shared` holds the list until then: while it does, any change of the list it
// came from goes to a list of its own, so an unchanged address there means an unchanged list.
// Both lists travel moved, so the worker keeps nothing of them to free.
template <typename T, typename TakeIn>
void copyOnWorker(QList<T> shared, qsizetype room, TakeIn takeIn)
{
    handOffToThreadPool(
        [shared = std::move(shared), room, takeIn = std::move(takeIn)]() mutable {
            QList<T> copy;
            copy.reserve(shared.size() + room);
            copy.append(shared);
            handOffToMainThread([shared = std::move(shared), copy = std::move(copy),
                                 takeIn = std::move(takeIn)]() mutable { takeIn(shared, copy); });
        });
}

qsizetype indexOfMark(const MarkList& marks, const QUuid& markId)
{
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks[i].id == markId)
            return i;
    }
    return -1;
}

} // namespace

void AppState::rebuildMarkIndexes()
{
    QHash<QUuid, qsizetype> byId;
    byId.reserve(m_marks.size());
    QHash<QUuid, QList<qsizetype>> byMedia;
    for (qsizetype i = 0; i < m_marks.size(); ++i) {
        const Mark& mark = m_marks[i];
        byId.insert(mark.id, i); // the last mark with an id wins
        byMedia[mark.mediaId].append(i);
    }
    m_markById = std::move(byId);
    m_marksByMediaId = std::move(byMedia);
    setMarksRevision(m_marksRevision + 1);
}

void AppState::releaseInBackground(MarkList marks)
{
    // A list that others still hold costs nothing to let go here: a hand-off costs more.
    if (marks.isEmpty() || !marks.isDetached())
        return;
    handOffToThreadPool([held = std::move(marks)]() mutable { held = {}; });
}

void AppState::releaseInBackground(QList<QString> lines)
{
    // Short lists, and lists that others still hold, cost less to let go here than to hand over.
    if (lines.size() < kLinesWorthAWorker || !lines.isDetached())
        return;
    handOffToThreadPool([held = std::move(lines)]() mutable { held = {}; });
}

void AppState::releaseInBackground(std::optional<AnalysisSnapshot> snapshot)
{
    if (!snapshot)
        return;
    releaseInBackground(std::exchange(snapshot->marks, {}));
    if (snapshot->markingState)
        releaseInBackground(std::exchange(snapshot->markingState->actions, {}));
}

void AppState::unshareMarksInBackground()
{
    if (m_marks.isEmpty() ||
        (m_marks.isDetached() && m_marks.capacity() - m_marks.size() >= marksRoomForTaps / 8))
        return;
    QPointer<AppState> self(this);
    copyOnWorker(m_marks, marksRoomForTaps, [self](MarkList& shared, MarkList& copy) {
        if (self && self->m_marks.constData() == shared.constData())
            self->m_marks.swap(copy);
        releaseInBackground(std::move(shared));
        releaseInBackground(std::move(copy));
    });
}

void AppState::unshareActionLinesInBackground()
{
    if (!m_latestMarkingState || m_latestMarkingState->actions.size() < kLinesWorthAWorker ||
        m_latestMarkingState->actions.isDetached())
        return;
    QPointer<AppState> self(this);
    copyOnWorker(m_latestMarkingState->actions, 0,
                 [self](QList<QString>& shared, QList<QString>& copy) {
                     std::optional<MarkingViewState>* state =
                         self ? &self->m_latestMarkingState : nullptr;
                     if (state && *state && (*state)->actions.constData() == shared.constData())
                         (*state)->actions.swap(copy);
                     releaseInBackground(std::move(shared));
                     releaseInBackground(std::move(copy));
                 });
}

std::optional<Mark> AppState::markWithId(const QUuid& markId) const
{
    const auto it = m_markById.constFind(markId);
    if (it == m_markById.constEnd())
        return std::nullopt;
    return m_marks[*it];
}

std::optional<qsizetype> AppState::markPosition(const QUuid& markId) const
{
    const auto it = m_markById.constFind(markId);
    if (it == m_markById.constEnd())
        return std::nullopt;
    return *it;
}

MarkList AppState::marksForMediaId(const QUuid& mediaId, qsizetype room) const
{
    MarkList marks;
    const auto it = m_marksByMediaId.constFind(mediaId);
    if (it == m_marksByMediaId.constEnd())
        return marks;
    marks.reserve(it->size() + room);
    for (const qsizetype index : *it)
        marks.append(m_marks[index]);
    return marks;
}

QSet<QUuid> AppState::descriptorIdsForMediaId(const QUuid& mediaId) const
{
    QSet<QUuid> ids;
    const auto entry = m_analysisStore.constFind(mediaId);
    if (entry != m_analysisStore.constEnd()) {
        for (const Descriptor& descriptor : entry->descriptors)
            ids.insert(descriptor.id);
    }
    for (const Mark& mark : marksForMediaId(mediaId)) {
        for (const QUuid& id : mark.descriptorIds)
            ids.insert(id);
    }
    return ids;
}

void AppState::replaceMarkAtIndex(qsizetype index, const Mark& mark)
{
    if (index < 0 || index >= m_marks.size())
        return;
    const Mark previous = m_marks[index];
    m_marks[index] = mark;
    markReplaced(index, previous);
}

void AppState::setMarkCourtPosition(const QUuid& markId, double x, double y)
{
    const qsizetype index = indexOfMark(m_marks, markId);
    if (index < 0)
        return;
    Mark mark = m_marks[index];
    mark.courtNormX = std::clamp(x, 0.0, 1.0);
    mark.courtNormY = std::clamp(y, 0.0, 1.0);
    replaceMarkAtIndex(index, mark);
    scheduleMarkMutationSideEffects({0xB});
}

void AppState::updateMarkTaxonomy(const QUuid& markId, const QUuid& categoryId,
                                  const QList<QUuid>& descriptorIds)
{
    const qsizetype index = indexOfMark(m_marks, markId);
    if (index < 0)
        return;
    Mark mark = m_marks[index];
    mark.categoryId = categoryId;
    mark.descriptorIds = descriptorIds;
    mark.iaSegmentationPassId.reset();
    replaceMarkAtIndex(index, mark);
    scheduleMarkMutationSideEffects({0x1B});
}

bool AppState::updateMarkTimes(const QUuid& markId, qint64 inMs, qint64 outMs)
{
    const qsizetype index = indexOfMark(m_marks, markId);
    if (index < 0)
        return false;
    const std::optional<Media> media = mediaForId(m_marks[index].mediaId);
    if (!media)
        return false;
    // A duration of 0 means "not known yet": then only negative times are corrected, so that
    // editing a mark before the video's metadata arrived is not silently dropped.
    const qint64 durationMs = std::max<qint64>(media->durationMs, 0);
    const auto clampTime = [durationMs](qint64 value) {
        value = std::max<qint64>(value, 0);
        return durationMs > 0 ? std::min(value, durationMs) : value;
    };
    const qint64 clampedIn = clampTime(inMs);
    const qint64 clampedOut = clampTime(outMs);
    if (!(clampedIn < clampedOut && clampedOut - clampedIn > 999))
        return false;
    Mark mark = m_marks[index];
    mark.tInMs = clampedIn;
    mark.tOutMs = clampedOut;
    mark.iaSegmentationPassId.reset();
    replaceMarkAtIndex(index, mark);
    scheduleMarkMutationSideEffects({0x1B});
    return true;
}

void AppState::scheduleMarkMutationSideEffects(MarkMutationSideEffects effects)
{
    m_pendingMarkMutationSideEffects.insert(effects.rawValue);
    m_markSideEffectsTimer.start(); // restarts the full delay
}

bool AppState::hasMarkMutationSideEffectsTask() const
{
    return m_markSideEffectsTimer.isActive();
}

void AppState::runPendingMarkMutationSideEffects()
{
    m_markSideEffectsTimer.stop();
    const MarkMutationSideEffects taken = m_pendingMarkMutationSideEffects;
    m_pendingMarkMutationSideEffects = {};
    if (taken.isEmpty())
        return;
    applyMarkingSideEffects(taken);
}

void AppState::applyMarkingSideEffects(MarkMutationSideEffects effects)
{
    using F = MarkMutationSideEffects;
    if (effects.contains(F::rebuildAutoLists))
        rebuildAutoLists();
    if (effects.contains(F::persistProduction))
        persistCurrentProductionSnapshot();
    if (effects.contains(F::saveAnalysis) && m_currentMedia)
        saveCurrentAnalysis(false);
    if (effects.contains(F::syncAnalysisLists))
        syncCurrentAnalysisProductionLists();
    if (effects.contains(F::notifyMarksMutated))
        postNotification(marksExternallyMutatedNotification);
    unshareMarksInBackground();
}

void AppState::finishMarkingSave()
{
    runPendingMarkMutationSideEffects();
    if (!m_currentMedia)
        return;
    saveCurrentAnalysis(true);
    appStateLog(QStringLiteral("💾 Análisis guardado (sin finalizar) para ") +
                (m_currentMedia ? m_currentMedia->videoFilename : QStringLiteral("—")));
}
