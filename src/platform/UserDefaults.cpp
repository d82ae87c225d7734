#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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

// The settings file's bytes, read without waiting on anything but a regular file.
std::optional<QByteArray> readRegularFile(const QByteArray& path, QString* error)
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
        } else {
            bytes.append(buffer, got);
        }
    }
    ::close(fd);
    return ok ? std::optional<QByteArray>(bytes) : std::nullopt;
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

bool writeNewFile(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += written;
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.constData());
        return false;
    }
    return true;
}
} // namespace

const QString UserDefaults::unreadableTitleKey = QStringLiteral("app.ajustes.ilegibles");
const QString UserDefaults::notSavedTitleKey = QStringLiteral("app.ajustes.no.se.guardaran");
const QString UserDefaults::unwritableTitleKey = QStringLiteral("app.ajustes.no.se.pudieron.guardar");

UserDefaults::UserDefaults(const QString& iniFilePath) : m_filePath(iniFilePath)
{
    openFile();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::openFile()
{
    const QString fileName = QFileInfo(m_filePath).fileName();
    const QByteArray encoded = QFile::encodeName(m_filePath);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0) {
        // No settings yet: the first write makes the file.
        m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
        return;
    }
    QString error;
    const std::optional<QByteArray> bytes =
        S_ISREG(info.st_mode) ? readRegularFile(encoded, &error) : std::nullopt;
    if (!bytes) {
        // Nothing can be copied of what cannot be read, so nothing is written over it.
        report(notSavedTitleKey,
               fileName + QStringLiteral(": ") +
                   (error.isEmpty() ? QStringLiteral("not a regular file") : error));
        return;
    }
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    (void)m_settings->allKeys(); // the file is read on first use
    if (!looksDamaged(*bytes) && m_settings->status() == QSettings::NoError)
        return;
    QString copyName;
    if (!setAsideDamagedFile(&copyName)) {
        // What could be read is used; the file stays as it is.
        for (const QString& key : m_settings->allKeys())
            m_memory.insert(key, m_settings->value(key));
        m_settings.reset();
        report(notSavedTitleKey, fileName + QStringLiteral(": the damaged file could not be "
                                                           "copied aside"));
        return;
    }
    rewriteReadableValues();
    report(unreadableTitleKey, fileName + QStringLiteral(" (copy: ") + copyName +
                                   QStringLiteral(")"));
}

bool UserDefaults::setAsideDamagedFile(QString* copyName)
{
    QString error;
    const auto bytes = readRegularFile(QFile::encodeName(m_filePath), &error);
    if (!bytes)
        return false;
    const QFileInfo info(m_filePath);
    const QString base = info.completeBaseName() + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int number = 1; number <= 99; ++number) {
        const QString name =
            base + (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) + suffix;
        if (writeNewFile(QFile::encodeName(info.dir().filePath(name)), *bytes)) {
            *copyName = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The copy lies beside the file now: the file is written again with what could be read, so
// that its status reflects this run's writes from here on.
void UserDefaults::rewriteReadableValues()
{
    QVariantMap values;
    for (const QString& key : m_settings->allKeys())
        values.insert(key, m_settings->value(key));
    m_settings->clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_settings->setValue(it.key(), it.value());
    m_settings->sync();
    checkWriteStatus();
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

void UserDefaults::checkWriteStatus()
{
    if (!m_settings || m_reportedUnwritable || m_settings->status() != QSettings::AccessError)
        return;
    m_reportedUnwritable = true;
    report(unwritableTitleKey, QFileInfo(m_filePath).fileName());
}

void UserDefaults::report(const QString& titleKey, const QString& detail)
{
    m_pendingProblems.append({titleKey, detail});
}

void UserDefaults::setProblemHandler(std::function<void(const Problem&)> handler)
{
    {
        QMutexLocker lock(&m_mutex);
        m_problemHandler = std::move(handler);
    }
    deliverProblems();
}

void UserDefaults::deliverProblems()
{
    QList<Problem> problems;
    std::function<void(const Problem&)> handler;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_problemHandler || m_pendingProblems.isEmpty())
            return;
        problems.swap(m_pendingProblems);
        handler = m_problemHandler;
    }
    for (const Problem& problem : problems)
        handler(problem);
}

bool UserDefaults::keepsChangesInMemory() const
{
    QMutexLocker lock(&m_mutex);
    return !m_settings;
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillmere/Quillmere.ini"));
    return defaults;
}

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings ? m_settings->contains(key) : m_memory.contains(key);
}

void UserDefaults::remove(const QString& key)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_settings) {
            m_settings->remove(key);
            checkWriteStatus();
        } else {
            m_memory.remove(key);
        }
    }
    deliverProblems();
}

QVariant UserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings ? m_settings->value(key) : m_memory.value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    {
        QMutexLocker lock(&m_mutex);
        // Written in the background; a failed write shows in the status at the next change.
        if (m_settings) {
            m_settings->setValue(key, value);
            checkWriteStatus();
        } else {
            m_memory.insert(key, value);
        }
    }
    deliverProblems();
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid() || stored.typeId() == QMetaType::QStringList
        || stored.typeId() == QMetaType::QByteArray)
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
    {
        QMutexLocker lock(&m_mutex);
        if (m_settings) {
            m_settings->sync();
            checkWriteStatus();
        }
    }
    deliverProblems();
}

QString UserDefaults::filePath() const
{
    return m_filePath;
}
