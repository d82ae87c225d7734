#include "diagram/mode/DiagramLibraryEntryList.h"

#include <QCollator>

#include <algorithm>

namespace {

// With more changed plays than this, sorting every row again costs less than moving each one.
constexpr qsizetype kMostMovedRows = 32;

// Whether the play's row reads the same: the fields a row is made of.
bool sameRow(const Play& a, const Play& b)
{
    return a.id == b.id && a.updatedAt == b.updatedAt && a.name == b.name && a.season == b.season &&
           a.team == b.team && a.group == b.group && a.steps.size() == b.steps.size() &&
           a.links.size() == b.links.size();
}

// Latest change first, then by name ignoring case.
class RowOrder {
public:
    RowOrder() { m_byName.setCaseSensitivity(Qt::CaseInsensitive); }

    // Negative when `a` comes first, zero when only the playbook's order tells them apart.
    int compare(const PlayLibraryEntry& a, const PlayLibraryEntry& b) const
    {
        if (a.updatedAt != b.updatedAt)
            return a.updatedAt > b.updatedAt ? -1 : 1;
        return m_byName.compare(a.playName, b.playName);
    }

private:
    QCollator m_byName;
};

qsizetype indexOfPlay(const QList<Play>& plays, const QUuid& playId)
{
    const auto found = std::find_if(plays.cbegin(), plays.cend(),
                                    [&](const Play& play) { return play.id == playId; });
    return found - plays.cbegin();
}

bool occursOnce(const QList<Play>& plays, const QUuid& playId)
{
    return std::count_if(plays.cbegin(), plays.cend(),
                         [&](const Play& play) { return play.id == playId; }) == 1;
}

} // namespace

QList<PlayLibraryEntry> DiagramLibraryEntryList::build(const PlaybookDocument& library)
{
    QList<PlayLibraryEntry> entries;
    entries.reserve(library.plays.size());
    for (const Play& play : library.plays)
        entries.append(PlayLibraryEntry::fromPlay(library.id, play));
    const RowOrder order;
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const PlayLibraryEntry& a, const PlayLibraryEntry& b) {
                         return order.compare(a, b) < 0;
                     });
    return entries;
}

QList<PlayLibraryEntry> DiagramLibraryEntryList::update(const PlaybookDocument& library,
                                                        const QList<PlayLibraryEntry>& shown)
{
    const QList<Play>& plays = library.plays;
    const auto rebuild = [&] {
        m_libraryId = library.id;
        m_plays = plays;
        m_entries = build(library);
        return m_entries;
    };
    if (library.id != m_libraryId || !shown.isSharedWith(m_entries) ||
        plays.size() != m_plays.size())
        return rebuild();
    if (plays.isSharedWith(m_plays))
        return m_entries;
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < plays.size(); ++i) {
        if (plays.at(i).id != m_plays.at(i).id)
            return rebuild();
        if (sameRow(plays.at(i), m_plays.at(i)))
            continue;
        changed.append(i);
        if (changed.size() > kMostMovedRows)
            return rebuild();
    }
    // A play id written twice leaves the playbook's order to tell two rows apart.
    for (qsizetype i : changed) {
        if (!occursOnce(plays, plays.at(i).id))
            return rebuild();
    }

    QList<PlayLibraryEntry> entries = m_entries;
    for (qsizetype i : changed) {
        const QUuid& playId = plays.at(i).id;
        entries.removeIf([&](const PlayLibraryEntry& entry) { return entry.playId == playId; });
    }
    // The rows left keep their order; each changed row goes where a full sort puts it.
    const RowOrder order;
    const auto before = [&](const PlayLibraryEntry& a, const PlayLibraryEntry& b) {
        const int byOrder = order.compare(a, b);
        if (byOrder != 0)
            return byOrder < 0;
        return indexOfPlay(plays, a.playId) < indexOfPlay(plays, b.playId);
    };
    for (qsizetype i : changed) {
        const PlayLibraryEntry entry = PlayLibraryEntry::fromPlay(library.id, plays.at(i));
        entries.insert(std::lower_bound(entries.cbegin(), entries.cend(), entry, before), entry);
    }
    m_plays = plays;
    m_entries = entries;
    return m_entries;
}
