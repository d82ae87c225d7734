#include "production/sheets/ProductionFileImport.h"

#include "model/JsonCoding.h"
#include "platform/DiagnosticLog.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/ProductionListVideoKeys.h"
#include "storage/StorageFiles.h"

#include <QHash>

#include <algorithm>

namespace {

bool isCancelled(const std::atomic_bool* cancelled)
{
    return cancelled && cancelled->load();
}

void fillMarks(ProductionSnapshot& snapshot,
               const std::function<QList<AnalysisSnapshot>()>& loadAnalyses)
{
    if (!snapshot.marks.isEmpty())
        return;
    if (snapshot.embeddedAnalysisSnapshot) {
        snapshot.marks = snapshot.embeddedAnalysisSnapshot->marks;
        snapshot.categories = snapshot.embeddedAnalysisSnapshot->categories;
        snapshot.descriptors = snapshot.embeddedAnalysisSnapshot->descriptors;
        return;
    }
    if (!snapshot.mediaId || !loadAnalyses)
        return;
    for (const AnalysisSnapshot& analysis : loadAnalyses()) {
        if (analysis.id == *snapshot.mediaId || analysis.media.id == *snapshot.mediaId) {
            snapshot.marks = analysis.marks;
            snapshot.categories = analysis.categories;
            snapshot.descriptors = analysis.descriptors;
            return;
        }
    }
}

} // namespace

QMap<QString, QString> mergedMediaIdToFilename(const QMap<QString, QString>& existing,
                                               const ProductionSnapshot& snapshot)
{
    QMap<QString, QString> merged = existing;
    if (snapshot.mediaIdToVideoFilename) {
        for (auto it = snapshot.mediaIdToVideoFilename->begin();
             it != snapshot.mediaIdToVideoFilename->end(); ++it) {
            if (!merged.contains(it.key()))
                merged.insert(it.key(), it.value());
        }
    }
    return merged;
}

QList<ImportListEntry> classifyImportLists(const ProductionSnapshot& snapshot,
                                           const ProductionImportContext& context)
{
    const QMap<QString, QString> merged =
        mergedMediaIdToFilename(context.existingMediaIdToFilename, snapshot);
    QHash<QString, QList<QSet<QString>>> existingKeysByName;
    for (const ProductionList& list : context.existingLists)
        existingKeysByName[list.name].append(productionListVideoKeys(
            list, context.existingMarks, context.existingMediaIdToFilename, context.mediaItems));
    QList<ImportListEntry> entries;
    entries.reserve(snapshot.manualLists.size());
    for (const ProductionList& list : snapshot.manualLists) {
        ImportListEntry entry;
        entry.id = list.id;
        entry.name = list.name;
        entry.itemCount = list.items.size();
        entry.videoKeys = productionListVideoKeys(list, snapshot.marks, merged, context.mediaItems);
        const auto sameName = existingKeysByName.constFind(list.name);
        if (sameName == existingKeysByName.constEnd()) {
            entry.listClass = ImportListClass::newList;
        } else {
            const bool present = std::any_of(
                sameName->begin(), sameName->end(), [&](const QSet<QString>& keys) {
                    return entry.videoKeys.isEmpty() ||
                           (!keys.isEmpty() && keys.intersects(entry.videoKeys));
                });
            entry.listClass =
                present ? ImportListClass::alreadyPresent : ImportListClass::newWithOtherVideo;
        }
        entries.append(std::move(entry));
    }
    return entries;
}

ProductionImportResult loadProductionImport(
    const QString& path, const ProductionImportContext& context,
    const std::function<QList<AnalysisSnapshot>()>& loadAnalyses, const std::atomic_bool* cancelled)
{
    ProductionImportResult result;
    StorageError readError;
    const std::optional<QByteArray> bytes =
        readWholeFile(path, &readError, kMaximumImportedProductionBytes);
    if (!bytes) {
        result.error = readError.tooLarge
                           ? localizedAppString(QStringLiteral("app.archivo.demasiado.grande"))
                           : readError.description;
        return result;
    }
    if (isCancelled(cancelled))
        return result;
    ProductionSnapshot snapshot;
    try {
        snapshot = ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const std::exception& error) {
        // The decoder's own text is an English diagnostic, with the coding path.
        diagnosticLog(QStringLiteral("⚠️ ") + QString::fromUtf8(error.what()));
        result.error =
            localizedAppString(QStringLiteral("production.el.archivo.no.es.una.produccion"));
        return result;
    }
    if (isCancelled(cancelled))
        return result;
    fillMarks(snapshot, loadAnalyses);
    if (isCancelled(cancelled))
        return result;
    LoadedProductionImport loaded;
    loaded.lists = classifyImportLists(snapshot, context);
    loaded.snapshot = std::move(snapshot);
    result.loaded = std::move(loaded);
    return result;
}

QString importRowSubtitle(const ImportListEntry& entry)
{
    QString subtitle =
        localizedAppFormat("production.n.clips.lower.fmt", {qint64(entry.itemCount)});
    const QString label = videoKeysLabel(entry.videoKeys);
    if (!label.isEmpty())
        subtitle += QStringLiteral(" · ") + label;
    switch (entry.listClass) {
    case ImportListClass::alreadyPresent:
        return subtitle + localizedAppString("production.import.ya.en.produccion.mismo.video");
    case ImportListClass::newWithOtherVideo:
        return subtitle + localizedAppString("production.import.lista.nueva.otro.video");
    case ImportListClass::newList:
        break;
    }
    return subtitle + localizedAppString("production.import.lista.nueva");
}
