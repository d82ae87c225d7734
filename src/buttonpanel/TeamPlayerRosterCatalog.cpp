#include "buttonpanel/TeamPlayerRosterCatalog.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "ui/NameOrdering.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

const QString TeamPlayerRosterCatalog::rosterFileName = QStringLiteral("team-player-rosters.json");
const QString TeamPlayerRosterCatalog::saveFailureTitle =
    QStringLiteral("app.no.se.pudo.guardar.la.plantilla.de.jugadores");

namespace {

TeamRosterPlayer playerFromJson(const Json& json)
{
    const JsonReader reader(json);
    return TeamRosterPlayer{reader.requiredUuid("id"),
                            reader.requiredString("team"),
                            reader.requiredString("playerName"),
                            reader.requiredString("playerNumber"),
                            reader.requiredString("playerPosition"),
                            reader.requiredString("colorHex")};
}

Json playerToJson(const TeamRosterPlayer& player)
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(player.id);
    json["team"] = player.team;
    json["playerName"] = player.playerName;
    json["playerNumber"] = player.playerNumber;
    json["playerPosition"] = player.playerPosition;
    json["colorHex"] = player.colorHex;
    return json;
}

QList<TeamRosterPlayer> rosterFromBytes(const QByteArray& bytes)
{
    const Json json = parseJsonDocument(bytes);
    const JsonReader reader(json);
    reader.requiredDate("updatedAt");
    return reader.requiredListOf<TeamRosterPlayer>("players", playerFromJson);
}

bool sameTeam(const TeamRosterPlayer& stored, const QString& team)
{
    return stored.team == team || stored.team == ButtonPanelPickerSessionMemory::filterAll;
}

bool samePlayer(const TeamRosterPlayer& stored, const QString& team, const QString& number,
                const QString& name)
{
    return sameTeam(stored, team) && stored.playerNumber == number &&
           stored.playerName.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

TeamPlayerRosterCatalog::TeamPlayerRosterCatalog(PersistenceManager& store, QObject* parent)
    : QObject(parent), m_store(store)
{
    load();
}

TeamPlayerRosterCatalog& TeamPlayerRosterCatalog::shared()
{
    static TeamPlayerRosterCatalog catalog(PersistenceManager::shared());
    return catalog;
}

QString TeamPlayerRosterCatalog::rosterFilePath() const
{
    return QDir(m_store.playbookFolder()).filePath(rosterFileName);
}

void TeamPlayerRosterCatalog::load()
{
    const QString path = rosterFilePath();
    // No roster yet is the normal first start.
    if (!entryExists(path))
        return;
    StorageError error;
    const auto bytes = readWholeFile(path, &error);
    QString problem = error.description;
    if (bytes) {
        try {
            setPlayers(rosterFromBytes(*bytes));
            return;
        } catch (const DecodingError& decodingError) {
            problem = localizedErrorDescription(decodingError);
        }
    }
    // Copied aside now, so that the first save cannot replace the only copy; the copy reports
    // itself once.
    m_unreadableError = problem;
    protectUnreadableFile();
}

bool TeamPlayerRosterCatalog::protectUnreadableFile()
{
    if (!m_unreadableError)
        return true;
    if (!isRegularFile(rosterFilePath())) {
        m_unreadableError.reset();
        return true;
    }
    if (!m_store.setAsideUnreadableFile(rosterFilePath(), *m_unreadableError))
        return false;
    m_unreadableError.reset();
    return true;
}

void TeamPlayerRosterCatalog::setPlayers(const QList<TeamRosterPlayer>& players)
{
    m_players = players;
    emit playersChanged();
}

QList<TeamRosterPlayer> TeamPlayerRosterCatalog::playersForTeam(const QString& team) const
{
    const QString trimmed = team.trimmed();
    if (trimmed.isEmpty())
        return {};
    QList<TeamRosterPlayer> result;
    if (trimmed == ButtonPanelPickerSessionMemory::filterAll) {
        result = m_players;
    } else {
        for (const TeamRosterPlayer& player : m_players) {
            if (player.team == trimmed)
                result.append(player);
        }
    }
    // Labels are made once per player, not once per comparison.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<std::pair<QString, qsizetype>> keyed;
    keyed.reserve(result.size());
    for (qsizetype i = 0; i < result.size(); ++i)
        keyed.append({playerDisplayLabel(result[i]), i});
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        return collator.compare(a.first, b.first) < 0;
    });
    QList<TeamRosterPlayer> sorted;
    sorted.reserve(result.size());
    for (const auto& [label, index] : keyed)
        sorted.append(result[index]);
    return sorted;
}

QList<TeamRosterPlayer> TeamPlayerRosterCatalog::playersForTeamMatching(const QString& team,
                                                                        const QString& query) const
{
    QList<TeamRosterPlayer> players = playersForTeam(team);
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return players;
    players.removeIf([&](const TeamRosterPlayer& player) {
        return !foldedContains(playerDisplayLabel(player), trimmed);
    });
    return players;
}

