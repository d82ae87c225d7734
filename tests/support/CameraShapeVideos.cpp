#include "support/CameraShapeVideos.h"

#include "platform/ExternalProgram.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kNtsc = 30000.0 / 1001.0;

// A 20 ms tone at each whole second of the picture, silence between; a lead starts the sound
// that much before the picture, a negative one that much after it.
QStringList clickTrackInput(double seconds, double leadSeconds = 0)
{
    QStringList input;
    if (leadSeconds != 0)
        input << QStringLiteral("-itsoffset") << QString::number(-leadSeconds);
    return input << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                 << QStringLiteral("aevalsrc='if(lt(mod(t+%1,1),0.02),0.8*sin(2*PI*1000*t),0)'"
                                   ":s=48000:d=%2")
                        .arg(1.0 - leadSeconds)
                        .arg(seconds + leadSeconds);
}

QStringList aacArguments()
{
    return {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest")};
}

QString makeShape(const CameraShape& shape)
{
    const QString name = QString::fromLatin1(shape.name);
    if (name == QLatin1String("phone568")) {
        // The quarter-turned counter video with the sound track mapped first.
        const QString source = TestVideos::path({568, 320, kNtsc, shape.durationSeconds, false, 90, 12});
        return TestVideos::derived(
            QStringLiteral("camera-phone568.mp4"), source,
            clickTrackInput(shape.durationSeconds) +
                QStringList{"-map", "1:a", "-map", "0:v", "-c:v", "copy"} + aacArguments());
    }
    if (name == QLatin1String("camcorderTs")) {
        // H.264 with B-frames and AAC in a transport stream: the muxer starts its clock near
        // 1.4 s, and the sound starts 0.3 s before the picture.
        const QString source = TestVideos::path({320, 240, 25.0, shape.durationSeconds, false, 0, 12, 2});
        return TestVideos::derived(
            QStringLiteral("camera-camcorder.ts"), source,
            clickTrackInput(shape.durationSeconds, 0.3) +
                QStringList{"-map", "0:v", "-map", "1:a", "-c:v", "copy"} + aacArguments());
    }
    if (name == QLatin1String("lateSoundTs")) {
        // The same stream with its sound starting 0.3 s after the picture.
        const QString source = TestVideos::path({320, 240, 25.0, shape.durationSeconds, false, 0, 12, 2});
        return TestVideos::derived(
            QStringLiteral("camera-late-sound.ts"), source,
            clickTrackInput(shape.durationSeconds, -0.3) +
                QStringList{"-map", "0:v", "-map", "1:a", "-c:v", "copy"} + aacArguments());
    }
    if (name == QLatin1String("earlySoundMp4")) {
        // The camcorder's streams moved into an MP4 file as they are: the sound still starts
        // 0.3 s before the picture.
        return TestVideos::derived(QStringLiteral("camera-early-sound.mp4"),
                                   makeShape({"camcorderTs", shape.upright, 0, shape.fps, false,
                                              shape.durationSeconds}),
                                   {"-map", "0:v", "-map", "0:a", "-c", "copy"});
    }
    if (shape.variableRate) {
        const QString source = TestVideos::path({320, 240, 25.0, 2.0, false, 0, 12});
        return TestVideos::derived(
            QStringLiteral("camera-variable.mp4"), source,
            clickTrackInput(shape.durationSeconds) +
                QStringList{"-map", "0:v", "-map", "1:a", "-vf",
                            "setpts='if(lt(N,25),N/25,1+(N-25)/12.5)/TB'", "-fps_mode", "vfr",
                            "-c:v", "libx264", "-preset", "ultrafast", "-g", "12", "-bf", "0"} +
                aacArguments());
    }
    const QString source = TestVideos::path({shape.upright.width(), shape.upright.height(),
                                             shape.fps, shape.durationSeconds, false, 0, 12});
    return TestVideos::derived(QStringLiteral("camera-%1.mp4").arg(name), source,
                               clickTrackInput(shape.durationSeconds) +
                                   QStringList{"-map", "0:v", "-map", "1:a", "-c:v", "copy"} +
                                   aacArguments());
}

} // namespace

