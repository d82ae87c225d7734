#include "model/PlaybookDocument.h"

#include "model/JsonCoding.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr EnumText<PlaybookCategory> kCategories[] = {
    {PlaybookCategory::ownTeam, "own"},
    {PlaybookCategory::opponent, "opponent"},
    {PlaybookCategory::exercise, "exercise"},
    {PlaybookCategory::other, "other"},
};
constexpr const char* kCategoryKeys[] = {"diagram.categoria.propio", "diagram.rival",
                                         "diagram.categoria.ejercicio", "diagram.categoria.otro"};

constexpr EnumText<PlayDiagramCourtStyle> kCourtStyles[] = {
    {PlayDiagramCourtStyle::classic, "classic"},
    {PlayDiagramCourtStyle::lineArt, "lineArt"},
};

constexpr EnumText<PlayDiagramBallStyle> kBallStyles[] = {
    {PlayDiagramBallStyle::orange, "orange"},
    {PlayDiagramBallStyle::printMonochrome, "printMonochrome"},
};

// A library holds thousands of plays, each independent of the others: a large list is decoded
// in contiguous parts on several threads. The first failing play in list order fails the
// document with its own path, as when the plays are decoded one after the other.
QList<Play> playsFromJson(const Json& array)
{
    JsonReader::requireArray(array);
    const auto decodeOne = [&array](qsizetype index) {
        return decodingAtIndex(index, [&] { return Play::fromJson(array[std::size_t(index)]); });
    };
    const auto count = qsizetype(array.size());
    constexpr qsizetype kPlaysPerPart = 64;
    const qsizetype parts =
        std::min<qsizetype>(qsizetype(std::thread::hardware_concurrency()), count / kPlaysPerPart);
    if (parts < 2) {
        QList<Play> plays;
        plays.reserve(count);
        for (qsizetype index = 0; index < count; ++index)
            plays.append(decodeOne(index));
        return plays;
    }
    std::vector<QList<Play>> decoded{std::size_t(parts)};
    std::vector<std::exception_ptr> failures{std::size_t(parts)};
    const auto decodePart = [&](qsizetype part) {
        try {
            QList<Play>& plays = decoded[std::size_t(part)];
            const qsizetype end = count * (part + 1) / parts;
            for (qsizetype index = count * part / parts; index < end; ++index)
                plays.append(decodeOne(index));
        } catch (...) {
            failures[std::size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (qsizetype part = 1; part < parts; ++part)
        workers.emplace_back(decodePart, part);
    decodePart(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    QList<Play> plays;
    plays.reserve(count);
    for (QList<Play>& part : decoded)
        plays.append(std::move(part));
    return plays;
}

// The file texts of the plays, as they stand in the document's "plays" array, written in
// contiguous parts on several threads as they are decoded; the first failing play in list
// order fails the encoding.
std::vector<std::string> playFileTexts(const QList<Play>& plays)
{
    const qsizetype count = plays.size();
    constexpr qsizetype kPlaysPerPart = 64;
    const qsizetype parts = std::max<qsizetype>(
        1, std::min<qsizetype>(qsizetype(std::thread::hardware_concurrency()),
                               count / kPlaysPerPart));
    std::vector<std::string> texts{std::size_t(count)};
    std::vector<std::exception_ptr> failures{std::size_t(parts)};
    const auto encodePart = [&](qsizetype part) {
        try {
            const qsizetype end = count * (part + 1) / parts;
            for (qsizetype index = count * part / parts; index < end; ++index)
                texts[std::size_t(index)] = dumpSortedPrettyTopLevelElement(plays[index].toJson());
        } catch (...) {
            failures[std::size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (qsizetype part = 1; part < parts; ++part)
        workers.emplace_back(encodePart, part);
    encodePart(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return texts;
}

} // namespace

QString playbookNameOutsideLibrary(const QString& requested, const QList<QString>& existingNames)
{
    if (requested != kLibraryPlaybookName)
        return requested;
    for (int suffix = 2;; ++suffix) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(kLibraryPlaybookName).arg(suffix);
        if (!existingNames.contains(candidate))
            return candidate;
    }
}

QList<PlaybookCategory> allPlaybookCategories()
{
    return enumCases(kCategories);
}

QString storedText(PlaybookCategory value)
{
    return QString::fromLatin1(enumText<PlaybookCategory>(value, kCategories));
}

QString titleKey(PlaybookCategory value)
{
    return QString::fromLatin1(kCategoryKeys[int(value)]);
}

std::optional<PlaybookCategory> playbookCategoryFromText(const QString& text)
{
    return enumFromText<PlaybookCategory>(text, kCategories);
}

QList<PlayDiagramCourtStyle> allPlayDiagramCourtStyles()
{
    return enumCases(kCourtStyles);
}

QString storedText(PlayDiagramCourtStyle value)
{
    return QString::fromLatin1(enumText<PlayDiagramCourtStyle>(value, kCourtStyles));
}

PlayDiagramCourtStyle playDiagramCourtStyleFromText(const QString& text)
{
    // Older files hold retired styles such as "quillmereWood": they draw as classic.
    return text == QLatin1String("lineArt") ? PlayDiagramCourtStyle::lineArt
                                            : PlayDiagramCourtStyle::classic;
}

QList<PlayDiagramBallStyle> allPlayDiagramBallStyles()
{
    return enumCases(kBallStyles);
}

QString storedText(PlayDiagramBallStyle value)
{
    return QString::fromLatin1(enumText<PlayDiagramBallStyle>(value, kBallStyles));
}

std::optional<PlayDiagramBallStyle> playDiagramBallStyleFromText(const QString& text)
{
    return enumFromText<PlayDiagramBallStyle>(text, kBallStyles);
}

PlayDiagramBallStyle playDiagramBallStyleFromJson(const Json& value)
{
    return enumFromJson<PlayDiagramBallStyle>(value, kBallStyles, "PlayDiagramBallStyle");
}

Json toJson(PlayDiagramBallStyle value)
{
    return Json(enumText<PlayDiagramBallStyle>(value, kBallStyles));
}

PlaybookDocument PlaybookDocument::create(const QString& name, Date now)
{
    PlaybookDocument document;
    document.id = QUuid::createUuid();
    document.name = name;
    document.createdAt = now;
    document.updatedAt = now;
    return document;
}

PlaybookDocument PlaybookDocument::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlaybookDocument document;
    document.id = reader.requiredUuid("id");
    document.formatVersion = reader.requiredInt("formatVersion");
    document.name = reader.requiredString("name");
    document.createdAt = reader.requiredIso8601Date("createdAt");
    document.updatedAt = reader.requiredIso8601Date("updatedAt");
    document.category =
        reader.optionalEnum<PlaybookCategory>("category", kCategories, "PlaybookCategory")
            .value_or(PlaybookCategory::ownTeam);
    document.tags = reader.optionalStringList("tags").value_or(QList<QString>());
    document.notes = reader.optionalString("notes");
    if (reader.hasValue("courtRegulation"))
        document.courtRegulation = decodingAt(QStringLiteral("courtRegulation"), [&] {
            return basketballCourtRegulationFromJson(*reader.find("courtRegulation"));
        });
    if (const auto style = reader.optionalString("courtStyle"))
        document.courtStyle = playDiagramCourtStyleFromText(*style);
    document.showAllPlayerCircles = reader.boolOr("showAllPlayerCircles", false);
    document.defaultPlayerColorHex =
        reader.stringOr("defaultPlayerColorHex", document.defaultPlayerColorHex);
    document.defaultLineColorHex =
        reader.stringOr("defaultLineColorHex", document.defaultLineColorHex);
    document.playerFontSize = reader.doubleOr("playerFontSize", document.playerFontSize);
    if (reader.hasValue("playerFontWeight"))
        document.playerFontWeight = decodingAt(QStringLiteral("playerFontWeight"), [&] {
            return playDiagramFontWeightFromJson(*reader.find("playerFontWeight"));
        });
    if (reader.hasValue("playerFontDesign"))
        document.playerFontDesign = decodingAt(QStringLiteral("playerFontDesign"), [&] {
            return playDiagramFontDesignFromJson(*reader.find("playerFontDesign"));
        });
    if (reader.hasValue("plays"))
        document.plays = decodingAt("plays", [&] { return playsFromJson(*reader.find("plays")); });
    document.exportOutline = reader.optionalRecord<PlaybookExportOutline>("exportOutline")
                                 .value_or(PlaybookExportOutline{});
    return document;
}

Json PlaybookDocument::toJson() const
{
    Json json = toJsonWithoutPlays();
    json["plays"] = jsonArrayOfRecords(plays);
    return json;
}

Json PlaybookDocument::toJsonWithoutPlays() const
{
    Json json = Json::object();
    json["id"] = jsonFromUuid(id);
    json["formatVersion"] = formatVersion;
    json["name"] = name;
    json["createdAt"] = jsonFromIso8601Date(createdAt);
    json["updatedAt"] = jsonFromIso8601Date(updatedAt);
    json["category"] = enumText<PlaybookCategory>(category, kCategories);
    json["tags"] = jsonArray(tags, [](const QString& tag) { return Json(tag.toStdString()); });
    putOptional(json, "notes", notes);
    json["courtRegulation"] = ::toJson(courtRegulation);
    json["courtStyle"] = enumText<PlayDiagramCourtStyle>(courtStyle, kCourtStyles);
    json["showAllPlayerCircles"] = showAllPlayerCircles;
    json["defaultPlayerColorHex"] = defaultPlayerColorHex;
    json["defaultLineColorHex"] = defaultLineColorHex;
    json["playerFontSize"] = jsonFromDouble(playerFontSize);
    json["playerFontWeight"] = ::toJson(playerFontWeight);
    json["playerFontDesign"] = ::toJson(playerFontDesign);
    json["plays"] = Json::array();
    json["exportOutline"] = exportOutline.toJson();
    return json;
}

QByteArray PlaybookDocument::encodeFile() const
{
    // The plays are most of a library's file: written apart, on several threads.
    return dumpSortedPrettyWithTopLevelArray(toJsonWithoutPlays(), "plays", playFileTexts(plays));
}

PlaybookDocument PlaybookDocument::decodeFile(const QByteArray& bytes)
{
    return fromJson(parseJsonDocument(bytes));
}

std::optional<QByteArray> PlaybookDocument::restampedFile(const QByteArray& bytes, Date updatedAt)
{
    // Raw line breaks are only the writer's own (those in strings are escaped), so a key after a
    // break and exactly two spaces is a key of the top-level object.
    static const QByteArray key = QByteArrayLiteral("\n  \"updatedAt\": \"");
    if (!bytes.startsWith("{\n"))
        return std::nullopt;
    const qsizetype found = bytes.indexOf(key);
    if (found < 0)
        return std::nullopt;
    const qsizetype start = found + key.size() - 1;
    const qsizetype end = bytes.indexOf('"', start + 1);
    if (end < 0 || bytes.mid(start, end - start).contains('\\'))
        return std::nullopt;
    QByteArray restamped = bytes;
    restamped.replace(start, end + 1 - start,
                      QByteArray::fromStdString(jsonFromIso8601Date(updatedAt).dump()));
    return restamped;
}

QString PlaybookDocument::fileName() const
{
    return uuidText(id) + u'.' + kPlaybookFileExtension;
}

PlayDiagramTypographySettings PlaybookDocument::playerTypography() const
{
    return {playerFontSize, playerFontWeight, playerFontDesign};
}

PlaybookSummary PlaybookSummary::fromDocument(const PlaybookDocument& document, Date modifiedAt,
                                              const QUrl& fileURL)
{
    const qint64 plays = document.plays.size();
    const qint64 count = document.isLibrary()
                             ? plays
                             : std::max(plays, document.exportOutline.totalReferenceCount());
    return {document.id, document.name, document.category, modifiedAt, count, fileURL};
}
