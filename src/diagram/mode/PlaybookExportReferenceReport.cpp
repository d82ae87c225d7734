#include "diagram/mode/PlaybookExportReferenceReport.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// The places named one by one; a longer list ends with how many more there are.
constexpr int kNamedMissingReferences = 5;

} // namespace

PlaybookExportReferenceReport
PlaybookExportReferenceReport::of(const PlaybookDocument& document,
                                  const std::optional<PlaybookDocument>& library,
                                  const PlaybookPlaySearch& searchStore)
{
    // The store's search reads every playbook file: each play is asked for once.
    auto searched = std::make_shared<QHash<QUuid, std::optional<Play>>>();
    const PlaybookPlaySearch search = [searched, searchStore](const QUuid& playId) {
        const auto found = searched->constFind(playId);
        if (found != searched->cend())
            return *found;
        const std::optional<Play> play = searchStore ? searchStore(playId) : std::nullopt;
        searched->insert(playId, play);
        return play;
    };

    PlaybookExportReferenceReport report;
    PlaybookExportOutline outline = document.exportOutline;
    if (outline.totalReferenceCount() < 1)
        return report;
    // A section made here names missing references as the export would name it.
    const QString newSectionName = localizedAppString(QStringLiteral("diagram.seccion.1"));
    outline.moveChapterReferencesIntoSections(newSectionName);
    QSet<QUuid> exported;
    for (const PlaybookExportItem& item : resolvePlaybookExportItems(
             document, library, PlayDiagramExportScope::entirePlaybook(), search, newSectionName)) {
        exported.insert(item.referenceId);
        if (item.chapter)
            ++report.exportedByChapter[item.chapter->id];
        ++report.exportedReferenceCount;
    }
    const auto existing = [&](const QUuid& playId) {
        return (library && library->play(playId)) || document.play(playId) ||
               search(playId).has_value();
    };
    for (const PlaybookExportChapter& chapter : outline.chapters) {
        const qint64 count = report.exportedIn(chapter.id);
        if (count > 0)
            ++report.exportedChapterCount;
        else if (chapter.totalReferenceCount() > 0)
            report.emptiedChapters.append({chapter.id, chapter.name});
        for (const PlaybookExportSection& section : chapter.sections) {
            for (int index = 0; index < section.references.size(); ++index) {
                const PlaybookExportPlayReference& reference = section.references[index];
                if (!exported.contains(reference.id) && !existing(reference.playId))
                    report.missing.append({chapter.id, chapter.name, section.name, index + 1});
            }
        }
    }
    return report;
}

QString playbookExportMissingReferencesText(const PlaybookExportReferenceReport& report,
                                            const PlayDiagramExportScope& scope)
{
    if (scope.kind == PlayDiagramExportScope::Kind::play)
        return {};
    const auto inScope = [&scope](const QUuid& chapterId) {
        return scope.kind == PlayDiagramExportScope::Kind::entirePlaybook || chapterId == scope.id;
    };
    QList<PlaybookExportReferenceReport::MissingReference> missing;
    for (const auto& reference : report.missing) {
        if (inScope(reference.chapterId))
            missing.append(reference);
    }
    if (missing.isEmpty())
        return {};
    QStringList lines{localizedAppFormat(
        QStringLiteral("diagram.referencias.a.jugadas.eliminadas.fmt"), {qint64(missing.size())})};
    for (qsizetype index = 0; index < std::min<qsizetype>(missing.size(), kNamedMissingReferences);
         ++index) {
        const auto& reference = missing[index];
        lines.append(QStringLiteral("• ") +
                     localizedAppFormat(QStringLiteral("diagram.referencia.eliminada.lugar.fmt"),
                                        {reference.chapterName, reference.sectionName,
                                         qint64(reference.position)}));
    }
    if (missing.size() > kNamedMissingReferences)
        lines.append(localizedAppFormat(QStringLiteral("diagram.y.n.mas.fmt"),
                                        {qint64(missing.size() - kNamedMissingReferences)}));
    // Only a block that some deleted play emptied is named here.
    QStringList emptied;
    for (const auto& [id, name] : report.emptiedChapters) {
        const bool lostToDeletion =
            std::any_of(missing.begin(), missing.end(),
                        [&id](const auto& reference) { return reference.chapterId == id; });
        if (inScope(id) && lostToDeletion)
            emptied.append(name);
    }
    if (!emptied.isEmpty())
        lines.append(localizedAppFormat(QStringLiteral("diagram.bloques.vacios.no.salen.fmt"),
                                        {emptied.join(QStringLiteral(", "))}));
    return lines.join(u'\n');
}
