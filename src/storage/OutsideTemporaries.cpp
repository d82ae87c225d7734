#include "storage/OutsideTemporaries.h"

#include "storage/StaleTemporaryFiles.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kRecordHeader = "quillmere-temporary";
const QString kRecordExtension = QStringLiteral(".record");
// The program's temporary folders: "quillmere-..." or "quillmere_..." in the system's temporary
// folder, an export's working folder beside its destination, a montage's pieces.
bool isProgramFolderName(const QString& name)
{
    for (const char* prefix : {"quillmere-", "quillmere_", ".quillmere-export-", "montage_"}) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}
constexpr qint64 kRecordMaximumBytes = 64 * 1024;

// The stores that record, the last made on top.
std::mutex& recordersMutex()
{
    static std::mutex mutex;
    return mutex;
}

QList<const OutsideTemporaryRecords*>& recorders()
{
    static QList<const OutsideTemporaryRecords*> list;
    return list;
}

struct TemporaryRecord {
    qint64 pid = -1;
    quint64 startTicks = 0;
    OutsideTemporaryRecord::Kind kind = OutsideTemporaryRecord::Kind::file;
    QString path;
};

struct KindName {
    OutsideTemporaryRecord::Kind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {{OutsideTemporaryRecord::Kind::file, "file"},
                                   {OutsideTemporaryRecord::Kind::folder, "folder"},
                                   {OutsideTemporaryRecord::Kind::reservation, "reservation"}};

QByteArray encodedRecord(const TemporaryRecord& record)
{
    QByteArray kind;
    for (const KindName& each : kKindNames) {
        if (each.kind == record.kind)
            kind = each.name;
    }
    // The path last and as it is: a name may hold line breaks.
    return kRecordHeader + '\n' + QByteArray::number(record.pid) + '\n' +
           QByteArray::number(record.startTicks) + '\n' + kind + '\n' +
           QFile::encodeName(record.path);
}

std::optional<TemporaryRecord> decodedRecord(const QByteArray& bytes)
{
    const QList<QByteArray> head = bytes.split('\n');
    if (head.size() < 5 || head[0] != kRecordHeader)
        return std::nullopt;
    TemporaryRecord record;
    bool pidOk = false;
    bool ticksOk = false;
    record.pid = head[1].toLongLong(&pidOk);
    record.startTicks = head[2].toULongLong(&ticksOk);
    const auto kind = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                   [&head](const KindName& each) { return head[3] == each.name; });
    if (!pidOk || !ticksOk || kind == std::end(kKindNames))
        return std::nullopt;
    record.kind = kind->kind;
    const qsizetype pathStart = head[0].size() + head[1].size() + head[2].size() +
                                head[3].size() + 4;
    record.path = QFile::decodeName(bytes.mid(pathStart));
    // Only an absolute path without "." or ".." steps names what was recorded.
    if (!QDir::isAbsolutePath(record.path) || QDir::cleanPath(record.path) != record.path)
        return std::nullopt;
    return record;
}

bool recordedProcessStillRuns(const TemporaryRecord& record)
{
    if (record.startTicks == 0)
        return isLiveProcessOfThisProgram(record.pid);
    return processStartTicks(record.pid) == record.startTicks;
}

// Removes what the record names when it is still what was recorded.
void removeRecordedTemporary(const TemporaryRecord& record)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(record.path).constData(), &info) != 0)
        return;
    const QString name = QFileInfo(record.path).fileName();
    switch (record.kind) {
    case OutsideTemporaryRecord::Kind::file:
        if (S_ISREG(info.st_mode) && temporaryFileWriterPid(name) == record.pid)
            removeFile(record.path);
        break;
    case OutsideTemporaryRecord::Kind::folder:
        if (S_ISDIR(info.st_mode) && isProgramFolderName(name))
            removeTreeWithoutFollowingLinks(record.path);
        break;
    case OutsideTemporaryRecord::Kind::reservation:
        // Still empty: nothing was written over it.
        if (S_ISREG(info.st_mode) && info.st_size == 0)
            removeFile(record.path);
        break;
    }
}

void removeStaleRecords(const QString& recordFolder)
{
    for (const QString& path : listFolder(recordFolder, false)) {
        if (!path.endsWith(kRecordExtension) || !isRegularFile(path))
            continue;
        const std::optional<TemporaryRecord> record =
            decodedRecord(readWholeFile(path, nullptr, kRecordMaximumBytes).value_or(""));
        if (record && recordedProcessStillRuns(*record))
            continue; // its writer may still be at work
        if (record)
            removeRecordedTemporary(*record);
        removeFile(path);
    }
}

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// --- The store's records -----------------------------------------------------------------------

OutsideTemporaryRecords::OutsideTemporaryRecords(const QStringList& storeFolders,
                                                 const QString& recordFolder)
    : m_recordFolder(cleanAbsolute(recordFolder))
{
    for (const QString& folder : storeFolders)
        m_storeFolders.append(cleanAbsolute(folder));
    removeStaleRecords(m_recordFolder);
    const std::lock_guard lock(recordersMutex());
    recorders().append(this);
}

