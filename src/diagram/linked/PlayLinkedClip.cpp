#include "diagram/linked/PlayLinkedClip.h"

namespace {
const QList<Category> kNoCategories;
const QList<Descriptor> kNoDescriptors;
} // namespace

bool PlayLinkedClip::operator==(const PlayLinkedClip& other) const
{
    return link == other.link && title == other.title && notes == other.notes &&
           detail == other.detail && sourceLabel == other.sourceLabel &&
           videoURL == other.videoURL && startMs == other.startMs && endMs == other.endMs &&
           unavailableMessage == other.unavailableMessage;
}

const QList<Category>& MarkReference::categories() const
{
    if (analysisSnapshot)
        return analysisSnapshot->categories;
    if (productionSnapshot)
        return productionSnapshot->categories;
    return kNoCategories;
}

const QList<Descriptor>& MarkReference::descriptors() const
{
    if (analysisSnapshot)
        return analysisSnapshot->descriptors;
    if (productionSnapshot)
        return productionSnapshot->descriptors;
    return kNoDescriptors;
}

// --- Mark index ----------------------------------------------------------------------------------

namespace {
void addFirst(PlayLinkedClipMarkLookup& lookup, const QList<Mark>& marks)
{
    for (const Mark& mark : marks) {
        if (!lookup.contains(mark.id))
            lookup.insert(mark.id, &mark);
    }
}
} // namespace

PlayLinkedClipMarkLookup markLookupOf(const AnalysisSnapshot& analysis)
{
    PlayLinkedClipMarkLookup lookup;
    addFirst(lookup, analysis.marks);
    for (const IaSupersededMarkPass& pass : analysis.iaSupersededMarkPasses)
        addFirst(lookup, pass.marks);
    return lookup;
}

PlayLinkedClipMarkLookup markLookupOf(const ProductionSnapshot& production)
{
    PlayLinkedClipMarkLookup lookup;
    addFirst(lookup, production.marks);
    if (production.embeddedAnalysisSnapshot)
        addFirst(lookup, production.embeddedAnalysisSnapshot->marks);
    return lookup;
}

void PlayLinkedClipMarkIndex::addAnalysis(const SharedAnalysisSnapshot& analysis,
                                          SharedMarkLookup marks)
{
    m_sources.append({analysis, nullptr, std::move(marks)});
}

void PlayLinkedClipMarkIndex::addProduction(const SharedProductionSnapshot& production,
                                            SharedMarkLookup marks)
{
    m_sources.append({nullptr, production, std::move(marks)});
}

void PlayLinkedClipMarkIndex::addStoreMark(const Mark& mark, const SharedAnalysisSnapshot& analysis)
{
    // find asks every source first, so a mark that a source holds never comes from here.
    if (!m_storeMarks.contains(mark.id))
        m_storeMarks.insert(mark.id, MarkReference{mark, analysis, nullptr});
}

std::optional<MarkReference> PlayLinkedClipMarkIndex::find(const QUuid& markId) const
{
    for (const Source& source : m_sources) {
        if (const Mark* mark = source.marks->value(markId))
            return MarkReference{*mark, source.analysis, source.production};
    }
    const auto stored = m_storeMarks.constFind(markId);
    if (stored == m_storeMarks.constEnd())
        return std::nullopt;
    return *stored;
}
