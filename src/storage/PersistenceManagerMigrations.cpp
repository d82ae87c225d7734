#include "storage/PersistenceManager.h"

#include "platform/UserDefaults.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kMigratedKey = QStringLiteral("quillmere.storage.migratedInternalToAppSupport.v1");

// Recursive copy of a file or folder; false at the first failure. A symbolic link is copied as
// a link, never followed, so no folder outside the store is copied or later removed.
bool copyItem(const QString& source, const QString& target, QString* errorText)
{
    const QFileInfo info(source);
    if (info.isSymLink()) {
        if (QFile::link(info.symLinkTarget(), target))
            return true;
        *errorText = QStringLiteral("The link could not be copied.");
        return false;
    }
    if (!info.isDir()) {
        QFile file(source);
        if (file.copy(target))
            return true;
        *errorText = file.errorString();
        return false;
    }
    if (!QDir().mkpath(target)) {
        *errorText = QStringLiteral("The folder could not be created.");
        return false;
    }
    const QDir folder(source);
    const auto entries =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        if (!copyItem(folder.filePath(name), QDir(target).filePath(name), errorText))
            return false;
    }
    return true;
}

void removeItem(const QString& path)
{
    removeTreeWithoutFollowingLinks(path);
}

// Every entry, hidden ones included; nullopt when the folder cannot be read.
std::optional<QStringList> listAllEntries(const QString& folderPath)
{
    const QDir folder(folderPath);
    if (!folder.exists() || !folder.isReadable())
        return std::nullopt;
    const QStringList names = folder.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    QStringList paths;
    for (const QString& name : names)
        paths.append(folder.filePath(name));
    return paths;
}
} // namespace

void PersistenceManager::migrateInternalFoldersToAppSupport()
{
    if (m_defaults.boolValue(kMigratedKey))
        return;
    ensureDirectoryExists(m_internalRootPath);
    for (const QString& name :
         {QStringLiteral("Layouts"), QStringLiteral("Playbooks"), QStringLiteral("Editor")})
        migrateLegacyFolder(QDir(m_dataRootPath).filePath(name), internalFolder(name));
    m_defaults.setBool(kMigratedKey, true);
}

void PersistenceManager::migrateLegacyFolder(const QString& legacyPath, const QString& targetPath)
{
    if (!QFileInfo(legacyPath).isDir())
        return;
    // A linked legacy folder is moved as the link itself; its files stay where they are.
    if (isSymbolicLink(legacyPath)) {
        if (!entryExists(targetPath) && QDir().rename(legacyPath, targetPath))
            storageDebugLog(QStringLiteral("📦 Migrado %1 → Application Support")
                                .arg(lastPathComponent(legacyPath)));
        return;
    }
    const auto entries = listAllEntries(legacyPath);
    if (!entries)
        return;
    const QString legacyName = lastPathComponent(legacyPath);
    if (entries->isEmpty()) {
        QDir().rmdir(legacyPath);
        return;
    }
    if (!fileExists(targetPath)) {
        if (QDir().rename(legacyPath, targetPath)) {
            storageDebugLog(QStringLiteral("📦 Migrado %1 → Application Support").arg(legacyName));
            return;
        }
        storageDebugLog(QStringLiteral("⚠️ No se pudo mover %1: %2")
                            .arg(legacyName, QStringLiteral("rename failed")));
    }
    ensureDirectoryExists(targetPath);
    for (const QString& entry : *entries) {
        const QString destination = QDir(targetPath).filePath(lastPathComponent(entry));
        if (entryExists(destination))
            continue;
        QString errorText;
        if (!copyItem(entry, destination, &errorText)) {
            storageDebugLog(QStringLiteral("⚠️ No se pudo copiar %1: %2")
                                .arg(lastPathComponent(entry), errorText));
            // A half-made copy would later count as migrated and let the source be removed.
            removeItem(destination);
        }
    }
    for (const QString& entry : *entries) {
        if (entryExists(QDir(targetPath).filePath(lastPathComponent(entry))))
            removeItem(entry);
    }
    const auto remaining = listAllEntries(legacyPath);
    if (remaining && remaining->isEmpty())
        QDir().rmdir(legacyPath);
}
