#pragma once

#include "platform/ExternalProgram.h"

#include <QStringList>

#include <cstdio>

// Runs the ffmpeg program quietly over `arguments` (outputs overwritten), as the benchmarks make
// their sources; a failure is printed with ffmpeg's own words.
inline bool runFfmpeg(const QStringList& arguments)
{
    ExternalProgram ffmpeg(QStringLiteral("ffmpeg"));
    const ExternalProgramResult result = ffmpeg.run(
        QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                    QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")} +
        arguments);
    if (!result.succeeded())
        std::fprintf(stderr, "ffmpeg failed: %s\n%s\n", qPrintable(result.errorText),
                     result.standardError.constData());
    return result.succeeded();
}
