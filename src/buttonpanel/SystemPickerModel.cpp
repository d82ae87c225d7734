#include "buttonpanel/SystemPickerModel.h"

#include "buttonpanel/BulkPickerTextInterpretation.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"
#include "ui/NameOrdering.h"

#include <QSet>

SystemPickerModel::SystemPickerModel(ButtonPanelPickerSessionMemory& memory,
                                     PlayLibraryMetadataCatalog& catalog, PersistenceManager& store,
                                     Callbacks callbacks, QObject* parent)
    : QObject(parent), m_memory(memory), m_catalog(catalog), m_store(store),
      m_callbacks(std::move(callbacks))
{
    // A playbook chosen later (not the one remembered at opening) may name the rival team.
    connect(&m_memory, &ButtonPanelPickerSessionMemory::playbookIdChanged, this,
            &SystemPickerModel::syncTeamFromPlaybook);
    for (auto signal : {&ButtonPanelPickerSessionMemory::playbookIdChanged,
                        &ButtonPanelPickerSessionMemory::teamFilterChanged,
                        &ButtonPanelPickerSessionMemory::usedSystemsChanged})
        connect(&m_memory, signal, this, &SystemPickerModel::changed);
    connect(&m_catalog, &PlayLibraryMetadataCatalog::storedTeamsChanged, this,
            &SystemPickerModel::changed);
}

void SystemPickerModel::setNameFilter(const QString& filter)
{
    m_nameFilter = filter;
    emit changed();
}

void SystemPickerModel::setNewEntryColorHex(const QString& hex)
{
    m_newEntryColorHex = hex;
    emit changed();
}

std::optional<QUuid> SystemPickerModel::selectedPlaybookId() const
{
    const auto& id = m_memory.playbookId();
    if (!id)
        return std::nullopt;
    for (const PlaybookSummary& summary : m_playbookSummaries) {
        if (summary.id == *id)
            return id;
    }
    return std::nullopt;
}

QUuid SystemPickerModel::libraryPlaybookId() const
{
    if (m_cachedLibraryPlaybookId)
        return *m_cachedLibraryPlaybookId;
    return SystemPlayLibrary::libraryPlaybook(m_store).id;
}

QString SystemPickerModel::pickerTeam() const
{
    return m_memory.teamForNewEntries();
}

QList<Play> SystemPickerModel::teamSystemPlays() const
{
    const QString team = pickerTeam();
    if (team.isEmpty())
        return {};
    QList<Play> plays;
    for (const Play& play : m_cachedLibrarySystemPlays) {
        if (play.team == team)
            plays.append(play);
    }
    return plays;
}

QList<DynamicPaletteEntry> SystemPickerModel::filteredUsedSystems() const
{
    const QString query = m_nameFilter.trimmed();
    if (query.isEmpty())
        return m_memory.usedSystems();
    QList<DynamicPaletteEntry> entries;
    for (const DynamicPaletteEntry& entry : m_memory.usedSystems()) {
        if (foldedContains(entry.displayName, query))
            entries.append(entry);
    }
    return entries;
}

QList<Play> SystemPickerModel::visibleTeamSystems() const
{
    QSet<QUuid> used;
    for (const DynamicPaletteEntry& entry : m_memory.usedSystems())
        used.insert(entry.playId);
    QList<Play> plays = filterSystemPlaysByName(teamSystemPlays(), m_nameFilter);
    plays.removeIf([&](const Play& play) { return used.contains(play.id); });
    return plays;
}

SystemPickerModel::AreaState SystemPickerModel::areaState() const
{
    if (!selectedPlaybookId())
        return AreaState::noPlaybook;
    if (pickerTeam().isEmpty())
        return AreaState::noTeam;
    if (teamSystemPlays().isEmpty() && m_memory.usedSystems().isEmpty())
        return AreaState::noSystems;
    if (filteredUsedSystems().isEmpty() && visibleTeamSystems().isEmpty())
        return AreaState::noMatch;
    return AreaState::lists;
}