std::optional<TeamRosterPlayer> TeamPlayerRosterCatalog::playerWithId(const QUuid& id) const
{
    for (const TeamRosterPlayer& player : m_players) {
        if (player.id == id)
            return player;
    }
    return std::nullopt;
}

std::optional<TeamRosterPlayer>
TeamPlayerRosterCatalog::upsertPlayer(const QString& team, const QString& name,
                                      const QString& number, const QString& position,
                                      const QString& colorHex, const std::optional<QUuid>& id)
{
    TeamRosterPlayer record;
    record.team = team.trimmed();
    record.playerName = name.trimmed();
    record.playerNumber = number.trimmed();
    record.playerPosition = position.trimmed().toUpper();
    record.colorHex = colorHex;
    if (record.team.isEmpty() || record.playerName.isEmpty() || record.playerNumber.isEmpty() ||
        !basketballPlayerPositionFromRawValue(record.playerPosition))
        return std::nullopt;
    record.id = id.value_or(QUuid::createUuid());

    QList<TeamRosterPlayer> players = m_players;
    auto target = players.end();
    if (id)
        target = std::find_if(players.begin(), players.end(),
                              [&](const TeamRosterPlayer& p) { return p.id == *id; });
    if (target == players.end()) {
        target = std::find_if(players.begin(), players.end(), [&](const TeamRosterPlayer& p) {
            return samePlayer(p, record.team, record.playerNumber, record.playerName);
        });
        if (target != players.end())
            record.id = target->id;
    }
    if (target != players.end())
        *target = record;
    else
        players.append(record);
    setPlayers(players);
    saveRosters();
    return playerWithId(record.id);
}

void TeamPlayerRosterCatalog::importPaletteEntries(const QList<DynamicPaletteEntry>& entries,
                                                   const QString& team)
{
    const QString trimmedTeam = team.trimmed();
    if (trimmedTeam.isEmpty() || entries.isEmpty())
        return;
    QList<TeamRosterPlayer> players = m_players;
    bool appended = false;
    for (const DynamicPaletteEntry& entry : entries) {
        if (!entry.descriptorId)
            continue;
        const QString name = entry.playerName.value_or(QString()).trimmed();
        const QString number = entry.playerNumber.value_or(QString()).trimmed();
        const QString position = entry.playerPosition.value_or(QString()).trimmed().toUpper();
        if (name.isEmpty() || number.isEmpty() || position.isEmpty())
            continue;
        TeamRosterPlayer record{entry.rosterPlayerId.value_or(QUuid::createUuid()),
                                trimmedTeam,
                                name,
                                number,
                                position,
                                entry.colorHex};
        const bool known =
            std::any_of(players.cbegin(), players.cend(), [&](const TeamRosterPlayer& p) {
                return p.id == record.id || samePlayer(p, trimmedTeam, number, name);
            });
        if (known)
            continue;
        players.append(record);
        appended = true;
    }
    if (!appended)
        return;
    setPlayers(players);
    saveRosters();
}

bool TeamPlayerRosterCatalog::removePlayer(const QUuid& id)
{
    QList<TeamRosterPlayer> players = m_players;
    if (players.removeIf([&](const TeamRosterPlayer& p) { return p.id == id; }) == 0)
        return false;
    setPlayers(players);
    return true;
}

void TeamPlayerRosterCatalog::saveRosters()
{
    if (m_batchDepth > 0) {
        m_saveHeld = true;
        return;
    }
    writeRosters();
}

void TeamPlayerRosterCatalog::writeRosters()
{
    ++m_saveCount;
    const QString path = rosterFilePath();
    // An unreadable roster that could not be copied aside is never replaced.
    if (!protectUnreadableFile()) {
        m_store.reportFailure(
            saveFailureTitle, rosterFileName,
            localizedAppString(QStringLiteral("app.archivo.ilegible.sin.apartar")));
        emit playersChanged();
        return;
    }
    m_store.ensureDirectoryExists(m_store.playbookFolder());
    Json players = Json::array();
    for (const TeamRosterPlayer& player : m_players)
        players.push_back(playerToJson(player));
    Json document = Json::object();
    document["players"] = std::move(players);
    document["updatedAt"] = jsonFromDate(playClockNow());
    StorageError error;
    if (!writeFileAtomically(path, dumpJsonDocument(document), &error))
        m_store.reportFailure(saveFailureTitle, rosterFileName, error.description);
    emit playersChanged();
}

TeamPlayerRosterCatalog::SaveBatch::SaveBatch(TeamPlayerRosterCatalog& catalog) : m_catalog(catalog)
{
    ++m_catalog.m_batchDepth;
}

TeamPlayerRosterCatalog::SaveBatch::~SaveBatch()
{
    if (--m_catalog.m_batchDepth > 0 || !m_catalog.m_saveHeld)
        return;
    m_catalog.m_saveHeld = false;
    m_catalog.writeRosters();
}
