#include "buttonpanel/PlayerPickerModel.h"

#include "buttonpanel/BulkPickerTextInterpretation.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/NameOrdering.h"

#include <QSet>

namespace {
const QString kDefaultPosition = QStringLiteral("PG");
} // namespace

PlayerPickerModel::PlayerPickerModel(ButtonPanelPickerSessionMemory& memory, AppState& appState,
                                     PlayLibraryMetadataCatalog& catalog,
                                     TeamPlayerRosterCatalog& roster, PersistenceManager& store,
                                     Callbacks callbacks, QObject* parent)
    : QObject(parent), m_memory(memory), m_appState(appState), m_catalog(catalog), m_roster(roster),
      m_store(store), m_callbacks(std::move(callbacks))
{
    connect(&m_memory, &ButtonPanelPickerSessionMemory::teamFilterChanged, this, [this] {
        bumpRosterRevision();
        syncRosterWithMemory();
    });
    connect(&m_memory, &ButtonPanelPickerSessionMemory::usedPlayersChanged, this,
            &PlayerPickerModel::changed);
    connect(&m_roster, &TeamPlayerRosterCatalog::playersChanged, this, &PlayerPickerModel::changed);
    connect(&m_appState, &AppState::descriptorsChanged, this, &PlayerPickerModel::changed);
    connect(&m_catalog, &PlayLibraryMetadataCatalog::storedTeamsChanged, this,
            &PlayerPickerModel::changed);
}

void PlayerPickerModel::setNameFilter(const QString& filter)
{
    m_nameFilter = filter;
    emit changed();
}

void PlayerPickerModel::setNewEntryColorHex(const QString& hex)
{
    m_newEntryColorHex = hex;
    emit changed();
}

void PlayerPickerModel::bumpRosterRevision()
{
    ++m_rosterRevision;
    emit changed();
}

QString PlayerPickerModel::chosenTeam() const
{
    return m_memory.teamForNewEntries();
}

QList<TeamRosterPlayer> PlayerPickerModel::filteredRosterPlayers() const
{
    const QString team = chosenTeam();
    if (team.isEmpty())
        return {};
    return m_roster.playersForTeamMatching(team, m_nameFilter);
}

QList<DynamicPaletteEntry> PlayerPickerModel::filteredUsedPlayers() const
{
    const QString query = m_nameFilter.trimmed();
    if (query.isEmpty())
        return m_memory.usedPlayers();
    QList<DynamicPaletteEntry> entries;
    for (const DynamicPaletteEntry& entry : m_memory.usedPlayers()) {
        if (foldedContains(entry.displayName, query))
            entries.append(entry);
    }
    return entries;
}

QList<TeamRosterPlayer> PlayerPickerModel::availableRosterPlayers() const
{
    QSet<QUuid> used;
    for (const DynamicPaletteEntry& entry : m_memory.usedPlayers()) {
        if (entry.rosterPlayerId)
            used.insert(*entry.rosterPlayerId);
    }
    QList<TeamRosterPlayer> players = filteredRosterPlayers();
    players.removeIf([&](const TeamRosterPlayer& player) { return used.contains(player.id); });
    return players;
}

PlayerPickerModel::ListState PlayerPickerModel::listState() const
{
    if (chosenTeam().isEmpty())
        return ListState::noTeam;
    if (filteredRosterPlayers().isEmpty() && m_memory.usedPlayers().isEmpty())
        return ListState::noPlayers;
    if (filteredUsedPlayers().isEmpty() && availableRosterPlayers().isEmpty())
        return ListState::noMatch;
    return ListState::lists;
}

QString PlayerPickerModel::rosterSectionTitle() const
{
    const QString team = chosenTeam();
    if (team.isEmpty())
        return localizedAppString(QStringLiteral("marking.jugadores.2"));
    return localizedAppFormat(QStringLiteral("marking.jugadores.equipo.fmt"), {team});
}

QStringList PlayerPickerModel::teamOptions() const
{
    return m_catalog.optionsForPlays(PlayLibraryMetadataCatalog::Kind::team,
                                     m_cachedMetadataSourcePlays);
}

std::optional<Descriptor>
PlayerPickerModel::descriptorForUsedEntry(const DynamicPaletteEntry& entry) const
{
    return descriptorForPaletteEntry(entry, m_appState.descriptors());
}

std::optional<Descriptor>
PlayerPickerModel::descriptorForRosterPlayer(const TeamRosterPlayer& player) const
{
    const QList<Descriptor>& descriptors = m_appState.descriptors();
    for (const DynamicPaletteEntry& entry : m_memory.usedPlayers()) {
        if (entry.rosterPlayerId != player.id)
            continue;
        if (entry.descriptorId) {
            for (const Descriptor& descriptor : descriptors) {
                if (descriptor.id == *entry.descriptorId)
                    return descriptor;
            }
            return std::nullopt;
        }
        break;
    }
    const QString label = playerDisplayLabel(player);
    for (const Descriptor& descriptor : descriptors) {
        if (descriptor.name.compare(label, Qt::CaseInsensitive) == 0)
            return descriptor;
    }
    return std::nullopt;
}

