#pragma once

#include "model/DynamicButtonPalette.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Opens the system picker for one press of a system-picker button; a fresh id per opening.
struct ButtonPanelSystemPickerContext {
    QUuid id;
    double markPreSeconds = 0.0;
    double markPostSeconds = 0.0;

    bool operator==(const ButtonPanelSystemPickerContext&) const = default;
};

// Opens the player picker for one press of a player-picker button.
struct ButtonPanelPlayerPickerContext {
    QUuid id;

    bool operator==(const ButtonPanelPlayerPickerContext&) const = default;
};

// A play whose diagram is shown for consultation.
struct PlayDiagramConsultContext {
    QUuid playbookId;
    QUuid playId;

    // "PLAYBOOK-UUID-PLAY-UUID", both in upper-case hyphenated form.
    QString id() const;
    bool operator==(const PlayDiagramConsultContext&) const = default;
};

// What the system and player pickers remember while an analysis is marked: the playbook and
// filters chosen last, the systems and players used, and players held for the team roster. It
// reaches disk only as the analysis's dynamic palette. Main thread only; every assignment of a
// published field emits its signal.
class ButtonPanelPickerSessionMemory final : public QObject {
    Q_OBJECT
public:
    // The filter value that means all seasons, all teams or all groups.
    static const QString filterAll; // "__quillmere_filter_all__"

    explicit ButtonPanelPickerSessionMemory(QObject* parent = nullptr);

    // The team of new entries while the team filter means all teams; answers the empty text
    // until the play library's catalogue provides one.
    std::function<QString()> defaultTeamName = [] { return QString(); };

    const std::optional<QUuid>& playbookId() const { return m_playbookId; }
    void setPlaybookId(const std::optional<QUuid>& id);
    const QString& seasonFilter() const { return m_seasonFilter; }
    void setSeasonFilter(const QString& filter);
    const QString& teamFilter() const { return m_teamFilter; }
    void setTeamFilter(const QString& filter);
    const QString& groupFilter() const { return m_groupFilter; }
    void setGroupFilter(const QString& filter);
    const QList<DynamicPaletteEntry>& usedSystems() const { return m_usedSystems; }
    void setUsedSystems(const QList<DynamicPaletteEntry>& entries);
    const QList<DynamicPaletteEntry>& usedPlayers() const { return m_usedPlayers; }
    void setUsedPlayers(const QList<DynamicPaletteEntry>& entries);
    const QList<DynamicPaletteEntry>& playerRoster() const { return m_playerRoster; }
    void setPlayerRoster(const QList<DynamicPaletteEntry>& entries);

    void reset();
    void restore(const std::optional<DynamicButtonPalette>& palette);
    DynamicButtonPalette makeDynamicButtonPalette() const;
    void rememberUsedSystem(const DynamicPaletteEntry& entry);
    void rememberUsedPlayer(const DynamicPaletteEntry& entry);
    void forgetPlayer(const QUuid& playerKey);
    void renameUsedSystem(const QUuid& playId, const QString& name);
    void adoptFilters(const QString& season, const QString& team, const QString& group);
    QString seasonForNewEntries() const;
    QString teamForNewEntries() const;
    QString groupForNewEntries() const;

signals:
    void playbookIdChanged();
    void seasonFilterChanged();
    void teamFilterChanged();
    void groupFilterChanged();
    void usedSystemsChanged();
    void usedPlayersChanged();
    void playerRosterChanged();

private:
    std::optional<QUuid> m_playbookId;
    QString m_seasonFilter = filterAll;
    QString m_teamFilter = filterAll;
    QString m_groupFilter = filterAll;
    QList<DynamicPaletteEntry> m_usedSystems;
    QList<DynamicPaletteEntry> m_usedPlayers;
    QList<DynamicPaletteEntry> m_playerRoster;
};
