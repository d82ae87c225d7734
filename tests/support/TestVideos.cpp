#include "support/TestVideos.h"

#include "platform/ExternalProgram.h"
#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString cacheName(const TestVideoSpec& spec)
{
    return QStringLiteral("v4-%1x%2-%3fps-%4s-%5-r%6-g%7-b%8.mp4")
        .arg(spec.width)
        .arg(spec.height)
        .arg(spec.fps)
        .arg(spec.durationSeconds)
        .arg(spec.withAudio ? "audio" : "mute")
        .arg(spec.rotationDegrees)
        .arg(spec.keyframeInterval)
        .arg(spec.bFrames);
}

// The rate as ffmpeg should read it: 29.97 as a decimal would become 2997/100, not the NTSC rate.
QString frameRateText(double fps)
{
    const double thousands = fps * 1001.0 / 1000.0;
    if (std::abs(thousands - std::round(thousands)) < 1e-3 &&
        std::abs(fps - std::round(fps)) > 1e-3)
        return QStringLiteral("%1/1001").arg(qint64(std::llround(thousands)) * 1000);
    return QString::number(fps, 'g', 10);
}

QStringList ffmpegArguments(const TestVideoSpec& spec, const QString& output)
{
    const QString size = QStringLiteral("%1x%2").arg(spec.width).arg(spec.height);
    const QString counter = QStringLiteral(
        "geq=lum='if(lt(Y,H/6),if(mod(floor(N/pow(2,floor(X*16/W))),2),235,16),p(X,Y))'"
        ":cb=128:cr=128");
    const QString digits =
        QStringLiteral("drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                       ":text='%{frame_num}':fontcolor=white:fontsize=h/4:x=(w-tw)/2:y=h/3");
    QStringList args{QStringLiteral("-hide_banner"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("color=c=0x405060:s=%1:r=%2:d=%3")
                         .arg(size)
                         .arg(frameRateText(spec.fps))
                         .arg(spec.durationSeconds)};
    if (spec.withAudio) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1")
                    .arg(spec.durationSeconds);
    }
    args << QStringLiteral("-vf") << QStringLiteral("format=yuv420p,%1,%2").arg(counter, digits)
         << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
         << QStringLiteral("ultrafast") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
         << QStringLiteral("-g") << QString::number(spec.keyframeInterval) << QStringLiteral("-bf")
         << QString::number(spec.bFrames) << QStringLiteral("-sc_threshold")
         << QStringLiteral("0"); // key frames only every -g
    if (spec.withAudio)
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-shortest");
    args << output;
    return args;
}

// ffmpeg's messages are shown when it fails.
bool spawnFfmpeg(const QString& program, const QStringList& args)
{
    const SpawnedProgram::Result run = SpawnedProgram{program, args}.run();
    if (!run.started) {
        ADD_FAILURE() << "ffmpeg could not be started: " << run.output.toStdString();
        return false;
    }
    if (!run.finished) {
        ADD_FAILURE() << "ffmpeg did not finish in two minutes";
        return false;
    }
    if (run.exited && run.exitCode == 0)
        return true;
    ADD_FAILURE() << "ffmpeg failed: " << run.output.toStdString();
    return false;
}

// The encoder drops a rotate tag, so rotation is a second pass that copies the stream.
bool tagRotation(const QString& program, const QString& path, int degrees)
{
    const QString untagged = path + QStringLiteral(".untagged.mp4");
    if (!QFile::rename(path, untagged))
        return false;
    const bool ok = spawnFfmpeg(
        program, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                  QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), untagged,
                  QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-metadata:s:v:0"),
                  QStringLiteral("rotate=%1").arg(degrees), path});
    QFile::remove(untagged);
    return ok;
}

} // namespace

QString TestVideos::ffmpegProgram()
{
    return ExternalProgram::locate(QStringLiteral("ffmpeg"));
}

bool TestVideos::runFfmpeg(const QStringList& arguments)
{
    const QString program = ffmpegProgram();
    if (program.isEmpty()) {
        ADD_FAILURE() << "the ffmpeg program is not installed";
        return false;
    }
    return spawnFfmpeg(program, arguments);
}

QString TestVideos::ffprobeProgram()
{
    return ExternalProgram::locate(QStringLiteral("ffprobe"));
}

QString TestVideos::madeOnce(const QString& target,
                            const std::function<bool(const QString& temporary)>& make)
{
    if (QFileInfo::exists(target))
        return target;
    const QFileInfo place(target);
    QDir().mkpath(place.absolutePath());
    const QString temporary = place.absolutePath() + QStringLiteral("/.making-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' +
                              place.suffix();
    if (!make(temporary)) {
        QFile::remove(temporary);
        return {};
    }
    // Whichever process renames first settles it; each one wrote a whole file.
    if (!QFileInfo::exists(target) && !QFile::rename(temporary, target) &&
        !QFileInfo::exists(target)) {
        ADD_FAILURE() << "could not move " << target.toStdString() << " into place";
        QFile::remove(temporary);
        return {};
    }
    QFile::remove(temporary);
    return target;
}

QString TestVideos::path(const TestVideoSpec& spec)
{
    const QString target =
        TestEnvironment::testCacheFolder() + QStringLiteral("/videos/") + cacheName(spec);
    if (QFileInfo::exists(target))
        return target;
    const QString program = ffmpegProgram();
    if (program.isEmpty()) {
        ADD_FAILURE() << "the ffmpeg program is not installed";
        return {};
    }
    return madeOnce(target, [&](const QString& temporary) {
        return spawnFfmpeg(program, ffmpegArguments(spec, temporary)) &&
               (spec.rotationDegrees == 0 || tagRotation(program, temporary, spec.rotationDegrees));
    });
}

QString TestVideos::derived(const QString& name, const QString& source,
                            const QStringList& arguments)
{
    const QString target = TestEnvironment::testCacheFolder() + QStringLiteral("/videos/") + name;
    if (QFileInfo::exists(target))
        return target;
    if (source.isEmpty())
        return {};
    return madeOnce(target, [&](const QString& temporary) {
        QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                        QStringLiteral("error"),        QStringLiteral("-y"),
                        QStringLiteral("-i"),           source};
        all << arguments << temporary;
        return runFfmpeg(all);
    });
}

QString TestVideos::incompressibleNoise()
{
    TestVideoSpec counter;
    counter.durationSeconds = 4;
    return derived("noise-4s.mp4", path(counter),
                   {"-vf", "scale=640:360,noise=alls=100:allf=t", "-c:v", "libx264", "-preset",
                    "ultrafast", "-pix_fmt", "yuv420p"});
}

int TestVideos::frameNumberInImage(const QImage& image)
{
    if (image.isNull() || image.width() < 16 || image.height() < 12)
        return -1;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int y = grey.height() / 12;
    int number = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const int x = int((bit + 0.5) * grey.width() / 16.0);
        const int value = qGray(grey.pixel(x, y));
        if (value > 40 && value < 200)
            return -1; // neither block colour: no counter here
        if (value >= 200)
            number |= 1 << bit;
    }
    return number;
}
