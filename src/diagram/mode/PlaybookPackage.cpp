#include "diagram/mode/PlaybookPackage.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

namespace {

const char* kindText(PlaybookPackageKind kind)
{
    return kind == PlaybookPackageKind::playbook ? "playbook" : "plays";
}

// The keys of a playbook file that a snapshot does not carry.
const char* const kDocumentOnlyKeys[] = {"id", "formatVersion", "createdAt", "updatedAt", "plays"};

// A playbook file's reader has defaults for these; a snapshot has none.
const char* const kRequiredSnapshotKeys[] = {"name",
                                             "category",
                                             "tags",
                                             "courtRegulation",
                                             "courtStyle",
                                             "showAllPlayerCircles",
                                             "defaultPlayerColorHex",
                                             "defaultLineColorHex",
                                             "playerFontSize",
                                             "playerFontWeight",
                                             "playerFontDesign",
                                             "exportOutline"};

} // namespace

PlaybookPackageManifest PlaybookPackageManifest::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlaybookPackageManifest manifest;
    const QString kind = reader.requiredString("kind");
    if (kind == QLatin1String("playbook"))
        manifest.kind = PlaybookPackageKind::playbook;
    else if (kind == QLatin1String("plays"))
        manifest.kind = PlaybookPackageKind::plays;
    else
        throw DecodingError(DecodingError::Kind::dataCorrupted, QStringLiteral("kind"),
                            QStringLiteral("Unknown package kind"));
    manifest.title = reader.requiredString("title");
    manifest.exportedAt = reader.requiredIso8601Date("exportedAt");
    manifest.playCount = reader.requiredInt("playCount");
    return manifest;
}

Json PlaybookPackageManifest::toJson() const
{
    Json json = Json::object();
    json["kind"] = kindText(kind);
    json["title"] = title;
    json["exportedAt"] = jsonFromIso8601Date(exportedAt);
    json["playCount"] = playCount;
    return json;
}

PlaybookPackageOrganizeSnapshot
PlaybookPackageOrganizeSnapshot::fromPlaybook(const PlaybookDocument& d)
{
    return {d.name,
            d.category,
            d.tags,
            d.notes,
            d.courtRegulation,
            d.courtStyle,
            d.showAllPlayerCircles,
            d.defaultPlayerColorHex,
            d.defaultLineColorHex,
            d.playerFontSize,
            d.playerFontWeight,
            d.playerFontDesign,
            d.exportOutline};
}

PlaybookDocument PlaybookPackageOrganizeSnapshot::makeDocument(const QString& documentName,
                                                               Date now) const
{
    PlaybookDocument document = PlaybookDocument::create(documentName, now);
    document.category = category;
    document.tags = tags;
    document.notes = notes;
    document.courtRegulation = courtRegulation;
    document.courtStyle = courtStyle;
    document.showAllPlayerCircles = showAllPlayerCircles;
    document.defaultPlayerColorHex = defaultPlayerColorHex;
    document.defaultLineColorHex = defaultLineColorHex;
    document.playerFontSize = playerFontSize;
    document.playerFontWeight = playerFontWeight;
    document.playerFontDesign = playerFontDesign;
    document.exportOutline = exportOutline;
    return document;
}

PlaybookPackageOrganizeSnapshot PlaybookPackageOrganizeSnapshot::fromJson(const Json& json)
{
    // The same keys and rules as a playbook file's settings.
    const JsonReader reader(json);
    for (const char* key : kRequiredSnapshotKeys)
        reader.required(key);
    Json document = json;
    document["id"] = jsonFromUuid(QUuid::createUuid());
    document["formatVersion"] = 1;
    document["createdAt"] = jsonFromIso8601Date(Date{0.0});
    document["updatedAt"] = jsonFromIso8601Date(Date{0.0});
    return fromPlaybook(PlaybookDocument::fromJson(document));
}

Json PlaybookPackageOrganizeSnapshot::toJson() const
{
    Json json = makeDocument(name, Date{0.0}).toJson();
    for (const char* key : kDocumentOnlyKeys)
        json.erase(key);
    return json;
}

