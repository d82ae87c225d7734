#include "export/FFmpegRunner.h"

#include "export/OutputSegmentPlanner.h"
#include "platform/ExternalProgram.h"
#include "platform/LocalizedFormat.h"
#include "platform/media/MediaAsset.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <mutex>

namespace {

std::mutex& lastErrorMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<QString>& lastErrorValue()
{
    static std::optional<QString> value;
    return value;
}

std::optional<QString> decodedUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isLineBreak(QChar c)
{
    const char16_t code = c.unicode();
    return code == 0x0A || code == 0x0B || code == 0x0C || code == 0x0D || code == 0x85 ||
           code == 0x2028 || code == 0x2029;
}

bool isSpaceSeparatorOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceSeparatorOrTab(text[start]))
        ++start;
    while (end > start && isSpaceSeparatorOrTab(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

std::optional<QString> probeOutput(const QStringList& arguments, const QString& path)
{
    const std::optional<QString> ffprobe = locateFFprobe();
    if (!ffprobe)
        return std::nullopt;
    return runProcessCapturingOutput(*ffprobe, QStringList(arguments) << path);
}

} // namespace

std::optional<QString> locateFFmpeg()
{
    const QString path = ExternalProgram::locate(QStringLiteral("ffmpeg"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> locateFFprobe()
{
    const QString path = ExternalProgram::locate(QStringLiteral("ffprobe"));
    if (!path.isEmpty())
        return path;
    const std::optional<QString> ffmpeg = locateFFmpeg();
    if (!ffmpeg)
        return std::nullopt;
    const QString beside = QFileInfo(*ffmpeg).dir().filePath(QStringLiteral("ffprobe"));
    return QFileInfo(beside).isFile() ? std::optional<QString>(beside) : std::nullopt;
}

QString lastErrorLine(const QString& text)
{
    QString last;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QString line = trimmedSpaces(text.mid(start, i - start));
        if (!line.isEmpty())
            last = line;
        start = i + 1;
    }
    return last;
}

bool runFFmpeg(const QString& executable, const QStringList& arguments, const QString& outputPath,
               ExportCancellation* cancellation)
{
    ExternalProgram program(executable);
    const ExportCancellation::ProgramScope scope(cancellation, &program);
    const ExternalProgramResult result = program.run(arguments);
    using Outcome = ExternalProgramResult::Outcome;
    bool succeeded = false;
    QString failure;
    if (result.outcome == Outcome::notFound || result.outcome == Outcome::failedToStart ||
        result.outcome == Outcome::cancelled || result.outcome == Outcome::timedOut) {
        failure = result.errorText;
    } else {
        const int status = result.outcome == Outcome::crashed ? -1 : result.exitCode;
        succeeded = status == 0 && QFileInfo::exists(outputPath);
        const QString line = lastErrorLine(decodedUtf8(result.standardError).value_or(QString()));
        failure = line.isEmpty()
                      ? localizedAppFormat("production.export.ffmpeg.codigo.fmt", {qint64(status)})
                      : line;
    }
    setLastFFmpegError(succeeded ? std::nullopt : std::optional<QString>(failure));
    return succeeded;
}

std::optional<QString> runProcessCapturingOutput(const QString& executable,
                                                 const QStringList& arguments,
                                                 ExportCancellation* cancellation)
{
    ExternalProgram program(executable);
    const ExportCancellation::ProgramScope scope(cancellation, &program);
    const ExternalProgramResult result = program.run(arguments);
    if (!result.succeeded())
        return std::nullopt;
    return decodedUtf8(result.standardOutput);
}

std::optional<QString> lastFFmpegError()
{
    const std::lock_guard lock(lastErrorMutex());
    return lastErrorValue();
}

void setLastFFmpegError(const std::optional<QString>& text)
{
    const std::lock_guard lock(lastErrorMutex());
    lastErrorValue() = text;
}

std::optional<double> parseProbeSeconds(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double seconds = trimmed.toDouble(&ok);
    if (!ok || trimmed.isEmpty() || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return seconds;
}

std::optional<qint64> parseProbeFrameCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 count = trimmed.toLongLong(&ok, 10);
    if (!ok || count <= 0)
        return std::nullopt;
    return count;
}

std::optional<double> ffprobeFormatDuration(const QString& path)
{
    const std::optional<QString> output = probeOutput(
        {"-v", "error", "-show_entries", "format=duration", "-of",
         "default=noprint_wrappers=1:nokey=1"},
        path);
    return output ? parseProbeSeconds(*output) : std::nullopt;
}

std::optional<double> ffprobeVideoStreamDuration(const QString& path)
{
    const std::optional<QString> output = probeOutput(
        {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=duration", "-of",
         "default=noprint_wrappers=1:nokey=1"},
        path);
    return output ? parseProbeSeconds(*output) : std::nullopt;
}

std::optional<qint64> ffprobeCountVideoFrames(const QString& path)
{
    const std::optional<QString> output =
        probeOutput({"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                     "stream=nb_read_frames", "-of", "csv=p=0"},
                    path);
    return output ? parseProbeFrameCount(*output) : std::nullopt;
}

double assetDurationSeconds(const QString& path)
{
    const MediaAsset asset = MediaAsset::load(path);
    const double seconds = asset.durationSeconds();
    return asset.isValid() && std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

double chooseProbedSeconds(double low, double high)
{
    return high > 2 * low && high > low + 60 ? low : high;
}

std::optional<qint64> probeDurationMs(const QString& path)
{
    return durationFromProbesMs(ffprobeFormatDuration(path), ffprobeVideoStreamDuration(path),
                                path);
}

std::optional<qint64> durationFromProbesMs(std::optional<double> format,
                                           std::optional<double> stream, const QString& path)
{
    double seconds = 0;
    if (format && stream)
        seconds = chooseProbedSeconds(std::min(*format, *stream), std::max(*format, *stream));
    else if (format || stream)
        seconds = format ? *format : *stream;
    else
        seconds = assetDurationSeconds(path);
    if (!(seconds > 0))
        return std::nullopt;
    return roundedMs(seconds * 1000);
}

std::optional<qint64> probeFormatDurationMs(const QString& path)
{
    if (const std::optional<double> format = ffprobeFormatDuration(path))
        return roundedMs(*format * 1000);
    return probeDurationMs(path);
}
