#include "settings/QuillmereProfileSession.h"

#include "platform/UserDefaults.h"
#include "settings/CrestImageDecoding.h"
#include "storage/StorageFiles.h"
#include "ui/BrandingViews.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

const QString QuillmereProfileSession::teamNameKey = QStringLiteral("quillmere.profile.teamName");
const QString QuillmereProfileSession::crestOriginalNameKey =
    QStringLiteral("quillmere.profile.teamCrestOriginalName");
const QString QuillmereProfileSession::initialSetupCompletedKey =
    QStringLiteral("quillmere.profile.initialSetupCompleted");

namespace {

const QString kCrestPrefix = QStringLiteral("team-crest.");

const QStringList& lookupExtensions()
{
    static const QStringList extensions = {"png", "jpg", "jpeg", "webp", "tif", "tiff"};
    return extensions;
}

struct EntryStatus {
    bool regularFile = false;
    qint64 size = -1;
    QDateTime modified;
    quint64 inode = 0;
};

EntryStatus entryStatus(const QString& path)
{
    struct stat status {};
    EntryStatus entry;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return entry;
    entry.regularFile = S_ISREG(status.st_mode);
    entry.size = status.st_size;
    entry.modified = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 +
                                                    status.st_mtim.tv_nsec / 1000000);
    entry.inode = status.st_ino;
    return entry;
}

// Every entry of the folder named like a crest, folders excepted (decision on taken names).
QStringList crestEntries(const QString& folder)
{
    QStringList entries;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({kCrestPrefix + QStringLiteral("*")},
                      QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (!info.isSymLink() && info.isDir())
            continue;
        entries << path;
    }
    return entries;
}

// Where a crest of this extension goes: its own name, unless a folder or a link holds it (a
// taken name, never written through); then the first other crest name that is free or holds a
// crest file. The lookup finds it there once the save has removed the others. Empty when none is.
QString crestTargetPath(const QString& folder, const QString& extension)
{
    QStringList extensions{extension};
    for (const QString& stored : {QStringLiteral("png"), QStringLiteral("jpg"),
                                  QStringLiteral("webp"), QStringLiteral("tiff")}) {
        if (stored != extension)
            extensions << stored;
    }
    for (const QString& candidate : std::as_const(extensions)) {
        const QString path = QDir(folder).filePath(kCrestPrefix + candidate);
        if (!entryExists(path) || isRegularFile(path))
            return path;
    }
    return {};
}

} // namespace

QuillmereProfileSession::QuillmereProfileSession(const QString& storeRootPath,
                                                 UserDefaults& defaults)
    : m_storeRootPath(storeRootPath), m_defaults(defaults)
{
}

QString QuillmereProfileSession::profileDirectoryPath() const
{
    return QDir(m_storeRootPath).filePath(QStringLiteral("Profile"));
}

std::optional<QString> QuillmereProfileSession::storedCrestPath() const
{
    const QDir folder(profileDirectoryPath());
    for (const QString& extension : lookupExtensions()) {
        const QString path = folder.filePath(kCrestPrefix + extension);
        if (entryStatus(path).regularFile)
            return path;
    }
    return std::nullopt;
}

std::optional<QImage> QuillmereProfileSession::storedCrestImage() const
{
    const std::optional<QString> path = storedCrestPath();
    if (!path) {
        m_crestCache.reset();
        return std::nullopt;
    }
    const EntryStatus status = entryStatus(*path);
    if (m_crestCache && m_crestCache->path == *path && m_crestCache->size == status.size &&
        m_crestCache->modified == status.modified && m_crestCache->inode == status.inode)
        return m_crestCache->image;
    CrestCache cache{*path, status.size, status.modified, status.inode, std::nullopt};
    if (const auto bytes = readCrestFileBytes(*path))
        cache.image = decodeCrestImage(*bytes);
    m_crestCache = cache;
    return cache.image;
}

std::optional<QImage> QuillmereProfileSession::loadTeamCrestImage() const
{
    if (auto stored = storedCrestImage())
        return stored;
    return defaultCrestImage();
}

std::optional<QImage> QuillmereProfileSession::defaultCrestImage()
{
    const QImage logo = quillmereDrawnLogo();
    if (logo.isNull())
        return std::nullopt;
    return logo;
}

bool QuillmereProfileSession::saveTeamCrest(const QString& pickedPath)
{
    const std::optional<QByteArray> bytes = readCrestFileBytes(pickedPath);
    if (!bytes)
        return false;
    std::optional<QImage> image = decodeCrestImage(*bytes);
    if (!image)
        return false;
    const QString folder = profileDirectoryPath();
    if (QFileInfo(folder).isSymLink() || !ensureFolder(folder))
        return false;
    const QString target = crestTargetPath(folder, crestFileExtension(pickedPath));
    StorageError error;
    if (target.isEmpty() || !writeFileAtomically(target, *bytes, &error))
        return false;
    // Only now that the new crest is in place do the others go.
    for (const QString& entry : crestEntries(folder)) {
        if (entry != target)
            removeFile(entry);
    }
    m_defaults.setString(crestOriginalNameKey, QFileInfo(pickedPath).fileName());
    // The picture just decoded is the stored crest's: it is not decoded a second time.
    const EntryStatus status = entryStatus(target);
    m_crestCache = CrestCache{target, status.size, status.modified, status.inode, std::move(image)};
    return true;
}

void QuillmereProfileSession::removeStoredCrest()
{
    for (const QString& entry : crestEntries(profileDirectoryPath()))
        removeFile(entry);
    m_crestCache.reset();
}

QString QuillmereProfileSession::crestFileExtension(const QString& pickedPath)
{
    const QString extension = QFileInfo(pickedPath).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (extension == QLatin1String("webp"))
        return QStringLiteral("webp");
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff"))
        return QStringLiteral("tiff");
    return QStringLiteral("png");
}

QString QuillmereProfileSession::teamName() const
{
    return m_defaults.string(teamNameKey).value_or(QString()).trimmed();
}

void QuillmereProfileSession::setTeamName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        m_defaults.remove(teamNameKey);
    else
        m_defaults.setString(teamNameKey, trimmed);
}

std::optional<QString> QuillmereProfileSession::crestOriginalName() const
{
    return m_defaults.string(crestOriginalNameKey);
}

void QuillmereProfileSession::forgetCrestOriginalName()
{
    m_defaults.remove(crestOriginalNameKey);
}

QStringList QuillmereProfileSession::crestNameFilters(const QString& title)
{
    return {title + QStringLiteral(" (*.png *.jpg *.jpeg *.webp *.tif *.tiff *.heic *.heif "
                                   "*.PNG *.JPG *.JPEG *.WEBP *.TIF *.TIFF *.HEIC *.HEIF)")};
}
