// What the user waits for around slides: a 30-second still slide written as video (against the
// writer encoding the same frame alone), the title-card sheet opening over five 20-megapixel
// photos, and a keystroke in the diagram sheet's name filter over 4,000 plays.

#include "export/ProductionStaticSlideExportJob.h"
#include "export/SlideImageLoading.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/VideoWriter.h"
#include "platform/media/YuvPictureConversion.h"
#include "production/slides/ProductionDiagramSlideSheet.h"
#include "production/slides/ProductionTitleCardCanvasView.h"
#include "production/slides/ProductionTitleCardSheet.h"
#include "production/slides/SlidePlayFilterPanel.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

struct StoreFixture {
    QTemporaryDir folder;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;

    StoreFixture()
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            folder.filePath("data"), folder.filePath("internal"), *defaults, notifications);
    }
};

ProductionItem thirtySecondCard()
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.kind = ProductionItemKind::titleCard;
    item.staticDurationMs = 30000;
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("Defensa en zona 2-3");
    card.subtitle = QStringLiteral("Jornada 12");
    card.backgroundColorHex = QStringLiteral("#12305A");
    item.titleCardConfig = card;
    return item;
}

// The whole slide as the montage asks for it: drawn, then 900 frames encoded on a worker while
// the main thread waits for the job's end.
void BM_StillSlideJob900Frames(benchmark::State& state)
{
    StoreFixture fixture;
    const QString output = fixture.folder.filePath("slide.mp4");
    for (auto _ : state) {
        ProductionStaticSlideExportSettings settings;
        settings.outputPath = output;
        settings.resolution = ExportResolution::fullHD;
        settings.renderSize = slideRenderSize(ExportResolution::fullHD);
        ProductionStaticSlideExportJob job(thirtySecondCard(), settings, *fixture.store);
        QEventLoop loop;
        QObject::connect(&job, &ProductionStaticSlideExportJob::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        if (job.state() != ProductionStaticSlideExportJob::State::finished)
            state.SkipWithError("slide export failed");
    }
}
BENCHMARK(BM_StillSlideJob900Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The writer alone: the job's own picture of the card (drawn as the job draws it), converted
// once, handed over 900 times with the same settings.
void BM_WriterAlone900Frames(benchmark::State& state)
{
    StoreFixture fixture;
    const ProductionStaticSlideContent content =
        prepareStaticSlideContent(thirtySecondCard(), *fixture.store);
    const StaticSlidePicture picture =
        renderStaticSlidePicture(content, slideRenderSize(ExportResolution::fullHD));
    if (picture.image.isNull()) {
        state.SkipWithError("the card was not drawn");
        return;
    }
    const QImage& frame = picture.image;
    for (auto _ : state) {
        VideoWriterSettings settings;
        settings.size = frame.size();
        settings.frameRateNumerator = kSlideFramesPerSecond;
        settings.bitRate = slideAverageBitRate(ExportBitrate::media);
        settings.preset = QStringLiteral("medium");
        settings.expectedFrameCount = 900;
        settings.background = picture.background;
        VideoWriter writer(fixture.folder.filePath("alone.mp4"), settings);
        if (!writer.open()) {
            state.SkipWithError("writer did not open");
            break;
        }
        const FrameHandle converted = yuvFrameOfPicture(frame, frame.size(), picture.background);
        for (int i = 0; i < 900; ++i)
            writer.appendVideoFrame(converted.get());
        writer.finish();
    }
}
BENCHMARK(BM_WriterAlone900Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The title-card sheet shown over a card with five 20-megapixel photos: until it is on screen,
// and until every photo is drawn.
void BM_TitleCardSheetOpensWithFiveLargePhotos(benchmark::State& state)
{
    QTemporaryDir folder;
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("Portada");
    card.addTextLayer(QStringLiteral("Portada"));
    for (int i = 0; i < 5; ++i) {
        QImage photo(5472, 3648, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 60, 200, 200));
        const QString path = folder.filePath(QStringLiteral("foto%1.jpg").arg(i));
        photo.save(path, "JPEG", 90);
        card.addImportedImageLayer(QUrl::fromLocalFile(path), QByteArray(),
                                   QStringLiteral("foto%1.jpg").arg(i));
    }
    double allPicturesMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SlideImageCache::shared().clear();
        ProductionTitleCardConfig edited = card;
        double seconds = 3;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        ProductionTitleCardSheet sheet(UiBinding<ProductionTitleCardConfig>::of(edited),
                                       UiBinding<double>::of(seconds), true, {}, {});
        sheet.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        QElapsedTimer waited;
        waited.start();
        while (sheet.canvas()->importedImages().size() < 5 && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        allPicturesMs += timer.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    state.counters["allPicturesMs"] = allPicturesMs / double(state.iterations());
}
BENCHMARK(BM_TitleCardSheetOpensWithFiveLargePhotos)->Unit(benchmark::kMillisecond)->Iterations(5);

// One keystroke in the name filter of the diagram sheet over 4,000 plays in 20 playbooks.
void BM_DiagramSheetNameKeystroke(benchmark::State& state)
{
    StoreFixture fixture;
    PlaybookDocument library = fixture.store->defaultPlaybookLibrary();
    for (int book = 0; book < 20; ++book) {
        PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Playbook %1").arg(book));
        PlaybookExportChapter chapter;
        chapter.id = QUuid::createUuid();
        chapter.name = QStringLiteral("Capítulo");
        for (int i = 0; i < 200; ++i) {
            Play play;
            play.id = QUuid::createUuid();
            play.name = QStringLiteral("Jugada %1-%2").arg(book).arg(i);
            play.season = QStringLiteral("202%1").arg(i % 4);
            play.team = QStringLiteral("Equipo %1").arg(i % 5);
            play.steps = {PlayStep::makeEmpty(), PlayStep::makeEmpty()};
            library.plays.append(play);
            chapter.references.append({QUuid::createUuid(), play.id});
        }
        document.exportOutline.chapters = {chapter};
        fixture.store->savePlaybook(document);
    }
    fixture.store->savePlaybook(library);
    PlayLibraryMetadataCatalog metadata(*fixture.defaults, *fixture.store);
    std::optional<QUuid> playbookId, playId;
    ProductionDiagramMode mode = ProductionDiagramMode::staticFrame;
    int step = 0;
    double seconds = 3, speed = 0.375;
    ProductionDiagramSlideSheet sheet(
        false,
        {UiBinding<std::optional<QUuid>>::of(playbookId), UiBinding<std::optional<QUuid>>::of(playId),
         UiBinding<ProductionDiagramMode>::of(mode), UiBinding<int>::of(step),
         UiBinding<double>::of(seconds), UiBinding<double>::of(speed)},
        {}, {}, metadata, *fixture.store);
    sheet.show();
    QCoreApplication::processEvents();
    QLineEdit* field = sheet.filterPanel()->nameField();
    int keystrokes = 0;
    for (auto _ : state) {
        // Typing "1", then deleting it: each keystroke refreshes the sheet.
        if (keystrokes % 2 == 0)
            field->insert(QStringLiteral("1"));
        else
            field->backspace();
        QCoreApplication::processEvents();
        ++keystrokes;
    }
}
BENCHMARK(BM_DiagramSheetNameKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
