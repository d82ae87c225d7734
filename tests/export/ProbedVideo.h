#pragma once

#include "platform/ExternalProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// An exported file as ffprobe and ffmpeg read it: the streams' sizes and lengths, and its sound
// decoded to 8 kHz mono for level checks.
struct ProbedVideo {
    bool readable = false;
    int width = 0;
    int height = 0;
    double videoSeconds = 0;
    std::optional<double> audioSeconds;
    int audioChannels = 0;
    int audioSampleRate = 0;

    static ProbedVideo of(const QString& path)
    {
        ProbedVideo probed;
        ExternalProgram ffprobe(QStringLiteral("ffprobe"));
        const ExternalProgramResult result = ffprobe.run(
            {"-v", "error", "-show_entries",
             "stream=codec_type,width,height,duration,channels,sample_rate", "-of", "json", path});
        if (!result.succeeded())
            return probed;
        const QJsonArray streams =
            QJsonDocument::fromJson(result.standardOutput).object().value("streams").toArray();
        for (const QJsonValue& value : streams) {
            const QJsonObject stream = value.toObject();
            const double seconds = stream.value("duration").toString().toDouble();
            if (stream.value("codec_type") == "video" && !probed.readable) {
                probed.readable = true;
                probed.width = stream.value("width").toInt();
                probed.height = stream.value("height").toInt();
                probed.videoSeconds = seconds;
            } else if (stream.value("codec_type") == "audio" && !probed.audioSeconds) {
                probed.audioSeconds = seconds;
                probed.audioChannels = stream.value("channels").toInt();
                probed.audioSampleRate = stream.value("sample_rate").toString().toInt();
            }
        }
        return probed;
    }

    // The loudest sample (0 ... 1) of the sound between the two times; -1 when it cannot be
    // decoded.
    static double peakLevel(const QString& path, double fromSeconds, double toSeconds)
    {
        ExternalProgram ffmpeg(QStringLiteral("ffmpeg"));
        const ExternalProgramResult result =
            ffmpeg.run({"-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-ar", "8000",
                        "-f", "s16le", "-"});
        if (!result.succeeded())
            return -1;
        const QByteArray& bytes = result.standardOutput;
        const qsizetype count = bytes.size() / 2;
        const qsizetype first = std::clamp<qsizetype>(qsizetype(fromSeconds * 8000), 0, count);
        const qsizetype last = std::clamp<qsizetype>(qsizetype(toSeconds * 8000), first, count);
        int peak = 0;
        for (qsizetype i = first; i < last; ++i) {
            int16_t sample = 0;
            std::memcpy(&sample, bytes.constData() + 2 * i, 2);
            peak = std::max(peak, std::abs(int(sample)));
        }
        return peak / 32768.0;
    }
};
