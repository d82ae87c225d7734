#include "app/ContentController.h"

#include "app/ContentControllerFailureTitles.h"
#include "app/Prompter.h"
#include "app/ShellImporters.h"
#include "platform/DiagnosticLog.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

bool ContentController::completeXMLImport(const std::optional<Media>& media, const QString& xmlPath)
{
    // Whatever the outcome, the chosen XML file is forgotten last.
    const auto finish = qScopeGuard([this] { m_selectedXMLFile.reset(); });
    if (!media) {
        diagnosticLog(QStringLiteral("⚠️ No se pudo cargar el video"));
        return false;
    }
    const std::optional<BasketballCourtRegulation> regulation = askCourtRegulation();
    if (!regulation)
        return false;
    ShellImporters::XmlImport imported;
    try {
        imported = m_services.importers->importInstanceXml(xmlPath, *media, *regulation);
    } catch (const std::exception& failure) {
        const QString cause = localizedErrorDescription(failure);
        diagnosticLog(QStringLiteral("⚠️ Error importando desde XML: ") + cause);
        // The coach chose a video and the court rules for this import: the failure is shown.
        postFailure(kAnalysisTitle, QFileInfo(xmlPath).fileName(), cause);
        return false;
    }
    AnalysisSnapshot& snapshot = imported.snapshot;
    snapshot.xmlFileType = imported.detectedFileType.value_or(InstanceXMLFileType::actions);
    store().upsertAnalysisSnapshot(snapshot);
    persistence().saveAnalysis(snapshot, snapshot.xmlFileType);
    diagnosticLog(QStringLiteral("✅ Análisis importado desde XML: %1 marcas, %2 categorías, %3 "
                                 "descriptores")
                      .arg(snapshot.marks.size())
                      .arg(snapshot.categories.size())
                      .arg(snapshot.descriptors.size()));
    // Told once the analysis is saved, before the marking screen shows marks it cannot play.
    reportMarksPastVideoEnd(snapshot);
    requestAnalysisOpen(snapshot.media.id, true);
    return true;
}

void ContentController::reportMarksPastVideoEnd(const AnalysisSnapshot& snapshot)
{
    const qint64 durationMs = snapshot.media.durationMs;
    if (durationMs <= 0)
        return; // a length not known: nothing to compare with
    const auto pastEnd = std::count_if(snapshot.marks.begin(), snapshot.marks.end(),
                                       [durationMs](const Mark& mark) {
                                           return std::min(mark.tInMs, mark.tOutMs) >= durationMs;
                                       });
    if (pastEnd == 0)
        return;
    PromptRequest request;
    request.style = PromptRequest::Style::warning;
    request.messageText = localizedAppString("app.marcas.tras.el.final.del.video");
    request.informativeText =
        localizedAppFormat(QStringLiteral("app.marcas.tras.el.final.del.video.detalle.fmt"),
                           {qint64(pastEnd), qint64(snapshot.marks.size())});
    request.buttons = {localizedAppString("app.aceptar")};
    request.cancelButton = 0;
    m_services.prompter->ask(request);
}

void ContentController::importSelectedCVFile()
{
    if (!m_selectedCVFile)
        return;
    const QString path = *m_selectedCVFile;
    const auto finish = qScopeGuard([this] { m_selectedCVFile.reset(); });
    const QString displayName = QFileInfo(path).fileName();
    QString error;
    const std::optional<QByteArray> data = readDocumentFile(path, &error);
    if (!data) {
        diagnosticLog(QStringLiteral("⚠️ Error leyendo Chalkvane: ") + error);
        postFailure(kAnalysisTitle, displayName, error);
        return;
    }
    // Known before the coach is asked for a video.
    if (!isChalkvaneData(*data, displayName))
        return;
    const std::optional<QString> video =
        chooseVideoForAnalysis(m_services.importers->chalkvaneVideoFilename(*data));
    if (!video)
        return;
    const QByteArray bytes = *data;
    loadChosenVideo(*video, [this, bytes, displayName](const std::optional<Media>& media) {
        return importSiblingData(media, bytes, std::nullopt, true, true, displayName);
    });
}

bool ContentController::isChalkvaneData(const QByteArray& data, const QString& displayName)
{
    if (m_services.importers->chalkvanePayloadKind(data) !=
        ShellImporters::ChalkvanePayloadKind::ownAnalysisDocument)
        return true;
    postFailure(kAnalysisTitle, displayName,
                localizedAppString(QStringLiteral("app.no.es.archivo.chalkvane")));
    return false;
}