QString SystemPickerModel::statusText() const
{
    if (m_playbookSummaries.isEmpty())
        return localizedAppString(QStringLiteral("marking.crea.playbook.rival.organizacion"));
    const qsizetype count = teamSystemPlays().size();
    const QString countText =
        count == 1 ? localizedAppString(QStringLiteral("marking.un.sistema"))
                   : localizedAppFormat(QStringLiteral("marking.n.sistemas.fmt"), {qint64(count)});
    const QString team = pickerTeam();
    if (!team.isEmpty())
        return localizedAppFormat(QStringLiteral("marking.sistemas.de.equipo.fmt"),
                                  {countText, team});
    if (const auto selected = selectedPlaybookId()) {
        for (const PlaybookSummary& summary : m_playbookSummaries) {
            if (summary.id == *selected)
                return localizedAppFormat(QStringLiteral("marking.playbook.elige.equipo.fmt"),
                                          {summary.name});
        }
    }
    return localizedAppString(QStringLiteral("marking.elige.playbook.y.equipo"));
}

QString SystemPickerModel::teamSystemsTitle() const
{
    const QString team = pickerTeam();
    if (team.isEmpty())
        return localizedAppString(QStringLiteral("marking.sistemas"));
    return localizedAppFormat(QStringLiteral("marking.sistemas.equipo.fmt"), {team});
}

QStringList SystemPickerModel::teamOptions() const
{
    return m_catalog.optionsForPlays(PlayLibraryMetadataCatalog::Kind::team,
                                     m_cachedLibrarySystemPlays);
}

std::optional<Play> SystemPickerModel::matchingTeamPlay(const DynamicPaletteEntry& entry) const
{
    for (const Play& play : teamSystemPlays()) {
        if (play.id == entry.playId)
            return play;
    }
    return std::nullopt;
}

QUuid SystemPickerModel::usedSystemPlaybookId(const DynamicPaletteEntry& entry) const
{
    return matchingTeamPlay(entry) ? libraryPlaybookId() : entry.playbookId;
}

bool SystemPickerModel::usedSystemHasDiagram(const DynamicPaletteEntry& entry) const
{
    if (const auto play = matchingTeamPlay(entry))
        return play->hasDiagramContent();
    const QUuid playbookId = entry.playbookId;
    const QString key = uuidText(playbookId) + u'|' + uuidText(entry.playId);
    const auto cached = m_usedDiagramFlags.constFind(key);
    if (cached != m_usedDiagramFlags.constEnd())
        return *cached;
    const auto found = m_store.loadPlay(playbookId, entry.playId);
    const bool hasDiagram = found && found->second.hasDiagramContent();
    m_usedDiagramFlags.insert(key, hasDiagram);
    return hasDiagram;
}

void SystemPickerModel::reloadPlaybookData()
{
    m_playbookSummaries = rivalPlaybookSummaries(m_store);
    m_cachedLibraryPlaybookId = SystemPlayLibrary::libraryPlaybook(m_store).id;
    m_cachedLibrarySystemPlays = librarySystemPlays(m_store);
    m_usedDiagramFlags.clear();
    ++m_playsRevision;
    emit changed();
}

void SystemPickerModel::syncTeamFromPlaybook()
{
    adoptTeamFromPlaybookName(m_memory, m_catalog, m_cachedLibrarySystemPlays, m_playbookSummaries,
                              m_store);
}

void SystemPickerModel::use(const QString& name, const QUuid& playbookId, const QUuid& playId,
                            const QString& colorHex, bool hasDiagram)
{
    if (!hasDiagram) {
        // Remembering, filing and tagging wait for the analyst's answer, given to the host.
        if (m_callbacks.onNeedsDiagramDecision)
            m_callbacks.onNeedsDiagramDecision(SystemDiagramDecisionPrompt{
                QUuid::createUuid(), name, playbookId, playId, colorHex});
        return;
    }
    DynamicPaletteEntry entry;
    entry.playId = playId;
    entry.playbookId = playbookId;
    entry.displayName = name;
    entry.colorHex = colorHex;
    m_memory.rememberUsedSystem(entry);
    const QString chapter = playGroupName(m_store, playId, m_memory.groupForNewEntries());
    addPlayToRivalPlaybook(m_store, selectedPlaybookId(), playId, chapter);
    // The host may end the picker, and this model with it.
    const auto onUsePlay = m_callbacks.onUsePlay;
    if (onUsePlay)
        onUsePlay(name, playbookId, playId, SystemPickerUseFollowUp::done);
}

