#include "DiagramTestFixtures.h"

#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramAnimationExportJob.h"
#include "diagram/playback/PlayDiagramAnimationExporter.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "diagram/playback/PlayDiagramVideoExportSettings.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/VideoWriter.h"
#include "storage/PersistenceManager.h"
#include "support/KilledChild.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <memory>
#include <random>
#include <thread>

namespace {

constexpr double kNormalTransition = 0.65 / 0.375; // 52 frames

struct Probe {
    int frames = -1;
    QString profile;
    QString frameRate;
    QSize size;
    bool hasAudio = false;
};

Probe probe(const QString& path)
{
    ExternalProgram ffprobe(QStringLiteral("ffprobe"));
    const auto result = ffprobe.run(
        {"-v", "error", "-count_frames", "-show_entries",
         "stream=codec_type,profile,width,height,nb_read_frames,r_frame_rate", "-of", "json", path},
        60000);
    EXPECT_TRUE(result.succeeded()) << result.errorText.toStdString();
    Probe probe;
    const QJsonObject root = QJsonDocument::fromJson(result.standardOutput).object();
    for (const QJsonValue& stream : root["streams"].toArray()) {
        if (stream["codec_type"] == "audio") {
            probe.hasAudio = true;
            continue;
        }
        probe.frames = stream["nb_read_frames"].toString().toInt();
        probe.profile = stream["profile"].toString();
        probe.frameRate = stream["r_frame_rate"].toString();
        probe.size = QSize(stream["width"].toInt(), stream["height"].toInt());
    }
    return probe;
}

// Frame n of the video as an image, through the ffmpeg program.
QImage decodedFrame(const QString& video, int n)
{
    const QString png = QFileInfo(video).dir().filePath(QStringLiteral("frame%1.png").arg(n));
    const bool made =
        TestVideos::runFfmpeg({"-v", "error", "-y", "-i", video, "-vf",
                               QStringLiteral("select=eq(n\\,%1)").arg(n), "-vframes", "1", png});
    return made ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
}

double meanDifference(const QImage& a, const QImage& b, const QRect& area)
{
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            ++count;
        }
    }
    return sum / (3.0 * std::max(count, 1));
}

