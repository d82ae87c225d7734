#include "importers/ChalkvaneImporter.h"

#include "importers/ImportNumbers.h"
#include "importers/InstanceXMLImporter.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "storage/AnalysisPayload.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString kAuthor = QStringLiteral("Chalkvane");

struct LegacyMark {
    std::optional<QString> id;
    QString label;
    std::optional<QString> description;
    double tIn = 0;
    double tOut = 0;
};

struct LegacyFile {
    std::optional<QString> exportDate;
    std::optional<QString> videoFilename;
    QList<LegacyMark> marks;
    bool isFile = false; // false: a bare array
};

struct PartialMark {
    QUuid id;
    qint64 tInMs = 0;
    qint64 tOutMs = 0;
    QUuid categoryId;
    std::optional<QString> note;
    std::optional<QString> author;
    std::optional<Date> createdAt;
    std::optional<QList<QUuid>> descriptorIds;
};

struct PartialList {
    QUuid id;
    QString name;
    QList<ProductionItem> items;
    std::optional<Date> createdAt;
};

struct PartialSnapshot {
    std::optional<QUuid> id;
    QString videoFilename;
    std::optional<qint64> durationMs;
    QList<PartialMark> marks;
    QList<PartialList> manualLists;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    std::optional<QUuid> activeProductionListId;
};

LegacyMark legacyMarkFromJson(const Json& json)
{
    const JsonReader reader(json);
    LegacyMark mark;
    mark.id = reader.optionalString("id");
    reader.requiredDouble("timestamp");
    mark.label = reader.requiredString("label");
    mark.description = reader.optionalString("description");
    mark.tIn = reader.requiredDouble("tIn");
    mark.tOut = reader.requiredDouble("tOut");
    reader.optionalString("colorHex");
    reader.optionalString("tagButtonId");
    return mark;
}

QList<LegacyMark> legacyMarksFromJson(const Json& array)
{
    return JsonReader::listFromJson<LegacyMark>(array, legacyMarkFromJson);
}

// The legacy file object; nothing when the root is no such object or has no "marks".
std::optional<LegacyFile> legacyFileFromJson(const Json& json)
{
    const JsonReader reader(json);
    LegacyFile file;
    file.isFile = true;
    reader.optionalInt("version");
    file.exportDate = reader.optionalString("exportDate");
    file.videoFilename = reader.optionalString("videoFilename");
    reader.optionalInt("marksCount");
    if (!reader.hasValue("marks"))
        return std::nullopt;
    file.marks = reader.requiredListOf<LegacyMark>("marks", legacyMarkFromJson);
    return file;
}

ProductionItem partialItemFromJson(const Json& json)
{
    const JsonReader reader(json);
    ProductionItem item;
    item.id = reader.requiredUuid("id");
    item.markId = reader.optionalUuid("markId");
    item.position = reader.requiredInt("position");
    item.overrideInMs = reader.optionalInt("overrideInMs");
    item.overrideOutMs = reader.optionalInt("overrideOutMs");
    item.titleOverride = reader.optionalString("titleOverride");
    item.showTitle = reader.boolOr("showTitle", true);
    item.clipDescription = reader.optionalString("clipDescription");
    item.includeDescriptionInOverlay = reader.boolOr("includeDescriptionInOverlay", false);
    item.displayCategoryName = reader.optionalString("displayCategoryName");
    item.kind = ProductionItemKind::clip;
    item.isHiddenInProjection = false;
    return item;
}

PartialList partialListFromJson(const Json& json)
{
    const JsonReader reader(json);
    PartialList list;
    list.id = reader.requiredUuid("id");
    list.name = reader.requiredString("name");
    list.items = reader.requiredListOf<ProductionItem>("items", partialItemFromJson);
    list.createdAt = reader.optionalDate("createdAt");
    return list;
}

PartialMark partialMarkFromJson(const Json& json)
{
    const JsonReader reader(json);
    PartialMark mark;
    mark.id = reader.requiredUuid("id");
    reader.optionalUuid("mediaId");
    mark.tInMs = reader.requiredInt("tInMs");
    mark.tOutMs = reader.requiredInt("tOutMs");
    mark.categoryId = reader.requiredUuid("categoryId");
    mark.note = reader.optionalString("note");
    mark.author = reader.optionalString("author");
    mark.createdAt = reader.optionalDate("createdAt");
    mark.descriptorIds = reader.optionalUuidList("descriptorIds");
    return mark;
}

