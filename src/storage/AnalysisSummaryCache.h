#pragma once

#include "model/AnalysisSnapshot.h"
#include "storage/StorageFiles.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// What the listing of analyses took from each file's whole text, kept on disk from one listing
// to the next and across starts: a season of analysed matches is tens of megabytes that every
// start would otherwise read and search again. An entry is only good for the file it was made
// from, with the same device, inode, size and modification and change times; and only files left
// unchanged for a while before they were read are kept, since a file system's clock may not tell
// apart two writes in quick succession.
class AnalysisSummaryCache {
public:
    struct Entry {
        FileStamp stamp;
        AnalysisFileSummary summary; // without its url, which is the entry's path
        bool operator==(const Entry&) const = default;
    };
    using Entries = QHash<QString, Entry>;

    // Kept in the file at `filePath`, read on first use.
    explicit AnalysisSummaryCache(QString filePath);

    // The entries as last read or kept. A missing, damaged or foreign file gives none.
    Entries entries();
    // The stamp of the analyses' folder as the listing that kept the entries began, when it
    // had been left alone long enough by then: while the folder keeps it, no file in it was
    // made, removed or put in place of another since (files written in place excepted).
    std::optional<FileStamp> folderStamp();
    // The summary kept for the file at `path` if it was made from the file `stamp` describes.
    static std::optional<AnalysisFileSummary> find(const Entries& entries, const QString& path,
                                                   const FileStamp& stamp);
    // Whether a file with this stamp, read at `readAtUnixMs`, had been left alone long enough for
    // its stamp to tell any later write apart.
    bool isSettled(const FileStamp& stamp, qint64 readAtUnixMs) const;
    // The entries of one listing (and its folder's stamp) in place of the previous ones;
    // written out, when they differ, on a worker, so that the listing does not wait for the disk.
    void replace(Entries entries, std::optional<FileStamp> folder = std::nullopt);
    // Returns once what was replaced so far is written.
    void waitForWrites();

    // How long a file must have been left unchanged before it was read: two seconds, the
    // coarsest clock of a common file system; a tenth of that where the file's times show parts
    // of a second, whose file system tells apart writes a clock tick (milliseconds) apart.
    void setSettleMilliseconds(qint64 milliseconds) { m_settleMs = milliseconds; }

    struct Kept {
        Entries entries;
        std::optional<FileStamp> folder;
        bool operator==(const Kept&) const = default;
    };
    static QByteArray encode(const Kept& kept);
    static std::optional<Kept> decode(const QByteArray& bytes);

private:
    struct Writer;

    void load();

    // The file's path and what waits to be written there, shared with the write in flight,
    // which may outlive the cache.
    std::shared_ptr<Writer> m_writer;
    qint64 m_settleMs = 2000;
    std::mutex m_mutex;
    bool m_loaded = false;
    Kept m_kept;
};
