#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/ProductionSnapshot.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <optional>

// Reading a production file for the import sheets and telling which of its lists the open
// production has already. No widgets: the sheets run loadProductionImport off the main thread.

// What the open production holds, copied for the reader.
struct ProductionImportContext {
    QList<ProductionList> existingLists;
    QList<Mark> existingMarks;
    QMap<QString, QString> existingMediaIdToFilename;
    QList<Media> mediaItems;
};

enum class ImportListClass { alreadyPresent, newWithOtherVideo, newList };

struct ImportListEntry {
    QUuid id;
    QString name;
    qsizetype itemCount = 0;
    QSet<QString> videoKeys;
    ImportListClass listClass = ImportListClass::newList;

    bool isAlreadyInProduction() const { return listClass == ImportListClass::alreadyPresent; }
};

struct LoadedProductionImport {
    // The decoded file, its marks, categories and descriptors filled from its embedded analysis
    // or from the analysis of its media when it has none of its own.
    ProductionSnapshot snapshot;
    QList<ImportListEntry> lists; // the file's manual lists, in its order
};

struct ProductionImportResult {
    std::optional<LoadedProductionImport> loaded;
    QString error; // the text of the failure when nothing loaded; empty when cancelled
};

// Files above this are refused before they are read: no production comes near it, and a video
// or disk image picked by mistake would otherwise be read whole.
inline constexpr qint64 kMaximumImportedProductionBytes = 256LL * 1024 * 1024;

// Reads, decodes and classifies. `loadAnalyses` is asked only when the file has no marks, no
// embedded analysis and a media id. Threading: any thread; stops early when `cancelled` is set.
ProductionImportResult loadProductionImport(const QString& path,
                                            const ProductionImportContext& context,
                                            const std::function<QList<AnalysisSnapshot>()>& loadAnalyses,
                                            const std::atomic_bool* cancelled = nullptr);

// The existing map with the file's entries added under the ids it does not name yet.
QMap<QString, QString> mergedMediaIdToFilename(const QMap<QString, QString>& existing,
                                               const ProductionSnapshot& snapshot);
QList<ImportListEntry> classifyImportLists(const ProductionSnapshot& snapshot,
                                           const ProductionImportContext& context);

// "12 clips · partido 3 · ya en producción (mismo vídeo)".
QString importRowSubtitle(const ImportListEntry& entry);
