#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Lists and bytes are tagged so that a one-element list or a text that looks like Base64 reads
// back as what was written.
const QString kListTag = QStringLiteral("list:");

// The settings file's bytes, read without waiting on anything but a regular file. A file that
// grows past maxBytes while it is read is refused with *tooLarge set.
std::optional<QByteArray> readRegularFile(const QByteArray& path, QString* error, qint64 maxBytes,
                                          bool* tooLarge)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return std::nullopt;
    }
    QByteArray bytes;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok)
        *error = QStringLiteral("not a regular file");
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = qt_error_string(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else if (bytes.size() + got > maxBytes) {
            *tooLarge = true;
            ok = false;
        } else {
            bytes.append(buffer, got);
        }
    }
    ::close(fd);
    return ok ? std::optional<QByteArray>(bytes) : std::nullopt;
}

// A copy of a regular file under a new name, made in pieces so that a large file is never held
// whole. 0 when it is on disk, or the errno of the step that failed (EEXIST: the name is taken).
int copyToNewFile(const QByteArray& source, const QByteArray& target)
{
    const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return code;
    }
    int code = 0;
    char buffer[65536];
    while (code == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            code = errno;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got && code == 0;) {
            const ssize_t written = ::write(out, buffer + done, size_t(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                code = written < 0 ? errno : EIO;
            else
                done += written;
        }
    }
    if (code == 0 && ::fsync(out) != 0)
        code = errno;
    if (::close(out) != 0 && code == 0)
        code = errno;
    ::close(in);
    if (code != 0)
        ::unlink(target.constData());
    return code;
}

// What a value takes in the file, near enough to hold it against the limit.
qsizetype storedSize(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value.toByteArray().size();
    case QMetaType::QStringList: {
        qsizetype size = 0;
        for (const QString& item : value.toStringList())
            size += item.size() + 2;
        return size;
    }
    default:
        return value.toString().size();
    }
}

// What the settings reader would pass over without a word: a file cut mid-line (the writer
// ends every line), bytes that are no text.
bool looksDamaged(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    if (bytes.contains('\0') || !bytes.endsWith('\n'))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes); // decoding happens on conversion
    return decoder.hasError();
}

} // namespace

const QString UserDefaults::unreadableTitleKey = QStringLiteral("app.ajustes.ilegibles");
const QString UserDefaults::notSavedTitleKey = QStringLiteral("app.ajustes.no.se.guardaran");
const QString UserDefaults::unwritableTitleKey =
    QStringLiteral("app.ajustes.no.se.pudieron.guardar");

UserDefaults::UserDefaults(const QString& iniFilePath) : m_filePath(iniFilePath)
{
    openFile();
}

// What is left is written before the writer stops; nobody is told of a failure any more.
UserDefaults::~UserDefaults()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (!m_unsavedKeys.isEmpty())
            m_wantsWrite = true;
    }
    m_writerWakes.notify_one();
    if (m_writer.joinable())
        m_writer.join();
}

void UserDefaults::openFile()
{
    const QString fileName = QFileInfo(m_filePath).fileName();
    const QByteArray encoded = QFile::encodeName(m_filePath);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            // There may be settings, but they cannot be reached (a folder without permission, a
            // loop of links): none is read, and nothing is written over them.
            m_keepsChangesInMemory = true;
            report(notSavedTitleKey, fileName + QStringLiteral(": ") + qt_error_string(errno));
            return;
        }
        // No settings yet: the first write makes the file. Making a settings object here also
        // makes Qt's settings caches before this object, so that they outlive even a static one
        // for its last write at exit.
        QSettings settings(m_filePath, QSettings::IniFormat);
        return;
    }
    const QString tooLarge =
        QStringLiteral("the file is larger than %1 bytes").arg(maximumFileBytes);
    if (S_ISREG(info.st_mode) && qint64(info.st_size) > maximumFileBytes) {
        setAsideOversizedFile(tooLarge);
        return;
    }
    QString error;
    bool grewTooLarge = false;
    const std::optional<QByteArray> bytes =
        S_ISREG(info.st_mode) ? readRegularFile(encoded, &error, maximumFileBytes, &grewTooLarge)
                              : std::nullopt;
    if (grewTooLarge) {
        setAsideOversizedFile(tooLarge);
        return;
    }
    if (!bytes) {
        // Nothing can be copied of what cannot be read, so nothing is written over it.
        m_keepsChangesInMemory = true;
        report(notSavedTitleKey,
               fileName + QStringLiteral(": ") +
                   (error.isEmpty() ? QStringLiteral("not a regular file") : error));
        return;
    }
    bool readsCleanly = false;
    QString cause;
    {
        QSettings settings(m_filePath, QSettings::IniFormat);
        for (const QString& key : settings.allKeys()) {
            QVariant value = settings.value(key);
            // A value no setting of ours comes near is refused like a damaged one.
            if (storedSize(value) > maximumValueBytes) {
                if (cause.isEmpty())
                    cause = QStringLiteral("the value of %1 is larger than %2 bytes")
                                .arg(key)
                                .arg(maximumValueBytes);
                continue;
            }
            m_values.insert(key, std::move(value));
        }
        readsCleanly = cause.isEmpty() && !looksDamaged(*bytes) &&
                       settings.status() == QSettings::NoError;
    }
    if (readsCleanly)
        return;
    QString copyName;
    if (!setAsideDamagedFile(&copyName)) {
        // What could be read is used; the file stays as it is.
        m_keepsChangesInMemory = true;
        report(notSavedTitleKey, fileName + QStringLiteral(": the damaged file could not be "
                                                           "copied aside"));
        return;
    }
    report(unreadableTitleKey, fileName + (cause.isEmpty() ? QString() : QStringLiteral(": ") + cause) +
                                   QStringLiteral(" (copy: ") + copyName + QStringLiteral(")"));
    rewriteReadableValues(m_values);
}

