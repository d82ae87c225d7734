#include "export/MontageConcatenation.h"
#include "export/ExportOptions.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegRunner.h"
#include "export/VideoExportJob.h"
#include "platform/media/FrameGrabber.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

class MontageConcatenationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe())
            GTEST_SKIP() << "no ffprobe";
        folder = TestEnvironment::makeTempFolder();
    }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    // A piece as the montage writes it: the source range at 320 x 240 and 30 fps.
    QString piece(const QString& name, const TestVideoSpec& spec, qint64 startMs, qint64 endMs,
                  QSize size = {320, 240}, const char* preset = "ultrafast")
    {
        ExportTimeline timeline;
        timeline.sourcePath = TestVideos::path(spec);
        timeline.includeAudio = true;
        timeline.appendPlay(startMs, endMs, 1.0, timelineTicksFromMs(endMs - startMs));
        ExportVideoFormat format;
        format.renderSize = size;
        format.framesPerSecond = 30;
        format.preset = preset;
        VideoExportJob job({timeline, path(name), format});
        EXPECT_TRUE(job.run());
        return path(name);
    }

    // Sources of 3 s, with a sound track and without.
    static std::pair<TestVideoSpec, TestVideoSpec> soundingAndSilent()
    {
        TestVideoSpec sounding;
        sounding.durationSeconds = 3;
        sounding.withAudio = true;
        TestVideoSpec silent = sounding;
        silent.withAudio = false;
        return {sounding, silent};
    }

    static std::optional<double> streamSeconds(const QString& file, const char* stream)
    {
        const std::optional<QString> text = runProcessCapturingOutput(
            *locateFFprobe(), {"-v", "error", "-select_streams", stream, "-show_entries",
                               "stream=duration", "-of", "csv=p=0", file});
        return text ? parseProbeSeconds(*text) : std::nullopt;
    }

    // The file's picture and sound both last `seconds`, to a frame at 30 fps.
    static void expectPictureAndSoundLast(const QString& file, double seconds)
    {
        const std::optional<double> video = streamSeconds(file, "v:0");
        const std::optional<double> audio = streamSeconds(file, "a:0");
        ASSERT_TRUE(video && audio);
        EXPECT_NEAR(*video, seconds, 1.0 / 30);
        EXPECT_NEAR(*audio, seconds, 1.0 / 30);
    }

    // The sizes of the file's picture packets, in file order.
    static QStringList videoPacketSizes(const QString& file)
    {
        const std::optional<QString> text = runProcessCapturingOutput(
            *locateFFprobe(), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                               "packet=size", "-of", "csv=p=0", file});
        return text ? text->split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }

    QString folder;
};

TEST_F(MontageConcatenationTest, JoinsPiecesWithTheirSoundOrSilence)
{
    const auto [sounding, silent] = soundingAndSilent();
    const QStringList pieces = {piece("a.mp4", sounding, 0, 1000),
                                piece("b.mp4", silent, 2000, 3000),
                                piece("c.mp4", sounding, 1000, 1500)};
    const QString output = path("montage.mp4");
    ASSERT_TRUE(concatenateMontageFiles(pieces, output, true, {320, 240}));

    const std::optional<qint64> frames = ffprobeCountVideoFrames(output);
    ASSERT_TRUE(frames);
    EXPECT_EQ(*frames, 30 + 30 + 15);
    expectPictureAndSoundLast(output, 2.5);
    // Each piece's frames follow on (25 fps counters of the source ranges).
    FrameGrabber grabber(output);
    const QList<QPair<double, int>> expected = {{0.001, 0}, {0.99, 24},  {1.001, 50},
                                                {1.99, 74}, {2.001, 25}, {2.49, 36}};
    for (const auto& [seconds, counter] : expected)
        EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(seconds)), counter) << seconds;
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.mp4", "b.mp4", "c.mp4", "montage.mp4"}));
}

