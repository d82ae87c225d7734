#include "editor/EditorView.h"

#include <QSet>

#include <algorithm>

namespace {

// Marks by id; of two marks with one id the first counts.
QHash<QUuid, Mark> marksById(const QList<Mark>& marks)
{
    QHash<QUuid, Mark> lookup;
    lookup.reserve(marks.size());
    for (const Mark& mark : marks) {
        if (!lookup.contains(mark.id))
            lookup.insert(mark.id, mark);
    }
    return lookup;
}

} // namespace

void EditorView::loadProductionFile(const ProductionSnapshot& snapshot)
{
    m_selectedProductionFile = snapshot;
    m_loadedProductionLists = snapshot.manualLists;
    // Nothing of a production chosen before stays: its marks are not this one's.
    m_loadedMarks.clear();
    m_markLookup.clear();
    m_loadedCategories.clear();

    // The store is read at most once per load, however many steps ask for it.
    std::optional<QList<AnalysisSnapshot>> analyses;
    const auto storedAnalyses = [&]() -> const QList<AnalysisSnapshot>& {
        if (!analyses)
            analyses = m_inputs.loadAllAnalyses ? m_inputs.loadAllAnalyses()
                                                : QList<AnalysisSnapshot>();
        return *analyses;
    };
    const auto take = [this](const QList<Mark>& marks, const QList<Category>& categories) {
        m_loadedMarks = marks;
        m_markLookup = marksById(marks);
        m_loadedCategories = categories;
    };

    if (!snapshot.marks.isEmpty()) {
        take(snapshot.marks, snapshot.categories);
    } else if (snapshot.mediaId) {
        const QList<AnalysisSnapshot>& stored = storedAnalyses();
        const auto found = std::find_if(stored.begin(), stored.end(), [&](const auto& analysis) {
            return analysis.media.id == *snapshot.mediaId;
        });
        if (found != stored.end())
            take(found->marks, found->categories);
    }

    if (m_loadedMarks.isEmpty()) {
        const QList<AnalysisSnapshot>& stored = storedAnalyses();
        QList<QHash<QUuid, Mark>> indexes;
        indexes.reserve(stored.size());
        for (const AnalysisSnapshot& analysis : stored)
            indexes.append(marksById(analysis.marks));
        QList<Mark> marks;
        QSet<QUuid> markIds;
        QList<Category> categories;
        QSet<QUuid> categoryIds;
        for (const ProductionList& list : snapshot.manualLists) {
            for (const ProductionItem& item : list.items) {
                if (!item.markId)
                    continue;
                for (qsizetype a = 0; a < stored.size(); ++a) {
                    const auto mark = indexes[a].constFind(*item.markId);
                    if (mark == indexes[a].constEnd())
                        continue;
                    if (!markIds.contains(mark->id)) {
                        markIds.insert(mark->id);
                        marks.append(*mark);
                    }
                    for (const Category& category : stored[a].categories) {
                        if (!categoryIds.contains(category.id)) {
                            categoryIds.insert(category.id);
                            categories.append(category);
                        }
                    }
                }
            }
        }
        take(marks, categories);
    }

    if (m_loadedCategories.isEmpty() && !snapshot.categories.isEmpty())
        m_loadedCategories = snapshot.categories;
    emit libraryChanged();
}

void EditorView::importItemAsClip(const ProductionList& list, const ProductionItem& item)
{
    if (!item.markId)
        return;
    const auto found = m_markLookup.constFind(*item.markId);
    if (found == m_markLookup.constEnd())
        return;
    const Mark& mark = *found;
    EditorClip clip;
    clip.id = QUuid::createUuid();
    clip.mediaId = mark.mediaId;
    clip.sourceMarkId = mark.id;
    clip.sourceListId = list.id;
    // An override of 0 counts as none.
    clip.tInMs = item.overrideInMs && *item.overrideInMs >= 1 ? *item.overrideInMs
                                                               : std::max<qint64>(mark.tInMs, 0);
    clip.tOutMs = item.overrideOutMs ? *item.overrideOutMs : mark.tOutMs;
    clip.positionMs = videoTimelineEndMs();
    clip.speed = 1.0;

    EditorProjectSnapshot edited = m_currentProject;
    appendToFirstVideoTrack(edited, clip);
    commit(edited);
}
