#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/OutsideTemporaries.h"
#include "storage/StaleTemporaryFiles.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString kAnalysisFolder = QStringLiteral("Analisis");
// What the listing of analyses keeps of each file between starts.
const QString kAnalysisSummaryCacheFile = QStringLiteral("AnalysisSummaries.cache");
const QString kProductionFolder = QStringLiteral("Produccion");
const QString kButtonLayoutFolder = QStringLiteral("Botonera");
const QString kLayoutsFolder = QStringLiteral("Layouts");
// The records of temporary files and folders made outside the store's folders.
const QString kOutsideTemporariesFolder = QStringLiteral("OutsideTemporaries");

QString rootUnder(QStandardPaths::StandardLocation location)
{
    QString parent = QStandardPaths::writableLocation(location);
    if (parent.isEmpty())
        parent = QDir::tempPath();
    return QDir(parent).filePath(QStringLiteral("Quillmere"));
}
} // namespace

PersistenceManager::PersistenceManager(const QString& dataRootPath, const QString& internalRootPath,
                                       UserDefaults& defaults, NotificationCenter& notifications)
    : m_mainThreadContext(std::make_unique<QObject>()),
      m_dataRootPath(QDir::cleanPath(dataRootPath)),
      m_internalRootPath(QDir::cleanPath(internalRootPath)), m_defaults(defaults),
      m_notifications(notifications),
      m_analysisSummaryCache(QDir(m_internalRootPath).filePath(kAnalysisSummaryCacheFile))
{
    qRegisterMetaType<PersistenceFailureAlert>();
    // The thread of the notification centre: the main thread, also for a store made on a worker
    // before the application object exists.
    m_mainThreadContext->moveToThread(notifications.thread());
    for (const QString& folder : {kAnalysisFolder, kProductionFolder, kButtonLayoutFolder})
        ensureDirectoryExists(QDir(m_dataRootPath).filePath(folder));
    // Writes cut short by a crash leave their temporary files; a live writer's stay.
    removeStaleTemporaryFiles(folderWithSubfolders(m_dataRootPath) +
                              folderWithSubfolders(m_internalRootPath));
    // Those it wrote elsewhere are found through their records, kept in the store from now on.
    m_outsideTemporaries = std::make_unique<OutsideTemporaryRecords>(
        QStringList{m_dataRootPath, m_internalRootPath},
        QDir(m_internalRootPath).filePath(kOutsideTemporariesFolder));
    migrateInternalFoldersToAppSupport();
    embedSidecarsIntoProductions();
}

PersistenceManager& PersistenceManager::shared()
{
    static PersistenceManager store(defaultDataRootPath(), defaultInternalRootPath(),
                                    UserDefaults::standard(), NotificationCenter::defaultCenter());
    return store;
}

QString PersistenceManager::defaultDataRootPath()
{
    return rootUnder(QStandardPaths::MoviesLocation);
}

QString PersistenceManager::defaultInternalRootPath()
{
    return rootUnder(QStandardPaths::GenericDataLocation);
}

QString PersistenceManager::analysisFolder() const
{
    return QDir(m_dataRootPath).filePath(kAnalysisFolder);
}

QString PersistenceManager::productionFolder() const
{
    return QDir(m_dataRootPath).filePath(kProductionFolder);
}

QString PersistenceManager::buttonLayoutFolder() const
{
    return QDir(m_dataRootPath).filePath(kButtonLayoutFolder);
}

QString PersistenceManager::internalFolder(const QString& name) const
{
    return QDir(m_internalRootPath).filePath(name);
}

void PersistenceManager::ensureDirectoryExists(const QString& path) const
{
    if (!fileExists(path))
        ensureFolder(path);
}

void PersistenceManager::reportFailure(const QString& title, const QString& context,
                                       const QString& errorDescription) const
{
    const PersistenceFailureAlert alert{QUuid::createUuid(), title,
                                        context + QStringLiteral(": ") + errorDescription};
    m_notifications.post(PersistenceNotification::didFail,
                         {{PersistenceFailureAlert::objectKey(), QVariant::fromValue(alert)}});
}

void PersistenceManager::reportUnreadableOnce(const QString& title, const QString& path,
                                              const QString& errorDescription) const
{
    {
        std::lock_guard lock(m_reportedMutex);
        const QString key = title + u'\n' + path;
        if (m_reportedUnreadable.contains(key))
            return;
        m_reportedUnreadable.insert(key);
    }
    reportFailure(title, lastPathComponent(path), errorDescription);
}

