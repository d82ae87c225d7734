#include "state/AppState.h"

#include "state/AppStateStorage.h"

#include <algorithm>

namespace {

constexpr qint64 minimumBoundaryGapMs = 800;
constexpr qint64 minimumSegmentMs = 2000;
constexpr qint64 maximumSegmentMs = 30000;

} // namespace

QList<AppState::SegmentRange> AppState::iaSegmentRanges(const QList<qint64>& boundariesMs,
                                                        qint64 durationMs)
{
    QList<qint64> sorted = boundariesMs;
    std::sort(sorted.begin(), sorted.end());
    QList<qint64> cuts{0};
    for (const qint64 t : sorted) {
        if (t <= 0 || t >= durationMs || t - cuts.last() < minimumBoundaryGapMs)
            continue;
        cuts.append(t);
    }
    if (cuts.last() != durationMs)
        cuts.append(durationMs);
    QList<SegmentRange> segments;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const qint64 start = cuts[i];
        const qint64 length = cuts[i + 1] - start;
        if (length < minimumSegmentMs)
            continue;
        const qint64 pieces = (length + maximumSegmentMs - 1) / maximumSegmentMs;
        const qint64 base = length / pieces;
        const qint64 longer = length % pieces;
        qint64 pieceStart = start;
        for (qint64 p = 0; p < pieces; ++p) {
            const qint64 pieceLength = base + (p < longer ? 1 : 0);
            segments.append({pieceStart, pieceStart + pieceLength});
            pieceStart += pieceLength;
        }
    }
    return segments;
}

int AppState::applyIaSegmentMarks(const QList<qint64>& boundariesMs, qint64 durationMs)
{
    if (!m_currentMedia)
        return 0;
    const Media media = *m_currentMedia;
    const QUuid categoryId = findOrCreateTaxonomyEntry(
        QStringLiteral("IA · segmento"), QStringLiteral("#6366F1"), TaxonomyListTarget::categories);
    const QList<SegmentRange> segments =
        durationMs > 0 ? iaSegmentRanges(boundariesMs, durationMs) : QList<SegmentRange>{};
    if (segments.isEmpty())
        return 0;
    const QUuid passId = QUuid::createUuid();
    MarkList newMarks;
    for (const SegmentRange& segment : segments) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = media.id;
        mark.tInMs = segment.startMs;
        mark.tOutMs = segment.endMs;
        mark.categoryId = categoryId;
        mark.note = QStringLiteral("IA · segmento (automático)");
        mark.author = QStringLiteral("Quillmere");
        mark.createdAt = nowDate();
        mark.iaSegmentationPassId = passId;
        newMarks.append(mark);
    }

    const std::optional<AnalysisSnapshot> stored = analysisSnapshotForMediaId(media.id);
    std::optional<IaSupersededMarkPass> archived;
    if (stored && stored->activeIaSegmentationPassId) {
        const QUuid previousPass = *stored->activeIaSegmentationPassId;
        const auto ofPreviousPass = [&](const Mark& mark) {
            return mark.mediaId == media.id && mark.iaSegmentationPassId == previousPass;
        };
        MarkList superseded;
        for (const Mark& mark : marksForMediaId(media.id)) {
            if (ofPreviousPass(mark))
                superseded.append(mark);
        }
        if (!superseded.isEmpty()) {
            MarkList remaining = m_marks;
            remaining.removeIf(ofPreviousPass);
            setMarks(remaining);
            archived = IaSupersededMarkPass{QUuid::createUuid(), nowDate(), superseded};
        }
    }
    setMarks(m_marks + newMarks);
    rebuildAutoLists();
    persistCurrentProductionSnapshot();

    AnalysisSnapshot snapshot = analysisSnapshotFromMarkingFields(media);
    if (stored) {
        snapshot.xmlFileType = stored->xmlFileType;
        snapshot.courtCoordinatesEnabled = stored->courtCoordinatesEnabled;
        snapshot.courtEnvironmentV11 = stored->courtEnvironmentV11;
        snapshot.dynamicButtonPalette = stored->dynamicButtonPalette;
        snapshot.iaSupersededMarkPasses = stored->iaSupersededMarkPasses;
    }
    snapshot.activeIaSegmentationPassId = passId;
    if (archived)
        snapshot.iaSupersededMarkPasses.append(*archived);
    m_analysisStore.insert(media.id, snapshot);
    m_hydratedAnalysisIds.insert(media.id);
    writeAnalysisNow(snapshot);
    postNotification(marksExternallyMutatedNotification);
    return int(newMarks.size());
}
