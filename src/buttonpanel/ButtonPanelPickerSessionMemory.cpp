#include "buttonpanel/ButtonPanelPickerSessionMemory.h"

const QString ButtonPanelPickerSessionMemory::filterAll =
    QStringLiteral("__quillmere_filter_all__");

namespace {

// A player entry's identity: its descriptor, else its play.
QUuid playerKey(const DynamicPaletteEntry& entry)
{
    return entry.descriptorId.value_or(entry.playId);
}

QList<DynamicPaletteEntry> withDescriptor(const QList<DynamicPaletteEntry>& entries)
{
    QList<DynamicPaletteEntry> kept;
    for (const DynamicPaletteEntry& entry : entries) {
        if (entry.descriptorId)
            kept.append(entry);
    }
    return kept;
}

QList<DynamicPaletteEntry> withoutPlayer(QList<DynamicPaletteEntry> entries, const QUuid& key)
{
    entries.removeIf([&](const DynamicPaletteEntry& entry) { return playerKey(entry) == key; });
    return entries;
}

std::optional<QString> storedFilter(const QString& filter)
{
    return filter == ButtonPanelPickerSessionMemory::filterAll ? std::nullopt
                                                               : std::optional<QString>(filter);
}

QString filterForNewEntries(const QString& filter)
{
    return filter == ButtonPanelPickerSessionMemory::filterAll ? QString() : filter;
}

} // namespace

QString PlayDiagramConsultContext::id() const
{
    return playbookId.toString(QUuid::WithoutBraces).toUpper() + u'-' +
           playId.toString(QUuid::WithoutBraces).toUpper();
}

ButtonPanelPickerSessionMemory::ButtonPanelPickerSessionMemory(QObject* parent) : QObject(parent) {}

void ButtonPanelPickerSessionMemory::setPlaybookId(const std::optional<QUuid>& id)
{
    m_playbookId = id;
    emit playbookIdChanged();
}

void ButtonPanelPickerSessionMemory::setSeasonFilter(const QString& filter)
{
    m_seasonFilter = filter;
    emit seasonFilterChanged();
}

void ButtonPanelPickerSessionMemory::setTeamFilter(const QString& filter)
{
    m_teamFilter = filter;
    emit teamFilterChanged();
}

void ButtonPanelPickerSessionMemory::setGroupFilter(const QString& filter)
{
    m_groupFilter = filter;
    emit groupFilterChanged();
}

void ButtonPanelPickerSessionMemory::setUsedSystems(const QList<DynamicPaletteEntry>& entries)
{
    m_usedSystems = entries;
    emit usedSystemsChanged();
}

void ButtonPanelPickerSessionMemory::setUsedPlayers(const QList<DynamicPaletteEntry>& entries)
{
    m_usedPlayers = entries;
    emit usedPlayersChanged();
}

void ButtonPanelPickerSessionMemory::setPlayerRoster(const QList<DynamicPaletteEntry>& entries)
{
    m_playerRoster = entries;
    emit playerRosterChanged();
}

void ButtonPanelPickerSessionMemory::reset()
{
    setPlaybookId(std::nullopt);
    setSeasonFilter(ButtonPanelPickerSessionMemory::filterAll);
    setTeamFilter(ButtonPanelPickerSessionMemory::filterAll);
    setGroupFilter(ButtonPanelPickerSessionMemory::filterAll);
    setUsedSystems({});
    setUsedPlayers({});
    setPlayerRoster({});
}

void ButtonPanelPickerSessionMemory::restore(const std::optional<DynamicButtonPalette>& palette)
{
    if (!palette) {
        reset();
        return;
    }
    setPlaybookId(palette->lastPlaybookId);
    setSeasonFilter(palette->lastSeasonFilter.value_or(ButtonPanelPickerSessionMemory::filterAll));
    setTeamFilter(palette->lastTeamFilter.value_or(ButtonPanelPickerSessionMemory::filterAll));
    setGroupFilter(palette->lastGroupFilter.value_or(ButtonPanelPickerSessionMemory::filterAll));
    setUsedSystems(palette->systems);
    const QList<DynamicPaletteEntry> players = withDescriptor(palette->players);
    setUsedPlayers(players);
    setPlayerRoster(palette->playerRoster.isEmpty() ? players
                                                    : withDescriptor(palette->playerRoster));
}

DynamicButtonPalette ButtonPanelPickerSessionMemory::makeDynamicButtonPalette() const
{
    DynamicButtonPalette palette;
    palette.systems = m_usedSystems;
    palette.players = m_usedPlayers;
    palette.lastPlaybookId = m_playbookId;
    palette.lastSeasonFilter = storedFilter(m_seasonFilter);
    palette.lastTeamFilter = storedFilter(m_teamFilter);
    palette.lastGroupFilter = storedFilter(m_groupFilter);
    return palette;
}

void ButtonPanelPickerSessionMemory::rememberUsedSystem(const DynamicPaletteEntry& entry)
{
    QList<DynamicPaletteEntry> systems = m_usedSystems;
    systems.removeIf([&](const DynamicPaletteEntry& used) { return used.playId == entry.playId; });
    systems.prepend(entry);
    setUsedSystems(systems);
}

void ButtonPanelPickerSessionMemory::rememberUsedPlayer(const DynamicPaletteEntry& entry)
{
    if (!entry.descriptorId)
        return;
    const QUuid key = playerKey(entry);
    QList<DynamicPaletteEntry> roster = withoutPlayer(m_playerRoster, key);
    roster.append(entry);
    setPlayerRoster(roster);
    QList<DynamicPaletteEntry> players = withoutPlayer(m_usedPlayers, key);
    players.prepend(entry);
    setUsedPlayers(players);
}

void ButtonPanelPickerSessionMemory::forgetPlayer(const QUuid& key)
{
    const QList<DynamicPaletteEntry> players = withoutPlayer(m_usedPlayers, key);
    if (players.size() != m_usedPlayers.size())
        setUsedPlayers(players);
    const QList<DynamicPaletteEntry> roster = withoutPlayer(m_playerRoster, key);
    if (roster.size() != m_playerRoster.size())
        setPlayerRoster(roster);
}

void ButtonPanelPickerSessionMemory::renameUsedSystem(const QUuid& playId, const QString& name)
{
    for (qsizetype i = 0; i < m_usedSystems.size(); ++i) {
        if (m_usedSystems[i].playId != playId)
            continue;
        QList<DynamicPaletteEntry> systems = m_usedSystems;
        systems[i].displayName = name;
        setUsedSystems(systems);
        return;
    }
}

void ButtonPanelPickerSessionMemory::adoptFilters(const QString& season, const QString& team,
                                                  const QString& group)
{
    const auto adopt = [](const QString& value, auto setter) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty() && trimmed != ButtonPanelPickerSessionMemory::filterAll)
            setter(trimmed);
    };
    adopt(season, [this](const QString& v) { setSeasonFilter(v); });
    adopt(team, [this](const QString& v) { setTeamFilter(v); });
    adopt(group, [this](const QString& v) { setGroupFilter(v); });
}

QString ButtonPanelPickerSessionMemory::seasonForNewEntries() const
{
    return filterForNewEntries(m_seasonFilter);
}

QString ButtonPanelPickerSessionMemory::teamForNewEntries() const
{
    if (m_teamFilter == ButtonPanelPickerSessionMemory::filterAll)
        return defaultTeamName ? defaultTeamName() : QString();
    return m_teamFilter;
}

QString ButtonPanelPickerSessionMemory::groupForNewEntries() const
{
    return filterForNewEntries(m_groupFilter);
}
