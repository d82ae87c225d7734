#pragma once

#include "ui/FileSelectionTypes.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// What one listing of a data folder found: the files newest first, with their display names
// and modification dates. Files are absolute paths.
struct FileSelectionListing {
    QStringList files;
    QHash<QString, QString> displayNames;
    QHash<QString, QDateTime> modificationDates; // absent when unreadable

    // The display name of a listed file, or the rule's name for another one.
    QString displayName(const QString& path) const;
    // The listed files whose lower-cased display name contains the trimmed, lower-cased search.
    QStringList filteredFiles(const QString& searchText) const;
    // The display names in list order, less the one of `leftOut`.
    QStringList existingNames(const std::optional<QString>& leftOut = std::nullopt) const;
    // The first listed file whose display name is exactly `name`.
    std::optional<QString> fileNamed(const QString& name) const;
};

// Reads a production file's display name (its stored custom name, else its name without
// "_actions"/"_players"); nothing when the store cannot give one.
using ProductionDisplayNameReader = std::function<std::optional<QString>(const QString& path)>;

// The name of a file by the rule of its kind, without a listing.
QString fileSelectionDisplayName(FileSelectionType type, const QString& path,
                                 const ProductionDisplayNameReader& productionName);

// Lists a folder: its files (hidden ones too, never links or folders) whose extension is exactly
// one of the kind's, newest first, files without a readable date last. `cancelled` is asked
// before each file and before the end; a cancelled listing gives nothing.
std::optional<FileSelectionListing>
listFileSelectionFolder(const QString& folder, FileSelectionType type,
                        const ProductionDisplayNameReader& productionName,
                        const std::function<bool()>& cancelled = {});

// The row subtitle: "AY · modified <short date and time>" in the interface language, or the
// upper-cased extension alone without a date.
QString fileSelectionSubtitle(const QString& path, const std::optional<QDateTime>& modified);

// Lists a folder after the current event has been handled, at most one listing at a time: a new
// load or cancel() makes the one in flight publish nothing.
class FileSelectionLoader : public QObject {
    Q_OBJECT
public:
    FileSelectionLoader(FileSelectionType type, QString folder,
                        ProductionDisplayNameReader productionName, QObject* parent = nullptr);

    void load();
    void cancel();
    bool isLoading() const { return m_loading; }

signals:
    void published(const FileSelectionListing& listing);

private:
    FileSelectionType m_type;
    QString m_folder;
    ProductionDisplayNameReader m_productionName;
    quint64 m_generation = 0;
    bool m_loading = false;
};
