#pragma once

#include "storage/OutsideTemporaries.h"

#include <QString>

#include <memory>

// A hidden working folder of one export inside its destination folder, so that what it makes
// there (pieces encoded again, a joined file before its rename) lies on the destination's file
// system and is moved into place in one step. The folder holds a lock for as long as its export
// runs; one that a crashed export left behind holds none and is cleared by the next export.
// Outside the store it is recorded there while it exists, so that the next start removes one
// that a kill left where no later export goes.
//
// Threading: any thread; one object per export.
class ExportWorkFolder {
public:
    // Clears the destination's leftovers first; null when no folder can be made there.
    static std::unique_ptr<ExportWorkFolder> create(const QString& destinationFolder);
    // A folder of the given name in a shared folder (the system's temporary one), locked alike.
    static std::unique_ptr<ExportWorkFolder> createNamed(const QString& parentFolder,
                                                         const QString& name);
    // One in the system's temporary folder (made when missing), named by the prefix and a new
    // upper-case UUID.
    static std::unique_ptr<ExportWorkFolder> createTemporary(const QString& prefix);
    ~ExportWorkFolder(); // removes the folder with its contents
    ExportWorkFolder(const ExportWorkFolder&) = delete;
    ExportWorkFolder& operator=(const ExportWorkFolder&) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString& name) const;

private:
    ExportWorkFolder(QString path, int lockDescriptor, OutsideTemporaryRecord record);

    QString m_path;
    int m_lockDescriptor = -1;
    OutsideTemporaryRecord m_record; // forgotten after the folder is gone
};

// Removes the working folders of exports into the folder that no running export holds (a link of
// that name is removed itself, never what it points to); errors are ignored.
void clearExportLeftovers(const QString& destinationFolder);
// Removes the folders of a shared folder whose names start with the prefix and that hold an
// export's lock that no running export holds; others of that name are not the exports'.
void clearLockedLeftovers(const QString& parentFolder, const QString& prefix);

// The name every working folder starts with.
inline constexpr const char* kExportWorkFolderPrefix = ".quillmere-export-";
