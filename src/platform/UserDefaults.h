#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// Key-value preferences over an INI file. Keys are used exactly as given (dotted names).
// Safe to use from any thread.
class UserDefaults {
public:
    explicit UserDefaults(const QString& iniFilePath);
    ~UserDefaults();

    // The application's own defaults; tests run it inside their temporary home.
    static UserDefaults& standard();

    bool contains(const QString& key) const;
    void remove(const QString& key);

    std::optional<QString> string(const QString& key) const;
    void setString(const QString& key, const QString& value);

    // Missing or unreadable values read as false / 0, like the other platform's defaults.
    bool boolValue(const QString& key) const;
    void setBool(const QString& key, bool value);
    qint64 integer(const QString& key) const;
    void setInteger(const QString& key, qint64 value);
    double doubleValue(const QString& key) const;
    void setDouble(const QString& key, double value);
    std::optional<double> optionalDouble(const QString& key) const;

    std::optional<QStringList> stringList(const QString& key) const;
    void setStringList(const QString& key, const QStringList& value);
    std::optional<QByteArray> data(const QString& key) const;
    void setData(const QString& key, const QByteArray& value);

    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);

    void sync();
    QString filePath() const;

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
