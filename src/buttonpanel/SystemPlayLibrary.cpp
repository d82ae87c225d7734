#include "buttonpanel/SystemPlayLibrary.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "platform/Localization.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "ui/NameOrdering.h"

#include <QCollator>

#include <algorithm>

namespace {

bool equalIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QCollator caseInsensitiveCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// A document of the store by id: from the store's cache once read.
std::optional<PlaybookDocument> playbookById(PersistenceManager& store, const QUuid& id)
{
    return store.loadPlaybookDocument(id);
}

} // namespace

PlaybookDocument SystemPlayLibrary::libraryPlaybook(PersistenceManager& store)
{
    // The summaries and documents are the store's cached ones: no file is read once they are
    // known. Without a readable library the store makes one.
    for (const PlaybookSummary& summary : store.loadAllPlaybooks()) {
        if (summary.name != kLibraryPlaybookName)
            continue;
        if (auto document = playbookById(store, summary.id); document && document->isLibrary())
            return *document;
    }
    return store.defaultPlaybookLibrary();
}

QList<Play> librarySystemPlays(PersistenceManager& store)
{
    QList<Play> plays = playsInSortOrder(SystemPlayLibrary::libraryPlaybook(store).plays);
    plays.removeIf([](const Play& play) { return play.group == SystemPlayLibrary::playersGroup; });
    return plays;
}

