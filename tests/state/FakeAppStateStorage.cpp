#include "FakeAppStateStorage.h"

#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.commit();
}

std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

FakeAppStateStorage::FakeAppStateStorage(const QString& rootPath) : m_root(rootPath)
{
    for (const char* folder : {"Analisis", "Produccion", "Botonera", "Internal/Layouts"})
        QDir(m_root).mkpath(QString::fromLatin1(folder));
}

QString FakeAppStateStorage::analysisFilePath(const QUuid& mediaId) const
{
    return QDir(m_root).filePath("Analisis/" + mediaId.toString(QUuid::WithoutBraces) + ".ay");
}

void FakeAppStateStorage::writeAnalysisFile(const AnalysisSnapshot& snapshot)
{
    writeBytes(analysisFilePath(snapshot.media.id), dumpJsonDocument(snapshot.toJson()));
}

void FakeAppStateStorage::writeRawAnalysisFile(const QUuid& mediaId, const QByteArray& bytes)
{
    writeBytes(analysisFilePath(mediaId), bytes);
}

void FakeAppStateStorage::writeProductionFile(const QString& fileName,
                                              const ProductionSnapshot& snapshot)
{
    writeBytes(QDir(m_root).filePath("Produccion/" + fileName),
               dumpJsonDocument(snapshot.toJson()));
}

void FakeAppStateStorage::writeLayout(const QString& fileName, const ButtonLayoutSnapshot& layout)
{
    writeBytes(QDir(m_root).filePath("Botonera/" + fileName), dumpJsonDocument(layout.toJson()));
}

