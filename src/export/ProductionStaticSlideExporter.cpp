#include "export/ProductionStaticSlideExporter.h"

#include "export/SlideFrameEncoding.h"
#include "export/SlideRenderers.h"
#include "model/ProductionItemSlides.h"
#include "export/TitleCardRenderer.h"
#include "model/PlaybookExportResolution.h"
#include "platform/Localization.h"
#include "platform/media/VideoWriter.h"
#include "storage/OutsideTemporaries.h"
#include "storage/PersistenceManager.h"
#include "ui/BrandingViews.h"

#include <algorithm>
#include <cmath>

namespace {

using ErrorKind = ProductionStaticSlideExportError::Kind;
using Outcome = ProductionStaticSlideExportOutcome;

constexpr int kReferenceHeight = 1080;

Outcome failedWith(const ProductionStaticSlideExportError& error)
{
    Outcome outcome;
    outcome.status = Outcome::Status::failed;
    outcome.error = error;
    return outcome;
}

Outcome cancelledOutcome()
{
    Outcome outcome;
    outcome.status = Outcome::Status::cancelled;
    return outcome;
}

std::optional<QImage> teamCrest()
{
    const QuillmereCrestImages& sources = quillmereCrestImages();
    if (sources.storedCrest) {
        if (auto crest = sources.storedCrest(); crest && !crest->isNull())
            return crest;
    }
    if (sources.defaultCrest) {
        if (auto crest = sources.defaultCrest(); crest && !crest->isNull())
            return crest;
    }
    return quillmereDrawnLogo();
}

bool usesAnimatedPath(const ProductionStaticSlideContent& content)
{
    const ProductionItem& item = content.item;
    return item.diagramMode == ProductionDiagramMode::animation && content.diagram &&
           content.diagram->second.steps.size() >= 2 && item.diagramPlayId.has_value();
}

StaticSlidePicture titleCardPicture(const ProductionStaticSlideContent& content, QSize size)
{
    StaticSlidePicture picture;
    TitleCardRenderer renderer(content.titleCard, ProductionStaticSlideLayout::projection,
                               double(size.height()) / kReferenceHeight);
    // The pictures are read before the card is drawn: no missing picture is burnt in.
    const QHash<QUuid, QImage> images = loadTitleCardImages(content.titleCardImages, {});
    for (const ProductionTitleCardLayer& layer : renderer.layers()) {
        if (layer.kind == ProductionTitleCardLayerKind::importedImage &&
            !images.contains(layer.id)) {
            picture.error = ProductionStaticSlideExportError::of(ErrorKind::missingContent);
            return picture;
        }
    }
    renderer.setImportedImages(images);
    renderer.setCrest(content.crest);
    picture.image = renderer.render(size);
    return picture;
}

StaticSlidePicture stillImagePicture(const ProductionStaticSlideContent& content, QSize size)
{
    StaticSlidePicture picture;
    if (!content.item.staticImageURL || !content.staticImagePath) {
        picture.error = ProductionStaticSlideExportError::of(ErrorKind::missingContent);
        return picture;
    }
    const auto image = SlideImageCache::shared().image(*content.staticImagePath);
    if (!image) {
        // An unreadable file is no black slide.
        picture.error = ProductionStaticSlideExportError::of(ErrorKind::missingContent);
        return picture;
    }
    picture.image = composeSlideExportFrame(*image, size, Qt::black);
    return picture;
}

StaticSlidePicture diagramStillPicture(const ProductionStaticSlideContent& content, QSize size)
{
    StaticSlidePicture picture;
    picture.background = Qt::white;
    if (!content.diagram || content.diagram->second.steps.isEmpty()) {
        picture.error = ProductionStaticSlideExportError::of(ErrorKind::missingContent);
        return picture;
    }
    const auto& [document, play] = *content.diagram;
    const QImage still = renderSlideDiagramExportStill(
        document, play.name, diagramSlideStillStep(play, content.item.diagramStepIndex));
    picture.image = still.isNull() ? QImage() : composeSlideExportFrame(still, size, Qt::white);
    return picture;
}

Outcome writeStill(const ProductionStaticSlideContent& content,
                   const ProductionStaticSlideExportSettings& settings,
                   const std::atomic<bool>* cancel, const std::function<void(double)>& progress)
{
    const QSize size = settings.renderSize;
    if (size.width() < 2 || size.height() < 2)
        return failedWith(ProductionStaticSlideExportError::of(ErrorKind::cannotCreateVideo));
    const StaticSlidePicture picture = renderStaticSlidePicture(content, size);
    if (picture.error)
        return failedWith(*picture.error);
    if (picture.image.isNull())
        return failedWith(ProductionStaticSlideExportError::of(ErrorKind::cannotCreateVideo));
    if (cancel && cancel->load())
        return cancelledOutcome();
    const int frames = staticSlideFrameCount(content.item.staticDurationMs);
    VideoWriterSettings writerSettings;
    writerSettings.size = size;
    writerSettings.frameRateNumerator = kSlideFramesPerSecond;
    writerSettings.bitRate = slideAverageBitRate(settings.bitrate);
    writerSettings.preset = settings.encoderPreset;
    writerSettings.background = picture.background;
    writerSettings.expectedFrameCount = frames;
    // Removed at the next start when a kill stops the write.
    const TemporaryFileBeside unfinished(settings.outputPath);
    writerSettings.temporaryPath = unfinished.path();
    VideoWriter writer(settings.outputPath, writerSettings);
    // The writer keeps even sizes; the picture is made to its size once.
    const QImage frame = picture.image.size() == writer.frameSize()
                             ? picture.image
                             : composeSlideExportFrame(picture.image, writer.frameSize(),
                                                       picture.background);
    if (!writer.open()) {
        if (writer.state() == VideoWriter::State::cancelled)
            return cancelledOutcome();
        return failedWith(ProductionStaticSlideExportError::of(ErrorKind::cannotCreateVideo));
    }
    const bool appended =
        appendRepeatedSlideFrame(writer, frame, frames, cancel, [&](int framesWritten) {
            if (progress)
                progress(double(framesWritten) / frames);
        });
    if (!appended) {
        if (writer.state() == VideoWriter::State::cancelled)
            return cancelledOutcome();
        return failedWith(ProductionStaticSlideExportError::writeFailed(kSlideFrameWriteFailedText));
    }
    if (cancel && cancel->load())
        writer.cancel();
    if (!writer.finish()) {
        if (writer.state() == VideoWriter::State::cancelled)
            return cancelledOutcome();
        return failedWith(ProductionStaticSlideExportError::writeFailed(kSlideEncodingFailedText));
    }
    Outcome outcome;
    outcome.durationMs = staticSlideDurationMs(content.item.staticDurationMs);
    return outcome;
}

} // namespace

