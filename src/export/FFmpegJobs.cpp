#include "export/FFmpegJobs.h"

#include "export/ExportFiles.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegRunner.h"
#include "platform/media/MediaAsset.h"
#include "storage/OutsideTemporaries.h"
#include "storage/StorageFiles.h"

#include <QFile>
#include <QSize>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

namespace {

QString secondsText(double milliseconds)
{
    return QString::asprintf("%.3f", milliseconds / 1000.0);
}

qint64 roundedSize(double value)
{
    return qint64(std::llround(value));
}

QStringList headArguments()
{
    return {"-hide_banner", "-loglevel", "error", "-y"};
}

QStringList soundArguments()
{
    return {"-c:a", "aac", "-b:a", "192k", "-ar", "48000"};
}

// No shift of the timestamps: the MP4 edit lists carry the encoders' delays (the AAC encoder's
// priming samples, the B-frame reordering), so both streams start at 0 and the file is as long
// as its picture. Shifting them to zero would start the picture late by the priming and make the
// file that much longer.
QStringList encodingTail()
{
    return {"-vsync", "cfr", "-movflags", "+faststart", "-reset_timestamps", "1"};
}

QStringList x264Arguments()
{
    return {"-c:v", "libx264", "-preset", "veryfast", "-threads", "0", "-pix_fmt", "yuv420p"};
}

QString scalePadChain(qint64 width, qint64 height)
{
    return QStringLiteral("scale=%1:%2:force_original_aspect_ratio=decrease,pad=%1:%2:(ow-iw)/2:"
                          "(oh-ih)/2:color=white")
        .arg(width)
        .arg(height);
}

const QString kTimedPart = QStringLiteral(",fps=30,setpts=PTS-STARTPTS");
const QString kSilenceSource = QStringLiteral("anullsrc=r=48000:cl=stereo");

QString silenceFilter(double seconds, const QString& label)
{
    return QStringLiteral("%1,atrim=duration=%2[%3]")
        .arg(kSilenceSource, QString::asprintf("%.3f", seconds), label);
}

// Seconds of silence for each input that has no sound of its own (0 for one that has); none
// when every input has sound.
std::optional<QList<double>> silentSecondsOf(const QStringList& inputPaths)
{
    QList<double> seconds;
    bool anySilent = false;
    for (const QString& input : inputPaths) {
        const MediaAsset asset = MediaAsset::load(input);
        const double length = asset.durationSeconds();
        const bool silent = asset.isValid() && !asset.hasAudio() && length > 0;
        seconds << (silent ? length : 0.0);
        anySilent = anySilent || silent;
    }
    return anySilent ? std::optional<QList<double>>(seconds) : std::nullopt;
}

// The length of each part's picture (0 when unknown): a decoded sound may run past it by its
// encoder's delay, which would add up part after part.
// Probed a few at a time: each probe is mostly the program's start.
QList<double> pictureSecondsOf(const QStringList& inputPaths)
{
    constexpr qsizetype probesAtOnce = 4;
    std::vector<double> seconds(size_t(inputPaths.size()), 0.0);
    std::atomic<qsizetype> next{0};
    const auto probe = [&] {
        for (qsizetype i = next++; i < inputPaths.size(); i = next++)
            seconds[size_t(i)] = ffprobeVideoStreamDuration(inputPaths[i]).value_or(0.0);
    };
    std::vector<std::thread> probes;
    for (qsizetype i = 1; i < std::min(probesAtOnce, inputPaths.size()); ++i)
        probes.emplace_back(probe);
    probe();
    for (std::thread& thread : probes)
        thread.join();
    return QList<double>(seconds.begin(), seconds.end());
}

// Whether every part has the first one's frame rate (all unreadable parts count as sharing it).
bool shareFrameRate(const QStringList& inputPaths)
{
    std::optional<double> first;
    for (const QString& input : inputPaths) {
        const MediaAsset asset = MediaAsset::load(input);
        if (!asset.isValid())
            continue;
        const double rate = asset.nominalFrameRate();
        if (!first)
            first = rate;
        else if (std::abs(rate - *first) > 0.01)
            return false;
    }
    return true;
}

bool hasSound(const QString& path)
{
    const MediaAsset asset = MediaAsset::load(path);
    return !asset.isValid() || asset.hasAudio();
}

// Runs ffmpeg into a temporary file beside the destination and moves it into place on success;
// a failure leaves whatever was at the destination. `makeArguments` gets the temporary path as
// its output.
template <typename MakeArguments>
bool runIntoPlace(const QString& ffmpeg, const QString& outputPath,
                  ExportCancellation* cancellation, MakeArguments makeArguments)
{
    if (cancellation && cancellation->isCancelled())
        return false;
    const TemporaryFileBeside staging(outputPath);
    const QString temporary = staging.path();
    bool succeeded = runFFmpeg(ffmpeg, makeArguments(temporary), temporary, cancellation);
    if (succeeded && !moveIntoPlace(temporary, outputPath)) {
        setLastFFmpegError(QStringLiteral("The video could not be moved to %1").arg(outputPath));
        succeeded = false;
    }
    if (!succeeded)
        QFile::remove(temporary);
    return succeeded;
}

} // namespace

