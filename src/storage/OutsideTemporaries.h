#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// What the program puts for a moment outside the store's folders (the temporary file of an
// export written beside the file the user chose, a folder in the system's temporary folder) is
// out of reach of the start's sweep of the store. Each is recorded in the store before it is
// filled and forgotten when it goes, whichever way its write ends; the next start removes what
// a kill left of them.
//
// Threading: any thread.

// The records of one store, in `recordFolder` (a folder of the store itself). Making it removes
// what the records of earlier runs name and is still there: only a temporary file of the
// recorded writer's name pattern, or a folder of the program's names ("quillmere-..." or
// "quillmere_..."), each the entry itself (a link is never followed), and never while the
// process that made it still runs. From then on, until it is destroyed, writes outside
// `storeFolders` (each folder, or a direct subfolder of one, as the start's sweep covers them)
// are recorded there. The last one made records.
class OutsideTemporaryRecords {
public:
    OutsideTemporaryRecords(const QStringList& storeFolders, const QString& recordFolder);
    ~OutsideTemporaryRecords();
    OutsideTemporaryRecords(const OutsideTemporaryRecords&) = delete;
    OutsideTemporaryRecords& operator=(const OutsideTemporaryRecords&) = delete;

    // Whether the start's sweep of the store leaves this folder out.
    bool isOutsideStore(const QString& folder) const;
    QString recordFolder() const { return m_recordFolder; }

private:
    QStringList m_storeFolders;
    QString m_recordFolder;
};

// One record while its temporary exists; destroying it forgets the temporary. Empty (nothing
// recorded) when the temporary lies inside the store or no store records.
class OutsideTemporaryRecord {
public:
    enum class Kind { file, folder };

    OutsideTemporaryRecord() = default;
    // Records the temporary at `path` (absolute) when its folder lies outside the store.
    static OutsideTemporaryRecord record(const QString& path, Kind kind);
    // Whether a write into this folder is recorded.
    static bool isRecordedFolder(const QString& folder);

    OutsideTemporaryRecord(OutsideTemporaryRecord&& other) noexcept;
    OutsideTemporaryRecord& operator=(OutsideTemporaryRecord&& other) noexcept;
    ~OutsideTemporaryRecord();
    bool isEmpty() const { return m_recordPath.isEmpty(); }

private:
    void forget();
    QString m_recordPath;
};

// A QTemporaryDir that is recorded while it exists (its name must be one of the program's), so
// that a kill does not leave it for ever.
class RecordedTemporaryDir : public QTemporaryDir {
public:
    explicit RecordedTemporaryDir(const QString& templatePath);
    ~RecordedTemporaryDir();

private:
    OutsideTemporaryRecord m_record;
};
