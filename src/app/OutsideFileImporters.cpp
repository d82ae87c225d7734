#include "app/OutsideFileImporters.h"

#include "importers/InstanceXMLImporter.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/IPadLoggerPayload.h"
#include "storage/PersistenceManager.h"
#include "ui/VideoFolderLookup.h"

OutsideFileImporters::Running::Running(OutsideFileImporters& owner) : m_owner(owner)
{
    const std::lock_guard lock(m_owner.m_mutex);
    ++m_owner.m_running;
    Job& job = m_owner.m_jobs[std::this_thread::get_id()];
    if (job.depth++ == 0) {
        job.cancellation = std::make_shared<NACImportCancellation>();
        if (m_owner.m_quitting)
            job.cancellation->cancel();
    }
    m_cancellation = job.cancellation;
}

OutsideFileImporters::Running::~Running()
{
    const std::lock_guard lock(m_owner.m_mutex);
    const auto job = m_owner.m_jobs.find(std::this_thread::get_id());
    if (--job->second.depth == 0)
        m_owner.m_jobs.erase(job);
    if (--m_owner.m_running == 0)
        m_owner.m_idle.notify_all();
}

NACPreImportService::Options OutsideFileImporters::Running::options() const
{
    NACPreImportService::Options options = m_owner.m_presentationOptions;
    options.cancellation = m_cancellation.get();
    return options;
}

OutsideFileImporters::OutsideFileImporters(NACPreImportService::Options presentationOptions)
    : m_presentationOptions(std::move(presentationOptions))
{
}

OutsideFileImporters::~OutsideFileImporters()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quitting = true;
    }
    cancelPresentationImport();
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_running == 0; });
}

void OutsideFileImporters::cancelPresentationImport()
{
    const std::lock_guard lock(m_mutex);
    for (auto& [thread, job] : m_jobs)
        job.cancellation->cancel();
}

ShellImporters::XmlImport OutsideFileImporters::importInstanceXml(
    const QString& xmlPath, const Media& media, BasketballCourtRegulation regulation)
{
    InstanceXMLImporter importer;
    try {
        XmlImport result;
        result.snapshot = importer.importFile(xmlPath, media.id, media, regulation);
        result.detectedFileType = importer.detectedFileType();
        return result;
    } catch (const InstanceXMLImporter::ReadFailure& failure) {
        throw ShellImportError(
            (failure.tooLarge() ? localizedAppString(QStringLiteral("app.archivo.demasiado.grande"))
                                : QString::fromUtf8(failure.what()))
                .toStdString());
    } catch (const InstanceXMLImporter::ParseFailure& failure) {
        throw ShellImportError(localizedAppFormat(QStringLiteral("app.xml.no.valido.fmt"),
                                                  {failure.line(), failure.column()})
                                   .toStdString());
    }
}

ChalkvaneDocument OutsideFileImporters::chalkvaneDocument(const QByteArray& data)
{
    const std::lock_guard lock(m_mutex);
    if (m_lastChalkvaneData.isNull() || m_lastChalkvaneData != data) {
        m_lastChalkvaneDocument = ChalkvaneDocument::read(data);
        m_lastChalkvaneData = data;
    }
    return m_lastChalkvaneDocument;
}

std::optional<QString> OutsideFileImporters::chalkvaneVideoFilename(const QByteArray& data)
{
    return chalkvaneDocument(data).videoFilename();
}

ShellImporters::ChalkvanePayloadKind
OutsideFileImporters::chalkvanePayloadKind(const QByteArray& data)
{
    const std::optional<::ChalkvanePayloadKind> kind = chalkvaneDocument(data).kind();
    if (!kind)
        return ChalkvanePayloadKind::ownAnalysisDocument;
    return *kind == ::ChalkvanePayloadKind::legacyMarks ? ChalkvanePayloadKind::legacyMarkFile
                                                        : ChalkvanePayloadKind::partialSnapshot;
}

AnalysisSnapshot OutsideFileImporters::importChalkvaneAnalysis(const QByteArray& data,
                                                               const Media& media)
{
    try {
        return ChalkvaneImporter::importAnalysis(chalkvaneDocument(data), media);
    } catch (const ChalkvaneImporter::Failure&) {
        throw ShellImportError(
            localizedAppString(QStringLiteral("app.no.es.archivo.chalkvane")).toStdString());
    }
}

AnalysisSnapshot OutsideFileImporters::rebaseSnapshotOnNewMedia(const AnalysisSnapshot& snapshot,
                                                                const QString& videoFilename)
{
    return ChalkvaneImporter::rebaseSnapshotOnNewMedia(snapshot, videoFilename);
}

std::optional<ShellImporters::IPadLoggerPayload>
OutsideFileImporters::decodeIPadLoggerPayload(const QByteArray& data)
{
    std::optional<::IPadLoggerPayload> decoded = ::IPadLoggerPayload::recognize(data);
    if (!decoded)
        return std::nullopt;
    IPadLoggerPayload payload{data, decoded->version, decoded->videoFilename, {}};
    payload.decoded = std::make_shared<const ::IPadLoggerPayload>(std::move(*decoded));
    return payload;
}

void OutsideFileImporters::convertIPadLoggerPayload(
    const IPadLoggerPayload& payload, const std::optional<QString>& videoPath,
    VideoChooser chooser, QObject* context,
    std::function<void(std::optional<AnalysisSnapshot>)> completion)
{
    std::shared_ptr<const ::IPadLoggerPayload> decoded = payload.decoded;
    if (!decoded) {
        std::optional<::IPadLoggerPayload> read = ::IPadLoggerPayload::recognize(payload.data);
        if (read)
            decoded = std::make_shared<const ::IPadLoggerPayload>(std::move(*read));
    }
    if (!decoded) {
        QMetaObject::invokeMethod(
            context, [completion] { completion(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    PersistenceManager::convertIPadLoggerPayload(*decoded, videoPath, chooser, context,
                                                 std::move(completion));
}

void OutsideFileImporters::checkPresentation(const QString& prePath)
{
    const Running running(*this);
    try {
        NACPreImportService::checkPresentation(prePath, running.options());
    } catch (const NACImportError& failure) {
        throw ShellImportError(failure.errorDescription().toStdString());
    }
}

ProductionSnapshot OutsideFileImporters::importPresentation(const QString& prePath,
                                                            const QString& name)
{
    const Running running(*this);
    try {
        return NACPreImportService::importPresentation(prePath, name, running.options());
    } catch (const NACImportError& failure) {
        throw ShellImportError(failure.errorDescription().toStdString());
    }
}

QMap<QString, QString> OutsideFileImporters::indexVideoFiles(const QMap<QString, QString>& filenames,
                                                             const QString& folder)
{
    const Running running(*this);
    return ::indexVideoFiles(filenames, folder, running.cancelled());
}

ProductionSnapshot OutsideFileImporters::importPresentationWithVideos(
    const QString& prePath, const QString& name, const std::optional<QString>& folder)
{
    // One count across both steps: quitting never destroys this object between them.
    const Running running(*this);
    return ShellImporters::importPresentationWithVideos(prePath, name, folder);
}