QString ProductionStaticSlideExportError::errorDescription() const
{
    switch (kind) {
    case Kind::writeFailed:
        return isLocalizationKey(text) ? localizedAppString(text) : text;
    case Kind::unsupportedKind:
        return localizedAppString(QStringLiteral("production.tipo.elemento.no.exportable"));
    case Kind::missingContent:
        return localizedAppString(QStringLiteral("production.faltan.datos.para.exportar"));
    case Kind::cannotCreateVideo:
        return localizedAppString(QStringLiteral("diagram.no.se.pudo.crear.el.archivo.de.video"));
    }
    return QString();
}

QString ProductionStaticSlideExportOutcome::errorDescription() const
{
    if (error)
        return error->errorDescription();
    return otherErrorDescription;
}

int64_t slideAverageBitRate(ExportBitrate bitrate)
{
    switch (bitrate) {
    case ExportBitrate::baja:
        return 2'000'000;
    case ExportBitrate::media:
        return 5'000'000;
    case ExportBitrate::alta:
        return 10'000'000;
    }
    return 5'000'000;
}

QSize slideRenderSize(ExportResolution resolution)
{
    switch (resolution) {
    case ExportResolution::original:
    case ExportResolution::fullHD:
        return {1920, 1080};
    case ExportResolution::hd:
        return {1280, 720};
    case ExportResolution::sd:
        return {720, 576};
    }
    return {1920, 1080};
}

QSize slideAnimationOutputSize(ExportResolution resolution)
{
    if (resolution == ExportResolution::original)
        return {kSlideDiagramExportSide, kSlideDiagramExportSide};
    return slideRenderSize(resolution);
}

qint64 staticSlideDurationMs(std::optional<qint64> staticDurationMs)
{
    if (!staticDurationMs)
        return kSlideDefaultDurationMs;
    return std::clamp(*staticDurationMs, kSlideMinDurationMs, kSlideMaxDurationMs);
}

