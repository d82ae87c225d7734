#pragma once

#include "export/ExportCancellation.h"

#include <QString>
#include <QStringList>

#include <optional>

// The ffmpeg and ffprobe programs: finding them, running them with argument lists (never a
// shell), the text of the last ffmpeg failure, and the probes that measure a written file.
//
// Threading: every run and probe blocks until its program ends; call them from a worker thread,
// never the main thread. The optional cancellation stops a running program (terminate, then kill).
// lastFFmpegError() is one process-wide value behind a lock, readable from any thread.

// The path of the program, or none (PATH, then /usr/bin, /usr/local/bin, /opt/homebrew/bin).
std::optional<QString> locateFFmpeg();
// As above, else an ffprobe beside the ffmpeg found.
std::optional<QString> locateFFprobe();

// Runs ffmpeg; true when it exited with 0 and a file exists at outputPath. Sets lastFFmpegError
// to none on success and to the failure text otherwise (its last error line, else "ffmpeg terminó
// con código N").
bool runFFmpeg(const QString& executable, const QStringList& arguments, const QString& outputPath,
               ExportCancellation* cancellation = nullptr);

// The program's standard output as text; none when it cannot start, fails or is cancelled.
std::optional<QString> runProcessCapturingOutput(const QString& executable,
                                                 const QStringList& arguments,
                                                 ExportCancellation* cancellation = nullptr);

std::optional<QString> lastFFmpegError();
void setLastFFmpegError(const std::optional<QString>& text);

std::optional<double> ffprobeFormatDuration(const QString& path);
std::optional<double> ffprobeVideoStreamDuration(const QString& path);
std::optional<qint64> ffprobeCountVideoFrames(const QString& path);
// The media layer's duration; 0 when not available.
double assetDurationSeconds(const QString& path);
// A written file's length, robust against one wrong probe.
std::optional<qint64> probeDurationMs(const QString& path);
// The length from the container's and the first picture stream's durations (as probed), robust
// against one wrong; the media layer's when neither is known.
std::optional<qint64> durationFromProbesMs(std::optional<double> format,
                                           std::optional<double> stream, const QString& path);
// The container's length, else probeDurationMs.
std::optional<qint64> probeFormatDurationMs(const QString& path);

// Parsing of the programs' answers (exposed for tests).
std::optional<double> parseProbeSeconds(const QString& text);
std::optional<qint64> parseProbeFrameCount(const QString& text);
// The last line of an error output that is not blank, trimmed of spaces and tabs.
QString lastErrorLine(const QString& text);
// The low value when the high one is more than twice it and more than 60 s longer, else the high.
double chooseProbedSeconds(double low, double high);
