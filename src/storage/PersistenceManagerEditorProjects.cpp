#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "storage/StorageFiles.h"

#include <QDir>

#include <algorithm>

namespace {
const QString kEditorFolder = QStringLiteral("Editor");

// The id written in a project file, when the file can be read at all.
std::optional<QUuid> projectIdOfFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    const std::optional<Json> parsed = parseJsonDocumentIfValid(*bytes);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json& json = *parsed;
    const auto id = json.find("id");
    if (id == json.end() || !id->is_string())
        return std::nullopt;
    return parseUuidString(QString::fromStdString(id->get<std::string>()));
}
} // namespace

QString PersistenceManager::editorProjectFileURL(const EditorProjectSnapshot& project) const
{
    const QString stem = sanitizedFileName(deletingPathExtension(project.name));
    // A file of another project, or one that cannot be read, is never written over.
    return firstFreeNumberedPath(
        internalFolder(kEditorFolder), stem, QStringLiteral("qmedit"), [&](const QString& path) {
            return !entryExists(path) ||
                   (isRegularFile(path) && projectIdOfFile(path) == project.id);
        });
}

void PersistenceManager::saveEditorProject(const EditorProjectSnapshot& project)
{
    ensureDirectoryExists(internalFolder(kEditorFolder));
    const QString title = QStringLiteral("editor.no.se.pudo.guardar.el.proyecto");
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(project.toJson(), JsonOutputStyle::prettySortedKeys);
    } catch (const EncodingError& error) {
        reportFailure(title, lastPathComponent(editorProjectFileURL(project)),
                      localizedErrorDescription(error));
        return;
    }
    // A new file is created only where nothing lies yet; a name taken meanwhile is chosen again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = editorProjectFileURL(project);
        const bool isNew = !entryExists(path);
        StorageError error;
        if (writeFileAtomically(path, bytes, &error,
                                isNew ? WriteMode::createNew : WriteMode::replace))
            return;
        if (!error.targetExists) {
            reportFailure(title, lastPathComponent(path), error.description);
            return;
        }
    }
}

QList<EditorProjectSnapshot> PersistenceManager::loadEditorProjects()
{
    QList<EditorProjectSnapshot> projects;
    for (const QString& path :
         listFolderWithExtension(internalFolder(kEditorFolder), "qmedit", true)) {
        StorageError error;
        const auto bytes = readWholeFile(path, &error);
        if (!bytes) {
            reportUnreadableOnce(QStringLiteral("editor.no.se.pudo.cargar.el.proyecto"), path,
                                 error.description);
            continue;
        }
        try {
            projects.append(EditorProjectSnapshot::fromJson(parseJsonDocument(*bytes)));
        } catch (const DecodingError& decodingError) {
            reportUnreadableOnce(QStringLiteral("editor.no.se.pudo.cargar.el.proyecto"), path,
                                 localizedErrorDescription(decodingError));
        }
    }
    std::stable_sort(projects.begin(), projects.end(),
                     [](const auto& a, const auto& b) { return a.updatedAt > b.updatedAt; });
    return projects;
}
