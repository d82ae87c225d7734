#pragma once

#include "buttonpanel/TeamRosterPlayer.h"
#include "model/DynamicButtonPalette.h"
#include "model/Mark.h"
#include "model/Play.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class ButtonPanelPickerSessionMemory;
class PersistenceManager;
class PlayLibraryMetadataCatalog;
class TeamPlayerRosterCatalog;

// The player being edited in the player form.
struct PlayerEditContext {
    QUuid id;
    QUuid descriptorId;
    std::optional<QUuid> rosterPlayerId;
    QString name;
    QString number;
    QString position;
};

// A player waiting for the delete confirmation.
struct PlayerDeletePrompt {
    QUuid id;
    QUuid descriptorId;
    QString displayName;
    int markCount = 0;
    std::optional<QUuid> rosterPlayerId;
};

// The state and operations of the player picker without its widgets: the chosen team's roster
// and the players used in this match, what a tap does, and creating, editing and deleting
// players. A roster player stands for the analysis descriptor named by its label; descriptors
// are made only when a player is used, created from text or chosen for editing. Main thread only.
class PlayerPickerModel final : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onCancel;
        std::function<void(const QString& name, const QUuid& descriptorId)> onUsePlayer;
    };

    enum class ListState { noTeam, noPlayers, noMatch, lists };

    PlayerPickerModel(ButtonPanelPickerSessionMemory& memory, AppState& appState,
                      PlayLibraryMetadataCatalog& catalog, TeamPlayerRosterCatalog& roster,
                      PersistenceManager& store, Callbacks callbacks, QObject* parent = nullptr);

    ButtonPanelPickerSessionMemory& memory() const { return m_memory; }
    AppState& appState() const { return m_appState; }
    PlayLibraryMetadataCatalog& catalog() const { return m_catalog; }
    TeamPlayerRosterCatalog& roster() const { return m_roster; }

    const QString& nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString& filter);
    const QString& newEntryColorHex() const { return m_newEntryColorHex; }
    void setNewEntryColorHex(const QString& hex);
    int rosterRevision() const { return m_rosterRevision; }
    const QList<Play>& cachedMetadataSourcePlays() const { return m_cachedMetadataSourcePlays; }

    // --- Derived -------------------------------------------------------------------------------
    QString chosenTeam() const;
    QList<TeamRosterPlayer> filteredRosterPlayers() const;
    QList<DynamicPaletteEntry> filteredUsedPlayers() const;
    QList<TeamRosterPlayer> availableRosterPlayers() const;
    ListState listState() const;
    QString rosterSectionTitle() const;
    QStringList teamOptions() const;
    std::optional<Descriptor> descriptorForUsedEntry(const DynamicPaletteEntry& entry) const;
    // The descriptor a roster player already has; never makes one.
    std::optional<Descriptor> descriptorForRosterPlayer(const TeamRosterPlayer& player) const;

    // --- The roster and the memory -----------------------------------------------------------
    void prepareRoster();
    void syncRosterWithMemory();
    void linkUsedPlayersToRoster(const QString& team);

    // --- Taps ----------------------------------------------------------------------------------
    void useUsedPlayer(const DynamicPaletteEntry& entry);
    void useRosterPlayer(const TeamRosterPlayer& player);
    void cancel();

    // --- Flows of the sheets --------------------------------------------------------------------
    void createPlayer(const QString& name, const QString& number, const QString& position);
    QString rosterText() const;
    // False (nothing done) without a chosen team.
    bool applyBulkText(const QString& text);
    PlayerEditContext beginEditing(const Descriptor& descriptor,
                                   const std::optional<DynamicPaletteEntry>& entry,
                                   const std::optional<TeamRosterPlayer>& player) const;
    // "marking.editar" on a roster tile: its descriptor, made now when it has none.
    std::optional<PlayerEditContext> beginEditingRosterPlayer(const TeamRosterPlayer& player);
    void applyEdit(const QUuid& descriptorId, const std::optional<QUuid>& rosterPlayerId,
                   const QString& name, const QString& number, const QString& position);
    PlayerDeletePrompt deletePromptForUsedPlayer(const DynamicPaletteEntry& entry,
                                                 const Descriptor& descriptor) const;
    PlayerDeletePrompt deletePromptForRosterPlayer(const TeamRosterPlayer& player) const;
    QString deleteMessage(const PlayerDeletePrompt& prompt) const;
    void performDelete(const PlayerDeletePrompt& prompt);
    std::optional<QString> registerNewTeam(const QString& value);

signals:
    void changed();

private:
    void bumpRosterRevision();
    void use(const Descriptor& descriptor, const DynamicPaletteEntry& entry);

    ButtonPanelPickerSessionMemory& m_memory;
    AppState& m_appState;
    PlayLibraryMetadataCatalog& m_catalog;
    TeamPlayerRosterCatalog& m_roster;
    PersistenceManager& m_store;
    Callbacks m_callbacks;
    QString m_nameFilter;
    QString m_newEntryColorHex = QStringLiteral("#5856D6");
    int m_rosterRevision = 0;
    QList<Play> m_cachedMetadataSourcePlays;
};
