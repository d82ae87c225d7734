// What FFmpeg says about a damaged video ("moov atom not found") reaches no standard stream,
// whether the media classes or a player open it, before, while or after a player's mpv core runs:
// it goes to "quillmere.media", one whole line at a time, written only when that category is on.

#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaLibraries.h"
#include "platform/media/MediaPlayer.h"
#include "support/DiagnosticLines.h"
#include "support/StandardErrorCapture.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <latch>
#include <thread>

namespace {

MpvCoreSettings playerWithoutOutputs()
{
    return MpvCoreSettings{false, false};
}

// Waits for the player to give up on its item (or to take it).
bool settled(MediaPlayer& player)
{
    return QTest::qWaitFor([&] { return player.status() != MediaPlayerStatus::unknown; }, 10000);
}

struct DamagedVideo {
    const char* name;
    std::function<QByteArray(const QByteArray& video)> damage;
    const char* ffmpegSays; // a line FFmpeg writes on opening it, or null
};

const DamagedVideo kDamagedVideos[] = {
    // The index sits at the end of the file: the cut loses it.
    {"cut short", [](const QByteArray& video) { return video.left(video.size() * 6 / 10); },
     "moov atom not found"},
    {"garbage",
     [](const QByteArray& video) {
         QByteArray noise(video.size(), '\0');
         QRandomGenerator generator(7);
         for (char& byte : noise)
             byte = char(generator.bounded(256));
         return noise;
     },
     nullptr},
};

struct QuietOpening {
    const char* name;
    std::function<void(const QString& path)> open;
};

const QuietOpening kQuietOpenings[] = {
    {"by the media asset", [](const QString& path) { MediaAsset::load(path); }},
    {"by a player",
     [](const QString& path) {
         MediaPlayer player(playerWithoutOutputs());
         player.loadFile(path);
         EXPECT_TRUE(settled(player));
         EXPECT_EQ(player.status(), MediaPlayerStatus::failed);
     }},
    {"by the media asset while a player runs",
     [](const QString& path) {
         MediaPlayer player(playerWithoutOutputs());
         player.loadFile(TestVideos::path());
         EXPECT_TRUE(settled(player));
         MediaAsset::load(path);
     }},
    {"by the media asset once a player ended",
     [](const QString& path) {
         {
             MediaPlayer player(playerWithoutOutputs());
             player.loadFile(TestVideos::path());
             EXPECT_TRUE(settled(player));
         }
         MediaAsset::load(path);
     }},
};

class FFmpegLogTest : public ::testing::Test {
protected:
    QString write(const DamagedVideo& video)
    {
        QFile source(TestVideos::path({320, 240, 25.0, 2.0, true, 0, 12}));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        const QString path = m_folder + u'/' + QString::fromLatin1(video.name) + ".mp4";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(video.damage(source.readAll()));
        return path;
    }

    QString m_folder = TestEnvironment::makeTempFolder(QStringLiteral("ffmpeg-log"));
};

TEST_F(FFmpegLogTest, DamagedVideosWriteNothingToStandardError)
{
    TestVideos::path(); // made before standard error is taken
    for (const DamagedVideo& video : kDamagedVideos) {
        const QString path = write(video);
        for (const QuietOpening& opening : kQuietOpenings) {
            SCOPED_TRACE(std::string(video.name) + ", " + opening.name);
            StandardErrorCapture capture;
            opening.open(path);
            EXPECT_EQ(capture.finish(), QByteArray());
        }
    }
}

TEST_F(FFmpegLogTest, WithTheMediaLinesOnFFmpegsLineComesThere)
{
    TestVideos::path();
    for (const DamagedVideo& video : kDamagedVideos) {
        if (!video.ffmpegSays)
            continue;
        const QString path = write(video);
        for (const QuietOpening& opening : kQuietOpenings) {
            SCOPED_TRACE(std::string(video.name) + ", " + opening.name);
            StandardErrorCapture capture;
            DiagnosticLines lines("quillmere.media");
            opening.open(path);
            const QString says = QString::fromLatin1(video.ffmpegSays);
            EXPECT_GE(lines.count(says), 1) << lines.lines().join(u'\n').toStdString();
            for (const QString& line : lines.lines()) {
                if (line.contains(says)) { // the whole line, with the context FFmpeg names
                    EXPECT_TRUE(line.startsWith(u'[') && line.endsWith(says)) << line.toStdString();
                }
            }
            EXPECT_EQ(capture.finish(), QByteArray());
        }
    }
}

// FFmpeg's own av_log, from the library the media classes opened.
using FFmpegLog = void (*)(void* context, int level, const char* format, ...);

FFmpegLog ffmpegLog()
{
    openMediaLibraries();
    quietFFmpegLog();
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return nullptr;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/libavutil.so");
        if (at < 0)
            continue;
        const QByteArray file = line.mid(line.indexOf('/'));
        void* library = dlopen(file.constData(), RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<FFmpegLog>(dlsym(library, "av_log")) : nullptr;
    }
    return nullptr;
}

TEST(FFmpegLogLinesTest, PiecesOfALineComeAsOneLineAndThreadsKeepTheirOwn)
{
    const FFmpegLog log = ffmpegLog();
    ASSERT_TRUE(log);
    constexpr int error = 16; // AV_LOG_ERROR
    constexpr int warning = 24;
    const QByteArray longText(3000, 'x');
    StandardErrorCapture capture;
    DiagnosticLines lines("quillmere.media");

    log(nullptr, error, "first half, ");
    log(nullptr, error, "%s\n", "second half");
    log(nullptr, warning, "a warning is not written\n");
    log(nullptr, error, "long %s end\n", longText.constData());
    log(nullptr, error, "two lines\nin one call\n");
    log(nullptr, error, "a title of \x1b]0;its own\a\n");

    // One thread's line in progress is not the other's.
    std::latch begun(1);
    std::latch otherDone(1);
    std::thread first([&] {
        log(nullptr, error, "first thread ");
        begun.count_down();
        otherDone.wait();
        log(nullptr, error, "ends its line\n");
    });
    std::thread second([&] {
        begun.wait();
        log(nullptr, error, "second thread ");
        log(nullptr, error, "ends its own\n");
        otherDone.count_down();
    });
    first.join();
    second.join();

    EXPECT_EQ(
        lines.lines(),
        (QStringList{"first half, second half", "long " + QString::fromLatin1(longText) + " end",
                     "two lines", "in one call", "a title of ?]0;its own?",
                     "second thread ends its own", "first thread ends its line"}));
    EXPECT_EQ(capture.finish(), QByteArray());
}

// A decoder opened earlier may go on writing after a player ends (mpv then puts FFmpeg's default
// log, standard error, back), without a new opening that would take the log again.
TEST(FFmpegLogLinesTest, ALineWrittenOnceAPlayerEndedStillGoesToTheMediaLines)
{
    const FFmpegLog log = ffmpegLog();
    ASSERT_TRUE(log);
    {
        MediaPlayer player(playerWithoutOutputs());
        player.loadFile(TestVideos::path());
        EXPECT_TRUE(settled(player));
    }
    StandardErrorCapture capture;
    DiagnosticLines lines("quillmere.media");
    log(nullptr, 16, "decoding went wrong\n");
    EXPECT_EQ(lines.lines(), QStringList{"decoding went wrong"});
    EXPECT_EQ(capture.finish(), QByteArray());
}

} // namespace