PartialSnapshot partialPayloadFromJson(const Json& root)
{
    const JsonReader payload(root);
    return decodingAt("snapshot", [&] {
        const JsonReader reader(payload.required("snapshot"));
        PartialSnapshot snapshot;
        snapshot.id = reader.optionalUuid("id");
        decodingAt("media", [&] {
            const JsonReader media(reader.required("media"));
            media.requiredUuid("id");
            snapshot.videoFilename = media.requiredString("videoFilename");
            snapshot.durationMs = media.optionalInt("durationMs");
            media.optionalDouble("fps");
            media.optionalString("hash");
            media.optionalDate("createdAt");
            media.optionalDate("lastOpenedAt");
            media.optionalUrl("videoPath");
            return 0;
        });
        snapshot.marks = reader.requiredListOf<PartialMark>("marks", partialMarkFromJson);
        if (reader.hasValue("manualLists"))
            snapshot.manualLists =
                reader.requiredListOf<PartialList>("manualLists", partialListFromJson);
        snapshot.categories = reader.optionalList<Category>("categories").value_or(QList<Category>());
        snapshot.descriptors =
            reader.optionalList<Descriptor>("descriptors").value_or(QList<Descriptor>());
        reader.optionalString("buttonLayoutName");
        snapshot.activeProductionListId = reader.optionalUuid("activeProductionListId");
        // Read for its form only: the analysis always plays the video the user chose.
        reader.optionalUrl("videoURL");
        return snapshot;
    });
}

// The cheap shape test before the partial snapshot is decoded.
bool hasPartialShape(const Json& root)
{
    if (!root.is_object())
        return false;
    const auto snapshot = root.find("snapshot");
    if (snapshot == root.end() || !snapshot->is_object())
        return false;
    const auto marks = snapshot->find("marks");
    if (marks == snapshot->end() || !marks->is_array())
        return false;
    for (const Json& element : *marks) {
        if (!element.is_object())
            return false;
    }
    return true;
}