// Frames of noise, which does not compress: a file of them outgrows a size limit within its
// first frames.
PlayDiagramAnimationExporter::FrameRenderer noisyFrames()
{
    auto random = std::make_shared<std::mt19937>(7);
    return [random](const PlaybookDocument&, const Play&, const PlayStep&, const PlayStep&,
                    double) {
        QImage image(640, 360, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = (*random)() | 0xff000000u;
        }
        return image;
    };
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

class AnimationExportTest : public ::testing::Test {
protected:
    QString folder = TestEnvironment::makeTempFolder(QStringLiteral("animation"));
    QString output = folder + QStringLiteral("/jugada.mp4");

    PlayDiagramAnimationRequest request(QList<Play> plays, QSize size = {1280, 720}) const
    {
        PlayDiagramAnimationRequest request;
        request.plays = std::move(plays);
        request.transitionSeconds = kNormalTransition;
        request.outputSize = size;
        request.bitRate = PlayDiagramVideoExportSettings::bitsPerSecond(ExportBitrate::baja);
        request.outputPath = output;
        request.encoderPreset = QStringLiteral("superfast");
        return request;
    }

    QStringList folderFiles() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    void writeOldFile() const
    {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an older export");
    }

    QByteArray outputBytes() const
    {
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST(PlayDiagramAnimationFrames, CountsAndEasing)
{
    using namespace PlayDiagramAnimationExporter;
    const QList<Play> plays{testPlay(1), testPlay(3), testPlay(2)};
    EXPECT_EQ(totalFrameCount(plays, kNormalTransition), 156);
    EXPECT_EQ(totalFrameCount({}, kNormalTransition), 1);
    EXPECT_EQ(totalFrameCount({testPlay(1)}, kNormalTransition), 1);
    EXPECT_EQ(framesPerTransition(0.65 / 0.75), 26);
    EXPECT_EQ(framesPerTransition(0.01), 1);
    EXPECT_EQ(framesPerTransition(std::nan("")), 1);
    EXPECT_EQ(framesPerTransition(1e300), 30 * 3600);
    EXPECT_DOUBLE_EQ(easedProgress(0, 52), 0);
    EXPECT_NEAR(easedProgress(50, 52), std::pow(50 / 51.0, 2) * (3 - 2 * 50 / 51.0), 1e-12);
    EXPECT_NEAR(easedProgress(51, 52), 0.998 * 0.998 * (3 - 2 * 0.998), 1e-12);
    EXPECT_DOUBLE_EQ(easedProgress(0, 1), 0);
    EXPECT_EQ(PlayDiagramVideoExportSettings::videoSize(ExportResolution::original),
              QSize(1080, 1080));
    EXPECT_EQ(PlayDiagramVideoExportSettings::videoSize(ExportResolution::sd), QSize(720, 576));
    EXPECT_EQ(PlayDiagramVideoExportSettings::bitsPerSecond(ExportBitrate::alta), 10'000'000);
}

TEST_F(AnimationExportTest, FramesRateProfileAndProgress)
{
    using namespace PlayDiagramAnimationExporter;
    struct Row {
        QList<Play> plays;
        int frames;
    };
    const Row rows[] = {{{testPlay(2)}, 52},
                        {{testPlay(3), testPlay(1)}, 104},
                        {{testPlay(1), testPlay(3), testPlay(2)}, 156}};
    for (const Row& row : rows) {
        QList<int> reports;
        const auto error = exportAnimation(request(row.plays), [&](int done, int total) {
            EXPECT_EQ(total, row.frames);
            reports.append(done);
        });
        ASSERT_FALSE(error) << error->localizedDescription()->toStdString();
        const Probe video = probe(output);
        EXPECT_EQ(video.frames, row.frames);
        EXPECT_EQ(video.frameRate, QStringLiteral("30/1"));
        EXPECT_EQ(video.profile, QStringLiteral("High"));
        EXPECT_EQ(video.size, QSize(1280, 720));
        EXPECT_FALSE(video.hasAudio);
        EXPECT_EQ(reports.last(), row.frames);
        if (row.frames == 104) {
            EXPECT_EQ(reports, (QList<int>{15, 30, 45, 60, 75, 90, 104}));
        }
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("jugada.mp4")});
    }
}

TEST_F(AnimationExportTest, PixelsOfAFrame)
{
    using namespace PlayDiagramAnimationExporter;
    Play play;
    play.id = testId(900);
    play.name = QStringLiteral("Cuernos");
    PlayStep first = PlayStep::makeEmpty();
    first.players = {testPlayer(1, 0.2, 0.5)};
    first.movements = {testStroke<PlayMovement>(10, 1, {}, {0.8, 0.5})};
    PlayStep second = PlayStep::makeEmpty();
    second.players = {testPlayer(1, 0.8, 0.5)};
    play.steps = {first, second};
    PlayDiagramAnimationRequest job = request({play});
    job.document.showAllPlayerCircles = true;
    job.bitRate = PlayDiagramVideoExportSettings::bitsPerSecond(ExportBitrate::alta);
    ASSERT_FALSE(exportAnimation(job));
    const int n = 30;
    const QImage frame = decodedFrame(output, n);
    ASSERT_EQ(frame.size(), QSize(1280, 720));
    // The square frame is 720 wide in the middle: white bands of 280 on both sides.
    for (const int x : {0, 140, 279, 1001, 1279})
        EXPECT_TRUE(isWhite(frame.pixel(x, 360))) << x;
    EXPECT_FALSE(isWhite(frame.pixel(640, 700)));
    // The name plate: light, with dark text, in the top left corner of the square.
    EXPECT_GT(qGray(frame.pixel(292, 9)), 200);
    int dark = 0;
    for (int x = 290; x < 340; ++x) {
        for (int y = 10; y < 30; ++y)
            dark += qGray(frame.pixel(x, y)) < 80;
    }
    EXPECT_GT(dark, 10);
    // The player is where the eased progress puts him: the expected picture matches there, the
    // picture of the transition's start does not.
    const auto expectedAt = [&](double progress) {
        PlayDiagramExportFrame view;
        view.document = &job.document;
        view.playName = play.name;
        view.step = first;
        view.animationFrame = PlayDiagramAnimationEngine::frame(first, second, progress);
        QImage picture(1280, 720, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(280, 0, 720, 720), view.render());
        return picture;
    };
    const double eased = easedProgress(n, framesPerTransition(kNormalTransition));
    const int x = int(280 + 720 * (0.2 + 0.6 * eased));
    const QRect around(x - 20, 340, 40, 40);
    EXPECT_LT(meanDifference(frame, expectedAt(eased), around), 8);
    EXPECT_GT(meanDifference(frame, expectedAt(0), around),
              2 * meanDifference(frame, expectedAt(eased), around));
}

// The frames are drawn and converted on several threads: the file holds the very bytes of
// drawing each frame in turn with one drawer on one other thread (text is drawn a little
// differently on the main thread) and handing it to the writer, at the size whose picture sits between bars
// (1920 x 1080) and at one where it is scaled (1280 x 720).
TEST_F(AnimationExportTest, WritesTheBytesOfFramesDrawnOneAfterAnother)
{
    using namespace PlayDiagramAnimationExporter;
    const Play play = testPlay(3);
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
        PlayDiagramAnimationRequest job = request({play}, size);
        ASSERT_FALSE(exportAnimation(job));
        const QByteArray exported = outputBytes();

        VideoWriterSettings settings;
        settings.size = size;
        settings.frameRateNumerator = framesPerSecond;
        settings.bitRate = job.bitRate;
        settings.preset = job.encoderPreset;
        settings.background = Qt::white;
        const QString reference = folder + QStringLiteral("/reference.mp4");
        bool written = false;
        std::thread([&] {
            VideoWriter writer(reference, settings);
            if (!writer.open())
                return;
            const int perTransition = framesPerTransition(job.transitionSeconds);
            FrameDrawer drawer;
            for (qsizetype k = 1; k < play.steps.size(); ++k) {
                for (int f = 0; f < perTransition; ++f) {
                    if (!writer.appendFrame(
                            drawer.draw(job.document, job.plays[0], k, f, perTransition)))
                        return;
                }
            }
            written = writer.finish();
        }).join();
        ASSERT_TRUE(written);
        QFile file(reference);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), exported.size()) << size.width();
        EXPECT_TRUE(file.readAll() == exported) << size.width();
        EXPECT_EQ(probe(output).frames, 104);
        file.remove();
    }
}

