#include "model/PlaybookExportResolution.h"

namespace {

struct ExportLookup {
    const PlaybookDocument& document;
    const std::optional<PlaybookDocument>& library;
    const PlaybookPlaySearch& searchStore;

    // The first place that holds the play decides; a stepless copy hides later ones.
    std::optional<Play> exportablePlay(const QUuid& playId) const
    {
        std::optional<Play> found;
        if (library && library->play(playId))
            found = *library->play(playId);
        else if (const Play* own = document.play(playId))
            found = *own;
        else if (searchStore)
            found = searchStore(playId);
        if (found && found->steps.isEmpty())
            return std::nullopt;
        return found;
    }
};

void appendChapterItems(QList<PlaybookExportItem>& items, const PlaybookExportChapter& chapter,
                        const ExportLookup& lookup)
{
    bool firstInChapter = true;
    for (const auto& section : chapter.sections) {
        bool firstInSection = true;
        for (const auto& reference : section.references) {
            if (const auto play = lookup.exportablePlay(reference.playId)) {
                items.append({reference.id, play->id, *play, chapter, section, firstInChapter,
                              firstInSection});
                firstInChapter = false;
            }
            // The section's mark belongs to its first reference only, found or not.
            firstInSection = false;
        }
    }
}

PlaybookExportItem looseItem(const Play& play)
{
    return {play.id, play.id, play, std::nullopt, std::nullopt, true, false};
}

QList<PlaybookExportItem> fallbackItems(const ExportLookup& lookup)
{
    const bool useLibrary = lookup.library && lookup.library->name == kLibraryPlaybookName;
    QList<Play> candidates;
    for (const auto& play : useLibrary ? lookup.library->plays : lookup.document.plays) {
        if (!play.steps.isEmpty())
            candidates.append(play);
    }
    QList<PlaybookExportItem> items;
    for (const auto& play : playsInSortOrder(candidates))
        items.append(looseItem(play));
    return items;
}

} // namespace

QList<PlaybookExportItem> resolvePlaybookExportItems(const PlaybookDocument& document,
                                                     const std::optional<PlaybookDocument>& library,
                                                     const PlayDiagramExportScope& scope,
                                                     const PlaybookPlaySearch& searchStore,
                                                     const QString& newSectionName)
{
    const ExportLookup lookup{document, library, searchStore};
    PlaybookExportOutline outline = document.exportOutline;
    QList<PlaybookExportItem> items;
    switch (scope.kind) {
    case PlayDiagramExportScope::Kind::chapter:
        outline.moveChapterReferencesIntoSections(newSectionName);
        for (const auto& chapter : outline.chapters) {
            if (chapter.id == scope.id) {
                appendChapterItems(items, chapter, lookup);
                break;
            }
        }
        break;
    case PlayDiagramExportScope::Kind::play:
        if (const auto play = lookup.exportablePlay(scope.id)) {
            PlaybookExportItem item = looseItem(*play);
            item.referenceId = scope.id;
            item.playId = scope.id;
            items.append(item);
        }
        break;
    case PlayDiagramExportScope::Kind::entirePlaybook:
        if (outline.chapters.isEmpty() || outline.totalReferenceCount() < 1)
            return fallbackItems(lookup);
        outline.moveChapterReferencesIntoSections(newSectionName);
        for (const auto& chapter : outline.chapters)
            appendChapterItems(items, chapter, lookup);
        break;
    }
    return items;
}

QList<Play> playsOfExportItems(const PlaybookDocument& document,
                               const std::optional<PlaybookDocument>& library,
                               const PlayDiagramExportScope& scope,
                               const PlaybookPlaySearch& searchStore)
{
    QList<Play> plays;
    // Only the plays are kept: no section's name is read.
    for (const auto& item : resolvePlaybookExportItems(document, library, scope, searchStore, {}))
        plays.append(item.play);
    return plays;
}