QStringList ffmpegScalePadArguments(bool withFrameRate, double renderWidth, double renderHeight)
{
    QString chain = scalePadChain(roundedSize(renderWidth), roundedSize(renderHeight));
    if (withFrameRate)
        chain += kTimedPart;
    return {"-vf", chain};
}

QStringList ffmpegTrimAndReencodeArguments(const QString& inputPath, qint64 startMs, qint64 endMs,
                                           const QString& outputPath, double renderWidth,
                                           double renderHeight, qint64 videoBitrate,
                                           bool includeSound, FFmpegSeekMode seekMode,
                                           bool sourceHasSound)
{
    const QString start = secondsText(double(startMs));
    const QString duration = secondsText(double(std::max<qint64>(endMs - startMs, 1)));
    // The fine part of a seek is cut by trim filters at the head of each chain, on the input's
    // clock (the file's start, as the player counts it): an output -ss would cut after the rate
    // filter, which moves frames onto its grid. Both chains then start at the cut itself, not at
    // their first frame or sample: a picture that starts after the sound (camcorders' transport
    // streams) holds its first frame until it begins, and a sound that starts after the picture
    // is led in by silence, so neither moves onto the other's start.
    QStringList seek;
    std::optional<qint64> trimMs;
    if (seekMode == FFmpegSeekMode::fast) {
        seek = {"-ss", start, "-i", inputPath, "-t", duration};
    } else if (seekMode == FFmpegSeekMode::hybrid && startMs > 0) {
        const qint64 fine = std::min<qint64>(startMs, 3000);
        seek = {"-ss", secondsText(double(startMs - fine)), "-i", inputPath, "-t", duration};
        trimMs = fine;
    } else {
        seek = {"-i", inputPath, "-t", duration};
        trimMs = startMs;
    }
    // Square pixels: the scale would otherwise keep its rounding in the pixels' shape, so that
    // the file would not show at the render size and no two sources' cuts (a montage's pieces)
    // would share one setting.
    const QString scalePad = scalePadChain(roundedSize(renderWidth), roundedSize(renderHeight)) +
                             QStringLiteral(",setsar=1");
    // Each frame of the rate's grid shows the source frame the player shows at its time, the
    // last one at or before it: the rate filter's default takes the nearest one, a frame early
    // in two of every six frames of a 25 fps source.
    QString video = scalePad + QStringLiteral(",fps=30:round=up,setpts=PTS-STARTPTS");
    QString sound = QStringLiteral("asetpts=PTS-STARTPTS");
    if (trimMs) {
        const QString cut = secondsText(double(*trimMs));
        video =
            QStringLiteral("trim=start=%1,%2,fps=30:start_time=%1:round=up,setpts=PTS-STARTPTS")
                .arg(cut, scalePad);
        sound = QStringLiteral("atrim=start=%1,asetpts=PTS-%1/TB,aresample=async=1:first_pts=0")
                    .arg(cut);
    }
    // A source without sound gets silence as a second input, placed before the output's "-t" so
    // that the cut's length still bounds the file.
    const bool silent = includeSound && !sourceHasSound;
    if (silent) {
        const qsizetype at = seek.size() - 2;
        const QStringList silence{"-f", "lavfi", "-i", kSilenceSource};
        for (qsizetype i = 0; i < silence.size(); ++i)
            seek.insert(at + i, silence[i]);
    }
    QStringList arguments = headArguments() + seek;
    arguments << "-map" << "0:v:0" << x264Arguments() << "-b:v" << QString::number(videoBitrate)
              << encodingTail() << "-vf" << video;
    if (includeSound) {
        arguments << "-map" << (silent ? "1:a:0" : "0:a:0") << "-af"
                  << (silent ? QStringLiteral("asetpts=PTS-STARTPTS") : sound) << "-c:a" << "aac"
                  << "-b:a" << "192k" << "-ar" << "48000" << "-shortest";
    } else {
        arguments << "-an";
    }
    return arguments << outputPath;
}