// The exporter draws frames on several threads at once, each with its own drawer. Every frame
// so drawn has the pixels of the same frame drawn with one drawer on one thread, text included
// (the play's name, the players' labels that change from step to step, text boxes in two faces),
// although Qt draws a text a shade differently once its thread has drawn those glyphs.
TEST(PlayDiagramExportFrameThreads, FramesDrawnOnSeveralThreadsAtOnceEqualThoseDrawnOnOne)
{
    using namespace PlayDiagramAnimationExporter;
    Play play = testPlay(3, QStringLiteral("Cuernos abiertos con bloqueo directo"));
    for (qsizetype s = 0; s < play.steps.size(); ++s) {
        PlayStep& step = play.steps[s];
        for (int p = 2; p <= 5; ++p) {
            PlayPlayer player = testPlayer(p, 0.1 + 0.15 * p, 0.3 + 0.1 * s, true);
            player.label = QString::number(p * 7 + s * 3);
            step.players.append(player);
        }
        PlayTextAnnotation text;
        text.text = QStringLiteral("Pasa y corta\nbloqueo ciego %1").arg(s);
        text.normX = 0.1 + 0.05 * s;
        text.normY = 0.7;
        step.texts = {text};
        text.fontDesign = PlayDiagramFontDesign::serif;
        text.normY = 0.85;
        step.texts.append(text);
    }
    const PlaybookDocument document;
    const int perTransition = framesPerTransition(kNormalTransition);
    const int count = int(play.steps.size() - 1) * perTransition;
    const auto drawInto = [&](std::vector<QImage>& frames, FrameDrawer& drawer, int index) {
        frames[size_t(index)] =
            drawer.draw(document, play, 1 + index / perTransition, index % perTransition,
                        perTransition)
                .copy();
    };
    std::vector<QImage> alone(static_cast<size_t>(count));
    std::thread([&] {
        FrameDrawer drawer;
        for (int i = 0; i < count; ++i)
            drawInto(alone, drawer, i);
    }).join();
    for (const int threadCount : {2, 5}) {
        std::vector<QImage> together(static_cast<size_t>(count));
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t] {
                FrameDrawer drawer;
                for (int i = t; i < count; i += threadCount)
                    drawInto(together, drawer, i);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(together[size_t(i)] == alone[size_t(i)]) << threadCount << " " << i;
    }
}

TEST_F(AnimationExportTest, CancelLeavesTheOlderFile)
{
    using namespace PlayDiagramAnimationExporter;
    writeOldFile();
    std::atomic<bool> cancel{false};
    QList<int> reports;
    const auto error = exportAnimation(
        request({testPlay(4)}),
        [&](int done, int) {
            reports.append(done);
            cancel = true;
        },
        &cancel);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, PlayDiagramExportError::Kind::exportCancelled);
    EXPECT_FALSE(error->localizedDescription());
    EXPECT_EQ(reports, QList<int>{15});
    EXPECT_EQ(outputBytes(), QByteArray("an older export"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("jugada.mp4")});
}

TEST_F(AnimationExportTest, AFrameThatCannotBeDrawnFailsTheExport)
{
    using namespace PlayDiagramAnimationExporter;
    writeOldFile();
    int drawn = 0;
    const FrameRenderer failing = [&](const PlaybookDocument&, const Play&, const PlayStep&,
                                      const PlayStep&, double) {
        return ++drawn == 10 ? QImage() : QImage(1080, 1080, QImage::Format_RGB32);
    };
    const auto error = exportAnimation(request({testPlay(3)}), failing, {}, nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, PlayDiagramExportError::Kind::exportFailed);
    EXPECT_EQ(error->message, kPlayDiagramFrameRenderFailedText);
    EXPECT_EQ(outputBytes(), QByteArray("an older export"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("jugada.mp4")});
}