// A settings file far larger than any of ours is set aside before anything parses it (parsing it
// would hold the start for seconds): the run starts with no settings and an emptied file.
void UserDefaults::setAsideOversizedFile(const QString& cause)
{
    const QString fileName = QFileInfo(m_filePath).fileName();
    QString copyName;
    if (!setAsideDamagedFile(&copyName)) {
        m_keepsChangesInMemory = true;
        report(notSavedTitleKey, fileName + QStringLiteral(": ") + cause +
                                     QStringLiteral("; it could not be copied aside"));
        return;
    }
    report(unreadableTitleKey, fileName + QStringLiteral(": ") + cause + QStringLiteral(" (copy: ") +
                                   copyName + QStringLiteral(")"));
    // Emptied in place (a link stays a link) before any settings object reads it.
    if (::truncate(QFile::encodeName(m_filePath).constData(), 0) != 0) {
        m_keepsChangesInMemory = true;
        report(notSavedTitleKey, fileName + QStringLiteral(": ") + qt_error_string(errno));
        return;
    }
    rewriteReadableValues({});
}

bool UserDefaults::setAsideDamagedFile(QString* copyName)
{
    const QFileInfo info(m_filePath);
    const QString base = info.completeBaseName() + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QByteArray source = QFile::encodeName(m_filePath);
    for (int number = 1; number <= 99; ++number) {
        const QString name =
            base + (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) + suffix;
        const int code = copyToNewFile(source, QFile::encodeName(info.dir().filePath(name)));
        if (code == 0) {
            *copyName = name;
            return true;
        }
        if (code != EEXIST)
            return false;
    }
    return false;
}

// The copy lies beside the file now: the file is written again with what could be read. A
// fresh settings object, whose status tells this write's outcome and not the damage read.
void UserDefaults::rewriteReadableValues(const QVariantMap& values)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
    if (settings.status() == QSettings::AccessError) {
        m_reportedUnwritable = true;
        report(unwritableTitleKey, QFileInfo(m_filePath).fileName());
    }
}

void UserDefaults::changed(const QString& key)
{
    if (m_keepsChangesInMemory)
        return;
    m_unsavedKeys.insert(key);
    requestWrite();
}

void UserDefaults::requestWrite()
{
    m_wantsWrite = true;
    if (!m_writer.joinable() && !m_stopping)
        m_writer = std::thread([this] { runWriter(); });
    m_writerWakes.notify_one();
}

UserDefaults::Changes UserDefaults::takeUnsavedChanges()
{
    Changes changes;
    changes.reserve(m_unsavedKeys.size());
    for (const QString& key : std::as_const(m_unsavedKeys)) {
        const auto found = m_values.constFind(key);
        changes.append(
            {key, found == m_values.cend() ? std::nullopt : std::optional<QVariant>(*found)});
    }
    m_unsavedKeys.clear();
    return changes;
}

