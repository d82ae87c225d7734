// Slides written as video, per kind, over the real store and the real encoder in a temporary
// folder: frame counts and sizes as ffprobe reads them, grabbed frames, failures and cancelling.

#include "app/AppSlideDiagramPlugIns.h"
#include "export/ProductionStaticSlideExportJob.h"
#include "export/SlideRenderers.h"
#include "export/ProductionStaticSlideExporter.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/FrameGrabber.h"
#include "storage/PersistenceManager.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ProbedSlideVideo {
    int frameCount = -1;
    QSize size;
    QString codec;
    QString profile;
};

ProbedSlideVideo probeSlideVideo(const QString& path)
{
    ExternalProgram ffprobe(QStringLiteral("ffprobe"));
    const ExternalProgramResult result = ffprobe.run(
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
         QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name,profile,width,height,nb_read_frames"),
         QStringLiteral("-of"), QStringLiteral("json"), path},
        60000);
    EXPECT_TRUE(result.succeeded()) << result.errorText.toStdString();
    ProbedSlideVideo video;
    const QJsonObject root = QJsonDocument::fromJson(result.standardOutput).object();
    for (const QJsonValue& stream : root[QStringLiteral("streams")].toArray()) {
        if (stream[QStringLiteral("codec_type")] != QStringLiteral("video"))
            continue;
        video.frameCount = stream[QStringLiteral("nb_read_frames")].toString().toInt();
        video.size = QSize(stream[QStringLiteral("width")].toInt(),
                           stream[QStringLiteral("height")].toInt());
        video.codec = stream[QStringLiteral("codec_name")].toString();
        video.profile = stream[QStringLiteral("profile")].toString();
    }
    return video;
}

