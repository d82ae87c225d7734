// The new-play and copy-start answers: both change the editor's copies in memory only; the
// playbook file sees them when the play is saved.

#include "diagram/context/PlayDiagramContextEditorController.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "marking/MarkingWorkspaceSession.h"

void PlayDiagramContextEditorController::showNewPlaySheet(bool shown)
{
    m_showingNewPlaySheet = shown;
    emit showingNewPlaySheetChanged();
}

void PlayDiagramContextEditorController::showCopyStartSheet(bool shown)
{
    m_showingCopyStartSheet = shown;
    emit showingCopyStartSheetChanged();
}

QList<PlayLibraryEntry> PlayDiagramContextEditorController::libraryEntries() const
{
    QList<PlayLibraryEntry> entries;
    if (!m_libraryDocument)
        return entries;
    for (const Play& play : playsInSortOrder(m_libraryDocument->plays))
        entries.append(PlayLibraryEntry::fromPlay(m_libraryDocument->id, play));
    return entries;
}

QStringList PlayDiagramContextEditorController::newPlayInitialMetadata() const
{
    if (!m_services.markingSession)
        return {QString(), QString(), QString()};
    const ButtonPanelPickerSessionMemory& memory =
        m_services.markingSession->pickerSessionMemory();
    return {memory.seasonForNewEntries(), memory.teamForNewEntries(),
            memory.groupForNewEntries()};
}

void PlayDiagramContextEditorController::createPlayFromSheet(const QString& name,
                                                             const QString& season,
                                                             const QString& team,
                                                             const QString& group)
{
    showNewPlaySheet(false);
    createLibraryPlay(name, season, team, group);
}

void PlayDiagramContextEditorController::createLibraryPlay(const QString& name,
                                                           const QString& season,
                                                           const QString& team,
                                                           const QString& group)
{
    if (!m_libraryDocument)
        return;
    PlaybookDocument document = *m_libraryDocument;
    const Date created = now();
    Play play;
    play.id = QUuid::createUuid();
    play.name = uniquePlayName(name, season, team, document);
    play.season = season;
    play.team = team;
    play.group = group;
    play.sortOrder = document.plays.size();
    play.steps = {PlayStep::makeEmpty()};
    play.createdAt = created;
    play.updatedAt = created;
    document.plays.append(play);
    document.updatedAt = created;
    enterEditor(document, play);
}

bool PlayDiagramContextEditorController::isCopyStartCandidate(const Play& candidate) const
{
    if (m_play && candidate.id == m_play->id)
        return false;
    return !candidate.steps.isEmpty() && !candidate.steps.first().players.isEmpty();
}

QList<Play> PlayDiagramContextEditorController::copyStartCandidates() const
{
    QList<Play> candidates;
    if (!m_libraryDocument)
        return candidates;
    for (const Play& play : playsInSortOrder(m_libraryDocument->plays)) {
        if (isCopyStartCandidate(play))
            candidates.append(play);
    }
    return candidates;
}

void PlayDiagramContextEditorController::selectCopyStartSource(const Play& source)
{
    showCopyStartSheet(false);
    copyStart(source);
}

void PlayDiagramContextEditorController::copyStart(const Play& source)
{
    if (!m_play)
        return;
    Play copy = *m_play;
    copy.copyFormationToFirstStep(source, isExerciseLibrary(), now());
    setPlay(copy);
}

bool PlayDiagramContextEditorController::isExerciseLibrary() const
{
    return m_libraryDocument && m_libraryDocument->category == PlaybookCategory::exercise;
}
