#include "export/ClipsExportRunController.h"

#include "export/ExportFiles.h"
#include "export/ExportWorkerThread.h"
#include "export/ProductionItemTitles.h"
#include "export/ProductionStaticSlideExporter.h"
#include "platform/Localization.h"
#include "platform/MainThreadHandOff.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <memory>
#include <optional>

namespace {

// What a worker needs of the slides: their content, looked up on the main thread beforehand.
using SlideContents = QHash<QUuid, ProductionStaticSlideContent>;

// One slide written to its file and checked; its length when kept. No file is left otherwise.
std::optional<qint64> writeSlideFile(const SlideContents& slides, const ProductionItem& item,
                                     const QString& outputPath, ExportResolution resolution,
                                     ExportBitrate bitrate, SlideDiagramAnimationWriter* writer,
                                     const ExportCancellation* cancellation)
{
    removeItemQuietly(outputPath);
    const auto content = slides.constFind(item.id);
    if (content == slides.constEnd())
        return std::nullopt;
    ProductionStaticSlideExportSettings settings;
    settings.outputPath = outputPath;
    settings.resolution = resolution;
    settings.bitrate = bitrate;
    settings.renderSize = slideRenderSize(resolution);
    const ProductionStaticSlideExportOutcome outcome = writeStaticSlide(
        *content, settings, writer, cancellation ? cancellation->flag() : nullptr, {});
    if (outcome.status != ProductionStaticSlideExportOutcome::Status::finished) {
        removeItemQuietly(outputPath);
        return std::nullopt;
    }
    if (!verifyExportedDuration(outputPath, outcome.durationMs))
        return std::nullopt;
    return outcome.durationMs;
}

// An item's title as the production shows it: the file names and the results use it.
std::function<QString(const ProductionItem&, const std::optional<Mark>&)>
itemTitleRule(const QList<Category>& categories)
{
    return [categories](const ProductionItem& item, const std::optional<Mark>& mark) {
        return productionItemDisplayTitle(item, mark, categories,
                                          item.kind == ProductionItemKind::clip
                                              ? QStringLiteral("Clip")
                                              : QStringLiteral("Video externo"));
    };
}

QList<ExportRelinkRequest> withoutRepeatedMedia(const QList<ExportRelinkRequest>& requests)
{
    QList<ExportRelinkRequest> once;
    QSet<QUuid> seen;
    for (const ExportRelinkRequest& request : requests) {
        if (!seen.contains(request.mediaId)) {
            seen.insert(request.mediaId);
            once << request;
        }
    }
    return once;
}

} // namespace

ClipsExportRunTimings& clipsExportRunTimings()
{
    static ClipsExportRunTimings timings;
    return timings;
}

ClipsExportRunController::ClipsExportRunController(ClipsExportSheetModel& model, AppState& store,
                                                   PersistenceManager& persistence,
                                                   ClipsExportRunServices services,
                                                   QObject* parent)
    : QObject(parent), m_model(model), m_store(store), m_persistence(persistence),
      m_services(services)
{
    m_startPause.setSingleShot(true);
    connect(&m_startPause, &QTimer::timeout, this, &ClipsExportRunController::beginMode);
    // Quitting stops a run, so the application does not wait for it to write every item.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (m_running)
            requestCancellation();
    });
    connect(&m_creep, &QTimer::timeout, this, [this] {
        m_model.update([](ClipsExportSheetState& state) {
            state.exportProgress = creptMontageProgress(state.exportProgress);
        });
    });
}

ClipsExportRunController::~ClipsExportRunController()
{
    if (m_session)
        m_session->cancel();
}