// The copy-only join puts the pictures of pieces of one setting into the output as they are,
// with each piece's sound or silence as long as its picture. Pieces it cannot copy (another
// size, another encoder setting, one piece alone) are left to another join: nothing is written
// and an older output stays.
TEST_F(MontageConcatenationTest, TheCopyOnlyJoinCopiesPiecesOfOneSettingAndLeavesTheOthers)
{
    const auto [sounding, silent] = soundingAndSilent();
    const QString first = piece("a.mp4", sounding, 0, 1000);
    const QString second = piece("b.mp4", silent, 2000, 3000);
    const QString output = path("joined.mp4");
    ASSERT_EQ(concatenateMatchingFiles({first, second}, output, true, {320, 240}),
              CopyJoinResult::joined);
    EXPECT_EQ(videoPacketSizes(output), videoPacketSizes(first) + videoPacketSizes(second));
    expectPictureAndSoundLast(output, 2.0);
    FrameGrabber grabber(output);
    EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(1.001)), 50);

    struct Row {
        const char* name;
        QStringList pieces;
    };
    const Row rows[] = {
        {"another size", {first, piece("c.mp4", sounding, 0, 1000, {640, 480})}},
        {"another encoder setting", {first, piece("d.mp4", sounding, 0, 1000, {320, 240},
                                                  "veryfast")}},
        {"one piece", {first}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString kept = path("kept.mp4");
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older");
        file.close();
        EXPECT_EQ(concatenateMatchingFiles(row.pieces, kept, true, {320, 240}),
                  CopyJoinResult::notApplicable);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("older"));
    }
}

// The join that takes the pieces one by one while later ones are written writes the same file as
// the whole join, a piece at another size (the first one too) encoded again on the way; one piece
// alone, or a cancelled stream, leaves the output to the other joins.
TEST_F(MontageConcatenationTest, TheStreamJoinsPiecesAsTheyComeAsTheWholeJoinDoes)
{
    const auto [sounding, silent] = soundingAndSilent();
    const QString a = piece("a.mp4", sounding, 0, 1000);
    const QString b = piece("b.mp4", silent, 2000, 3000);
    const QString c = piece("c.mp4", sounding, 1000, 1500);
    const QString large = piece("large.mp4", sounding, 500, 1500, {640, 480});
    const auto bytes = [](const QString& file) {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    const auto streamed = [&](const QStringList& pieces, const QString& output,
                              ExportCancellation* cancellation = nullptr) {
        MontageJoinStream stream(folder, true, {320, 240}, cancellation);
        for (const QString& piece : pieces)
            stream.append(piece);
        return stream.finish(output);
    };

    ASSERT_TRUE(streamed({a, b, c}, path("streamed.mp4")));
    ASSERT_TRUE(concatenateMontageFiles({a, b, c}, path("whole.mp4"), true, {320, 240}));
    EXPECT_EQ(bytes(path("streamed.mp4")), bytes(path("whole.mp4")));

    ASSERT_TRUE(streamed({large, a, large}, path("resized.mp4")));
    EXPECT_EQ(ffprobeCountVideoFrames(path("resized.mp4")), 90);
    FrameGrabber grabber(path("resized.mp4"));
    EXPECT_EQ(grabber.grab(0.5).size(), QSize(320, 240));
    const QList<QPair<double, int>> expected = {{0.001, 12}, {1.001, 0}, {2.001, 12}};
    for (const auto& [seconds, counter] : expected)
        EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(seconds)), counter) << seconds;

    // Clips written as the montage writes them take the setting: a slide of another one before
    // them waits for them and is encoded again, the clips going in as they are.
    const QString clip = piece("clip.mp4", sounding, 0, 1000, {320, 240}, kExportX264Preset);
    {
        MontageJoinStream stream(folder, true, {320, 240});
        stream.append(TestVideos::path(silent), MontageJoinStream::PieceKind::slide);
        stream.append(clip);
        stream.append(clip);
        ASSERT_TRUE(stream.finish(path("slide-first.mp4")));
    }
    EXPECT_EQ(ffprobeCountVideoFrames(path("slide-first.mp4")), 90 + 30 + 30);
    FrameGrabber slideFirst(path("slide-first.mp4"));
    const QList<QPair<double, int>> slideThenClips = {
        {0.001, 0}, {2.99, 74}, {3.001, 0}, {4.001, 0}};
    for (const auto& [seconds, counter] : slideThenClips)
        EXPECT_EQ(TestVideos::frameNumberInImage(slideFirst.grab(seconds)), counter) << seconds;

    ExportCancellation cancelled;
    cancelled.cancel();
    EXPECT_FALSE(streamed({a}, path("one.mp4")));
    EXPECT_FALSE(streamed({a, b}, path("cancelled.mp4"), &cancelled));
    // Nothing but the pieces and the joined files; no working folder stays behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.mp4", "b.mp4", "c.mp4", "clip.mp4", "large.mp4", "resized.mp4",
                           "slide-first.mp4", "streamed.mp4", "whole.mp4"}));
}