QList<Play> filterSystemPlaysByName(const QList<Play>& plays, const QString& query)
{
    const QString trimmed = query.trimmed();
    QList<Play> result;
    result.reserve(plays.size());
    for (const Play& play : plays) {
        if (trimmed.isEmpty() || foldedContains(play.name, trimmed))
            result.append(play);
    }
    const QCollator collator = caseInsensitiveCollator();
    std::stable_sort(result.begin(), result.end(), [&](const Play& a, const Play& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return result;
}

QList<PlaybookSummary> rivalPlaybookSummaries(PersistenceManager& store)
{
    QList<PlaybookSummary> summaries = store.loadAllPlaybooks();
    summaries.removeIf(
        [](const PlaybookSummary& summary) { return summary.name == kLibraryPlaybookName; });
    const QCollator collator = caseInsensitiveCollator();
    std::stable_sort(summaries.begin(), summaries.end(),
                     [&](const PlaybookSummary& a, const PlaybookSummary& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    return summaries;
}

void adoptTeamFromPlaybookName(ButtonPanelPickerSessionMemory& memory,
                               const PlayLibraryMetadataCatalog& catalog, const QList<Play>& plays,
                               const std::optional<QList<PlaybookSummary>>& summaries,
                               PersistenceManager& store)
{
    if (!memory.teamForNewEntries().isEmpty() || !memory.playbookId())
        return;
    const QList<PlaybookSummary> listed = summaries ? *summaries : rivalPlaybookSummaries(store);
    const auto summary =
        std::find_if(listed.cbegin(), listed.cend(), [&](const PlaybookSummary& candidate) {
            return candidate.id == *memory.playbookId();
        });
    if (summary == listed.cend())
        return;
    for (const QString& team :
         catalog.optionsForPlays(PlayLibraryMetadataCatalog::Kind::team, plays)) {
        if (equalIgnoringCase(team, summary->name)) {
            memory.setTeamFilter(team);
            return;
        }
    }
}

std::optional<QUuid> existingPlaybookId(PersistenceManager& store,
                                        const std::optional<QUuid>& playbookId)
{
    if (!playbookId)
        return std::nullopt;
    for (const PlaybookSummary& summary : rivalPlaybookSummaries(store)) {
        if (summary.id == *playbookId)
            return playbookId;
    }
    return std::nullopt;
}

QString playGroupName(PersistenceManager& store, const QUuid& playId, const QString& fallback)
{
    const PlaybookDocument library = SystemPlayLibrary::libraryPlaybook(store);
    if (const Play* play = library.play(playId))
        return play->group;
    if (const auto found = store.findPlaybookContainingPlay(playId))
        return found->second.group;
    return fallback;
}

bool addPlayToRivalPlaybook(PersistenceManager& store, const std::optional<QUuid>& playbookId,
                            const QUuid& playId, const QString& group)
{
    if (!playbookId)
        return false;
    std::optional<PlaybookDocument> playbook = playbookById(store, *playbookId);
    if (!playbook || playbook->name == kLibraryPlaybookName)
        return false;
    if (!playbook->addPlayReference(playId, group,
                                    localizedAppString(QStringLiteral("diagram.seccion.1")), true,
                                    playClockNow()))
        return false;
    store.savePlaybook(*playbook);
    return true;
}

QString uniquePlayName(const QString& name, const QString& season, const QString& team,
                       const PlaybookDocument& playbook)
{
    QString base = name.trimmed();
    if (base.isEmpty())
        base = localizedAppString(QStringLiteral("marking.sistema"));
    QList<QString> taken;
    for (const Play& play : playbook.plays) {
        if (play.group != SystemPlayLibrary::playersGroup && play.season == season &&
            play.team == team)
            taken.append(play.name);
    }
    auto isTaken = [&](const QString& candidate) {
        return std::any_of(taken.cbegin(), taken.cend(), [&](const QString& other) {
            return equalIgnoringCase(other, candidate);
        });
    };
    if (!isTaken(base))
        return base;
    for (int number = 1;; ++number) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(number);
        if (!isTaken(candidate))
            return candidate;
    }
}

QString uniquePlayName(PersistenceManager& store, const QString& name, const QString& season,
                       const QString& team)
{
    return uniquePlayName(name, season, team, SystemPlayLibrary::libraryPlaybook(store));
}

std::optional<Play> createLibraryPlay(PersistenceManager& store, const QString& name,
                                      const QString& season, const QString& team,
                                      const QString& group)
{
    const PlaybookDocument library = SystemPlayLibrary::libraryPlaybook(store);
    const QString unique = uniquePlayName(name, season, team, library);
    std::optional<PlaybookDocument> reloaded = playbookById(store, library.id);
    if (!reloaded || unique.trimmed().isEmpty())
        return std::nullopt;
    const Date now = playClockNow();
    Play play;
    play.id = QUuid::createUuid();
    play.name = unique.trimmed();
    play.season = season;
    play.team = team;
    play.group = group;
    play.sortOrder = reloaded->plays.size();
    PlayStep step;
    step.id = QUuid::createUuid();
    play.steps = {step};
    play.createdAt = now;
    play.updatedAt = now;
    reloaded->plays.append(play);
    reloaded->updatedAt = now;
    store.savePlaybook(*reloaded);
    return play;
}

std::optional<PlaybookDocument> createOpponentPlaybook(PersistenceManager& store,
                                                       const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // With the library in place the store keeps its name reserved.
    SystemPlayLibrary::libraryPlaybook(store);
    PlaybookDocument playbook = PlaybookDocument::create(trimmed, playClockNow());
    playbook.category = PlaybookCategory::opponent;
    store.savePlaybook(playbook);
    // The store names a playbook that asks for the library's name otherwise; the cached copy
    // tells.
    if (auto saved = playbookById(store, playbook.id))
        return saved;
    return playbook;
}

std::optional<Play> renamePlaybookPlay(PersistenceManager& store, const QUuid& playbookId,
                                       const QUuid& playId, const QString& newName)
{
    std::optional<PlaybookDocument> playbook = playbookById(store, playbookId);
    const QString trimmed = newName.trimmed();
    if (!playbook || trimmed.isEmpty())
        return std::nullopt;
    const Play* existing = playbook->play(playId);
    if (!existing)
        return std::nullopt;
    const Date now = playClockNow();
    Play renamed = *existing;
    renamed.name = trimmed;
    renamed.updatedAt = now;
    playbook->replacePlay(renamed, now);
    store.savePlaybook(*playbook);
    return renamed;
}

bool removePlaybookPlay(PersistenceManager& store, const QUuid& playbookId, const QUuid& playId)
{
    std::optional<PlaybookDocument> playbook = playbookById(store, playbookId);
    if (!playbook)
        return false;
    if (playbook->plays.removeIf([&](const Play& play) { return play.id == playId; }) == 0)
        return false;
    playbook->updatedAt = playClockNow();
    store.savePlaybook(*playbook);
    return true;
}

std::optional<std::pair<QUuid, QUuid>>
resolveSystemPlayReference(PersistenceManager& store, const std::optional<QString>& systemName,
                           const QList<DynamicPaletteEntry>& systems,
                           const std::optional<QString>& team)
{
    const QString name = systemName.value_or(QString()).trimmed();
    if (name.isEmpty() || name == QStringLiteral("—"))
        return std::nullopt;
    const PlaybookDocument library = SystemPlayLibrary::libraryPlaybook(store);
    for (const DynamicPaletteEntry& entry : systems) {
        if (!equalIgnoringCase(entry.displayName, name))
            continue;
        if (library.play(entry.playId))
            return std::make_pair(library.id, entry.playId);
        return std::make_pair(entry.playbookId, entry.playId);
    }
    const QString trimmedTeam = team.value_or(QString()).trimmed();
    for (const Play& play : librarySystemPlays(store)) {
        const bool teamMatches = trimmedTeam.isEmpty() ||
                                 trimmedTeam == ButtonPanelPickerSessionMemory::filterAll ||
                                 play.team == trimmedTeam;
        if (teamMatches && equalIgnoringCase(play.name, name))
            return std::make_pair(library.id, play.id);
    }
    return std::nullopt;
}