void PlayerPickerModel::prepareRoster()
{
    m_cachedMetadataSourcePlays = librarySystemPlays(m_store);
    adoptTeamFromPlaybookName(m_memory, m_catalog, m_cachedMetadataSourcePlays, std::nullopt,
                              m_store);
    syncRosterWithMemory();
    emit changed();
}

void PlayerPickerModel::syncRosterWithMemory()
{
    const QString team = chosenTeam();
    if (team.isEmpty())
        return;
    // The import and every link land in the roster file with one write.
    TeamPlayerRosterCatalog::SaveBatch batch(m_roster);
    if (!m_memory.playerRoster().isEmpty()) {
        m_roster.importPaletteEntries(m_memory.playerRoster() + m_memory.usedPlayers(), team);
        bumpRosterRevision();
        m_memory.setPlayerRoster({});
    }
    linkUsedPlayersToRoster(team);
}

void PlayerPickerModel::linkUsedPlayersToRoster(const QString& team)
{
    TeamPlayerRosterCatalog::SaveBatch batch(m_roster);
    for (qsizetype i = 0; i < m_memory.usedPlayers().size(); ++i) {
        DynamicPaletteEntry entry = m_memory.usedPlayers().at(i);
        if (entry.rosterPlayerId)
            continue;
        const QString name = entry.playerName.value_or(QString());
        const QString number = entry.playerNumber.value_or(QString());
        QString position = entry.playerPosition.value_or(QString());
        if (name.isEmpty() || number.isEmpty())
            continue;
        if (position.isEmpty())
            position = kDefaultPosition;
        const auto player = m_roster.upsertPlayer(team, name, number, position, entry.colorHex);
        if (!player)
            continue;
        entry.rosterPlayerId = player->id;
        QList<DynamicPaletteEntry> used = m_memory.usedPlayers();
        if (i < used.size()) {
            used[i] = entry;
            m_memory.setUsedPlayers(used);
        }
    }
}

void PlayerPickerModel::use(const Descriptor& descriptor, const DynamicPaletteEntry& entry)
{
    m_memory.rememberUsedPlayer(entry);
    // The host ends the picker, and this model with it.
    const auto onUsePlayer = m_callbacks.onUsePlayer;
    if (onUsePlayer)
        onUsePlayer(descriptor.name, descriptor.id);
}

void PlayerPickerModel::useUsedPlayer(const DynamicPaletteEntry& entry)
{
    const std::optional<Descriptor> descriptor = descriptorForUsedEntry(entry);
    if (!descriptor)
        return;
    use(*descriptor, entry);
}

void PlayerPickerModel::useRosterPlayer(const TeamRosterPlayer& player)
{
    const std::optional<Descriptor> descriptor =
        m_appState.findOrCreateDescriptor(playerDisplayLabel(player), player.colorHex);
    if (!descriptor)
        return;
    use(*descriptor, makePlayerPaletteEntry(player, *descriptor));
}

void PlayerPickerModel::cancel()
{
    const auto onCancel = m_callbacks.onCancel;
    if (onCancel)
        onCancel();
}

void PlayerPickerModel::createPlayer(const QString& name, const QString& number,
                                     const QString& position)
{
    const QString team = chosenTeam();
    if (team.isEmpty())
        return;
    m_catalog.registerValue(team, PlayLibraryMetadataCatalog::Kind::team);
    const auto player = m_roster.upsertPlayer(team, name, number, position, m_newEntryColorHex);
    if (!player)
        return;
    bumpRosterRevision();
    useRosterPlayer(*player);
}

QString PlayerPickerModel::rosterText() const
{
    const QString team = chosenTeam();
    if (team.isEmpty())
        return {};
    return BulkPickerTextInterpretation::playersText(m_roster.playersForTeam(team));
}

bool PlayerPickerModel::applyBulkText(const QString& text)
{
    const QString team = chosenTeam();
    if (team.isEmpty())
        return false;
    m_catalog.registerValue(team, PlayLibraryMetadataCatalog::Kind::team);
    {
        TeamPlayerRosterCatalog::SaveBatch batch(m_roster);
        for (const auto& line : BulkPickerTextInterpretation::playerLines(text)) {
            const auto player = m_roster.upsertPlayer(team, line.name, line.number, line.position,
                                                      m_newEntryColorHex);
            if (player)
                m_appState.findOrCreateDescriptor(playerDisplayLabel(*player), player->colorHex);
        }
    }
    bumpRosterRevision();
    return true;
}