void ClipsExportRunController::startExport()
{
    if (m_running)
        return;
    const ClipsExportSheetState& state = m_model.state();
    if (!state.exportDestinationURL) {
        m_model.update([](ClipsExportSheetState& s) {
            s.exportStatusMessage =
                localizedAppString(QStringLiteral("production.selecciona.una.carpeta.antes.de.exportar"));
        });
        return;
    }
    if (m_model.inputs().list.items.isEmpty()) {
        m_model.update([](ClipsExportSheetState& s) {
            s.exportStatusMessage =
                localizedAppString(QStringLiteral("production.no.hay.clips.para.exportar"));
        });
        return;
    }
    if (m_model.inputs().onBeginExport)
        m_model.inputs().onBeginExport();
    m_running = true;
    m_session = std::make_shared<ExportCancellation>();
    m_model.setActiveExportSession(m_session);
    m_model.update([](ClipsExportSheetState& s) {
        s.exportProgressVisible = true;
        s.exportStatusMessage.reset();
        s.exportProgressCaption = localizedAppString(s.exportMode == ExportMode::montage
                                                         ? QStringLiteral("production.preparando.montaje")
                                                         : QStringLiteral("production.preparando.clips"));
        s.exportProgress = 0.0;
        s.exportCompletionURL.reset();
        s.exportInProgress = true;
        s.exportCancellationRequested = false;
        s.exportOutcome.reset();
    });
    m_startPause.start(clipsExportRunTimings().startPauseMs);
}

void ClipsExportRunController::requestCancellation()
{
    m_model.update([](ClipsExportSheetState& s) { s.exportCancellationRequested = true; });
    if (const ExportCancellationPtr& session = m_model.activeExportSession())
        session->cancel();
}

ItemExportContext ClipsExportRunController::makeContext() const
{
    const ClipsExportSheetState& state = m_model.state();
    ItemExportContext context;
    context.options.mode = state.exportMode;
    context.options.resolution = state.exportResolution;
    context.options.bitrate = state.exportBitrate;
    context.options.mute = state.exportMute;
    context.options.style = m_store.overlayStyleSettings();
    context.overlayImages = m_services.overlayImages;
    context.cancellation = m_model.activeExportSession();
    context.overlayTexts = [categories = m_model.inputs().categories,
                            descriptors = m_model.inputs().descriptors,
                            state](const ProductionItem& item, const std::optional<Mark>& mark) {
        return clipsExportOverlayTexts(item, mark, categories, descriptors, state);
    };
    // The older edit files are read here, on the main thread, for the items that may need one.
    auto legacy = std::make_shared<QHash<QUuid, DetailedEditConfig>>();
    for (const ProductionItem& item : m_model.inputs().list.items) {
        if (item.kind != ProductionItemKind::clip || item.detailedEdit)
            continue;
        if (const auto edit = m_persistence.loadLegacyDetailedEdit(item.id))
            legacy->insert(item.id, *edit);
    }
    context.legacyDetailedEdit = [legacy](const QUuid& id) -> std::optional<DetailedEditConfig> {
        if (const auto it = legacy->constFind(id); it != legacy->constEnd())
            return *it;
        return std::nullopt;
    };
    return context;
}

void ClipsExportRunController::beginMode()
{
    if (m_model.state().exportMode == ExportMode::montage)
        runMontageMode();
    else
        runClipsMode();
}

void ClipsExportRunController::setProgress(double value)
{
    if (!m_running)
        return;
    m_model.update([value](ClipsExportSheetState& s) { s.exportProgress = value; });
}

void ClipsExportRunController::setJoining(bool joining)
{
    if (joining && m_running)
        m_creep.start(clipsExportRunTimings().progressCreepIntervalMs);
    else
        m_creep.stop();
}

namespace {

// The slides' contents for a worker, looked up on the main thread.
std::shared_ptr<SlideContents> slideContentsFor(const QList<ProductionItem>& items,
                                                PersistenceManager& persistence)
{
    auto slides = std::make_shared<SlideContents>();
    for (const ProductionItem& item : items) {
        if (item.kind != ProductionItemKind::clip)
            slides->insert(item.id, prepareStaticSlideContent(item, persistence));
    }
    return slides;
}

} // namespace

std::function<std::optional<qint64>(const ProductionItem&, const QString&, int)>
ClipsExportRunController::slideWriter() const
{
    const auto slides = slideContentsFor(m_model.inputs().list.items, m_persistence);
    const ExportResolution resolution = m_model.state().exportResolution;
    const ExportBitrate bitrate = m_model.state().exportBitrate;
    const ExportCancellationPtr cancellation = m_session;
    const std::shared_ptr<SlideDiagramAnimationWriter> writer = slideDiagramAnimationWriter();
    return [slides, resolution, bitrate, writer, cancellation](const ProductionItem& item,
                                                               const QString& path, int) {
        return writeSlideFile(*slides, item, path, resolution, bitrate, writer.get(),
                              cancellation.get());
    };
}

