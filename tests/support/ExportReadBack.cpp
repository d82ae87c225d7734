#include "support/ExportReadBack.h"

#include "support/CameraShapeVideos.h"
#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr int kWidth = 192;
constexpr int kHeight = 144;
} // namespace

QList<int> ExportReadBack::frameCounters(const QString& video)
{
    const QString raw =
        TestEnvironment::makeTempFolder(QStringLiteral("frames")) + QStringLiteral("/frames.raw");
    if (!TestVideos::runFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-i", video, "-map",
                                "0:v:0", "-vf",
                                QStringLiteral("scale=%1:%2:flags=neighbor,format=gray")
                                    .arg(kWidth)
                                    .arg(kHeight),
                                "-fps_mode", "passthrough", "-f", "rawvideo", raw}))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no decoded frames";
        return {};
    }
    const QByteArray bytes = file.readAll();
    QList<int> counters;
    const qsizetype frameBytes = qsizetype(kWidth) * kHeight;
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        const QImage image(reinterpret_cast<const uchar*>(bytes.constData() + at), kWidth, kHeight,
                           kWidth, QImage::Format_Grayscale8);
        counters << TestVideos::frameNumberInImage(image);
    }
    file.close();
    QFile::remove(raw);
    return counters;
}

double ExportReadBack::frameRate(const QString& video)
{
    const SpawnedProgram::Result run =
        SpawnedProgram{TestVideos::ffprobeProgram(),
                       {"-v", "error", "-select_streams", "v:0", "-show_entries",
                        "stream=r_frame_rate", "-of", "csv=p=0", video},
                       {},
                       SpawnedProgram::Output::Both}
            .run();
    const QStringList parts = QString::fromUtf8(run.output).trimmed().split(u'/');
    if (parts.size() != 2 || parts[1].toDouble() <= 0)
        return 0;
    return parts[0].toDouble() / parts[1].toDouble();
}

QString ExportReadBack::clickingCounterVideo()
{
    // A plain camera shape, only longer: its counter video with a click at every second.
    return CameraShape{"clicks16s", {160, 120}, 0, 25.0, false, 16.0}.path();
}

int ExportReadBack::plannedFrame(const QList<ExportTimelinePiece>& pieces, double outputSeconds,
                                 double sourceFps)
{
    const int64_t ticks = int64_t(std::floor(outputSeconds * kTimelineTicksPerSecond + 1e-6));
    qsizetype i = 0;
    while (i + 1 < pieces.size() &&
           ticks >= pieces[i].outputStartTicks + pieces[i].outputLengthTicks)
        ++i;
    return int(std::floor((pieces[i].sourceSecondsAt(outputSeconds) + 0.001) * sourceFps));
}