QStringList ffmpegConcatFilteredArguments(const QStringList& inputPaths, const QString& outputPath,
                                          bool includeSound, double renderWidth,
                                          double renderHeight, const QList<double>& silentSeconds,
                                          std::optional<qint64> videoBitrate,
                                          const QList<double>& soundSeconds)
{
    const qint64 width = std::max<qint64>(roundedSize(renderWidth), 2);
    const qint64 height = std::max<qint64>(roundedSize(renderHeight), 2);
    const qsizetype count = inputPaths.size();
    QStringList parts;
    QString videoLabels;
    QString audioLabels;
    for (qsizetype i = 0; i < count; ++i) {
        parts << QStringLiteral("[%1:v]%2,setsar=1%3[v%1]")
                     .arg(i)
                     .arg(scalePadChain(width, height), kTimedPart);
        videoLabels += QStringLiteral("[v%1]").arg(i);
        audioLabels += QStringLiteral("[a%1]").arg(i);
    }
    parts << videoLabels + QStringLiteral("concat=n=%1:v=1:a=0[vout]").arg(count);
    if (includeSound) {
        for (qsizetype i = 0; i < count; ++i) {
            const double silence = silentSeconds.value(i, 0.0);
            if (silence > 0) {
                parts << silenceFilter(silence, QStringLiteral("a%1").arg(i));
                continue;
            }
            QString sound = QStringLiteral("[%1:a]aresample=48000,aformat=sample_fmts=fltp:"
                                           "channel_layouts=stereo")
                                .arg(i);
            if (const double length = soundSeconds.value(i, 0.0); length > 0) {
                sound += QStringLiteral(",apad=whole_dur=%1,atrim=duration=%1")
                             .arg(QString::asprintf("%.3f", length));
            }
            parts << sound + QStringLiteral("[a%1]").arg(i);
        }
        parts << audioLabels + QStringLiteral("concat=n=%1:v=0:a=1[aout]").arg(count);
    }
    QStringList arguments = headArguments();
    for (const QString& input : inputPaths)
        arguments << "-i" << input;
    arguments << "-filter_complex" << parts.join(u';') << "-map" << "[vout]";
    if (includeSound)
        arguments << "-map" << "[aout]";
    arguments << x264Arguments();
    if (videoBitrate)
        arguments << "-b:v" << QString::number(*videoBitrate);
    else
        arguments << "-crf" << "20";
    arguments << encodingTail();
    arguments << (includeSound ? soundArguments() : QStringList{"-an"});
    return arguments << outputPath;
}

