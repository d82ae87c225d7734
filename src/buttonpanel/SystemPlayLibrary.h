#pragma once

#include "model/DynamicButtonPalette.h"
#include "model/PlaybookDocument.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

class ButtonPanelPickerSessionMemory;
class PersistenceManager;
class PlayLibraryMetadataCatalog;

// The systems of the pickers and the playbooks they are filed in. Systems are the plays of the
// library playbook ("Biblioteca") outside the group "Jugadores"; every other playbook is a rival
// playbook, whose export outline collects the systems used against that rival. Main thread only;
// every call goes to the store synchronously. The store keeps decoded playbooks, so repeated
// calls read no file.
namespace SystemPlayLibrary {

inline const QString playersGroup = QStringLiteral("Jugadores");

// The library playbook, made and saved when there is none.
PlaybookDocument libraryPlaybook(PersistenceManager& store);

} // namespace SystemPlayLibrary

// The library's plays by sort order, without the group "Jugadores".
QList<Play> librarySystemPlays(PersistenceManager& store);
// The plays whose name contains the trimmed query (all for a blank one), sorted by name.
QList<Play> filterSystemPlaysByName(const QList<Play>& plays, const QString& query);
// Every playbook but the library, sorted by name.
QList<PlaybookSummary> rivalPlaybookSummaries(PersistenceManager& store);
// With no team for new entries and a remembered rival playbook, the first catalogue team equal
// to that playbook's name (ignoring case) becomes the team filter.
void adoptTeamFromPlaybookName(ButtonPanelPickerSessionMemory& memory,
                               const PlayLibraryMetadataCatalog& catalog, const QList<Play>& plays,
                               const std::optional<QList<PlaybookSummary>>& summaries,
                               PersistenceManager& store);
// The id when it names a rival playbook.
std::optional<QUuid> existingPlaybookId(PersistenceManager& store,
                                        const std::optional<QUuid>& playbookId);
// The group of the play (library first, then any playbook), else the fallback.
QString playGroupName(PersistenceManager& store, const QUuid& playId, const QString& fallback);
// Files the play under the group's block of the rival playbook's outline, once per playbook;
// true when the playbook was changed and saved. Never the library.
bool addPlayToRivalPlaybook(PersistenceManager& store, const std::optional<QUuid>& playbookId,
                            const QUuid& playId, const QString& group);
// The trimmed name ("Sistema" when blank), or "name (n)" with the first n from 1 that no system
// of the same season and team has (ignoring case).
QString uniquePlayName(const QString& name, const QString& season, const QString& team,
                       const PlaybookDocument& playbook);
QString uniquePlayName(PersistenceManager& store, const QString& name, const QString& season,
                       const QString& team);
// A new system with one empty step, appended to the library and saved.
std::optional<Play> createLibraryPlay(PersistenceManager& store, const QString& name,
                                      const QString& season, const QString& team,
                                      const QString& group);
std::optional<PlaybookDocument> createOpponentPlaybook(PersistenceManager& store,
                                                       const QString& name);
std::optional<Play> renamePlaybookPlay(PersistenceManager& store, const QUuid& playbookId,
                                       const QUuid& playId, const QString& newName);
bool removePlaybookPlay(PersistenceManager& store, const QUuid& playbookId, const QUuid& playId);

// The (playbook id, play id) that a tagged system name stands for: a used system of that name
// (the library's id when the library holds its play), else the library system of that name in
// the team (any team for a blank team or the all-teams filter).
std::optional<std::pair<QUuid, QUuid>>
resolveSystemPlayReference(PersistenceManager& store, const std::optional<QString>& systemName,
                           const QList<DynamicPaletteEntry>& systems,
                           const std::optional<QString>& team);
