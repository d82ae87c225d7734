#include "model/PlaybookDocument.h"
#include "model/PlaybookExportResolution.h"

#include <algorithm>

namespace {

PlaybookExportSection newSection(const QString& name)
{
    return {QUuid::createUuid(), name, {}};
}

PlaybookExportChapter newChapter(const QString& name, const QString& sectionName)
{
    return {QUuid::createUuid(), name, std::nullopt, {}, {newSection(sectionName)}};
}

} // namespace

const Play* PlaybookDocument::play(const QUuid& playId) const
{
    for (const auto& candidate : plays) {
        if (candidate.id == playId)
            return &candidate;
    }
    return nullptr;
}

bool PlaybookDocument::replacePlay(const Play& replacement, Date now)
{
    for (auto& candidate : plays) {
        if (candidate.id == replacement.id) {
            candidate = replacement;
            updatedAt = now;
            return true;
        }
    }
    return false;
}

bool PlaybookDocument::addPlayReference(const QUuid& playId, const QString& chapterName,
                                        const QString& newSectionName, bool skipIfReferenced,
                                        Date now)
{
    PlaybookExportOutline outline = exportOutline;
    outline.moveChapterReferencesIntoSections(newSectionName);
    if (skipIfReferenced && outline.sectionsReferencePlay(playId)) {
        exportOutline = outline;
        return false;
    }
    QString name = chapterName.trimmed();
    if (name.isEmpty())
        name = kPlaybookFallbackChapterName;
    auto chapter = std::find_if(outline.chapters.begin(), outline.chapters.end(),
                                [&](const PlaybookExportChapter& candidate) {
                                    return candidate.name.compare(name, Qt::CaseInsensitive) == 0;
                                });
    if (chapter == outline.chapters.end()) {
        outline.chapters.append(newChapter(name, newSectionName));
        chapter = outline.chapters.end() - 1;
    }
    if (chapter->sections.isEmpty())
        chapter->sections.append(newSection(newSectionName));
    chapter->sections.first().references.append({QUuid::createUuid(), playId});
    exportOutline = outline;
    updatedAt = now;
    return true;
}

PlaybookDocument::InsertionTarget
PlaybookDocument::defaultInsertionTarget(const QString& chapterName, const QString& newSectionName,
                                         Date now)
{
    PlaybookExportOutline outline = exportOutline;
    outline.moveChapterReferencesIntoSections(newSectionName);
    if (outline.chapters.isEmpty()) {
        outline.chapters.append(newChapter(chapterName, newSectionName));
        exportOutline = outline;
        updatedAt = now;
        const auto& chapter = exportOutline.chapters.first();
        return {chapter.id, chapter.sections.first().id};
    }
    auto& first = outline.chapters.first();
    const bool created = first.sections.isEmpty();
    if (created)
        first.sections.append(newSection(newSectionName));
    const InsertionTarget target{first.id, first.sections.first().id};
    exportOutline = outline;
    if (created)
        updatedAt = now;
    return target;
}

PlaybookLibraryAddResult
addLibraryPlays(PlaybookDocument& document, const QList<QUuid>& playIds, const QUuid& chapterId,
                const QUuid& sectionId, const PlaybookDocument& library, bool skipPlaysWithoutSteps,
                const PlaybookPlaySearch& searchStore, const QString& newSectionName, Date now)
{
    PlaybookExportOutline outline = document.exportOutline;
    outline.moveChapterReferencesIntoSections(newSectionName);
    PlaybookExportSection* section = nullptr;
    for (auto& chapter : outline.chapters) {
        if (chapter.id != chapterId)
            continue;
        for (auto& candidate : chapter.sections) {
            if (candidate.id == sectionId) {
                section = &candidate;
                break;
            }
        }
        break;
    }
    if (!section)
        return {0, playIds.size()};
    PlaybookLibraryAddResult result;
    for (const auto& playId : playIds) {
        std::optional<Play> found;
        if (const Play* inLibrary = library.play(playId))
            found = *inLibrary;
        else if (searchStore)
            found = searchStore(playId);
        if (found && (!skipPlaysWithoutSteps || !found->steps.isEmpty())) {
            section->references.append({QUuid::createUuid(), playId});
            ++result.added;
        } else {
            ++result.skipped;
        }
    }
    document.exportOutline = outline;
    document.updatedAt = now;
    return result;
}
