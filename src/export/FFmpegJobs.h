#pragma once

#include "export/ExportCancellation.h"

#include <QString>
#include <QStringList>

#include <optional>

// Video work handed to the ffmpeg program, one run each. Every job writes its output under a
// temporary name beside the destination and renames it over the destination only when ffmpeg
// succeeded, so a file that was at the destination stays until the new one is complete, and a
// failed or cancelled run leaves it as it was. A job gives true only when the output exists; the
// reason of a failed run is in lastFFmpegError().
//
// With sound asked for, a part that has no sound of its own carries silence of its length, so
// the output's sound lasts as long as its picture and a soundless source never fails a job.
//
// Threading: the jobs block while ffmpeg runs; call them from a worker thread. Cancelling stops
// the program (terminate, then kill) and removes the temporary file. The argument builders are
// pure and any-thread.

enum class FFmpegSeekMode { accurate, fast, hybrid };

struct FFmpegReencodeSettings {
    double renderWidth = 0;
    double renderHeight = 0;
    qint64 videoBitrate = 0;
};

// "-vf" and the scale-and-pad chain for the size (rounded), with ",fps=30,setpts=PTS-STARTPTS"
// when the frame-rate part is asked for.
QStringList ffmpegScalePadArguments(bool withFrameRate, double renderWidth, double renderHeight);

QStringList ffmpegTrimAndReencodeArguments(const QString& inputPath, qint64 startMs, qint64 endMs,
                                           const QString& outputPath, double renderWidth,
                                           double renderHeight, qint64 videoBitrate,
                                           bool includeSound, FFmpegSeekMode seekMode,
                                           bool sourceHasSound = true);
// With sound, an input whose entry in silentSeconds is above 0 has no sound of its own and gets
// that many seconds of silence, so a soundless piece never fails the join. Constant quality
// unless a bit rate is given.
QStringList ffmpegConcatFilteredArguments(const QStringList& inputPaths, const QString& outputPath,
                                          bool includeSound, double renderWidth,
                                          double renderHeight,
                                          const QList<double>& silentSeconds = {},
                                          std::optional<qint64> videoBitrate = std::nullopt);
QStringList ffmpegConcatListArguments(const QString& listPath, const QString& outputPath,
                                      bool includeSound,
                                      const std::optional<FFmpegReencodeSettings>& settings);
QStringList ffmpegJoinDiagramAndClipsArguments(const QString& diagramPath, const QString& clipPath,
                                               const QString& outputPath, double renderWidth,
                                               double renderHeight, qint64 videoBitrate,
                                               bool includeSound, double diagramSeconds,
                                               std::optional<double> silentClipSeconds =
                                                   std::nullopt);
// One "file '...'" line per input, apostrophes written as '\''.
QByteArray ffmpegConcatListText(const QStringList& inputPaths);

bool ffmpegTrimAndReencode(const QString& inputPath, qint64 startMs, qint64 endMs,
                           const QString& outputPath, double renderWidth, double renderHeight,
                           qint64 videoBitrate, bool includeSound, FFmpegSeekMode seekMode,
                           ExportCancellation* cancellation = nullptr);
// With sound, inputs without a sound track are measured and carry silence.
bool ffmpegConcatFiltered(const QStringList& inputPaths, const QString& outputPath,
                          bool includeSound, double renderWidth, double renderHeight,
                          ExportCancellation* cancellation = nullptr);
// Through the list's demuxer; with sound and a part without it, or with parts of different
// frame rates, through the filter graph.
bool ffmpegConcatList(const QStringList& inputPaths, const QString& outputPath, bool includeSound,
                      const std::optional<FFmpegReencodeSettings>& settings,
                      ExportCancellation* cancellation = nullptr);
bool ffmpegJoinDiagramAndClips(const QString& diagramPath, const QString& clipPath,
                               const QString& outputPath, double renderWidth,
                               double renderHeight, qint64 videoBitrate, bool includeSound,
                               ExportCancellation* cancellation = nullptr);
