#include "storage/AnalysisSummaryCache.h"

#include "platform/MainThreadHandOff.h"
#include "storage/StorageDebugLog.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <utility>

namespace {

constexpr quint32 kMagic = 0x514D4153; // "QMAS"
// 2 added the folder's stamp; a file of 1 is still read, without it.
constexpr quint32 kFormatVersion = 2;
// Far more than any season holds; a damaged count is not allowed to ask for more.
constexpr quint32 kMaxEntries = 1'000'000;
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

// A location is kept as its text, or for a local file as its path, which reads back in half
// the time.
enum UrlForm : quint8 { absentUrl = 0, urlText = 1, localFilePath = 2 };

void writeOptionalUrl(QDataStream& out, const std::optional<QUrl>& url)
{
    if (!url) {
        out << quint8(absentUrl);
        return;
    }
    if (url->isLocalFile()) {
        const QString path = url->toLocalFile();
        if (QUrl::fromLocalFile(path) == *url) {
            out << quint8(localFilePath) << path;
            return;
        }
    }
    out << quint8(urlText) << url->toString(QUrl::FullyEncoded);
}

void writeOptionalDate(QDataStream& out, const std::optional<Date>& date)
{
    out << bool(date);
    if (date)
        out << date->secondsSinceReferenceDate;
}

qint64 unixMsOf(qint64 seconds, qint64 nanoseconds)
{
    return seconds * 1000 + nanoseconds / 1000000;
}

// Reads what QDataStream wrote (Qt 6.4's format, big-endian) straight from the bytes: every start
// reads back hundreds of entries, and QDataStream takes each field through a QIODevice. A read
// past the end, or a text of an odd number of bytes, fails as QDataStream's would.
class KeptReader {
public:
    explicit KeptReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    template <class T> T integer()
    {
        const char* at = take(sizeof(T));
        return at ? qFromBigEndian<T>(at) : T{};
    }
    bool boolean() { return integer<qint8>() != 0; }
    double real()
    {
        const quint64 bits = integer<quint64>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString string()
    {
        const quint32 bytes = integer<quint32>();
        if (!m_ok || bytes == 0xFFFFFFFF)
            return QString();
        if (bytes % 2 != 0) {
            m_ok = false;
            return QString();
        }
        const char* at = take(bytes);
        if (!at)
            return QString();
        if (bytes == 0)
            return QString(QLatin1StringView(""));
        QString text(qsizetype(bytes / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(at, bytes / 2, text.data());
        return text;
    }
    QUuid uuid()
    {
        const char* at = take(16);
        return at ? QUuid::fromRfc4122(QByteArrayView(at, 16)) : QUuid();
    }

private:
    const char* take(qsizetype count)
    {
        if (!m_ok || m_bytes.size() - m_at < count) {
            m_ok = false;
            return nullptr;
        }
        const char* at = m_bytes.data() + m_at;
        m_at += count;
        return at;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

bool readOptionalUrl(KeptReader& in, std::optional<QUrl>* url)
{
    const quint8 form = in.integer<quint8>();
    url->reset();
    if (form == absentUrl)
        return true;
    const QString text = in.string();
    const QUrl read = form == localFilePath ? QUrl::fromLocalFile(text)
                      : form == urlText     ? QUrl(text, QUrl::StrictMode)
                                            : QUrl();
    if (!read.isValid())
        return false;
    *url = read;
    return true;
}

void readOptionalDate(KeptReader& in, std::optional<Date>* date)
{
    const bool present = in.boolean();
    date->reset();
    if (present)
        *date = Date{in.real()};
}

void readStamp(KeptReader& in, FileStamp* stamp)
{
    stamp->device = in.integer<quint64>();
    stamp->inode = in.integer<quint64>();
    stamp->size = in.integer<qint64>();
    stamp->modifiedSeconds = in.integer<qint64>();
    stamp->modifiedNanoseconds = in.integer<qint64>();
    stamp->changedSeconds = in.integer<qint64>();
    stamp->changedNanoseconds = in.integer<qint64>();
}

} // namespace

// The latest entries waiting to be written and whether a worker is writing; a write in flight
// takes the entries replaced meanwhile before it ends.
struct AnalysisSummaryCache::Writer {
    QString filePath;
    std::mutex mutex;
    std::condition_variable idle;
    std::optional<Kept> pending;
    bool writing = false;

    void run()
    {
        std::unique_lock lock(mutex);
        while (pending) {
            const Kept kept = std::move(*pending);
            pending.reset();
            lock.unlock();
            write(kept);
            lock.lock();
        }
        writing = false;
        idle.notify_all();
    }

    void write(const Kept& kept) const
    {
        // Only a cache: a write that fails leaves the next listing to read the files again.
        StorageError error;
        const bool done = kept.entries.isEmpty()
                              ? removeFile(filePath, &error) || !entryExists(filePath)
                              : writeFileAtomically(filePath, encode(kept), &error,
                                                    WriteMode::replace, Durability::mayBeLost);
        if (!done)
            storageDebugLog(QStringLiteral("Summaries of analyses not kept: ") +
                            error.description);
    }
};

AnalysisSummaryCache::AnalysisSummaryCache(QString filePath)
    : m_writer(std::make_shared<Writer>())
{
    m_writer->filePath = std::move(filePath);
}

void AnalysisSummaryCache::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // None yet (or nothing but a file there) is no damage; a file that does not decode is.
    if (const std::optional<QByteArray> bytes =
            readWholeFile(m_writer->filePath, nullptr, kMaxFileBytes)) {
        if (std::optional<Kept> read = decode(*bytes))
            m_kept = std::move(*read);
        else
            storageDebugLog(QStringLiteral("Summaries of analyses not read back, made again"));
    }
}

AnalysisSummaryCache::Entries AnalysisSummaryCache::entries()
{
    std::lock_guard lock(m_mutex);
    load();
    return m_kept.entries;
}

std::optional<FileStamp> AnalysisSummaryCache::folderStamp()
{
    std::lock_guard lock(m_mutex);
    load();
    return m_kept.folder;
}

std::optional<AnalysisFileSummary> AnalysisSummaryCache::find(const Entries& entries,
                                                              const QString& path,
                                                              const FileStamp& stamp)
{
    const auto found = entries.constFind(path);
    if (found == entries.constEnd() || !(found->stamp == stamp))
        return std::nullopt;
    return found->summary;
}

bool AnalysisSummaryCache::isSettled(const FileStamp& stamp, qint64 readAtUnixMs) const
{
    const qint64 lastTouched =
        std::max(unixMsOf(stamp.modifiedSeconds, stamp.modifiedNanoseconds),
                 unixMsOf(stamp.changedSeconds, stamp.changedNanoseconds));
    const bool fineTimes = stamp.modifiedNanoseconds != 0 && stamp.changedNanoseconds != 0;
    return readAtUnixMs - lastTouched > (fineTimes ? m_settleMs / 10 : m_settleMs);
}

void AnalysisSummaryCache::replace(Entries entries, std::optional<FileStamp> folder)
{
    std::lock_guard lock(m_mutex);
    m_loaded = true;
    Kept kept{std::move(entries), folder};
    if (kept == m_kept)
        return;
    m_kept = std::move(kept);
    std::lock_guard writerLock(m_writer->mutex);
    m_writer->pending = m_kept;
    if (std::exchange(m_writer->writing, true))
        return;
    handOffToThreadPool([writer = m_writer] { writer->run(); });
}

void AnalysisSummaryCache::waitForWrites()
{
    std::unique_lock lock(m_writer->mutex);
    m_writer->idle.wait(lock, [this] { return !m_writer->writing; });
}

namespace {

void writeStamp(QDataStream& out, const FileStamp& stamp)
{
    out << stamp.device << stamp.inode << stamp.size << stamp.modifiedSeconds
        << stamp.modifiedNanoseconds << stamp.changedSeconds << stamp.changedNanoseconds;
}

} // namespace

QByteArray AnalysisSummaryCache::encode(const Kept& kept)
{
    const Entries& entries = kept.entries;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kFormatVersion << quint32(entries.size());
    out << kept.folder.has_value();
    if (kept.folder)
        writeStamp(out, *kept.folder);
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const FileStamp& stamp = it->stamp;
        const AnalysisFileSummary& summary = it->summary;
        out << it.key();
        writeStamp(out, stamp);
        out << summary.mediaId << summary.videoFilename;
        writeOptionalUrl(out, summary.videoPath);
        writeOptionalUrl(out, summary.videoURL);
        out << summary.createdAt.secondsSinceReferenceDate;
        writeOptionalDate(out, summary.lastOpenedAt);
        writeOptionalDate(out, summary.contentModificationDate);
        out << summary.isChalkvaneImport;
    }
    return bytes;
}

std::optional<AnalysisSummaryCache::Kept> AnalysisSummaryCache::decode(const QByteArray& bytes)
{
    KeptReader in(bytes);
    const quint32 magic = in.integer<quint32>();
    const quint32 version = in.integer<quint32>();
    const quint32 count = in.integer<quint32>();
    if (!in.ok() || magic != kMagic || version < 1 || version > kFormatVersion ||
        count > kMaxEntries)
        return std::nullopt;
    Kept kept;
    if (version >= 2 && in.boolean()) {
        FileStamp folder;
        readStamp(in, &folder);
        kept.folder = folder;
    }
    Entries& entries = kept.entries;
    // Each entry takes at least a stamp's bytes: a count the data cannot hold asks for nothing.
    entries.reserve(std::min<qsizetype>(count, bytes.size() / 56));
    for (quint32 i = 0; i < count; ++i) {
        const QString path = in.string();
        Entry entry;
        FileStamp& stamp = entry.stamp;
        AnalysisFileSummary& summary = entry.summary;
        readStamp(in, &stamp);
        summary.mediaId = in.uuid();
        summary.videoFilename = in.string();
        if (!readOptionalUrl(in, &summary.videoPath) || !readOptionalUrl(in, &summary.videoURL))
            return std::nullopt;
        summary.createdAt.secondsSinceReferenceDate = in.real();
        readOptionalDate(in, &summary.lastOpenedAt);
        readOptionalDate(in, &summary.contentModificationDate);
        summary.isChalkvaneImport = in.boolean();
        if (!in.ok() || path.isEmpty())
            return std::nullopt;
        entries.insert(path, std::move(entry));
    }
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return kept;
}