OutsideTemporaryRecords::~OutsideTemporaryRecords()
{
    const std::lock_guard lock(recordersMutex());
    recorders().removeOne(this);
}

bool OutsideTemporaryRecords::isOutsideStore(const QString& folder) const
{
    const QString clean = cleanAbsolute(folder);
    const QString parent = QFileInfo(clean).path();
    for (const QString& storeFolder : m_storeFolders) {
        if (clean == storeFolder || parent == storeFolder)
            return false;
    }
    return true;
}

// --- One record -------------------------------------------------------------------------------

bool OutsideTemporaryRecord::isRecordedFolder(const QString& folder)
{
    const std::lock_guard lock(recordersMutex());
    return !recorders().isEmpty() && recorders().constLast()->isOutsideStore(folder);
}

OutsideTemporaryRecord OutsideTemporaryRecord::record(const QString& path, Kind kind)
{
    QString recordFolder;
    {
        const std::lock_guard lock(recordersMutex());
        if (recorders().isEmpty() ||
            !recorders().constLast()->isOutsideStore(QFileInfo(path).absolutePath()))
            return {};
        recordFolder = recorders().constLast()->recordFolder();
    }
    if (!ensureFolder(recordFolder))
        return {};
    static std::atomic<unsigned> counter{0};
    const qint64 pid = ::getpid();
    const TemporaryRecord content{pid, processStartTicks(pid).value_or(0), kind,
                                  cleanAbsolute(path)};
    const QByteArray bytes = encodedRecord(content);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString recordPath = QDir(recordFolder).filePath(
            QStringLiteral("%1-%2").arg(pid).arg(counter++) + kRecordExtension);
        StorageError error;
        if (writeFileAtomically(recordPath, bytes, &error, WriteMode::createNew)) {
            OutsideTemporaryRecord made;
            made.m_recordPath = recordPath;
            return made;
        }
        if (!error.targetExists)
            break;
    }
    return {}; // unrecorded: the next write there still finds it
}

OutsideTemporaryRecord::OutsideTemporaryRecord(OutsideTemporaryRecord&& other) noexcept
    : m_recordPath(std::exchange(other.m_recordPath, QString()))
{
}

OutsideTemporaryRecord& OutsideTemporaryRecord::operator=(OutsideTemporaryRecord&& other) noexcept
{
    if (this != &other) {
        forget();
        m_recordPath = std::exchange(other.m_recordPath, QString());
    }
    return *this;
}

OutsideTemporaryRecord::~OutsideTemporaryRecord()
{
    forget();
}

void OutsideTemporaryRecord::forget()
{
    if (!m_recordPath.isEmpty())
        removeFile(m_recordPath);
    m_recordPath.clear();
}

// --- A recorded temporary folder -------------------------------------------------------------

RecordedTemporaryDir::RecordedTemporaryDir(const QString& templatePath)
{
    static const QLatin1String kPlaceholder("XXXXXX");
    static const QLatin1String kLetters(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString stem = cleanAbsolute(templatePath);
    if (stem.endsWith(kPlaceholder))
        stem.chop(kPlaceholder.size());
    const bool programs = isProgramFolderName(QFileInfo(stem).fileName());
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString path = stem;
        for (qsizetype i = 0; i < kPlaceholder.size(); ++i)
            path += QChar(kLetters[QRandomGenerator::system()->bounded(int(kLetters.size()))]);
        // A name taken in the moment between its record and the folder is recorded again, the
        // record before forgotten.
        if (programs)
            m_record = OutsideTemporaryRecord::record(path, OutsideTemporaryRecord::Kind::folder);
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            m_path = path;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    m_error = qt_error_string(errno);
    m_record = OutsideTemporaryRecord();
}

RecordedTemporaryDir::~RecordedTemporaryDir()
{
    // The folder goes before its record does.
    if (isValid())
        removeTreeWithoutFollowingLinks(m_path);
}

QString RecordedTemporaryDir::filePath(const QString& fileName) const
{
    return isValid() ? QDir(m_path).filePath(fileName) : QString();
}

// --- A file written beside its destination ----------------------------------------------------

TemporaryFileBeside::TemporaryFileBeside(const QString& destinationPath)
{
    const QFileInfo destination(destinationPath);
    const QString folder = destination.absolutePath();
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(8);
    m_path = QDir(folder).filePath(partFileName(destination.fileName(), ::getpid(), tag));
    // Beside a file outside the store no start's sweep passes: this write clears what earlier
    // ones of that file left there, and records its own before anything is written.
    if (OutsideTemporaryRecord::isRecordedFolder(folder)) {
        removeStaleTemporaryFilesOf(folder, destination.fileName());
        m_record = OutsideTemporaryRecord::record(m_path, OutsideTemporaryRecord::Kind::file);
    }
}

TemporaryFileBeside::~TemporaryFileBeside()
{
    // Still there: its write did not end in its move. The file goes before its record does.
    if (isRegularFile(m_path))
        removeFile(m_path);
}
