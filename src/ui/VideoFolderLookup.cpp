#include "ui/VideoFolderLookup.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// Deeper folders than this are passed over: each open level holds a descriptor.
constexpr int kMaximumDepth = 128;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

struct OpenFolder {
    DirHandle dir;
    QByteArray path; // native bytes, without a trailing slash
};

enum class EntryKind { regularFile, folder, other };

// A regular file itself or a link whose target is one (a video kept elsewhere and linked in).
bool isRegularFileOrLinkToOne(const QByteArray& path)
{
    struct stat info {};
    return stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// A link counts as the file it points to, never as a folder: the walk enters no link.
EntryKind kindOf(const QByteArray& path, const dirent* entry)
{
    switch (entry->d_type) {
    case DT_REG:
        return EntryKind::regularFile;
    case DT_DIR:
        return EntryKind::folder;
    case DT_LNK:
        return isRegularFileOrLinkToOne(path) ? EntryKind::regularFile : EntryKind::other;
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::other;
    }
    struct stat info {};
    if (lstat(path.constData(), &info) != 0)
        return EntryKind::other;
    if (S_ISREG(info.st_mode))
        return EntryKind::regularFile;
    if (S_ISLNK(info.st_mode))
        return isRegularFileOrLinkToOne(path) ? EntryKind::regularFile : EntryKind::other;
    return S_ISDIR(info.st_mode) ? EntryKind::folder : EntryKind::other;
}

DirHandle openFolder(const QByteArray& path)
{
    // O_NOFOLLOW: a folder swapped for a link between listing and opening is not entered.
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return {};
    }
    return DirHandle(dir);
}

bool isCancelled(const std::atomic_bool* cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// File name to the paths of the regular files of that name, in walk order (pre-order: a
// folder's contents come right after the folder).
bool buildIndex(const QString& folder, const QSet<QString>& wanted, QHash<QString, QString>& first,
                const std::atomic_bool* cancelled)
{
    std::vector<OpenFolder> stack;
    QByteArray root = QFile::encodeName(folder);
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    DirHandle rootDir = openFolder(root);
    if (!rootDir)
        return true;
    stack.push_back({std::move(rootDir), root});
    while (!stack.empty()) {
        if (isCancelled(cancelled))
            return false;
        OpenFolder& top = stack.back();
        const dirent* entry = readdir(top.dir.get());
        if (!entry) {
            stack.pop_back();
            continue;
        }
        if (entry->d_name[0] == '.')
            continue; // hidden, "." and ".."
        const QByteArray name(entry->d_name);
        const QByteArray path = (top.path == "/" ? QByteArray() : top.path) + '/' + name;
        switch (kindOf(path, entry)) {
        case EntryKind::regularFile: {
            const QString fileName = QFile::decodeName(name);
            if (wanted.contains(fileName) && !first.contains(fileName))
                first.insert(fileName, QFile::decodeName(path));
            break;
        }
        case EntryKind::folder:
            if (int(stack.size()) < kMaximumDepth) {
                if (DirHandle sub = openFolder(path))
                    stack.push_back({std::move(sub), path});
            }
            break;
        case EntryKind::other:
            break;
        }
    }
    return true;
}

} // namespace

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(QChar(0));
}

QMap<QString, QString> indexVideoFiles(const QMap<QString, QString>& filenames,
                                       const QString& folder, const std::atomic_bool* cancelled)
{
    QMap<QString, QString> found;
    if (filenames.isEmpty() || folder.isEmpty())
        return found;
    QSet<QString> wanted;
    for (const QString& name : filenames) {
        const QString trimmed = name.trimmed();
        if (isPlainFileName(trimmed))
            wanted.insert(trimmed);
    }
    if (wanted.isEmpty())
        return found;
    QHash<QString, QString> first;
    if (!buildIndex(folder, wanted, first, cancelled))
        return {};
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    for (auto it = filenames.begin(); it != filenames.end(); ++it) {
        const QString trimmed = it.value().trimmed();
        if (!isPlainFileName(trimmed))
            continue;
        const QString direct = base + trimmed;
        if (isRegularFileOrLinkToOne(QFile::encodeName(direct)))
            found.insert(it.key(), direct);
        else if (const auto hit = first.constFind(trimmed); hit != first.constEnd())
            found.insert(it.key(), hit.value());
    }
    return found;
}
