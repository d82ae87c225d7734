#pragma once

#include "buttonpanel/TeamRosterPlayer.h"
#include "model/DynamicButtonPalette.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class PersistenceManager;

// The rosters of all teams, kept in "team-player-rosters.json" in the store's "Playbooks" folder
// as {"players": [...], "updatedAt": date}. Every change is saved at once and atomically; a
// SaveBatch turns the saves of many changes into one. A roster file that exists but does not
// read is copied aside (and reported) when the catalogue loads, before anything replaces it.
// Main thread only; `playersChanged` follows every assignment of the list.
class TeamPlayerRosterCatalog final : public QObject {
    Q_OBJECT
public:
    static const QString rosterFileName;   // "team-player-rosters.json"
    static const QString saveFailureTitle; // "app.no.se.pudo.guardar.la.plantilla.de.jugadores"

    explicit TeamPlayerRosterCatalog(PersistenceManager& store, QObject* parent = nullptr);
    // The catalogue of the application, over the shared store; made on first use.
    static TeamPlayerRosterCatalog& shared();

    QString rosterFilePath() const;
    const QList<TeamRosterPlayer>& players() const { return m_players; }
    // For callers that remove players themselves before saving.
    void setPlayers(const QList<TeamRosterPlayer>& players);

    // The team's players (all for the all-teams filter, none for an empty team), by label.
    QList<TeamRosterPlayer> playersForTeam(const QString& team) const;
    QList<TeamRosterPlayer> playersForTeamMatching(const QString& team, const QString& query) const;
    std::optional<TeamRosterPlayer> playerWithId(const QUuid& id) const;

    // Adds the player or replaces the one with the id, else the one of the same team, number and
    // name (ignoring case), which keeps its id; saves. None, and nothing stored, for an empty
    // team, name or number or an unknown position.
    std::optional<TeamRosterPlayer> upsertPlayer(const QString& team, const QString& name,
                                                 const QString& number, const QString& position,
                                                 const QString& colorHex,
                                                 const std::optional<QUuid>& id = std::nullopt);
    // Appends the complete player entries that the roster lacks; one save.
    void importPaletteEntries(const QList<DynamicPaletteEntry>& entries, const QString& team);
    // Removes every player with the id; true when one was removed (not saved).
    bool removePlayer(const QUuid& id);

    void saveRosters();
    int saveCount() const { return m_saveCount; }

    // While one lives, saves are held and made once when the last batch ends.
    class SaveBatch {
    public:
        explicit SaveBatch(TeamPlayerRosterCatalog& catalog);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        TeamPlayerRosterCatalog& m_catalog;
    };

signals:
    void playersChanged();

private:
    void load();
    void writeRosters();
    bool protectUnreadableFile();

    PersistenceManager& m_store;
    QList<TeamRosterPlayer> m_players;
    int m_batchDepth = 0;
    bool m_saveHeld = false;
    int m_saveCount = 0;
    // The error of a roster file that did not read and could not be copied aside yet.
    std::optional<QString> m_unreadableError;
};