TEST_F(MontageConcatenationTest, PiecesOfAnotherSettingAreEncodedAgain)
{
    TestVideoSpec spec;
    spec.durationSeconds = 2;
    // A piece at another size, and a raw source of another rate.
    const QStringList pieces = {piece("a.mp4", spec, 0, 1000),
                                piece("b.mp4", spec, 0, 1000, {640, 480}), TestVideos::path(spec)};
    const QString output = path("montage.mp4");
    ASSERT_TRUE(concatenateMontageFiles(pieces, output, false, {320, 240}));
    const std::optional<double> video = streamSeconds(output, "v:0");
    ASSERT_TRUE(video);
    EXPECT_NEAR(*video, 4.0, 1.0 / 30);
    EXPECT_FALSE(streamSeconds(output, "a:0"));
    FrameGrabber grabber(output);
    EXPECT_EQ(grabber.grab(1.0).size(), QSize(320, 240));
    EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(2.5)), 12);
}

TEST_F(MontageConcatenationTest, EdgeCasesAndFailures)
{
    TestVideoSpec spec;
    spec.durationSeconds = 1;
    const QString a = piece("a.mp4", spec, 0, 500);
    const QString output = path("montage.mp4");
    const auto writeOld = [&] {
        QFile old(output);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    };

    writeOld();
    EXPECT_FALSE(concatenateMontageFiles({}, output, true, {320, 240}));
    EXPECT_TRUE(QFileInfo::exists(output)); // an empty list touches nothing

    ASSERT_TRUE(concatenateMontageFiles({a}, output, true, {320, 240}));
    QFile copy(output), original(a);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    copy.close();

    // A join that fails leaves the file found at the output byte for byte, and nothing beside it.
    const QString junk = path("junk.mp4");
    QFile junkFile(junk);
    ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
    junkFile.write("no video");
    junkFile.close();
    const QString missing = path("missing.mp4");
    const QByteArray older = "an earlier montage";
    ExportCancellation cancellation;
    cancellation.cancel();
    struct Row {
        const char* name;
        std::function<bool()> join;
    };
    const Row rows[] = {
        {"a piece that is no video",
         [&] {
             return concatenateMontageFiles({a, junk}, output, true, {320, 240});
         }},
        {"a missing piece",
         [&] {
             return concatenateMontageFiles({a, missing}, output, false, {320, 240});
         }},
        {"a render size too small to encode",
         [&] {
             return concatenateMontageFiles({a, a}, output, true, {1, 1});
         }},
        {"a single missing piece",
         [&] {
             return concatenateMontageFiles({missing}, output, true, {320, 240});
         }},
        {"every way of the montage, the ffmpeg program's included",
         [&] {
             return concatenateMontage({a, junk}, output, true, {320, 240});
         }},
        {"cancelled",
         [&] {
             return concatenateMontage({a, a}, output, true, {320, 240}, &cancellation);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QFile earlier(output);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            earlier.write(older);
        }
        EXPECT_FALSE(row.join());
        QFile earlier(output);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), older);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"a.mp4", "junk.mp4", "montage.mp4"}));
    }

    // A join that succeeds replaces it.
    ASSERT_TRUE(concatenateMontageFiles({a, a}, output, true, {320, 240}));
    const std::optional<double> video = streamSeconds(output, "v:0");
    ASSERT_TRUE(video);
    EXPECT_NEAR(*video, 1.0, 1.0 / 30);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.mp4", "junk.mp4", "montage.mp4"}));

    EXPECT_DOUBLE_EQ(creptMontageProgress(std::nullopt), 0.91);
    EXPECT_DOUBLE_EQ(creptMontageProgress(0.92), 0.93);
    EXPECT_DOUBLE_EQ(creptMontageProgress(0.975), 0.98);
    EXPECT_DOUBLE_EQ(creptMontageProgress(0.98), 0.98);
}

