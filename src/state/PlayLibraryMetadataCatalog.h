#pragma once

#include "model/Play.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class PersistenceManager;
class UserDefaults;

// The seasons, teams and groups that plays of the play library are classified by: one list per
// kind in the settings, merged with the values that plays use whenever options are offered.
// Renaming or removing a value also rewrites the library playbook's plays. Main thread only;
// every assignment of a list emits its signal.
class PlayLibraryMetadataCatalog final : public QObject {
    Q_OBJECT
public:
    enum class Kind { season, team, group };

    static QList<Kind> allKinds();
    static QString rawValue(Kind kind);    // "season", "team", "group"
    static QString settingsKey(Kind kind); // "quillmere.playLibrary.catalog.seasons" ...
    static QString titleKey(Kind kind);    // "diagram.temporada" ...
    static QString pluralTitleKey(Kind kind);
    static QString createTitleKey(Kind kind);
    static QString editTitleKey(Kind kind);

    // Reads the three lists at once. `store` serves renameValue and removeValue.
    PlayLibraryMetadataCatalog(UserDefaults& defaults, PersistenceManager& store,
                               QObject* parent = nullptr);

    // The catalogue of the application, over the standard settings and the shared store.
    static PlayLibraryMetadataCatalog& shared();

    // The team name of the team profile, trimmed by the caller's side; empty until the profile
    // provides one.
    std::function<QString()> profileTeamName = [] { return QString(); };

    const QStringList& storedSeasons() const { return m_storedSeasons; }
    const QStringList& storedTeams() const { return m_storedTeams; }
    const QStringList& storedGroups() const { return m_storedGroups; }
    const QStringList& values(Kind kind) const;

    // The catalogue's form of the value (added when new), or nothing for a blank value.
    std::optional<QString> registerValue(const QString& value, Kind kind);
    QStringList optionsForPlays(Kind kind, const QList<Play>& plays) const;
    QStringList optionsForEntries(Kind kind, const QList<PlayLibraryEntry>& entries) const;
    void renameValue(const QString& oldValue, const QString& newValue, Kind kind);
    void removeValue(const QString& value, Kind kind);
    void syncProfileTeamName(const QString& oldName, const QString& newName);
    // The profile's team, else the first stored team, else empty.
    QString defaultTeamName() const;

    void reload();
    void save(const QStringList& list, Kind kind);

    // Trimmed, blanks and lower-case duplicates dropped (the first form stays), sorted ignoring
    // case in the interface's collation; equal values keep their order.
    static QStringList normalizedValues(const QStringList& values);

    static QString fieldOf(const Play& play, Kind kind);

    // Longer values are refused like blank ones: a season, team or group is a short label, and a
    // pasted paragraph would otherwise enter every play and every picker.
    static constexpr qsizetype maximumValueLength = 100;
    // Not blank and not longer than the limit; the value is already trimmed.
    static bool isAcceptableValue(const QString& trimmedValue);

signals:
    void storedSeasonsChanged();
    void storedTeamsChanged();
    void storedGroupsChanged();
    // A rename or removal is about to rewrite the library playbook's plays: whoever holds
    // unsaved edits of the library writes them now, so that the rewrite starts from them.
    void libraryRewriteStarting();

private:
    void assign(Kind kind, const QStringList& list);
    QStringList options(Kind kind, const QStringList& used) const;

    UserDefaults& m_defaults;
    PersistenceManager& m_store;
    QStringList m_storedSeasons;
    QStringList m_storedTeams;
    QStringList m_storedGroups;
};