bool isNear(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The application's animation writer, recording what it was asked.
class RecordingAnimationWriter final : public SlideDiagramAnimationWriter {
public:
    SlideDiagramAnimationResult write(const SlideDiagramAnimationRequest& request,
                                      const std::atomic<bool>* cancel,
                                      const std::function<void(double)>& progress) override
    {
        requests.append(request);
        return real.write(request, cancel, progress);
    }
    QList<SlideDiagramAnimationRequest> requests;
    PlayDiagramSlideAnimationWriter real;
};

class SlideVideoExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("slides"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        // The play-name plate of the diagram exports, as the application plugs it in.
        installSlideDiagramPlugIns();
    }

    void TearDown() override
    {
        setSlideDiagramAnimationWriter(nullptr);
        setSlideDiagramNameLabelPainter({});
    }

    QString output(const QString& name = QStringLiteral("slide.mp4")) const
    {
        return QDir(root).filePath(name);
    }

    ProductionStaticSlideExportSettings settings(ExportResolution resolution,
                                                 const QString& path) const
    {
        ProductionStaticSlideExportSettings result;
        result.outputPath = path;
        result.resolution = resolution;
        result.renderSize = slideRenderSize(resolution);
        result.encoderPreset = QStringLiteral("ultrafast");
        return result;
    }

    ProductionStaticSlideExportOutcome write(const ProductionItem& item,
                                             const ProductionStaticSlideExportSettings& s,
                                             const std::atomic<bool>* cancel = nullptr)
    {
        const ProductionStaticSlideContent content = prepareStaticSlideContent(item, *store);
        return writeStaticSlide(content, s, &animationWriter, cancel, {});
    }

    QString writeImage(const QString& name, QSize size, const QColor& colour) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(root).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static ProductionItem titleCardItem(std::optional<qint64> durationMs)
    {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.kind = ProductionItemKind::titleCard;
        item.staticDurationMs = durationMs;
        ProductionTitleCardConfig card;
        card.title = QStringLiteral("ATAQUE");
        card.backgroundColorHex = QStringLiteral("#0000FF");
        item.titleCardConfig = card;
        return item;
    }

    ProductionItem stillImageItem(const QString& path)
    {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.kind = ProductionItemKind::staticImage;
        item.staticImageURL = QUrl::fromLocalFile(path);
        item.staticDurationMs = 1000;
        return item;
    }

    // A playbook of one play with `steps` empty steps, saved in the store.
    ProductionItem diagramItem(int steps, ProductionDiagramMode mode)
    {
        PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Sistemas"));
        Play play;
        play.id = QUuid::createUuid();
        play.name = QStringLiteral("Cuernos");
        for (int i = 0; i < steps; ++i)
            play.steps.append(PlayStep::makeEmpty());
        document.plays = {play};
        store->savePlaybook(document);
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.kind = ProductionItemKind::diagram;
        item.diagramPlaybookId = document.id;
        item.diagramPlayId = play.id;
        item.diagramMode = mode;
        item.staticDurationMs = 1000;
        return item;
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    RecordingAnimationWriter animationWriter;
};

TEST(SlideVideoNumbers, FrameCountsAndDurationsAreHeld)
{
    struct Row {
        std::optional<qint64> durationMs;
        int frames;
        qint64 reported;
    };
    for (const Row& row : {Row{std::nullopt, 90, 3000}, Row{1050, 32, 1050}, Row{1000, 30, 1000},
                           Row{500, 30, 1000}, Row{0, 30, 1000}, Row{-5, 30, 1000},
                           Row{60000, 900, 30000}, Row{std::numeric_limits<qint64>::max(), 900, 30000},
                           Row{1016, 30, 1016}, Row{1017, 31, 1017}}) {
        EXPECT_EQ(staticSlideFrameCount(row.durationMs), row.frames)
            << row.durationMs.value_or(-1);
        EXPECT_EQ(staticSlideDurationMs(row.durationMs), row.reported);
    }
    EXPECT_EQ(slideAverageBitRate(ExportBitrate::baja), 2'000'000);
    EXPECT_EQ(slideAverageBitRate(ExportBitrate::media), 5'000'000);
    EXPECT_EQ(slideAverageBitRate(ExportBitrate::alta), 10'000'000);
}

TEST(SlideVideoNumbers, AnimatedLengthsFollowTheSpeed)
{
    Play play;
    play.steps = {PlayStep::makeEmpty()};
    EXPECT_EQ(animatedDiagramSlideDurationMs(play, 0.375), 3000);
    play.steps.append(PlayStep::makeEmpty());
    play.steps.append(PlayStep::makeEmpty());
    // Two transitions of 0.65 / 0.375 s.
    EXPECT_EQ(animatedDiagramSlideDurationMs(play, 0.375), 3467);
    EXPECT_EQ(animatedDiagramSlideDurationMs(play, 10.0), 1733);
    EXPECT_EQ(animatedDiagramSlideDurationMs(play, 0.0), 6933);
    EXPECT_EQ(animatedDiagramSlideDurationMs(play, std::nan("")), 6933);
    EXPECT_EQ(slideDiagramFramesPerTransition(0.65 / 0.375), 52);
    EXPECT_EQ(slideDiagramFramesPerTransition(0.0), 1);
}

struct FrameCountCase {
    const char* name;
    std::optional<qint64> durationMs;
    int frames;
};

void PrintTo(const FrameCountCase& row, std::ostream* out)
{
    *out << row.name;
}

class SlideVideoFrameCounts : public SlideVideoExport,
                              public ::testing::WithParamInterface<FrameCountCase> {};

TEST_P(SlideVideoFrameCounts, WritesTheFramesOfItsDuration)
{
    const FrameCountCase& row = GetParam();
    const auto outcome =
        write(titleCardItem(row.durationMs), settings(ExportResolution::sd, output()));
    ASSERT_EQ(outcome.status, ProductionStaticSlideExportOutcome::Status::finished)
        << outcome.errorDescription().toStdString();
    EXPECT_EQ(probeSlideVideo(output()).frameCount, row.frames);
}

INSTANTIATE_TEST_SUITE_P(Durations, SlideVideoFrameCounts,
                         ::testing::Values(FrameCountCase{"none", std::nullopt, 90},
                                           FrameCountCase{"ms1050", 1050, 32},
                                           FrameCountCase{"tooShort", 200, 30},
                                           FrameCountCase{"tooLong", 120000, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    ExportResolution resolution;
    QSize still;
    QSize animated;
};

void PrintTo(const SizeCase& row, std::ostream* out)
{
    *out << row.name;
}

class SlideVideoSizes : public SlideVideoExport, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SlideVideoSizes, FollowTheResolution)
{
    const SizeCase& row = GetParam();
    ASSERT_EQ(write(titleCardItem(1000), settings(row.resolution, output("card.mp4"))).status,
              ProductionStaticSlideExportOutcome::Status::finished);
    const ProbedSlideVideo card = probeSlideVideo(output("card.mp4"));
    EXPECT_EQ(card.size, row.still);
    EXPECT_EQ(card.codec, QStringLiteral("h264"));

    const auto outcome = write(diagramItem(2, ProductionDiagramMode::animation),
                               settings(row.resolution, output("anim.mp4")));
    ASSERT_EQ(outcome.status, ProductionStaticSlideExportOutcome::Status::finished)
        << outcome.errorDescription().toStdString();
    ASSERT_EQ(animationWriter.requests.size(), 1);
    EXPECT_EQ(animationWriter.requests.first().outputSize, row.animated);
    const ProbedSlideVideo animated = probeSlideVideo(output("anim.mp4"));
    EXPECT_EQ(animated.size, row.animated);
    // One transition at the normal speed.
    EXPECT_EQ(animated.frameCount, 52);
    EXPECT_EQ(outcome.durationMs, 1733);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, SlideVideoSizes,
    ::testing::Values(SizeCase{"original", ExportResolution::original, {1920, 1080}, {1080, 1080}},
                      SizeCase{"hd", ExportResolution::hd, {1280, 720}, {1280, 720}},
                      SizeCase{"sd", ExportResolution::sd, {720, 576}, {720, 576}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlideVideoExport, EncodesInTheHighProfile)
{
    // The application's preset: the fastest one leaves out what makes the profile High.
    ProductionStaticSlideExportSettings s = settings(ExportResolution::sd, output());
    s.encoderPreset = ProductionStaticSlideExportSettings().encoderPreset;
    ASSERT_EQ(write(titleCardItem(1000), s).status,
              ProductionStaticSlideExportOutcome::Status::finished);
    EXPECT_EQ(probeSlideVideo(output()).profile, QStringLiteral("High"));
}

// What the frames show: the card's text on its colour, a picture fitted on black, a diagram step
// on white from x = 420.
TEST_F(SlideVideoExport, GrabbedFramesShowTheSlide)
{
    const auto s = settings(ExportResolution::fullHD, output("card.mp4"));
    ASSERT_EQ(write(titleCardItem(1000), s).status,
              ProductionStaticSlideExportOutcome::Status::finished);
    const QImage card = FrameGrabber(output("card.mp4")).grab(0.5);
    ASSERT_EQ(card.size(), QSize(1920, 1080));
    EXPECT_TRUE(isNear(card.pixelColor(20, 20), Qt::blue));
    int light = 0;
    for (int x = 0; x < 1920; x += 2) {
        for (int y = 300; y < 800; y += 2)
            light += card.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    }
    EXPECT_GT(light, 200) << "no title text";

    // A 1000 x 1000 picture fitted into 1920 x 1080: 1080 high, from x = 420.
    const QString red = writeImage(QStringLiteral("rojo.png"), {1000, 1000}, Qt::red);
    ASSERT_EQ(write(stillImageItem(red), settings(ExportResolution::fullHD, output("img.mp4")))
                  .status,
              ProductionStaticSlideExportOutcome::Status::finished);
    const QImage image = FrameGrabber(output("img.mp4")).grab(0.5);
    EXPECT_TRUE(isNear(image.pixelColor(200, 540), Qt::black));
    EXPECT_TRUE(isNear(image.pixelColor(440, 540), Qt::red));
    EXPECT_TRUE(isNear(image.pixelColor(1480, 540), Qt::red));
    EXPECT_TRUE(isNear(image.pixelColor(1700, 540), Qt::black));

    const auto diagram = write(diagramItem(3, ProductionDiagramMode::staticFrame),
                               settings(ExportResolution::fullHD, output("diag.mp4")));
    ASSERT_EQ(diagram.status, ProductionStaticSlideExportOutcome::Status::finished)
        << diagram.errorDescription().toStdString();
    EXPECT_EQ(diagram.durationMs, 1000);
    const QImage still = FrameGrabber(output("diag.mp4")).grab(0.5);
    // White bars, the court's lines only inside 420...1500.
    for (int x : {10, 200, 410, 1510, 1900})
        EXPECT_TRUE(isNear(still.pixelColor(x, 540), Qt::white)) << x;
    int dark = 0;
    for (int x = 420; x < 1500; x += 2) {
        for (int y = 0; y < 1080; y += 4)
            dark += still.pixelColor(x, y).lightness() < 160 ? 1 : 0;
    }
    EXPECT_GT(dark, 100) << "no court drawn";
}

struct FailureCase {
    const char* name;
    std::function<ProductionItem(SlideVideoExport&)> item;
    ProductionStaticSlideExportError::Kind kind;
};

void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.name;
}

class SlideVideoFailures : public SlideVideoExport,
                           public ::testing::WithParamInterface<FailureCase> {
public:
    ProductionItem still(const QString& path) { return stillImageItem(path); }
    ProductionItem diagram(int steps) { return diagramItem(steps, ProductionDiagramMode::staticFrame); }
    QString folder() const { return root; }
    PersistenceManager& persistence() { return *store; }
};

// Each failure leaves no file and says what went wrong.
TEST_P(SlideVideoFailures, FailWithTheirErrorAndLeaveNoFile)
{
    const FailureCase& row = GetParam();
    const ProductionItem item = row.item(*this);
    const auto outcome = write(item, settings(ExportResolution::sd, output()));
    EXPECT_EQ(outcome.status, ProductionStaticSlideExportOutcome::Status::failed);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, row.kind);
    EXPECT_FALSE(outcome.errorDescription().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(output()));
    EXPECT_EQ(QDir(root).entryList({QStringLiteral("*.mp4*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

using ErrorKind = ProductionStaticSlideExportError::Kind;

INSTANTIATE_TEST_SUITE_P(
    Items, SlideVideoFailures,
    ::testing::Values(
        FailureCase{"clip",
                    [](SlideVideoExport&) {
                        ProductionItem item;
                        item.kind = ProductionItemKind::clip;
                        return item;
                    },
                    ErrorKind::unsupportedKind},
        FailureCase{"stillWithoutURL",
                    [](SlideVideoExport& test) {
                        ProductionItem item = static_cast<SlideVideoFailures&>(test).still("x");
                        item.staticImageURL = std::nullopt;
                        return item;
                    },
                    ErrorKind::missingContent},
        FailureCase{"stillMissing",
                    [](SlideVideoExport& test) {
                        auto& t = static_cast<SlideVideoFailures&>(test);
                        return t.still(t.folder() + QStringLiteral("/borrada.png"));
                    },
                    ErrorKind::missingContent},
        FailureCase{"stillUnreadable",
                    [](SlideVideoExport& test) {
                        auto& t = static_cast<SlideVideoFailures&>(test);
                        const QString path = t.folder() + QStringLiteral("/rota.jpg");
                        QFile file(path);
                        file.open(QIODevice::WriteOnly);
                        file.write("\xff\xd8\xff garbage");
                        return t.still(path);
                    },
                    ErrorKind::missingContent},
        FailureCase{"titleCardPictureMissing",
                    [](SlideVideoExport& test) {
                        auto& t = static_cast<SlideVideoFailures&>(test);
                        ProductionItem item;
                        item.id = QUuid::createUuid();
                        item.kind = ProductionItemKind::titleCard;
                        ProductionTitleCardConfig card;
                        card.title = QStringLiteral("Portada");
                        card.addTextLayer(QStringLiteral("Portada"));
                        card.addImportedImageLayer(
                            QUrl::fromLocalFile(t.folder() + QStringLiteral("/no.png")),
                            QByteArray(), QStringLiteral("no.png"));
                        item.titleCardConfig = card;
                        return item;
                    },
                    ErrorKind::missingContent},
        FailureCase{"playWithoutSteps",
                    [](SlideVideoExport& test) {
                        return static_cast<SlideVideoFailures&>(test).diagram(0);
                    },
                    ErrorKind::missingContent},
        FailureCase{"deletedPlaybook",
                    [](SlideVideoExport& test) {
                        auto& t = static_cast<SlideVideoFailures&>(test);
                        ProductionItem item = t.diagram(2);
                        t.persistence().deletePlaybook(*item.diagramPlaybookId);
                        return item;
                    },
                    ErrorKind::missingContent}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the diagram exports' writer an animated diagram is not written: its export fails and
// leaves no file.
TEST_F(SlideVideoExport, AnAnimationWithoutTheWriterFailsAndLeavesNoFile)
{
    const ProductionStaticSlideContent content =
        prepareStaticSlideContent(diagramItem(2, ProductionDiagramMode::animation), *store);
    const auto outcome =
        writeStaticSlide(content, settings(ExportResolution::sd, output()), nullptr, nullptr, {});
    EXPECT_EQ(outcome.status, ProductionStaticSlideExportOutcome::Status::failed);
    EXPECT_FALSE(outcome.errorDescription().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(output()));
}

// An animation of a play with a single step is written as its still step.
TEST_F(SlideVideoExport, AnimationOfOneStepIsWrittenAsAStill)
{
    const auto outcome = write(diagramItem(1, ProductionDiagramMode::animation),
                               settings(ExportResolution::sd, output()));
    ASSERT_EQ(outcome.status, ProductionStaticSlideExportOutcome::Status::finished);
    EXPECT_TRUE(animationWriter.requests.isEmpty());
    EXPECT_EQ(outcome.durationMs, 1000);
    EXPECT_EQ(probeSlideVideo(output()).frameCount, 30);
}

// The job draws and encodes away from the main thread, reports progress and its end there, and a
// cancelled job leaves no file.
TEST_F(SlideVideoExport, JobFinishesOrCancelsWithoutALeftover)
{
    {
        ProductionStaticSlideExportJob job(titleCardItem(1000),
                                           settings(ExportResolution::sd, output("done.mp4")),
                                           *store);
        QSignalSpy finished(&job, &ProductionStaticSlideExportJob::finished);
        QSignalSpy progress(&job, &ProductionStaticSlideExportJob::progressChanged);
        job.start();
        EXPECT_EQ(job.state(), ProductionStaticSlideExportJob::State::running);
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_EQ(job.state(), ProductionStaticSlideExportJob::State::finished);
        EXPECT_EQ(job.outcome().durationMs, 1000);
        EXPECT_FALSE(progress.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(output("done.mp4")));
    }
    ProductionStaticSlideExportJob job(titleCardItem(30000),
                                       settings(ExportResolution::fullHD, output("stop.mp4")),
                                       *store);
    QSignalSpy finished(&job, &ProductionStaticSlideExportJob::finished);
    job.start();
    job.cancel();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(job.state(), ProductionStaticSlideExportJob::State::cancelled);
    EXPECT_EQ(QDir(root).entryList({QStringLiteral("stop*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// Cancelling while frames are written stops at the next frame.
TEST_F(SlideVideoExport, CancelInTheMiddleLeavesNoFile)
{
    std::atomic<bool> cancel{false};
    const ProductionStaticSlideContent content =
        prepareStaticSlideContent(titleCardItem(30000), *store);
    int calls = 0;
    const auto outcome = writeStaticSlide(content, settings(ExportResolution::sd, output()),
                                          &animationWriter, &cancel, [&](double fraction) {
                                              if (++calls == 10)
                                                  cancel = true;
                                              EXPECT_LE(fraction, 1.0);
                                          });
    EXPECT_EQ(outcome.status, ProductionStaticSlideExportOutcome::Status::cancelled);
    EXPECT_FALSE(QFileInfo::exists(output()));
    EXPECT_EQ(QDir(root).entryList({QStringLiteral("*.mp4*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

} // namespace
