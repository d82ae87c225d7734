#include "state/PlayLibraryMetadataCatalog.h"

#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

bool equalIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The stored name, settings key and interface texts of each kind.
struct KindTexts {
    const char* rawValue;
    const char* settingsKey;
    const char* titleKey;
    const char* pluralTitleKey;
    const char* createTitleKey;
    const char* editTitleKey;
};

const KindTexts& textsOf(PlayLibraryMetadataCatalog::Kind kind)
{
    static const KindTexts season{"season",
                                  "quillmere.playLibrary.catalog.seasons",
                                  "diagram.temporada",
                                  "diagram.temporadas",
                                  "diagram.nueva.temporada",
                                  "diagram.editar.temporada"};
    static const KindTexts team{"team",
                                "quillmere.playLibrary.catalog.teams",
                                "diagram.equipo",
                                "diagram.equipos",
                                "diagram.nuevo.equipo",
                                "diagram.editar.equipo"};
    static const KindTexts group{"group",
                                 "quillmere.playLibrary.catalog.groups",
                                 "diagram.grupo",
                                 "diagram.grupos",
                                 "diagram.nuevo.grupo",
                                 "diagram.editar.grupo"};
    switch (kind) {
    case PlayLibraryMetadataCatalog::Kind::season:
        return season;
    case PlayLibraryMetadataCatalog::Kind::team:
        return team;
    case PlayLibraryMetadataCatalog::Kind::group:
        break;
    }
    return group;
}

// Collation keys of values in the interface's collation, ignoring case. Keys are remembered:
// making one is what costs in an option list of thousands, and the same values come back at
// every redraw of a picker. Keys of the lower-case form, since not every collation backend
// honours the case setting in its keys.
class CollationKeys {
public:
    // Starts over on another interface language or when too many are remembered; call it
    // before taking keys, never while holding some.
    void prepare()
    {
        constexpr size_t kRememberedKeys = 100000;
        if (m_locale && *m_locale == QLocale() && m_keys.size() <= kRememberedKeys)
            return;
        m_locale = QLocale();
        m_collator = QCollator(*m_locale);
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_keys.clear();
    }

    const QCollatorSortKey& key(const QString& value)
    {
        auto found = m_keys.find(value);
        if (found == m_keys.end())
            found = m_keys.emplace(value, m_collator.sortKey(value.toLower())).first;
        return found->second;
    }

private:
    std::optional<QLocale> m_locale;
    QCollator m_collator;
    std::unordered_map<QString, QCollatorSortKey> m_keys;
};

} // namespace

QList<PlayLibraryMetadataCatalog::Kind> PlayLibraryMetadataCatalog::allKinds()
{
    return {Kind::season, Kind::team, Kind::group};
}

QString PlayLibraryMetadataCatalog::rawValue(Kind kind)
{
    return QString::fromLatin1(textsOf(kind).rawValue);
}

QString PlayLibraryMetadataCatalog::settingsKey(Kind kind)
{
    return QString::fromLatin1(textsOf(kind).settingsKey);
}

QString PlayLibraryMetadataCatalog::titleKey(Kind kind)
{
    return QString::fromLatin1(textsOf(kind).titleKey);
}

QString PlayLibraryMetadataCatalog::pluralTitleKey(Kind kind)
{
    return QString::fromLatin1(textsOf(kind).pluralTitleKey);
}

QString PlayLibraryMetadataCatalog::createTitleKey(Kind kind)
{
    return QString::fromLatin1(textsOf(kind).createTitleKey);
}

QString PlayLibraryMetadataCatalog::editTitleKey(Kind kind)
{
    return QString::fromLatin1(textsOf(kind).editTitleKey);
}

PlayLibraryMetadataCatalog::PlayLibraryMetadataCatalog(UserDefaults& defaults,
                                                       PersistenceManager& store, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_store(store)
{
    reload();
}

PlayLibraryMetadataCatalog& PlayLibraryMetadataCatalog::shared()
{
    static PlayLibraryMetadataCatalog catalog(UserDefaults::standard(),
                                              PersistenceManager::shared());
    return catalog;
}

const QStringList& PlayLibraryMetadataCatalog::values(Kind kind) const
{
    switch (kind) {
    case Kind::season:
        return m_storedSeasons;
    case Kind::team:
        return m_storedTeams;
    case Kind::group:
        break;
    }
    return m_storedGroups;
}

bool PlayLibraryMetadataCatalog::isAcceptableValue(const QString& trimmedValue)
{
    return !trimmedValue.isEmpty() && trimmedValue.size() <= maximumValueLength;
}

QString PlayLibraryMetadataCatalog::fieldOf(const Play& play, Kind kind)
{
    switch (kind) {
    case Kind::season:
        return play.season;
    case Kind::team:
        return play.team;
    case Kind::group:
        break;
    }
    return play.group;
}

QStringList PlayLibraryMetadataCatalog::normalizedValues(const QStringList& values)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& value : values) {
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString key = trimmed.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(trimmed);
    }
    thread_local CollationKeys collation;
    collation.prepare();
    std::vector<std::pair<const QCollatorSortKey*, qsizetype>> keys;
    keys.reserve(size_t(kept.size()));
    for (qsizetype i = 0; i < kept.size(); ++i)
        keys.emplace_back(&collation.key(kept[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return a.first->compare(*b.first) < 0;
    });
    QStringList sorted;
    sorted.reserve(kept.size());
    for (const auto& key : keys)
        sorted.append(kept[key.second]);
    return sorted;
}

