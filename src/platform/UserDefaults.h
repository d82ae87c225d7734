#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// Key-value preferences over an INI file. Keys are used exactly as given (dotted names).
// Safe to use from any thread.
//
// A settings file that does not read (damaged, cut, not readable, not a regular file) is never
// written over without a copy: a damaged one is copied aside as
// "<name>.unreadable-<yyyyMMdd-HHmmss>.ini" before anything is written; when no copy can be made
// the file is left as it is and this run's settings stay in memory. A link in place of the file
// is followed, as users who keep their configuration in linked files expect.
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

    // A problem with the settings file, each kind said once per run: `titleKey` is a
    // localisation key, `detail` names the file and the cause.
    struct Problem {
        QString titleKey;
        QString detail;
    };
    // Problems met before a handler was set are handed to it at once. The handler runs on the
    // thread that met the problem, without the lock held.
    void setProblemHandler(std::function<void(const Problem&)> handler);
    // Whether this run's changes stay in memory because the file could not be kept otherwise.
    bool keepsChangesInMemory() const;

    static const QString unreadableTitleKey;
    static const QString notSavedTitleKey;
    static const QString unwritableTitleKey;

private:
    void openFile();
    bool setAsideDamagedFile(QString* copyName);
    void rewriteReadableValues();
    void checkWriteStatus();
    // Called with the lock held; the handler hears of it in deliverProblems, without the lock.
    void report(const QString& titleKey, const QString& detail);
    void deliverProblems();

    QString m_filePath;
    mutable QMutex m_mutex;
    // Absent while the file is kept as it is: the values then live in m_memory.
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_memory;
    bool m_reportedUnwritable = false;
    QList<Problem> m_pendingProblems;
    std::function<void(const Problem&)> m_problemHandler;
};