std::function<void(double)>
ClipsExportRunController::progressOnMainThread(QPointer<ClipsExportRunController> self)
{
    return [self](double value) {
        handOffToMainThread([self, value] {
            if (self)
                self->setProgress(value);
        });
    };
}

void ClipsExportRunController::runClipsMode()
{
    const ClipsExportSheetInputs& inputs = m_model.inputs();
    const ClipsExportSheetState& state = m_model.state();
    if (!state.exportDestinationURL) {
        endRun(ExportRunOutcome::nothingExported,
               localizedAppString("production.export.no.se.pudo.exportar.ningun.clip"),
               state.exportProgress, std::nullopt, {});
        return;
    }
    auto input = std::make_shared<ClipsExportRunInput>();
    input->items = inputs.list.items;
    input->destinationFolder = *state.exportDestinationURL;
    input->sources =
        clipExportSourcesFromStore(m_store, inputs.marks, inputs.mediaItems, inputs.currentMedia);
    input->context = makeContext();
    input->itemTitle = itemTitleRule(inputs.categories);
    input->exportSlide = [writeSlide = slideWriter()](const ProductionItem& item,
                                                      const QString& path, int number) {
        return writeSlide(item, path, number).has_value();
    };
    QPointer<ClipsExportRunController> self(this);
    startExportWorkerThread([input, self] {
        const ClipsExportRunResult result = runClipsExport(*input, progressOnMainThread(self));
        handOffToMainThread([self, result] {
            if (!self)
                return;
            const bool cancelled = result.outcome == ExportRunOutcome::cancelled;
            const bool failed = result.outcome == ExportRunOutcome::nothingExported ||
                                result.outcome == ExportRunOutcome::failed;
            std::optional<double> progress = self->m_model.state().exportProgress;
            if (!cancelled && !failed)
                progress = 1.0;
            self->endRun(result.outcome, clipsExportStatusMessage(result), progress,
                         result.completionFolder, result.relinkRequests);
        });
    });
}

void ClipsExportRunController::runMontageMode()
{
    const ClipsExportSheetInputs& inputs = m_model.inputs();
    const ClipsExportSheetState& state = m_model.state();
    auto input = std::make_shared<MontageExportRunInput>();
    input->listName = inputs.list.name;
    input->items = inputs.list.items;
    input->destinationFolder = state.exportDestinationURL;
    input->sources =
        clipExportSourcesFromStore(m_store, inputs.marks, inputs.mediaItems, inputs.currentMedia);
    input->context = makeContext();
    input->includeOverlayText = includesOverlayText(state);
    input->itemTitle = itemTitleRule(inputs.categories);
    input->temporaryRoot = m_services.temporaryRoot;
    input->exportSlide = slideWriter();
    QPointer<ClipsExportRunController> self(this);
    startExportWorkerThread([input, self] {
        MontageExportRunCallbacks callbacks;
        callbacks.progress = progressOnMainThread(self);
        callbacks.joining = [self](bool joining) {
            handOffToMainThread([self, joining] {
                if (self)
                    self->setJoining(joining);
            });
        };
        const MontageExportRunResult result = runMontageExport(*input, callbacks);
        handOffToMainThread([self, result] {
            if (!self)
                return;
            self->endRun(result.outcome, result.statusMessage, result.progress,
                         result.completionFile, result.relinkRequests);
        });
    });
}

void ClipsExportRunController::endRun(ExportRunOutcome outcome, const QString& message,
                                      std::optional<double> progress,
                                      const std::optional<QString>& completion,
                                      const QList<ExportRelinkRequest>& relinkRequests)
{
    m_creep.stop();
    m_running = false;
    m_session.reset();
    m_model.setActiveExportSession(nullptr);
    m_model.update([&](ClipsExportSheetState& s) {
        s.exportInProgress = false;
        s.exportOutcome = outcome;
        s.exportStatusMessage = message;
        s.exportProgress = progress;
        s.exportCompletionURL = outcome == ExportRunOutcome::cancelled ? std::nullopt : completion;
    });
    // Relinking is offered once the run is over, once per video.
    if (const auto& relink = m_model.inputs().onVideoNeedsRelinking) {
        for (const ExportRelinkRequest& request : withoutRepeatedMedia(relinkRequests))
            relink(request.mediaId, request.videoFilename, request.originalPath);
    }
    emit runEnded();
}