template <class F>
auto attempt(F&& decode) -> std::optional<decltype(decode())>
{
    try {
        return decode();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Date currentDate()
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

std::optional<Date> exportDate(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    if (const std::optional<Date> date = Date::fromIso8601(*text))
        return date;
    QString zoned = *text;
    return Date::fromIso8601(zoned.replace(u'Z', QStringLiteral("+00:00")));
}

} // namespace

struct ChalkvaneDocument::Content {
    std::optional<LegacyFile> legacy;
    std::optional<PartialSnapshot> partial;
};

ChalkvaneDocument ChalkvaneDocument::read(const QByteArray& data)
{
    ChalkvaneDocument document;
    const std::optional<Json> root = parseJsonDocumentIfValid(data);
    if (!root)
        return document;
    // The application's own files, with or without their payload wrapper, are not Chalkvane's.
    if (root->is_object()) {
        if (attempt([&] { return AnalysisPayload::fromJson(*root); }))
            return document;
        if (attempt([&] { return AnalysisSnapshot::fromJson(*root); }))
            return document;
    }
    auto content = std::make_shared<Content>();
    if (root->is_object()) {
        content->legacy = attempt([&] { return legacyFileFromJson(*root); }).value_or(std::nullopt);
    } else if (root->is_array()) {
        if (auto marks = attempt([&] { return legacyMarksFromJson(*root); }))
            content->legacy = LegacyFile{std::nullopt, std::nullopt, std::move(*marks), false};
    }
    if (content->legacy && !content->legacy->marks.isEmpty()) {
        document.m_kind = ChalkvanePayloadKind::legacyMarks;
    } else {
        content->legacy.reset();
        if (hasPartialShape(*root))
            content->partial = attempt([&] { return partialPayloadFromJson(*root); });
        if (!content->partial)
            return document;
        document.m_kind = ChalkvanePayloadKind::partialSnapshot;
    }
    document.m_content = std::move(content);
    return document;
}

std::optional<QString> ChalkvaneDocument::videoFilename() const
{
    if (!m_content)
        return std::nullopt;
    if (m_content->partial)
        return m_content->partial->videoFilename;
    return m_content->legacy->videoFilename;
}

const Category& ChalkvaneImporter::categoryNamed(const QString& trimmedName)
{
    if (const auto found = m_categoryIndex.constFind(trimmedName);
        found != m_categoryIndex.constEnd())
        return m_categories[found.value()];
    m_categoryIndex.insert(trimmedName, m_categories.size());
    m_categories.append(
        Category{QUuid::createUuid(), trimmedName, InstanceXMLImporter::randomHexColor()});
    return m_categories.last();
}

AnalysisSnapshot ChalkvaneImporter::importAnalysis(const QByteArray& data, const Media& media)
{
    return importAnalysis(ChalkvaneDocument::read(data), media);
}

AnalysisSnapshot ChalkvaneImporter::importAnalysis(const ChalkvaneDocument& document,
                                                   const Media& media)
{
    if (!document.kind())
        throw Failure(ImportError::invalidFormat);
    AnalysisSnapshot snapshot;
    snapshot.id = media.id;
    snapshot.media = media;
    // Whatever the file says, the analysis plays the video the user chose.
    snapshot.videoURL = media.videoPath;
    snapshot.chalkvaneImport = true;

    if (*document.kind() == ChalkvanePayloadKind::legacyMarks) {
        const LegacyFile& file = *document.m_content->legacy;
        const Date importDate = exportDate(file.exportDate).value_or(currentDate());
        ChalkvaneImporter importer;
        for (const LegacyMark& legacy : file.marks) {
            if (!(legacy.tIn >= 0) || !(legacy.tOut >= 0) || legacy.tIn > legacy.tOut)
                continue;
            const std::optional<qint64> tIn = roundedToInt64(legacy.tIn * 1000.0);
            const std::optional<qint64> tOut = roundedToInt64(legacy.tOut * 1000.0);
            if (!tIn || !tOut)
                continue;
            const QString name = !legacy.label.isEmpty()
                                     ? legacy.label
                                     : legacy.description.value_or(localizedAppString(
                                           QStringLiteral("production.sin.categoria")));
            Mark mark;
            const std::optional<QUuid> id =
                legacy.id ? parseUuidString(*legacy.id) : std::nullopt;
            mark.id = id.value_or(QUuid::createUuid());
            mark.mediaId = media.id;
            mark.tInMs = *tIn;
            mark.tOutMs = *tOut;
            mark.categoryId = importer.categoryNamed(name.trimmed()).id;
            if (legacy.description && !legacy.description->isEmpty() &&
                *legacy.description != legacy.label)
                mark.note = *legacy.description;
            mark.author = kAuthor;
            mark.createdAt = importDate;
            snapshot.marks.append(std::move(mark));
        }
        snapshot.categories = importer.m_categories;
        return snapshot;
    }

    const PartialSnapshot& partial = *document.m_content->partial;
    if (partial.id)
        snapshot.id = *partial.id;
    if (partial.durationMs && *partial.durationMs > snapshot.media.durationMs)
        snapshot.media.durationMs = *partial.durationMs;
    if (snapshot.media.videoFilename.isEmpty() || snapshot.media.videoFilename == u"unknown")
        snapshot.media.videoFilename = partial.videoFilename;
    const Date now = currentDate();
    snapshot.marks.reserve(partial.marks.size());
    for (const PartialMark& source : partial.marks) {
        Mark mark;
        mark.id = source.id;
        mark.mediaId = media.id;
        mark.tInMs = source.tInMs;
        mark.tOutMs = source.tOutMs;
        mark.categoryId = source.categoryId;
        mark.note = source.note.value_or(QString());
        mark.author = source.author.value_or(kAuthor);
        mark.createdAt = source.createdAt.value_or(now);
        mark.descriptorIds = source.descriptorIds.value_or(QList<QUuid>());
        snapshot.marks.append(std::move(mark));
    }
    for (const PartialList& source : partial.manualLists) {
        ProductionList list;
        list.id = source.id;
        list.name = source.name;
        list.items = source.items;
        list.createdAt = source.createdAt.value_or(now);
        snapshot.manualLists.append(std::move(list));
    }
    snapshot.activeProductionListId = partial.activeProductionListId;
    snapshot.categories = partial.categories;
    snapshot.descriptors = partial.descriptors;
    return snapshot;
}

std::optional<ChalkvanePayloadKind> ChalkvaneImporter::detectPayloadKind(const QByteArray& data)
{
    return ChalkvaneDocument::read(data).kind();
}

std::optional<QString> ChalkvaneImporter::extractVideoFilename(const QByteArray& data)
{
    return ChalkvaneDocument::read(data).videoFilename();
}

QString ChalkvaneImporter::resolveVideoFilename(const QString& name,
                                                const AnalysisSnapshot& snapshot,
                                                const QString& extension)
{
    if (name.isEmpty())
        return snapshot.media.videoFilename;
    if (extension.isEmpty())
        return name;
    if (name.toLower().endsWith(u'.' + extension.toLower()))
        return name;
    return name + u'.' + extension;
}

AnalysisSnapshot ChalkvaneImporter::rebaseSnapshotOnNewMedia(const AnalysisSnapshot& snapshot,
                                                             const QString& videoFilename)
{
    const QString& oldName = snapshot.media.videoFilename;
    const qsizetype dot = oldName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : oldName.mid(dot + 1);
    AnalysisSnapshot rebased = snapshot;
    const QUuid newId = QUuid::createUuid();
    rebased.id = newId;
    rebased.media.id = newId;
    rebased.media.videoFilename =
        resolveVideoFilename(videoFilename.trimmed(), snapshot, extension);
    rebased.media.lastOpenedAt = currentDate();
    for (Mark& mark : rebased.marks)
        mark.mediaId = newId;
    rebased.chalkvaneImport = true;
    return rebased;
}