int staticSlideFrameCount(std::optional<qint64> staticDurationMs)
{
    if (!staticDurationMs)
        return int(kSlideDefaultDurationMs / 1000 * kSlideFramesPerSecond);
    const double frames =
        std::floor(double(staticSlideDurationMs(staticDurationMs)) / 1000.0 * kSlideFramesPerSecond +
                   0.5);
    return std::max(int(frames), 1);
}

ProductionStaticSlideContent prepareStaticSlideContent(const ProductionItem& item,
                                                       PersistenceManager& store)
{
    ProductionStaticSlideContent content;
    content.item = item;
    switch (item.kind) {
    case ProductionItemKind::clip:
        break;
    case ProductionItemKind::titleCard: {
        content.titleCard = resolvedTitleCardConfig(item);
        // The renderer derives the same layers from the same card.
        content.titleCardImages = TitleCardImagePlan::of(
            content.titleCard,
            TitleCardRenderer(content.titleCard, ProductionStaticSlideLayout::projection).layers());
        content.crest = teamCrest();
        break;
    }
    case ProductionItemKind::staticImage:
        if (item.staticImageURL && item.staticImageURL->isLocalFile())
            content.staticImagePath = item.staticImageURL->toLocalFile();
        break;
    case ProductionItemKind::diagram:
        content.diagram = loadDiagramSlideContent(item, store);
        if (usesAnimatedPath(content)) {
            content.animatedPlays = playsOfExportItems(
                content.diagram->first, std::nullopt,
                PlayDiagramExportScope::play(*item.diagramPlayId), store.playSearch());
        }
        break;
    }
    return content;
}

StaticSlidePicture renderStaticSlidePicture(const ProductionStaticSlideContent& content,
                                            QSize renderSize)
{
    switch (content.item.kind) {
    case ProductionItemKind::clip: {
        StaticSlidePicture picture;
        picture.error = ProductionStaticSlideExportError::of(ErrorKind::unsupportedKind);
        return picture;
    }
    case ProductionItemKind::titleCard:
        return titleCardPicture(content, renderSize);
    case ProductionItemKind::staticImage:
        return stillImagePicture(content, renderSize);
    case ProductionItemKind::diagram:
        return diagramStillPicture(content, renderSize);
    }
    return {};
}

ProductionStaticSlideExportOutcome
writeStaticSlide(const ProductionStaticSlideContent& content,
                 const ProductionStaticSlideExportSettings& settings,
                 SlideDiagramAnimationWriter* animationWriter, const std::atomic<bool>* cancel,
                 const std::function<void(double)>& progress)
{
    if (content.item.kind == ProductionItemKind::clip)
        return failedWith(ProductionStaticSlideExportError::of(ErrorKind::unsupportedKind));
    if (content.item.kind == ProductionItemKind::diagram && usesAnimatedPath(content)) {
        if (!animationWriter) {
            Outcome outcome;
            outcome.status = Outcome::Status::failed;
            outcome.otherErrorDescription = kSlideEncodingFailedText;
            return outcome;
        }
        const double speed = content.item.diagramPlaybackSpeed.value_or(kDiagramSlideNormalSpeed);
        SlideDiagramAnimationRequest request;
        request.plays = content.animatedPlays;
        request.document = content.diagram->first;
        request.transitionSeconds = diagramSlideTransitionSeconds(speed);
        request.outputSize = slideAnimationOutputSize(settings.resolution);
        request.bitRate = slideAverageBitRate(settings.bitrate);
        request.outputPath = settings.outputPath;
        request.encoderPreset = settings.encoderPreset;
        const SlideDiagramAnimationResult result = animationWriter->write(request, cancel, progress);
        using Status = SlideDiagramAnimationResult::Status;
        switch (result.status) {
        case Status::written: {
            Outcome outcome;
            outcome.durationMs = animatedDiagramSlideDurationMs(content.diagram->second, speed);
            return outcome;
        }
        case Status::cancelled:
            return cancelledOutcome();
        case Status::failed: {
            Outcome outcome;
            outcome.status = Outcome::Status::failed;
            outcome.otherErrorDescription = result.errorDescription.isEmpty()
                                                ? kSlideEncodingFailedText
                                                : result.errorDescription;
            return outcome;
        }
        case Status::noStepsToExport:
            break; // written as a still of its step
        }
    }
    return writeStill(content, settings, cancel, progress);
}