QStringList ffmpegConcatListArguments(const QString& listPath, const QString& outputPath,
                                      bool includeSound,
                                      const std::optional<FFmpegReencodeSettings>& settings)
{
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-f", "concat", "-safe", "0",
                          "-i",           listPath};
    arguments << x264Arguments() << encodingTail() << "-y";
    if (settings) {
        arguments << ffmpegScalePadArguments(false, settings->renderWidth, settings->renderHeight)
                  << "-b:v" << QString::number(settings->videoBitrate);
    } else {
        arguments << "-crf" << "20";
    }
    arguments << (includeSound ? soundArguments() : QStringList{"-an"});
    return arguments << outputPath;
}

QStringList ffmpegJoinDiagramAndClipsArguments(const QString& diagramPath, const QString& clipPath,
                                               const QString& outputPath, double renderWidth,
                                               double renderHeight, qint64 videoBitrate,
                                               bool includeSound, double diagramSeconds,
                                               std::optional<double> silentClipSeconds)
{
    const QString chain =
        scalePadChain(roundedSize(renderWidth), roundedSize(renderHeight)) + kTimedPart;
    QString graph = QStringLiteral("[0:v]%1[v0];[1:v]%1[v1];[v0][v1]concat=n=2:v=1:a=0[vout]")
                        .arg(chain);
    if (includeSound && silentClipSeconds) {
        graph += u';' + silenceFilter(diagramSeconds + *silentClipSeconds, QStringLiteral("aout"));
    } else if (includeSound) {
        graph += u';' + silenceFilter(diagramSeconds, QStringLiteral("silence")) +
                 QStringLiteral(";[silence][1:a]concat=n=2:v=0:a=1[aout]");
    }
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-y", "-i", diagramPath,
                          "-i",           clipPath,    "-filter_complex", graph, "-map", "[vout]"};
    arguments << x264Arguments() << "-b:v" << QString::number(videoBitrate) << "-movflags"
              << "+faststart";
    if (includeSound)
        arguments << "-map" << "[aout]" << soundArguments();
    else
        arguments << "-an";
    return arguments << outputPath;
}

QByteArray ffmpegConcatListText(const QStringList& inputPaths)
{
    QStringList lines;
    for (QString path : inputPaths)
        lines << QStringLiteral("file '%1'").arg(path.replace(u'\'', QStringLiteral("'\\''")));
    return lines.join(u'\n').toUtf8();
}

bool ffmpegTrimAndReencode(const QString& inputPath, qint64 startMs, qint64 endMs,
                           const QString& outputPath, double renderWidth, double renderHeight,
                           qint64 videoBitrate, bool includeSound, FFmpegSeekMode seekMode,
                           ExportCancellation* cancellation)
{
    const std::optional<QString> ffmpeg = locateFFmpeg();
    if (!ffmpeg)
        return false;
    const bool sourceHasSound = !includeSound || hasSound(inputPath);
    return runIntoPlace(*ffmpeg, outputPath, cancellation, [&](const QString& temporary) {
        return ffmpegTrimAndReencodeArguments(inputPath, startMs, endMs, temporary, renderWidth,
                                              renderHeight, videoBitrate, includeSound, seekMode,
                                              sourceHasSound);
    });
}

bool ffmpegConcatFiltered(const QStringList& inputPaths, const QString& outputPath,
                          bool includeSound, double renderWidth, double renderHeight,
                          ExportCancellation* cancellation)
{
    if (inputPaths.isEmpty())
        return false;
    const std::optional<QString> ffmpeg = locateFFmpeg();
    if (!ffmpeg)
        return false;
    if (inputPaths.size() == 1) {
        QString error;
        const bool copied = copyFileIntoPlace(inputPaths.first(), outputPath, &error);
        setLastFFmpegError(copied ? std::nullopt : std::optional<QString>(error));
        return copied;
    }
    const QList<double> silentSeconds =
        includeSound ? silentSecondsOf(inputPaths).value_or(QList<double>()) : QList<double>();
    return runIntoPlace(*ffmpeg, outputPath, cancellation, [&](const QString& temporary) {
        return ffmpegConcatFilteredArguments(inputPaths, temporary, includeSound, renderWidth,
                                             renderHeight, silentSeconds);
    });
}