PlaybookPackage PlaybookPackage::fromJson(const Json& json)
{
    JsonReader reader(json);
    PlaybookPackage package;
    package.formatVersion = reader.requiredInt("formatVersion");
    package.manifest = reader.requiredRecord<PlaybookPackageManifest>("manifest");
    package.plays = reader.requiredList<Play>("plays");
    package.organizeSnapshot =
        reader.optionalRecord<PlaybookPackageOrganizeSnapshot>("organizeSnapshot");
    return package;
}

Json PlaybookPackage::toJson() const
{
    Json json = Json::object();
    json["formatVersion"] = formatVersion;
    json["manifest"] = manifest.toJson();
    json["plays"] = jsonArrayOfRecords(plays);
    if (organizeSnapshot)
        json["organizeSnapshot"] = organizeSnapshot->toJson();
    return json;
}

PlaybookPackageError::PlaybookPackageError(Kind kind, qint64 version, const QString& detail)
    : std::runtime_error("playbook package"), m_kind(kind), m_version(version), m_detail(detail)
{
}

PlaybookPackageError PlaybookPackageError::unsupportedVersion(qint64 version)
{
    return {Kind::unsupportedVersion, version, {}};
}
PlaybookPackageError PlaybookPackageError::backupFailed(const QString& detail)
{
    return {Kind::backupFailed, 0, detail};
}
PlaybookPackageError PlaybookPackageError::playBackupFailed(const QString& detail)
{
    return {Kind::playBackupFailed, 0, detail};
}
PlaybookPackageError PlaybookPackageError::persistenceFailed(const QString& detail)
{
    return {Kind::persistenceFailed, 0, detail};
}
PlaybookPackageError PlaybookPackageError::invalidFile()
{
    return {Kind::invalidFile, 0, {}};
}
PlaybookPackageError PlaybookPackageError::emptyPackage()
{
    return {Kind::emptyPackage, 0, {}};
}

QString PlaybookPackageError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::unsupportedVersion:
        return localizedAppFormat(QStringLiteral("diagram.error.pb.version.fmt"), {m_version});
    case Kind::backupFailed:
        return localizedAppFormat(QStringLiteral("diagram.error.pb.backup.fmt"), {m_detail});
    case Kind::playBackupFailed:
        return localizedAppFormat(QStringLiteral("diagram.error.pb.backup.jugada.fmt"), {m_detail});
    case Kind::persistenceFailed:
        return m_detail;
    case Kind::invalidFile:
        return localizedAppString(QStringLiteral("diagram.error.pb.invalido"));
    case Kind::emptyPackage:
        return localizedAppString(QStringLiteral("diagram.error.pb.vacio"));
    }
    return {};
}

namespace {

QString countPart(qint64 count, const char* oneKey, const char* manyKey)
{
    return count == 1 ? localizedAppString(QString::fromLatin1(oneKey))
                      : localizedAppFormat(QString::fromLatin1(manyKey), {count});
}

} // namespace

QString PlaybookImportOutcome::summaryMessage() const
{
    QStringList parts;
    if (addedPlayCount > 0)
        parts.append(countPart(addedPlayCount, "diagram.import.una.jugada.importada",
                               "diagram.import.n.jugadas.importadas.fmt"));
    if (unchangedPlayCount > 0)
        parts.append(countPart(unchangedPlayCount, "diagram.import.una.ya.en.biblioteca",
                               "diagram.import.n.ya.en.biblioteca.fmt"));
    if (!conflicts.isEmpty())
        parts.append(countPart(conflicts.size(), "diagram.import.una.omitida.conflicto",
                               "diagram.import.n.omitidas.conflicto.fmt"));
    if (importedPlaybookName)
        parts.append(localizedAppFormat(QStringLiteral("diagram.import.playbook.creado.fmt"),
                                        {*importedPlaybookName}));
    if (unwrittenPlaybookName)
        parts.append(localizedAppFormat(QStringLiteral("diagram.import.playbook.no.creado.fmt"),
                                        {*unwrittenPlaybookName}));
    if (parts.isEmpty())
        return localizedAppString(QStringLiteral("diagram.import.sin.contenido.nuevo"));
    return parts.join(QStringLiteral(" · "));
}

PlaybookImportSession PlaybookImportSession::of(const PlaybookImportOutcome& outcome)
{
    return {QUuid::createUuid(), outcome.summaryMessage(), outcome.conflicts,
            outcome.importedPlaybookId};
}