TEST_F(MontageConcatenationTest, TheNextJoinClearsWhatACrashedExportLeftAndLeavesNothing)
{
    TestVideoSpec spec;
    spec.durationSeconds = 1;
    spec.withAudio = true;
    // Pieces of two sizes: the join encodes one again in its working folder.
    const QString destination = TestEnvironment::makeTempFolder();
    const QStringList pieces = {piece("a.mp4", spec, 0, 500),
                                piece("b.mp4", spec, 0, 500, {640, 480})};
    const auto makeFile = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    };
    // Another export into the same folder is still running.
    std::unique_ptr<ExportWorkFolder> running = ExportWorkFolder::create(destination);
    ASSERT_TRUE(running);
    makeFile(running->filePath("piece-0-0.mp4"));
    const QString runningName = QFileInfo(running->path()).fileName();
    // What exports that crashed left: a folder with its lock (no longer held) and a half-made
    // piece, one without a lock, and a link of that name to a folder elsewhere.
    const QDir into(destination);
    const QString crashed = into.filePath(QString(kExportWorkFolderPrefix) + "1F2E3D4C");
    ASSERT_TRUE(QDir().mkpath(crashed));
    makeFile(crashed + "/.lock");
    makeFile(crashed + "/piece-1-0.mp4");
    const QString unlocked = into.filePath(QString(kExportWorkFolderPrefix) + "5A6B7C8D");
    ASSERT_TRUE(QDir().mkpath(unlocked));
    const struct timeval twoMinutesAgo[2] = {{::time(nullptr) - 120, 0},
                                             {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(unlocked).constData(), twoMinutesAgo), 0);
    // One without its lock yet that another export is making right now.
    const QString beingMade = QString(kExportWorkFolderPrefix) + "9E8F7A6B";
    ASSERT_TRUE(into.mkpath(beingMade));
    const QString elsewhere = TestEnvironment::makeTempFolder();
    makeFile(elsewhere + "/kept.mp4");
    const QString link = into.filePath(QString(kExportWorkFolderPrefix) + "link");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                        QFile::encodeName(link).constData()),
              0);
    // Files of the user's with names near ours stay.
    makeFile(into.filePath(".quillmere-exports.txt"));

    const QString output = into.filePath("montage.mp4");
    ASSERT_TRUE(concatenateMontageFiles(pieces, output, true, {320, 240}));
    // Compared in one order whatever the running folder's name.
    const auto sorted = [](QStringList names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto entries = [&] {
        return sorted(into.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot));
    };
    EXPECT_EQ(entries(),
              sorted({runningName, beingMade, ".quillmere-exports.txt", "montage.mp4"}));
    EXPECT_TRUE(QFileInfo::exists(running->filePath("piece-0-0.mp4")));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/kept.mp4"));
    const std::optional<double> video = streamSeconds(output, "v:0");
    ASSERT_TRUE(video);
    EXPECT_NEAR(*video, 1.0, 1.0 / 30);

    // A finished export leaves nothing of its own, whichever way it joined.
    QFile::remove(output);
    EXPECT_TRUE(concatenateMontage(pieces, output, true, {320, 240}));
    EXPECT_TRUE(concatenateMontage({pieces[0]}, into.filePath("one.mp4"), true, {320, 240}));
    EXPECT_EQ(entries(), sorted({runningName, beingMade, ".quillmere-exports.txt", "montage.mp4",
                                 "one.mp4"}));
    const QString runningPath = running->path();
    running.reset();
    EXPECT_FALSE(QFileInfo::exists(runningPath));
}

} // namespace