std::optional<ProductionSnapshot> FakeAppStateStorage::readProduction(const QUrl& url) const
{
    const auto bytes = readBytes(url.toLocalFile());
    if (!bytes)
        return std::nullopt;
    try {
        return ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString FakeAppStateStorage::internalStorageRootPath() const
{
    return QDir(m_root).filePath("Internal");
}

QString FakeAppStateStorage::dataRootPath() const
{
    return m_root;
}

std::optional<QByteArray> FakeAppStateStorage::readButtonLayoutFile(const QUrl& url,
                                                                   QString* error) const
{
    ++layoutFileReads[url.toLocalFile()];
    StorageError readError;
    auto bytes = readWholeFile(url.toLocalFile(), &readError);
    if (!bytes && error)
        *error = readError.description;
    return bytes;
}

QUrl FakeAppStateStorage::buttonLayoutFileUrl(const QString& layoutName) const
{
    return QUrl::fromLocalFile(
        QDir(m_root).filePath("Botonera/" + PersistenceManager::buttonLayoutFileName(layoutName)));
}

void FakeAppStateStorage::saveOverlayStyle(const OverlayStyleSettings& settings)
{
    ++overlaySaves;
    lastOverlay = settings;
    writeBytes(internalStorageRootPath() + "/Layouts/overlay-style.json",
               dumpJsonDocument(settings.toJson()));
}

void FakeAppStateStorage::saveExportPreferences(const ExportPreferences& preferences)
{
    ++exportSaves;
    writeBytes(internalStorageRootPath() + "/Layouts/export-preferences.json",
               dumpJsonDocument(preferences.toJson()));
}

void FakeAppStateStorage::reportFailure(const QString& title, const QString& context,
                                        const QString& errorDescription)
{
    failures.append({title, context});
    NotificationCenter::defaultCenter().post(QStringLiteral("Quillmere.persistenceDidFail"),
                                             {{"id", QUuid::createUuid()},
                                              {"title", title},
                                              {"message", context + ": " + errorDescription}});
}

std::optional<PersistenceFailureAlert>
FakeAppStateStorage::alertFromNotification(const QVariantMap& userInfo) const
{
    if (!userInfo.contains("title"))
        return std::nullopt;
    return PersistenceFailureAlert{userInfo.value("id").toUuid(),
                                   userInfo.value("title").toString(),
                                   userInfo.value("message").toString()};
}

QList<AnalysisFileSummary> FakeAppStateStorage::listAnalysisFiles()
{
    QList<AnalysisFileSummary> summaries;
    const QDir folder(QDir(m_root).filePath("Analisis"));
    for (const QFileInfo& info : folder.entryInfoList({"*.ay"}, QDir::Files, QDir::Name)) {
        AnalysisFileSummary summary;
        summary.url = QUrl::fromLocalFile(info.absoluteFilePath());
        summary.mediaId = QUuid::fromString(info.completeBaseName());
        // Like the real store, a file that does not decode is still listed from its text.
        if (auto snapshot = findAnalysisForVideo(summary.mediaId)) {
            summary.videoFilename = snapshot->media.videoFilename;
            summary.videoPath = snapshot->media.videoPath;
            summary.videoURL = snapshot->videoURL;
            summary.createdAt = snapshot->media.createdAt;
            summary.lastOpenedAt = snapshot->media.lastOpenedAt;
            summary.isChalkvaneImport = snapshot->chalkvaneImport.value_or(false);
        } else {
            summary.videoFilename = info.completeBaseName() + ".mp4";
        }
        summaries.append(summary);
    }
    return summaries;
}

std::optional<AnalysisSnapshot> FakeAppStateStorage::findAnalysisForVideo(const QUuid& mediaId)
{
    const auto bytes = readBytes(analysisFilePath(mediaId));
    if (!bytes)
        return std::nullopt;
    try {
        return AnalysisSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool FakeAppStateStorage::analysisFileExists(const QUuid& mediaId)
{
    return QFileInfo::exists(analysisFilePath(mediaId));
}

QList<AnalysisSnapshot> FakeAppStateStorage::loadAllAnalyses()
{
    QList<AnalysisSnapshot> analyses;
    for (const AnalysisFileSummary& summary : listAnalysisFiles()) {
        if (auto snapshot = findAnalysisForVideo(summary.mediaId))
            analyses.append(*snapshot);
    }
    return analyses;
}

void FakeAppStateStorage::saveAnalysis(const AnalysisSnapshot& snapshot,
                                       AnalysisFileTypeMarker marker)
{
    AnalysisSnapshot written = snapshot;
    if (!written.xmlFileType)
        written.xmlFileType = marker;
    savedAnalyses.append(written);
    writeAnalysisFile(written);
}

void FakeAppStateStorage::enqueueAnalysisSave(const AnalysisSnapshot& snapshot,
                                              AnalysisFileTypeMarker marker)
{
    ++queuedSaves;
    saveAnalysis(snapshot, marker);
    if (m_didSaveOnMain) {
        auto action = m_didSaveOnMain;
        QTimer::singleShot(0, [action] { action(); });
    }
}

void FakeAppStateStorage::saveAnalysisSynchronously(const AnalysisSnapshot& snapshot,
                                                    AnalysisFileTypeMarker marker)
{
    ++synchronousSaves;
    saveAnalysis(snapshot, marker);
}

void FakeAppStateStorage::setDidSaveOnMain(std::function<void()> action)
{
    m_didSaveOnMain = std::move(action);
}

void FakeAppStateStorage::waitForPendingWrites() {}

QUrl FakeAppStateStorage::productionFileUrl(const QString& name) const
{
    QString cleaned = AppState::cleanedProductionName(name);
    for (const char* suffix : {"_actions", "_players"}) {
        if (cleaned.endsWith(QLatin1String(suffix)))
            cleaned.chop(int(qstrlen(suffix)));
    }
    return QUrl::fromLocalFile(QDir(m_root).filePath("Produccion/" + cleaned + ".pr"));
}

QUrl FakeAppStateStorage::existingProductionFileUrl(const QString& name,
                                                    const std::optional<QUrl>& currentUrl) const
{
    const QUrl byName = productionFileUrl(name);
    if (QFileInfo::exists(byName.toLocalFile()))
        return byName;
    if (currentUrl) {
        const QFileInfo info(currentUrl->toLocalFile());
        const QString base = info.completeBaseName();
        if (info.suffix().toLower() == "pr" && !base.endsWith("_actions") &&
            !base.endsWith("_players"))
            return *currentUrl;
    }
    return byName;
}

QUrl FakeAppStateStorage::productionSaveUrl(const std::optional<QUuid>& mediaId,
                                            const std::optional<QString>& videoName,
                                            const std::optional<QString>& customName,
                                            const std::optional<QUrl>& currentUrl) const
{
    if (mediaId && videoName && !videoName->trimmed().isEmpty())
        return existingProductionFileUrl(*videoName, currentUrl);
    if (currentUrl && QFileInfo(currentUrl->toLocalFile()).suffix().toLower() == "pr")
        return *currentUrl;
    if (customName)
        return QUrl::fromLocalFile(QDir(m_root).filePath(
            "Produccion/" + AppState::cleanedProductionName(*customName) + ".pr"));
    return QUrl::fromLocalFile(QDir(m_root).filePath("Produccion/Produccion_unnamed.pr"));
}

std::optional<AppStateStorage::FoundProduction>
FakeAppStateStorage::findProductionFile(const QString& name)
{
    const QString cleaned = AppState::cleanedProductionName(name);
    for (const char* suffix : {".pr", "_actions.pr", "_players.pr"}) {
        const QUrl url =
            QUrl::fromLocalFile(QDir(m_root).filePath("Produccion/" + cleaned + suffix));
        if (auto snapshot = readProduction(url))
            return FoundProduction{*snapshot, url};
    }
    return std::nullopt;
}

std::optional<AppStateStorage::FoundProduction>
FakeAppStateStorage::loadProductionForMedia(const QUuid& mediaId)
{
    const QDir folder(QDir(m_root).filePath("Produccion"));
    for (const QFileInfo& info : folder.entryInfoList({"*.pr"}, QDir::Files, QDir::Name)) {
        const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        if (auto snapshot = readProduction(url); snapshot && snapshot->mediaId == mediaId)
            return FoundProduction{*snapshot, url};
    }
    return std::nullopt;
}

bool FakeAppStateStorage::saveProduction(ProductionSnapshot&, const std::optional<QUrl>&, bool)
{
    return false; // no legacy sidecars in these tests
}

void FakeAppStateStorage::backupProductionFile(const QUrl& target,
                                               const ProductionSnapshot& snapshot)
{
    const auto old = readProduction(target);
    if (!old)
        return;
    int oldItems = 0;
    for (const auto& list : old->manualLists)
        oldItems += int(list.items.size());
    if ((!old->manualLists.isEmpty() && snapshot.manualLists.isEmpty()) ||
        (oldItems >= 5 && snapshot.manualLists.isEmpty())) {
        QFile::remove(target.toLocalFile() + ".bak");
        QFile::copy(target.toLocalFile(), target.toLocalFile() + ".bak");
    }
}

QUrl FakeAppStateStorage::productionWriteTarget(const std::optional<QUuid>& mediaId,
                                                const QUrl& target) const
{
    const auto heldByOther = [&](const QString& path) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return false;
        if (info.isSymLink() || !info.isFile())
            return true;
        const auto held = readProduction(QUrl::fromLocalFile(path));
        return held && held->mediaId != mediaId;
    };
    const QFileInfo info(target.toLocalFile());
    if (!heldByOther(info.absoluteFilePath()))
        return target;
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(
            info.completeBaseName() + QStringLiteral(" (%1).").arg(n) + info.suffix());
        if (!heldByOther(candidate))
            return QUrl::fromLocalFile(candidate);
    }
}

QUrl FakeAppStateStorage::enqueueProductionWrite(const ProductionSnapshot& snapshot,
                                                 const QUrl& target)
{
    const QUrl file = productionWriteTarget(snapshot.mediaId, target);
    const QString path = file.toLocalFile();
    if (QFileInfo::exists(path) && !readProduction(file)) {
        const QFileInfo info(path);
        const QString aside = info.dir().filePath(info.completeBaseName() +
                                                  ".unreadable-20240101-000000." + info.suffix());
        QFile::copy(path, aside);
        reportFailure(QStringLiteral("app.se.aparto.una.copia.de.un.archivo.ilegible"),
                      info.fileName(), "copy: " + QFileInfo(aside).fileName());
    }
    backupProductionFile(file, snapshot);
    writeBytes(path, dumpJsonDocument(snapshot.toJson()));
    QTimer::singleShot(0, &m_context, [this, file] { persistedProductions.append(file); });
    return file;
}

std::optional<ProductionSnapshot> FakeAppStateStorage::readProductionFile(const QUrl& fileUrl)
{
    return readProduction(fileUrl);
}

std::optional<ProductionSnapshot> FakeAppStateStorage::deleteProductionFile(const QUrl& fileUrl)
{
    const QFileInfo info(fileUrl.toLocalFile());
    if (info.suffix().toLower() != "pr" || !info.exists())
        return std::nullopt;
    const auto snapshot = readProduction(fileUrl);
    QFile::remove(info.absoluteFilePath());
    return snapshot;
}

QList<ProductionList>
FakeAppStateStorage::embeddingLegacySidecars(const QList<ProductionList>& lists)
{
    return lists;
}

void FakeAppStateStorage::renameAnalysisFile(const AnalysisSnapshot& snapshot,
                                             AnalysisFileTypeMarker marker)
{
    // Files are named by media id here, so a rename rewrites the one file.
    saveAnalysis(snapshot, marker);
}

void FakeAppStateStorage::deleteAnalysis(const QUuid& mediaId)
{
    deletedAnalyses.append(mediaId);
    QFile::remove(analysisFilePath(mediaId));
}

std::optional<QUrl> FakeAppStateStorage::writeProduction(const ProductionSnapshot& snapshot,
                                                         const QUrl& target)
{
    const QUrl written = enqueueProductionWrite(snapshot, target);
    writtenProductions.append(written);
    return written;
}

void FakeAppStateStorage::deleteProduction(
    const QString& name, const QUrl& keptFile,
    const std::function<bool(const ProductionSnapshot&)>& isSameProduction)
{
    const QString cleaned = AppState::cleanedProductionName(name);
    for (const char* suffix : {".pr", "_actions.pr", "_players.pr"}) {
        const QString path = QDir(m_root).filePath("Produccion/" + cleaned + suffix);
        if (QFileInfo(path) == QFileInfo(keptFile.toLocalFile()))
            continue;
        if (const auto snapshot = readProduction(QUrl::fromLocalFile(path));
            snapshot && isSameProduction(*snapshot))
            QFile::remove(path);
    }
}
