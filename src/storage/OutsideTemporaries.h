#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// What the program puts for a moment outside the store's folders (the temporary file of an
// export written beside the file the user chose, a folder in the system's temporary folder) is
// out of reach of the start's sweep of the store. Each is recorded in the store before it is
// made (its name is chosen first, then made only where nothing lies) and forgotten after it
// goes, whichever way its write ends; the next start removes what a kill left of them.
//
// Threading: any thread.

// The records of one store, in `recordFolder` (a folder of the store itself). Making it removes
// what the records of earlier runs name and is still there: only a temporary file of the
// recorded writer's name pattern, a folder of the program's names ("quillmere-..." or
// "quillmere_...", an export's ".quillmere-export-..." or "montage_..."), or a reserved name's
// file that is still empty, each the entry itself (a link is never followed), and never while
// the process that made it still runs. From then on, until it is destroyed, writes outside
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
    enum class Kind {
        file,
        folder,
        // The empty file that holds a name for a file being written elsewhere, which is then
        // moved over it.
        reservation,
    };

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

// A new folder of its own, made as QTemporaryDir makes one (the template's trailing "XXXXXX"
// replaced by random letters, readable by its owner only) and removed with everything in it when
// this is destroyed. When its name is one of the program's, it is recorded before it is made, so
// that a kill at no moment leaves it for ever.
class RecordedTemporaryDir {
public:
    explicit RecordedTemporaryDir(const QString& templatePath);
    ~RecordedTemporaryDir();
    RecordedTemporaryDir(const RecordedTemporaryDir&) = delete;
    RecordedTemporaryDir& operator=(const RecordedTemporaryDir&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // Why the folder could not be made.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    QString filePath(const QString& fileName) const;

private:
    QString m_path;
    QString m_error;
    OutsideTemporaryRecord m_record; // forgotten after the folder is gone
};

// The file a write (an encoder's, another program's) fills beside its destination until it is
// moved over it in one step: ".<name>.part-<writer's id>-<tag>.<extension>" (partFileName), so
// that the store's start tells a killed writer's file from a running one's. Beside a file
// outside the store it is recorded while this lives, and making it clears what killed writes of
// that destination left there. Destroying it removes the file when it is still there (its write
// did not end in the move).
class TemporaryFileBeside {
public:
    explicit TemporaryFileBeside(const QString& destinationPath);
    ~TemporaryFileBeside();
    TemporaryFileBeside(const TemporaryFileBeside&) = delete;
    TemporaryFileBeside& operator=(const TemporaryFileBeside&) = delete;

    QString path() const { return m_path; }

private:
    QString m_path;
    OutsideTemporaryRecord m_record;
};