void SystemPickerModel::useUsedSystem(const DynamicPaletteEntry& entry)
{
    const std::optional<Play> match = matchingTeamPlay(entry);
    const QUuid playbookId = usedSystemPlaybookId(entry);
    const bool hasDiagram = usedSystemHasDiagram(entry);
    if (match)
        m_memory.adoptFilters(match->season, match->team, match->group);
    use(entry.displayName, playbookId, entry.playId, entry.colorHex, hasDiagram);
}

void SystemPickerModel::useTeamSystem(const Play& play)
{
    m_memory.adoptFilters(play.season, play.team, play.group);
    use(play.name, libraryPlaybookId(), play.id, m_newEntryColorHex, play.hasDiagramContent());
}

void SystemPickerModel::previewDiagram(const QUuid& playbookId, const QUuid& playId)
{
    if (m_callbacks.onPreviewDiagram)
        m_callbacks.onPreviewDiagram(playbookId, playId);
}

void SystemPickerModel::cancel()
{
    const auto onCancel = m_callbacks.onCancel;
    if (onCancel)
        onCancel();
}

void SystemPickerModel::createRivalPlaybook(const QString& name)
{
    const std::optional<PlaybookDocument> playbook = createOpponentPlaybook(m_store, name);
    if (!playbook)
        return;
    reloadPlaybookData();
    m_memory.setPlaybookId(playbook->id);
}

void SystemPickerModel::createSystem(const QString& name, const QString& season,
                                     const QString& team, const QString& group)
{
    m_memory.adoptFilters(season, team, group);
    if (!selectedPlaybookId())
        return;
    const std::optional<Play> play = createLibraryPlay(m_store, name, season, team, group);
    if (!play)
        return;
    reloadPlaybookData();
    m_memory.adoptFilters(play->season, play->team, play->group);
    const auto onNeedsDecision = m_callbacks.onNeedsDiagramDecision;
    if (onNeedsDecision)
        onNeedsDecision(SystemDiagramDecisionPrompt{
            QUuid::createUuid(), play->name, libraryPlaybookId(), play->id, m_newEntryColorHex});
}

QString SystemPickerModel::bulkSystemDraftText() const
{
    return BulkPickerTextInterpretation::systemNamesText(teamSystemPlays(), m_memory.usedSystems());
}

bool SystemPickerModel::applyBulkSystems(const QString& text)
{
    const std::optional<QUuid> playbook = selectedPlaybookId();
    if (!playbook || pickerTeam().isEmpty())
        return false;
    const QStringList names = BulkPickerTextInterpretation::systemNames(text);
    const QString season = m_memory.seasonForNewEntries();
    const QString team = m_memory.teamForNewEntries();
    const QString group = m_memory.groupForNewEntries();
    for (const QString& name : names) {
        if (const auto play = createLibraryPlay(m_store, name, season, team, group))
            addPlayToRivalPlaybook(m_store, playbook, play->id, play->group);
    }
    reloadPlaybookData();
    return true;
}

bool SystemPickerModel::renameSystem(const Play& play, const QString& newName)
{
    const QUuid library = SystemPlayLibrary::libraryPlaybook(m_store).id;
    const std::optional<Play> renamed = renamePlaybookPlay(m_store, library, play.id, newName);
    if (!renamed)
        return false;
    m_memory.renameUsedSystem(play.id, renamed->name);
    reloadPlaybookData();
    return true;
}

bool SystemPickerModel::deleteSystem(const QUuid& playId)
{
    const QUuid library = SystemPlayLibrary::libraryPlaybook(m_store).id;
    if (!removePlaybookPlay(m_store, library, playId))
        return false;
    QList<DynamicPaletteEntry> used = m_memory.usedSystems();
    used.removeIf([&](const DynamicPaletteEntry& entry) { return entry.playId == playId; });
    m_memory.setUsedSystems(used);
    reloadPlaybookData();
    return true;
}

std::optional<QString>
SystemPickerModel::registerNewMetadataValue(const QString& value,
                                            PlayLibraryMetadataCatalog::Kind kind)
{
    const std::optional<QString> registered = m_catalog.registerValue(value, kind);
    if (!registered)
        return std::nullopt;
    switch (kind) {
    case PlayLibraryMetadataCatalog::Kind::season:
        m_memory.setSeasonFilter(*registered);
        break;
    case PlayLibraryMetadataCatalog::Kind::team:
        m_memory.setTeamFilter(*registered);
        break;
    case PlayLibraryMetadataCatalog::Kind::group:
        m_memory.setGroupFilter(*registered);
        break;
    }
    return registered;
}
