#include "platform/UserDefaults.h"

#include <QStandardPaths>

namespace {
// Lists and bytes are tagged so that a one-element list or a text that looks like Base64 reads
// back as what was written.
const QString kListTag = QStringLiteral("list:");
} // namespace

UserDefaults::UserDefaults(const QString& iniFilePath)
    : m_settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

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
    return m_settings->contains(key);
}

void UserDefaults::remove(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
}

QVariant UserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(key, value);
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
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}