// One write at a time, with every change made until it starts; the lock is never held while the
// file is written.
void UserDefaults::runWriter()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_writerWakes.wait(lock, [this] { return m_wantsWrite || m_stopping; });
        if (!m_wantsWrite)
            return;
        m_wantsWrite = false;
        ++m_writesStarted;
        const Changes changes = takeUnsavedChanges();
        lock.unlock();
        const bool written = changes.isEmpty() || writeChanges(changes);
        lock.lock();
        if (!written) {
            // Kept for the next write; keys changed meanwhile are in the set already.
            for (const auto& change : changes)
                m_unsavedKeys.insert(change.first);
            if (!m_reportedUnwritable) {
                m_reportedUnwritable = true;
                report(unwritableTitleKey, QFileInfo(m_filePath).fileName());
            }
            lock.unlock();
            deliverProblems();
            lock.lock();
        }
        ++m_writesFinished;
        m_writeDone.notify_all();
    }
}

// QSettings merges the changes into the file as it is on disk, under its lock file, and
// replaces the file through a save file.
bool UserDefaults::writeChanges(const Changes& changes) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    for (const auto& [key, value] : changes) {
        if (value)
            settings.setValue(key, *value);
        else
            settings.remove(key);
    }
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

// Called with the lock held, or before the writer exists; the handler hears of it in
// deliverProblems, without the lock.
void UserDefaults::report(const QString& titleKey, const QString& detail)
{
    m_pendingProblems.append({titleKey, detail});
}

void UserDefaults::setProblemHandler(std::function<void(const Problem&)> handler)
{
    {
        std::lock_guard lock(m_mutex);
        m_problemHandler = std::move(handler);
    }
    deliverProblems();
}

void UserDefaults::deliverProblems()
{
    QList<Problem> problems;
    std::function<void(const Problem&)> handler;
    {
        std::lock_guard lock(m_mutex);
        if (!m_problemHandler || m_pendingProblems.isEmpty() || m_stopping)
            return;
        problems.swap(m_pendingProblems);
        handler = m_problemHandler;
    }
    for (const Problem& problem : problems)
        handler(problem);
}

bool UserDefaults::keepsChangesInMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_keepsChangesInMemory;
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Quillmere/Quillmere.ini"));
    return defaults;
}

bool UserDefaults::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

void UserDefaults::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_values.remove(key);
    changed(key);
}

QVariant UserDefaults::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    changed(key);
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid() || stored.typeId() == QMetaType::QStringList ||
        stored.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return stored.toString();
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    setValue(key, value);
}

bool UserDefaults::boolValue(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return false;
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes"))
        return true;
    return text.toDouble() != 0.0;
}

void UserDefaults::setBool(const QString& key, bool value)
{
    setValue(key, value);
}

qint64 UserDefaults::integer(const QString& key) const
{
    const QString text = value(key).toString();
    if (text == QLatin1String("true"))
        return 1;
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    return ok ? whole : qint64(text.toDouble());
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    setValue(key, value);
}

std::optional<double> UserDefaults::optionalDouble(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = stored.toString().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

double UserDefaults::doubleValue(const QString& key) const
{
    return optionalDouble(key).value_or(0.0);
}

void UserDefaults::setDouble(const QString& key, double value)
{
    setValue(key, QString::number(value, 'g', 17));
}

std::optional<QStringList> UserDefaults::stringList(const QString& key) const
{
    const QVariant stored = value(key);
    QStringList list = stored.toStringList();
    if (list.isEmpty() || !list.first().startsWith(kListTag))
        return std::nullopt;
    list.removeFirst();
    return list;
}

void UserDefaults::setStringList(const QString& key, const QStringList& value)
{
    QStringList tagged = value;
    tagged.prepend(kListTag);
    setValue(key, tagged);
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    setValue(key, value);
}

void UserDefaults::sync()
{
    std::unique_lock lock(m_mutex);
    if (!m_unsavedKeys.isEmpty())
        requestWrite();
    // Writes run one after the other: a wanted write is the one after those started so far.
    const quint64 lastNeeded = m_writesStarted + (m_wantsWrite ? 1 : 0);
    m_writeDone.wait(lock, [&] { return m_writesFinished >= lastNeeded; });
}

// The writer writes every change made until it ends; one made after that is left to a new writer.
void UserDefaults::endWriterThread()
{
    std::thread writer;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (!m_unsavedKeys.isEmpty())
            m_wantsWrite = true;
        writer = std::move(m_writer);
    }
    m_writerWakes.notify_one();
    if (writer.joinable())
        writer.join();
    std::lock_guard lock(m_mutex);
    m_stopping = false;
    if (m_wantsWrite)
        requestWrite();
}

QString UserDefaults::filePath() const
{
    return m_filePath;
}