bool ffmpegConcatList(const QStringList& inputPaths, const QString& outputPath, bool includeSound,
                      const std::optional<FFmpegReencodeSettings>& settings,
                      ExportCancellation* cancellation)
{
    if (inputPaths.isEmpty())
        return false;
    if (inputPaths.size() == 1 && !settings)
        return copyFileIntoPlace(inputPaths.first(), outputPath);
    const std::optional<QString> ffmpeg = locateFFmpeg();
    if (!ffmpeg)
        return false;
    // The list's demuxer takes every part for one stream of the first part's clock: a part of
    // another frame rate would play slower or faster, each part's encoder delay would add to the
    // sound (a frame's worth every two parts), and it cannot give a soundless part its silence.
    // A join to a frame, or of such parts, goes through the filter graph, at the settings' size
    // and bit rate (else the first part's size).
    const std::optional<QList<double>> silent =
        includeSound ? silentSecondsOf(inputPaths) : std::nullopt;
    if (settings || silent || !shareFrameRate(inputPaths)) {
        const QSize size = settings ? QSize(int(std::lround(settings->renderWidth)),
                                            int(std::lround(settings->renderHeight)))
                                    : MediaAsset::load(inputPaths.first()).naturalSize();
        if (size.isEmpty())
            return false;
        const std::optional<qint64> bitrate =
            settings ? std::optional<qint64>(settings->videoBitrate) : std::nullopt;
        const QList<double> soundSeconds =
            includeSound ? pictureSecondsOf(inputPaths) : QList<double>();
        return runIntoPlace(*ffmpeg, outputPath, cancellation, [&](const QString& temporary) {
            return ffmpegConcatFilteredArguments(inputPaths, temporary, includeSound,
                                                 size.width(), size.height(),
                                                 silent.value_or(QList<double>()), bitrate,
                                                 soundSeconds);
        });
    }
    const std::unique_ptr<ExportWorkFolder> folder =
        ExportWorkFolder::createTemporary(QStringLiteral("quillmere_diagram_concat_"));
    if (!folder)
        return false;
    const QString listPath = folder->filePath(QStringLiteral("concat_list.txt"));
    bool succeeded = false;
    if (writeFileAtomically(listPath, ffmpegConcatListText(inputPaths))) {
        succeeded = runIntoPlace(*ffmpeg, outputPath, cancellation, [&](const QString& temporary) {
            return ffmpegConcatListArguments(listPath, temporary, includeSound, settings);
        });
    }
    return succeeded;
}

bool ffmpegJoinDiagramAndClips(const QString& diagramPath, const QString& clipPath,
                               const QString& outputPath, double renderWidth,
                               double renderHeight, qint64 videoBitrate, bool includeSound,
                               ExportCancellation* cancellation)
{
    const std::optional<QString> ffmpeg = locateFFmpeg();
    if (!ffmpeg)
        return false;
    double diagramSeconds = 0;
    if (const std::optional<qint64> frames = ffprobeCountVideoFrames(diagramPath))
        diagramSeconds = double(*frames) / 30.0;
    else
        diagramSeconds = assetDurationSeconds(diagramPath);
    if (!(diagramSeconds > 0))
        return false;
    std::optional<double> silentClipSeconds;
    if (includeSound) {
        const MediaAsset clips = MediaAsset::load(clipPath);
        if (clips.isValid() && !clips.hasAudio()) {
            if (!(clips.durationSeconds() > 0))
                return false;
            silentClipSeconds = clips.durationSeconds();
        }
    }
    return runIntoPlace(*ffmpeg, outputPath, cancellation, [&](const QString& temporary) {
        return ffmpegJoinDiagramAndClipsArguments(diagramPath, clipPath, temporary, renderWidth,
                                                  renderHeight, videoBitrate, includeSound,
                                                  diagramSeconds, silentClipSeconds);
    });
}