PlayerEditContext
PlayerPickerModel::beginEditing(const Descriptor& descriptor,
                                const std::optional<DynamicPaletteEntry>& entry,
                                const std::optional<TeamRosterPlayer>& player) const
{
    std::optional<TeamRosterPlayer> rosterPlayer = player;
    if (!rosterPlayer && entry && entry->rosterPlayerId)
        rosterPlayer = m_roster.playerWithId(*entry->rosterPlayerId);
    PlayerEditContext context;
    context.id = QUuid::createUuid();
    context.descriptorId = descriptor.id;
    if (rosterPlayer)
        context.rosterPlayerId = rosterPlayer->id;
    else if (entry)
        context.rosterPlayerId = entry->rosterPlayerId;
    if (rosterPlayer) {
        context.name = rosterPlayer->playerName;
        context.number = rosterPlayer->playerNumber;
        context.position = rosterPlayer->playerPosition;
    } else {
        context.name = entry && entry->playerName ? *entry->playerName : descriptor.name;
        context.number = entry ? entry->playerNumber.value_or(QString()) : QString();
        context.position =
            entry && entry->playerPosition ? *entry->playerPosition : kDefaultPosition;
    }
    return context;
}

std::optional<PlayerEditContext>
PlayerPickerModel::beginEditingRosterPlayer(const TeamRosterPlayer& player)
{
    std::optional<Descriptor> descriptor = descriptorForRosterPlayer(player);
    if (!descriptor)
        descriptor = m_appState.findOrCreateDescriptor(playerDisplayLabel(player), player.colorHex);
    if (!descriptor)
        return std::nullopt;
    return beginEditing(*descriptor, std::nullopt, player);
}

void PlayerPickerModel::applyEdit(const QUuid& descriptorId,
                                  const std::optional<QUuid>& rosterPlayerId, const QString& name,
                                  const QString& number, const QString& position)
{
    const QString team = chosenTeam();
    if (team.isEmpty())
        return;
    const auto player =
        m_roster.upsertPlayer(team, name, number, position, m_newEntryColorHex, rosterPlayerId);
    if (!player)
        return;
    bumpRosterRevision();
    const auto descriptor = m_appState.renameDescriptor(descriptorId, playerDisplayLabel(*player));
    if (!descriptor)
        return;
    QList<DynamicPaletteEntry> used = m_memory.usedPlayers();
    for (DynamicPaletteEntry& entry : used) {
        if (entry.descriptorId == descriptorId) {
            entry = makePlayerPaletteEntry(*player, *descriptor);
            m_memory.setUsedPlayers(used);
            break;
        }
    }
}

PlayerDeletePrompt PlayerPickerModel::deletePromptForUsedPlayer(const DynamicPaletteEntry& entry,
                                                                const Descriptor& descriptor) const
{
    return PlayerDeletePrompt{descriptor.id, descriptor.id, entry.displayName,
                              m_appState.markCountForDescriptor(descriptor.id),
                              entry.rosterPlayerId};
}

PlayerDeletePrompt
PlayerPickerModel::deletePromptForRosterPlayer(const TeamRosterPlayer& player) const
{
    const std::optional<Descriptor> descriptor = descriptorForRosterPlayer(player);
    return PlayerDeletePrompt{
        player.id, descriptor ? descriptor->id : player.id, playerDisplayLabel(player),
        descriptor ? m_appState.markCountForDescriptor(descriptor->id) : 0, player.id};
}

QString PlayerPickerModel::deleteMessage(const PlayerDeletePrompt& prompt) const
{
    QStringList sentences;
    if (prompt.rosterPlayerId && !chosenTeam().isEmpty())
        sentences << localizedAppString(QStringLiteral("marking.jugador.se.quita.plantilla"));
    if (prompt.markCount == 0) {
        sentences << localizedAppString(QStringLiteral("marking.jugador.se.quita.analisis"));
    } else {
        const QString count =
            prompt.markCount == 1
                ? localizedAppString(QStringLiteral("marking.una.marca"))
                : localizedAppFormat(QStringLiteral("marking.n.marcas.fmt"), {prompt.markCount});
        sentences << localizedAppFormat(QStringLiteral("marking.jugador.se.elimina.de.marcas.fmt"),
                                        {count});
    }
    return sentences.join(u' ');
}

void PlayerPickerModel::performDelete(const PlayerDeletePrompt& prompt)
{
    if (prompt.rosterPlayerId) {
        m_roster.removePlayer(*prompt.rosterPlayerId);
        m_roster.saveRosters();
        bumpRosterRevision();
    }
    const QList<Descriptor>& descriptors = m_appState.descriptors();
    const bool hasDescriptor =
        std::any_of(descriptors.cbegin(), descriptors.cend(), [&](const Descriptor& descriptor) {
            return descriptor.id == prompt.descriptorId;
        });
    if (hasDescriptor) {
        m_memory.forgetPlayer(prompt.descriptorId);
        m_appState.deleteDescriptorFromAnalysis(prompt.descriptorId);
    } else if (prompt.rosterPlayerId) {
        QList<DynamicPaletteEntry> used = m_memory.usedPlayers();
        used.removeIf([&](const DynamicPaletteEntry& entry) {
            return entry.rosterPlayerId == prompt.rosterPlayerId;
        });
        m_memory.setUsedPlayers(used);
    }
}

std::optional<QString> PlayerPickerModel::registerNewTeam(const QString& value)
{
    const auto registered = m_catalog.registerValue(value, PlayLibraryMetadataCatalog::Kind::team);
    if (registered)
        m_memory.setTeamFilter(*registered);
    return registered;
}