void PlayLibraryMetadataCatalog::assign(Kind kind, const QStringList& list)
{
    switch (kind) {
    case Kind::season:
        m_storedSeasons = list;
        emit storedSeasonsChanged();
        break;
    case Kind::team:
        m_storedTeams = list;
        emit storedTeamsChanged();
        break;
    case Kind::group:
        m_storedGroups = list;
        emit storedGroupsChanged();
        break;
    }
}

void PlayLibraryMetadataCatalog::reload()
{
    // A value that is not a list of texts reads as an empty list; it is replaced by the next
    // save of its kind.
    for (const Kind kind : allKinds())
        assign(kind, m_defaults.stringList(settingsKey(kind)).value_or(QStringList{}));
}

void PlayLibraryMetadataCatalog::save(const QStringList& list, Kind kind)
{
    m_defaults.setStringList(settingsKey(kind), list);
    reload();
}

std::optional<QString> PlayLibraryMetadataCatalog::registerValue(const QString& value, Kind kind)
{
    const QString trimmed = value.trimmed();
    if (!isAcceptableValue(trimmed))
        return std::nullopt;
    const QStringList& stored = values(kind);
    for (const QString& existing : stored) {
        if (equalIgnoringCase(existing, trimmed))
            return existing;
    }
    QStringList list = stored;
    list.append(trimmed);
    save(normalizedValues(list), kind);
    return trimmed;
}

QStringList PlayLibraryMetadataCatalog::options(Kind kind, const QStringList& used) const
{
    return normalizedValues(values(kind) + used);
}

QStringList PlayLibraryMetadataCatalog::optionsForPlays(Kind kind, const QList<Play>& plays) const
{
    QStringList used;
    used.reserve(plays.size());
    for (const Play& play : plays)
        used.append(fieldOf(play, kind));
    return options(kind, used);
}

QStringList
PlayLibraryMetadataCatalog::optionsForEntries(Kind kind,
                                              const QList<PlayLibraryEntry>& entries) const
{
    QStringList used;
    used.reserve(entries.size());
    for (const PlayLibraryEntry& entry : entries) {
        switch (kind) {
        case Kind::season:
            used.append(entry.season);
            break;
        case Kind::team:
            used.append(entry.team);
            break;
        case Kind::group:
            used.append(entry.group);
            break;
        }
    }
    return options(kind, used);
}

namespace {

QString& fieldRef(Play& play, PlayLibraryMetadataCatalog::Kind kind)
{
    using Kind = PlayLibraryMetadataCatalog::Kind;
    switch (kind) {
    case Kind::season:
        return play.season;
    case Kind::team:
        return play.team;
    case Kind::group:
        break;
    }
    return play.group;
}

// Sets the kind's field of every library play equal (ignoring case) to `match`; saves the
// library when any play changed.
void rewriteLibraryPlays(PersistenceManager& store, PlayLibraryMetadataCatalog::Kind kind,
                         const QString& match, const QString& replacement)
{
    PlaybookDocument library = store.defaultPlaybookLibrary();
    const Date now = playClockNow();
    bool changed = false;
    for (Play& play : library.plays) {
        QString& field = fieldRef(play, kind);
        if (!equalIgnoringCase(field, match))
            continue;
        field = replacement;
        play.updatedAt = now;
        changed = true;
    }
    if (!changed)
        return;
    library.updatedAt = now;
    store.savePlaybook(library);
}

} // namespace

void PlayLibraryMetadataCatalog::renameValue(const QString& oldValue, const QString& newValue,
                                             Kind kind)
{
    const QString oldTrimmed = oldValue.trimmed();
    const QString newTrimmed = newValue.trimmed();
    if (oldTrimmed.isEmpty() || !isAcceptableValue(newTrimmed))
        return;
    if (equalIgnoringCase(oldTrimmed, newTrimmed))
        return;
    emit libraryRewriteStarting();
    rewriteLibraryPlays(m_store, kind, oldTrimmed, newTrimmed);

    QStringList list = values(kind);
    const auto first = std::find_if(list.begin(), list.end(), [&](const QString& value) {
        return equalIgnoringCase(value, oldTrimmed);
    });
    if (first != list.end())
        *first = newTrimmed;
    else
        list.append(newTrimmed);
    list.removeIf([&](const QString& value) {
        return equalIgnoringCase(value, oldTrimmed) && !equalIgnoringCase(value, newTrimmed);
    });
    save(normalizedValues(list), kind);
}

void PlayLibraryMetadataCatalog::removeValue(const QString& value, Kind kind)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return;
    emit libraryRewriteStarting();
    rewriteLibraryPlays(m_store, kind, trimmed, QString());
    QStringList list = values(kind);
    list.removeIf([&](const QString& stored) { return equalIgnoringCase(stored, trimmed); });
    save(list, kind);
}

void PlayLibraryMetadataCatalog::syncProfileTeamName(const QString& oldName, const QString& newName)
{
    const QString oldTrimmed = oldName.trimmed();
    const QString newTrimmed = newName.trimmed();
    if (!isAcceptableValue(newTrimmed))
        return;
    if (oldTrimmed.isEmpty() || equalIgnoringCase(oldTrimmed, newTrimmed)) {
        registerValue(newTrimmed, Kind::team);
        return;
    }
    const bool stored =
        std::any_of(m_storedTeams.cbegin(), m_storedTeams.cend(),
                    [&](const QString& team) { return equalIgnoringCase(team, oldTrimmed); });
    if (stored)
        renameValue(oldTrimmed, newTrimmed, Kind::team);
    else
        registerValue(newTrimmed, Kind::team);
}

QString PlayLibraryMetadataCatalog::defaultTeamName() const
{
    const QString profile = profileTeamName ? profileTeamName().trimmed() : QString();
    if (!profile.isEmpty())
        return profile;
    return m_storedTeams.isEmpty() ? QString() : m_storedTeams.first();
}
