#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Key-value preferences over an INI file (QSettings' INI format). Keys are used exactly as given
// (dotted names). Safe to use from any thread.
//
// Reads are served from memory and see every change at once. A change never touches the disk on
// the thread that makes it: a writer thread of this object writes the file, one write at a time,
// and changes made meanwhile go together into the next write. The destructor writes what is left
// and stops the writer, also after the application object is gone.
//
// A settings file that does not read (damaged, cut, too large, not readable, not a regular file,
// in a folder that cannot be searched) is never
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

    // Returns once everything set so far is on disk, or its write failed. Not to be called from
    // the problem handler.
    void sync();
    // Writes what is left and ends the writer thread; the next change starts one again. For a
    // process that must be seen without it (the sanitized tests look for leaks so).
    void endWriterThread();
    QString filePath() const;

    // A problem with the settings file, each kind said once per run: `titleKey` is a
    // localisation key, `detail` names the file and the cause.
    struct Problem {
        QString titleKey;
        QString detail;
    };
    // Problems met before a handler was set are handed to it at once. The handler runs on the
    // thread that met the problem (a failed write: the writer thread, before sync() returns),
    // without the lock held; a write that fails while the object is destroyed is not reported.
    void setProblemHandler(std::function<void(const Problem&)> handler);
    // Whether this run's changes stay in memory because the file could not be kept otherwise.
    bool keepsChangesInMemory() const;

    // Far above any settings file or value of ours: a file larger than this is set aside and
    // reported before anything parses it, a larger value is refused as unreadable (the file is
    // then handled as a damaged one).
    static constexpr qint64 maximumFileBytes = 2 * 1024 * 1024;
    static constexpr qsizetype maximumValueBytes = 512 * 1024;

    static const QString unreadableTitleKey;
    static const QString notSavedTitleKey;
    static const QString unwritableTitleKey;

private:
    using Changes = QList<std::pair<QString, std::optional<QVariant>>>;

    void openFile();
    void setAsideOversizedFile(const QString& cause);
    bool setAsideDamagedFile(QString* copyName);
    void rewriteReadableValues(const QVariantMap& values);
    // Called with the lock held.
    void changed(const QString& key);
    void requestWrite();
    Changes takeUnsavedChanges();
    void runWriter();
    bool writeChanges(const Changes& changes) const;
    void report(const QString& titleKey, const QString& detail);
    void deliverProblems();

    const QString m_filePath;
    mutable std::mutex m_mutex;
    std::condition_variable m_writerWakes;
    std::condition_variable m_writeDone;
    QVariantMap m_values;
    // Changed since their last successful write.
    QSet<QString> m_unsavedKeys;
    bool m_keepsChangesInMemory = false;
    bool m_wantsWrite = false;
    bool m_stopping = false;
    quint64 m_writesStarted = 0;
    quint64 m_writesFinished = 0;
    bool m_reportedUnwritable = false;
    QList<Problem> m_pendingProblems;
    std::function<void(const Problem&)> m_problemHandler;
    // Started by the first change that is to be written; joined by the destructor and by
    // endWriterThread, which let none start meanwhile (m_stopping).
    std::thread m_writer;
};