QList<CameraShape> CameraShapeVideos::shapes()
{
    return {
        {"phone568", {320, 568}, 90, kNtsc, false, 2.0},
        {"width854", {854, 480}, 0, 25.0, false, 2.0},
        {"width1080", {1080, 608}, 0, 25.0, false, 2.0},
        {"camcorderTs", {320, 240}, 0, 25.0, false, 2.0},
        {"lateSoundTs", {320, 240}, 0, 25.0, false, 2.0},
        {"earlySoundMp4", {320, 240}, 0, 25.0, false, 2.0},
        // 50 frames over 2.96 s.
        {"variableRate", {320, 240}, 0, 25.0, true, 3.0},
    };
}

void PrintTo(const CameraShape& shape, std::ostream* out)
{
    *out << shape.name;
}

QString CameraShape::path() const
{
    return makeShape(*this);
}

double CameraShape::firstFrameSeconds() const
{
    static QMutex lock;
    static QHash<QString, double> known;
    const QString video = path();
    const QMutexLocker locker(&lock);
    if (const auto found = known.constFind(video); found != known.constEnd())
        return *found;
    const CameraShapeVideos::ProbedStart start = CameraShapeVideos::probedStart(video);
    const double first = start.videoSeconds - start.formatSeconds;
    known.insert(video, first);
    return first;
}

double CameraShape::frameSeconds(int frame) const
{
    double own = frame / fps;
    if (variableRate)
        own = frame < 25 ? frame / 25.0 : 1.0 + (frame - 25) / 12.5;
    return firstFrameSeconds() + own;
}

qint64 CameraShape::inPointInsideMs(int frame) const
{
    const double start = frameSeconds(frame);
    return qint64(std::floor((start + 0.6 * (frameSeconds(frame + 1) - start)) * 1000.0));
}

int CameraShape::frameCount() const
{
    return variableRate ? 50 : int(std::lround(durationSeconds * fps));
}

int CameraShape::frameShownAt(double seconds) const
{
    int shown = 0;
    for (int frame = 1; frame < frameCount(); ++frame) {
        if (frameSeconds(frame) <= seconds + 0.001 + 1e-9)
            shown = frame;
    }
    return shown;
}

int CameraShape::frameNumberOfUpright(const QImage& upright) const
{
    if (rotationDegrees == 0)
        return TestVideos::frameNumberInImage(upright);
    return TestVideos::frameNumberInImage(upright.transformed(QTransform().rotate(rotationDegrees)));
}

CameraShapeVideos::ProbedStart CameraShapeVideos::probedStart(const QString& video)
{
    ExternalProgram ffprobe(QStringLiteral("ffprobe"));
    const auto read = [&](const QStringList& selection) {
        const ExternalProgramResult result = ffprobe.run(
            QStringList{QStringLiteral("-v"), QStringLiteral("error")} + selection +
            QStringList{QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), video});
        EXPECT_TRUE(result.succeeded()) << result.errorText.toStdString();
        // A transport stream lists its streams twice: under its program and on their own.
        return QString::fromUtf8(result.standardOutput).section(u'\n', 0, 0).trimmed().toDouble();
    };
    return {read({QStringLiteral("-show_entries"), QStringLiteral("format=start_time")}),
            read({QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                  QStringLiteral("-show_entries"), QStringLiteral("stream=start_time")})};
}

QList<double> CameraShapeVideos::clickSeconds(const QString& video)
{
    constexpr int rate = 48000;
    const QString raw =
        TestEnvironment::makeTempFolder(QStringLiteral("clicks")) + QStringLiteral("/sound.raw");
    if (!TestVideos::runFfmpeg({QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                                video, QStringLiteral("-map"), QStringLiteral("0:a:0"),
                                QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                                QString::number(rate), QStringLiteral("-f"),
                                QStringLiteral("s16le"), raw}))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no decoded sound";
        return {};
    }
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    QList<double> clicks;
    qsizetype quietSince = 0; // the first sample of the current quiet run
    for (qsizetype i = 0; i < count; ++i) {
        if (std::abs(int(samples[i])) < 3000)
            continue;
        if (i - quietSince >= rate * 3 / 10)
            clicks << double(i) / rate;
        quietSince = i + 1;
    }
    return clicks;
}
