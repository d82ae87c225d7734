#include "model/Play.h"

#include "model/JsonCoding.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr EnumText<PlayLinkKind> kLinkKinds[] = {
    {PlayLinkKind::mark, "mark"},
    {PlayLinkKind::productionItem, "productionItem"},
};

} // namespace

Date playClockNow()
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

QString storedText(PlayLinkKind kind)
{
    return QString::fromLatin1(enumText<PlayLinkKind>(kind, kLinkKinds));
}

std::optional<PlayLinkKind> playLinkKindFromText(const QString& text)
{
    return enumFromText<PlayLinkKind>(text, kLinkKinds);
}

PlayLink PlayLink::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlayLink link;
    link.kind = reader.requiredEnum<PlayLinkKind>("kind", kLinkKinds, "PlayLink.Kind");
    link.targetId = reader.requiredUuid("targetId");
    link.note = reader.optionalString("note");
    return link;
}

Json PlayLink::toJson() const
{
    Json json = Json::object();
    json["kind"] = enumText<PlayLinkKind>(kind, kLinkKinds);
    json["targetId"] = jsonFromUuid(targetId);
    putOptional(json, "note", note);
    return json;
}

Play Play::fromJson(const Json& json)
{
    return fromJson(json, playClockNow());
}

Play Play::fromJson(const Json& json, Date readingTime)
{
    JsonReader reader(json);
    Play play;
    play.id = reader.requiredUuid("id");
    play.name = reader.requiredString("name");
    play.season = reader.stringOr("season", QString());
    play.team = reader.stringOr("team", QString());
    play.group = reader.stringOr("group", QString());
    play.sortOrder = reader.intOr("sortOrder", 0);
    play.tags = reader.optionalStringList("tags").value_or(QList<QString>());
    play.notes = reader.optionalString("notes");
    if (const auto steps = reader.optionalList<PlayStep>("steps"))
        play.steps = *steps;
    else
        play.steps = {PlayStep::makeEmpty()};
    play.links = reader.optionalList<PlayLink>("links").value_or(QList<PlayLink>());
    play.createdAt = reader.optionalIso8601Date("createdAt").value_or(readingTime);
    play.updatedAt = reader.optionalIso8601Date("updatedAt").value_or(readingTime);
    return play;
}

Json Play::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["name"] = name;
    json["season"] = season;
    json["team"] = team;
    json["group"] = group;
    json["sortOrder"] = sortOrder;
    json["tags"] = jsonArray(tags, [](const QString& tag) { return Json(tag.toStdString()); });
    putOptional(json, "notes", notes);
    json["steps"] = jsonArrayOfRecords(steps);
    json["links"] = jsonArrayOfRecords(links);
    json["createdAt"] = jsonFromIso8601Date(createdAt);
    json["updatedAt"] = jsonFromIso8601Date(updatedAt);
    return json;
}

bool Play::hasDiagramContent() const
{
    return std::any_of(steps.begin(), steps.end(), [](const PlayStep& step) {
        return !step.players.isEmpty() || !step.movements.isEmpty() || !step.passes.isEmpty() ||
               !step.screens.isEmpty() || !step.dribbles.isEmpty() || !step.handoffs.isEmpty();
    });
}

void Play::moveLink(qsizetype from, qsizetype to, Date now)
{
    const qsizetype count = links.size();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    links.move(from, to);
    updatedAt = now;
}

void Play::moveLinkUp(qsizetype position, Date now)
{
    if (position < 1 || position >= links.size())
        return;
    links.move(position, position - 1);
    updatedAt = now;
}

void Play::copyFormationToFirstStep(const Play& source, bool allowsMultipleBallPossession, Date now)
{
    if (source.steps.isEmpty() || source.steps.first().players.isEmpty())
        return;
    if (steps.isEmpty())
        steps.append(PlayStep::makeEmpty());
    PlayStep& first = steps.first();
    first.resetToPlayers(source.steps.first());
    first.normalizeBallPossession(allowsMultipleBallPossession);
    updatedAt = now;
}

Play Play::duplicated(const QString& newName, qint64 newSortOrder, Date now) const
{
    Play copy = *this;
    copy.id = QUuid::createUuid();
    copy.name = newName;
    copy.sortOrder = newSortOrder;
    for (auto& step : copy.steps)
        step.id = QUuid::createUuid();
    if (copy.steps.isEmpty())
        copy.steps.append(PlayStep::makeEmpty());
    copy.createdAt = now;
    copy.updatedAt = now;
    return copy;
}

QList<Play> playsInSortOrder(QList<Play> plays)
{
    std::stable_sort(plays.begin(), plays.end(),
                     [](const Play& a, const Play& b) { return a.sortOrder < b.sortOrder; });
    return plays;
}

QString PlayLibraryEntry::identity() const
{
    return uuidText(playbookId) + u'-' + uuidText(playId);
}

PlayLibraryEntry PlayLibraryEntry::fromPlay(const QUuid& playbookId, const Play& play)
{
    return {playbookId, play.id,           play.name,         play.season,   play.team,
            play.group, play.steps.size(), play.links.size(), play.updatedAt};
}