bool PersistenceManager::setAsideUnreadableFile(const QString& path,
                                                const QString& errorDescription) const
{
    bool alreadyCopied = false;
    const QString copy =
        copyUnreadableFileAside(path, QDateTime::currentDateTime(), &alreadyCopied);
    if (alreadyCopied)
        return true;
    if (copy.isEmpty()) {
        // Asked again at every save of the file; said once.
        reportUnreadableOnce(QStringLiteral("app.no.se.pudo.apartar.un.archivo.ilegible"), path,
                             errorDescription);
        return false;
    }
    reportFailure(QStringLiteral("app.se.aparto.una.copia.de.un.archivo.ilegible"),
                  lastPathComponent(path),
                  localizedAppFormat(QStringLiteral("app.archivo.ilegible.copia.fmt"),
                                     {errorDescription, lastPathComponent(copy)}));
    return true;
}

namespace {
// Characters that end or split a path, or that the system cuts a name at, are removed: a NUL
// would make "Par\0tido" the file "Par", a line break a name no listing shows whole.
bool isRemovedFromNames(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

QString cleanedNamePart(const QString& text)
{
    static const QString forbidden = QStringLiteral(":/\\?%*|\"<>");
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (isRemovedFromNames(c))
            continue;
        result.append(forbidden.contains(c) || c == QChar(0x2013) ? QChar(u'_') : c);
    }
    return result;
}

// A name never starts with a dot: the file would be hidden, and no listing would show it.
QString withoutLeadingDots(QString name)
{
    while (name.startsWith(u'.'))
        name = name.mid(1).trimmed();
    return name;
}
} // namespace

QString PersistenceManager::sanitizedFileName(const QString& name)
{
    QString result = cleanedNamePart(name);
    result.replace(QStringLiteral("  "), QStringLiteral(" "));
    result = withoutLeadingDots(result.trimmed());
    if (result.isEmpty())
        return QStringLiteral("untitled");
    return result;
}

QString PersistenceManager::sanitizedFileNameWithExtension(const QString& name)
{
    QString extension = cleanedNamePart(pathExtension(name)).trimmed();
    const qsizetype extensionBytes = extension.toUtf8().size();
    // An extension that leaves no room for a name is no extension.
    if (extensionBytes + 2 > kMaximumFileNameBytes)
        extension.clear();
    const QString stem =
        sanitizedFileName(extension.isEmpty() ? name : deletingPathExtension(name));
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    const QString fitted =
        truncatedToUtf8Bytes(stem, kMaximumFileNameBytes - suffix.toUtf8().size()).trimmed();
    return (fitted.isEmpty() ? QStringLiteral("untitled") : fitted) + suffix;
}

void PersistenceManager::writeSettingsFile(const QString& fileName, const QByteArray& bytes,
                                           const QString& title, const QString& context)
{
    const QString folder = internalFolder(kLayoutsFolder);
    ensureDirectoryExists(folder);
    StorageError error;
    if (!writeFileAtomically(QDir(folder).filePath(fileName), bytes, &error))
        reportFailure(title, context, error.description);
}

namespace {
// A settings file that exists but does not decode is set aside before it is replaced.
template <class Record>
bool existingSettingsFileIsUnreadable(const QString& path, QString* errorText)
{
    if (!fileExists(path))
        return false;
    StorageError error;
    const auto bytes = readWholeFile(path, &error);
    if (!bytes) {
        *errorText = error.description;
        return true;
    }
    try {
        Record::fromJson(parseJsonDocument(*bytes));
        return false;
    } catch (const DecodingError& decodingError) {
        *errorText = localizedErrorDescription(decodingError);
        return true;
    }
}
} // namespace

void PersistenceManager::saveOverlayStyle(const OverlayStyleSettings& settings)
{
    const QString title = QStringLiteral("app.no.se.pudo.guardar.el.estilo.de.overlay");
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(settings.toJson());
    } catch (const EncodingError& error) {
        reportFailure(title, QStringLiteral("overlay"), localizedErrorDescription(error));
        return;
    }
    const QString path = QDir(internalFolder(kLayoutsFolder)).filePath("overlay-style.json");
    QString unreadable;
    // A damaged file is replaced only once a copy of it lies beside it.
    if (existingSettingsFileIsUnreadable<OverlayStyleSettings>(path, &unreadable) &&
        !setAsideUnreadableFile(path, unreadable))
        return;
    writeSettingsFile(QStringLiteral("overlay-style.json"), bytes, title,
                      QStringLiteral("overlay"));
}

void PersistenceManager::saveExportPreferences(const ExportPreferences& preferences)
{
    const QString path = QDir(internalFolder(kLayoutsFolder)).filePath("export-preferences.json");
    QString unreadable;
    if (existingSettingsFileIsUnreadable<ExportPreferences>(path, &unreadable) &&
        !setAsideUnreadableFile(path, unreadable))
        return;
    writeSettingsFile(QStringLiteral("export-preferences.json"),
                      dumpJsonDocument(preferences.toJson()),
                      QStringLiteral("app.no.se.pudieron.guardar.las.preferencias.de.exportacion"),
                      QStringLiteral("export-preferences"));
}