TEST_F(AnimationExportTest, AFullDiskFailsTheExportAndLeavesTheOlderFile)
{
    using namespace PlayDiagramAnimationExporter;
    writeOldFile();
    const FrameRenderer noisy = noisyFrames();
    PlayDiagramAnimationRequest job = request({testPlay(3)}, QSize(640, 360));
    job.bitRate = PlayDiagramVideoExportSettings::bitsPerSecond(ExportBitrate::alta);
    std::optional<PlayDiagramExportError> error;
    {
        const ScopedFileSizeLimit fullDisk(256 * 1024);
        ASSERT_TRUE(fullDisk.isActive());
        error = exportAnimation(job, noisy, {}, nullptr);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, PlayDiagramExportError::Kind::writeFailed);
    EXPECT_FALSE(error->localizedDescription()->isEmpty());
    EXPECT_EQ(outputBytes(), QByteArray("an older export"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("jugada.mp4")});

    // With room again, the same export goes through.
    EXPECT_FALSE(exportAnimation(request({testPlay(2)}, QSize(640, 360))));
    EXPECT_EQ(probe(output).frames, 52);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("jugada.mp4")});
}

// Killed while the encoder writes, the export leaves its unfinished file beside the chosen one
// only until the next start.
TEST_F(AnimationExportTest, AKillWhileTheEncoderWritesLeavesNothingAfterTheNextStart)
{
    if (!kForkedChildrenMayStartThreads)
        GTEST_SKIP() << "the encoder's threads start in a forked child";
    using namespace PlayDiagramAnimationExporter;
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("store"));
    UserDefaults defaults(root + "/defaults.ini");
    NotificationCenter center;
    const auto start = [&] {
        return std::make_unique<PersistenceManager>(root + "/data", root + "/internal", defaults,
                                                    center);
    };
    auto store = start();
    PlayDiagramAnimationRequest job = request({testPlay(3)}, QSize(640, 360));
    job.bitRate = PlayDiagramVideoExportSettings::bitsPerSecond(ExportBitrate::alta);
    KilledChild child(defaults, [&] {
        dieWritingPast(256 * 1024);
        exportAnimation(job, noisyFrames(), {}, nullptr);
    });
    ASSERT_EQ(child.wait(), SIGXFSZ);
    const QStringList left = folderFiles();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().startsWith(QStringLiteral(".jugada.part-%1-").arg(child.pid())))
        << left.first().toStdString();

    store.reset();
    store = start();

    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_TRUE(QDir(root + "/internal/OutsideTemporaries").isEmpty());
}

TEST_F(AnimationExportTest, BadInputGivesClearErrors)
{
    using namespace PlayDiagramAnimationExporter;
    // Nothing to animate.
    auto error = exportAnimation(request({testPlay(1), testPlay(0)}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, PlayDiagramExportError::Kind::noStepsToExport);
    // A destination whose folder is a file.
    PlayDiagramAnimationRequest nowhere = request({testPlay(2)});
    nowhere.outputPath = output + QStringLiteral("/inside.mp4");
    QFile(output).open(QIODevice::WriteOnly);
    error = exportAnimation(nowhere);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, PlayDiagramExportError::Kind::writeFailed);
    EXPECT_FALSE(error->localizedDescription()->isEmpty());
    // A size without area.
    PlayDiagramAnimationRequest flat = request({testPlay(2)}, QSize(0, 720));
    error = exportAnimation(flat);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, PlayDiagramExportError::Kind::cannotCreateVideo);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("jugada.mp4")});
    // A name of 2,000 characters and a speed that is not a number still export.
    PlayDiagramAnimationRequest odd = request({testPlay(2, QString(2000, QLatin1Char('x')))});
    odd.transitionSeconds = std::nan("");
    odd.outputPath = folder + QStringLiteral("/odd.mp4");
    EXPECT_FALSE(exportAnimation(odd));
    EXPECT_EQ(probe(odd.outputPath).frames, 1);
}

TEST_F(AnimationExportTest, JobReportsOnTheMainThread)
{
    PlayDiagramAnimationExportJob job(request({testPlay(2)}, QSize(1080, 1080)));
    QSignalSpy progress(&job, &PlayDiagramAnimationExportJob::progressChanged);
    QSignalSpy finished(&job, &PlayDiagramAnimationExportJob::finished);
    job.start();
    EXPECT_EQ(job.state(), PlayDiagramAnimationExportJob::State::running);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(job.state(), PlayDiagramAnimationExportJob::State::finished);
    EXPECT_EQ(progress.count(), 4); // 15, 30, 45, 52 of 52
    EXPECT_DOUBLE_EQ(job.progress(), 1.0);
    EXPECT_EQ(probe(output).size, QSize(1080, 1080));
}