bool ContentController::importSiblingData(const std::optional<Media>& media, const QByteArray& data,
                                          const std::optional<QString>& newVideoFilename,
                                          bool openAfterwards, bool useDefaultPlacement,
                                          const QString& displayName)
{
    if (!media) {
        diagnosticLog(QStringLiteral("⚠️ No se pudo cargar el video"));
        return false;
    }
    AnalysisSnapshot snapshot;
    try {
        snapshot = m_services.importers->importChalkvaneAnalysis(data, *media);
    } catch (const std::exception& failure) {
        postFailure(kAnalysisTitle, displayName, localizedErrorDescription(failure));
        return false;
    }
    if (newVideoFilename)
        snapshot = m_services.importers->rebaseSnapshotOnNewMedia(snapshot, *newVideoFilename);
    store().upsertAnalysisSnapshot(snapshot);
    persistence().saveAnalysis(snapshot, std::nullopt);
    if (openAfterwards)
        requestAnalysisOpen(snapshot.media.id, useDefaultPlacement);
    diagnosticLog(QStringLiteral("✅ Análisis Chalkvane importado: %1 marcas, %2 categorías")
                      .arg(snapshot.marks.size())
                      .arg(snapshot.categories.size()));
    return true;
}

void ContentController::importAnalysisData(const QByteArray& data, const QString& fileName,
                                           bool openAfterwards, bool useDefaultPlacement)
{
    if (PersistenceManager::isIPadLoggerPayloadData(data)) {
        importIPadLoggerData(data, fileName, openAfterwards);
        return;
    }
    VideoBookmarkResolver::Result result;
    try {
        result = persistence().decodeAnalysisPayload(data, fileName);
    } catch (const std::exception& decodingFailure) {
        switch (m_services.importers->chalkvanePayloadKind(data)) {
        case ShellImporters::ChalkvanePayloadKind::ownAnalysisDocument:
            postFailure(kAnalysisTitle, fileName, localizedErrorDescription(decodingFailure));
            return;
        case ShellImporters::ChalkvanePayloadKind::legacyMarkFile:
        case ShellImporters::ChalkvanePayloadKind::partialSnapshot:
            break;
        }
        const std::optional<QString> video =
            chooseVideoForAnalysis(m_services.importers->chalkvaneVideoFilename(data));
        if (!video)
            return;
        loadChosenVideo(*video, [this, data, fileName, openAfterwards,
                                 useDefaultPlacement](const std::optional<Media>& media) {
            return importSiblingData(media, data, std::nullopt, openAfterwards, useDefaultPlacement,
                                     fileName);
        });
        return;
    }
    const AnalysisSnapshot& snapshot = result.snapshot;
    store().upsertAnalysisSnapshot(snapshot);
    if (result.needsRelink)
        store().setMissingVideosRelinkNonce(QUuid::createUuid());
    if (openAfterwards) {
        const bool untouched = snapshot.marks.isEmpty() && !snapshot.markingState;
        requestAnalysisOpen(snapshot.media.id, useDefaultPlacement || untouched);
    }
}

void ContentController::importIPadLoggerData(const QByteArray& data, const QString& fileName,
                                             bool openAfterwards)
{
    diagnosticLog(QStringLiteral("📱 Detectado formato iPad Logger"));
    const std::optional<ShellImporters::IPadLoggerPayload> payload =
        m_services.importers->decodeIPadLoggerPayload(data);
    if (!payload) {
        postFailure(kAnalysisTitle, fileName,
                    localizedAppString(QStringLiteral("app.formato.ipad.no.valido")));
        return;
    }
    continueIPadLoggerImport(*payload, chooseVideoForAnalysis(payload->videoFilename),
                             openAfterwards);
}

void ContentController::continueIPadLoggerImport(const ShellImporters::IPadLoggerPayload& payload,
                                                 const std::optional<QString>& videoPath,
                                                 bool openAfterwards)
{
    std::weak_ptr<bool> alive = m_alive;
    m_services.importers->convertIPadLoggerPayload(
        payload, videoPath,
        [this](const std::optional<QString>& suggestion) {
            return chooseVideoForAnalysis(suggestion);
        },
        this,
        [this, alive, openAfterwards](std::optional<AnalysisSnapshot> snapshot) {
            if (alive.expired() || !*alive.lock())
                return;
            if (!snapshot) {
                diagnosticLog(QStringLiteral("⚠️ No se pudo convertir el análisis del iPad"));
                return;
            }
            store().upsertAnalysisSnapshot(*snapshot);
            // Written like the other imports: an import left unedited must not be lost at quit.
            persistence().saveAnalysis(*snapshot, std::nullopt);
            if (openAfterwards)
                requestAnalysisOpen(snapshot->media.id, true);
        });
}
