#include "court/roughcut/RoughCutScan.h"
#include "court/roughcut/RoughCutScanJob.h"
#include "platform/Localization.h"
#include "platform/media/FrameSampler.h"

#include "RoughCutVideos.h"
#include "support/CameraShapeVideos.h"
#include "support/NamedPipe.h"
#include "support/QtPrinting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using V11Engine = CourtEnvironmentV11Engine;

const QList<CGPointCodable> wholeFrame{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

RoughCutScanRequest requestFor(const QString& path)
{
    RoughCutScanRequest request;
    request.paintStrokes = {{QUuid::createUuid(), CourtPaintScreenHalf::left, wholeFrame}};
    request.videoPath = path;
    request.preferredStepSeconds = 6.0;
    request.sensitivity = 0.45;
    return request;
}

const RoughCutScanResult& resultOf(const RoughCutScanOutcome& outcome)
{
    static const RoughCutScanResult none;
    if (const auto* failure = std::get_if<RoughCutScanFailure>(&outcome)) {
        ADD_FAILURE() << failure->description().toStdString() << " "
                      << (failure->mediaError ? failure->mediaError->message.toStdString() : "");
        return none;
    }
    return std::get<RoughCutScanResult>(outcome);
}

TEST(RoughCutScan, FindsTheCutsOfTheReferenceMatch)
{
    // Key frames every 2 s, and one key frame a minute (decoded forward to each time).
    for (const int keyInterval : {50, 1500}) {
        const QString path = greyVideo(QStringLiteral("reference-g%1").arg(keyInterval),
                                       referenceMatch(), keyInterval);
        ASSERT_FALSE(path.isEmpty());
        const RoughCutScanOutcome outcome = scanRoughCut(requestFor(path));
        const RoughCutScanResult& result = resultOf(outcome);
        EXPECT_EQ(result.boundariesMs, (QList<qint64>{16000, 40000})) << keyInterval;
        EXPECT_EQ(result.durationMs, 60000);
        const QStringList lines = result.report.split('\n');
        EXPECT_EQ(lines.value(0), "Métricas calculadas solo dentro de la zona marcada (1 "
                                  "trazo(s) a mano).");
        EXPECT_TRUE(lines.value(1).startsWith("Segmentación: paso 8.0 s, 7 muestras,"))
            << lines.value(1).toStdString();
    }
}

TEST(RoughCutScan, ShortVideosAndUnusableFiles)
{
    const QString eight = greyVideo("eight", {{40, 8.0}});
    const RoughCutScanOutcome tooShort = scanRoughCut(requestFor(eight));
    ASSERT_TRUE(std::holds_alternative<RoughCutScanFailure>(tooShort));
    EXPECT_EQ(std::get<RoughCutScanFailure>(tooShort).engineError,
              CourtEnvironmentV11EngineError::assetOpenFailed);

    const RoughCutScanOutcome thirtyOutcome =
        scanRoughCut(requestFor(greyVideo("thirty", {{40, 30}})));
    const RoughCutScanResult& thirty = resultOf(thirtyOutcome);
    EXPECT_TRUE(thirty.boundariesMs.isEmpty());
    EXPECT_EQ(thirty.durationMs, 30000);
    EXPECT_EQ(thirty.report,
              "El vídeo es demasiado corto para segmentar con el paso temporal elegido.");

    const QString folder = TestEnvironment::makeTempFolder("scan");
    const QString text = QDir(folder).filePath("notes.mp4");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video at all");
    file.close();
    NamedPipe pipe(QDir(folder).filePath("pipe.mp4"));
    const QString audio = QDir(folder).filePath("audio.m4a");
    ASSERT_TRUE(TestVideos::runFfmpeg(
        {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "sine=d=20", "-c:a", "aac", audio}));
    const QString truncated = QDir(folder).filePath("truncated.mp4");
    QFile::copy(greyVideo("reference-g50", referenceMatch()), truncated);
    QFile::resize(truncated, QFileInfo(truncated).size() / 3);
    // Each is described to the user by its kind, in the interface's language.
    struct Row {
        QString path;
        MediaErrorKind kind;
        const char* descriptionKey;
    };
    const Row rows[] = {
        {QDir(folder).filePath("absent.mp4"), MediaErrorKind::fileNotFound,
         "court.error.video.no.encontrado"},
        {folder, MediaErrorKind::notReadable, "court.error.video.ilegible"},
        {QDir(folder).filePath("pipe.mp4"), MediaErrorKind::notReadable,
         "court.error.video.ilegible"},
        {text, MediaErrorKind::notAVideo, "court.error.video.sin.imagen"},
        {audio, MediaErrorKind::notAVideo, "court.error.video.sin.imagen"},
        {truncated, MediaErrorKind::damaged, "court.error.video.danado"}};
    for (const Row& row : rows) {
        const RoughCutScanOutcome outcome = scanRoughCut(requestFor(row.path));
        const auto* failure = std::get_if<RoughCutScanFailure>(&outcome);
        ASSERT_TRUE(failure) << row.path.toStdString();
        ASSERT_TRUE(failure->mediaError) << row.path.toStdString();
        EXPECT_EQ(failure->mediaError->kind, row.kind) << row.path.toStdString();
        EXPECT_EQ(failure->description(), localizedAppString(row.descriptionKey))
            << row.path.toStdString();
    }

    RoughCutScanRequest nothing = requestFor(eight);
    nothing.paintStrokes = {{QUuid::createUuid(), CourtPaintScreenHalf::left, {{0, 0}, {1, 1}}}};
    nothing.videoPath = QDir(folder).filePath("absent.mp4");
    const RoughCutScanOutcome refused = scanRoughCut(nothing);
    EXPECT_EQ(std::get<RoughCutScanFailure>(refused).engineError,
              CourtEnvironmentV11EngineError::noRegionsForRoughScan);
}

TEST(RoughCutScan, ADamagedStretchSkipsOnlyItsFrames)
{
    const QString folder = TestEnvironment::makeTempFolder("damaged");
    const QString path = QDir(folder).filePath("damaged.mp4");
    ASSERT_TRUE(QFile::copy(greyVideo("reference-g50", referenceMatch()), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size * 45 / 100);
    file.write(QByteArray(int(size / 10), '\xff'));
    file.close();

    const RoughCutSchedule schedule = V11Engine::roughCutSampleTimes(60, 6);
    const auto masks = V11Engine::buildZoneMasks({}, requestFor(path).paintStrokes, 160, 90);
    const auto sampled = sampleZoneMeanSeries(path, schedule, V11Engine::samplingMasks(masks));
    ASSERT_TRUE(std::holds_alternative<QList<RoughCutLumaSample>>(sampled));
    const auto& samples = std::get<QList<RoughCutLumaSample>>(sampled);
    ASSERT_GE(samples.size(), 5);
    // The frames after the damage are still measured.
    EXPECT_DOUBLE_EQ(samples.last().timeSec, 52);
    EXPECT_NEAR(samples.last().means.at(CourtPaintScreenHalf::center), 40, 3);
}

TEST(RoughCutSampleSeries, AFailedFrameIsSkippedNotTheRest)
{
    RoughCutSchedule schedule;
    for (int i = 0; i < 40; ++i)
        schedule.times.append(4 + 8.0 * i);
    schedule.stepSeconds = 8;
    const QList<RoughCutSamplingMask> masks{
        {CourtPaintScreenHalf::center, RoughCutMask(160 * 90, true)}};
    QImage grey(160, 90, QImage::Format_RGB32);
    grey.fill(QColor(100, 100, 100));
    const MediaError broken{MediaErrorKind::decodeFailed, QStringLiteral("broken frame")};
    const auto run = [&](const std::function<bool(int)>& fails) {
        RoughCutSampleSeries series(schedule, masks);
        for (int i = 0; i < 40; ++i) {
            FrameSampleOutcome outcome;
            outcome.position = i;
            if (fails(i))
                outcome.error = broken;
            else
                outcome.sample = FrameSample{schedule.times[i], schedule.times[i], grey};
            series.add(outcome);
        }
        return series.result();
    };
    // The tenth fails: the 39 others remain, without error.
    const auto tenth = run([](int i) { return i == 9; });
    ASSERT_TRUE(std::holds_alternative<QList<RoughCutLumaSample>>(tenth));
    const auto& samples = std::get<QList<RoughCutLumaSample>>(tenth);
    EXPECT_EQ(samples.size(), 39);
    EXPECT_DOUBLE_EQ(samples.last().timeSec, 4 + 8.0 * 39);
    EXPECT_NEAR(samples[0].means.at(CourtPaintScreenHalf::center), 100, 0.01);
    // Five or fewer left and a failure: the failure.
    const auto most = run([](int i) { return i >= 5; });
    ASSERT_TRUE(std::holds_alternative<RoughCutScanFailure>(most));
    EXPECT_EQ(std::get<RoughCutScanFailure>(most).mediaError->message, "broken frame");
    // Six left: the samples.
    EXPECT_TRUE(
        std::holds_alternative<QList<RoughCutLumaSample>>(run([](int i) { return i >= 6; })));
    // A frame that cannot be measured counts as failed.
    RoughCutSampleSeries undrawable(schedule, masks);
    FrameSampleOutcome empty;
    empty.sample = FrameSample{};
    undrawable.add(empty);
    EXPECT_EQ(std::get<RoughCutScanFailure>(undrawable.result()).engineError,
              CourtEnvironmentV11EngineError::assetOpenFailed);
}

TEST(RoughCutScan, CameraShapesGiveEveryFrame)
{
    const RoughCutSchedule schedule{{0.3, 0.9, 1.5}, 0.6};
    const QList<RoughCutSamplingMask> masks{
        {CourtPaintScreenHalf::center, RoughCutMask(160 * 90, true)}};
    for (const CameraShape& shape : CameraShapeVideos::shapes()) {
        const auto sampled = sampleZoneMeanSeries(shape.path(), schedule, masks);
        ASSERT_TRUE(std::holds_alternative<QList<RoughCutLumaSample>>(sampled)) << shape.name;
        EXPECT_EQ(std::get<QList<RoughCutLumaSample>>(sampled).size(), 3) << shape.name;
    }
}

TEST(RoughCutScanJob, DeliversOnTheMainThreadAndCancelsWhenDestroyed)
{
    const QString path = greyVideo("reference-g50", referenceMatch());
    RoughCutScanJob job(requestFor(path));
    std::optional<RoughCutScanOutcome> delivered;
    QObject::connect(&job, &RoughCutScanJob::finished, [&](const RoughCutScanOutcome& outcome) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        delivered = outcome;
    });
    job.start();
    EXPECT_TRUE(job.isRunning());
    QElapsedTimer clock;
    clock.start();
    while (!delivered && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(delivered);
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(resultOf(*delivered).boundariesMs, (QList<qint64>{16000, 40000}));

    bool late = false;
    {
        auto* dropped = new RoughCutScanJob(requestFor(path));
        QObject::connect(dropped, &RoughCutScanJob::finished, [&] { late = true; });
        dropped->start();
        delete dropped; // cancels and joins
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(late);
}

} // namespace
