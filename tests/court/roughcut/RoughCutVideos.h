#pragma once

#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QStringList>

// Flat grey videos whose level changes at known times, made by the ffmpeg program once per
// build and kept in the test cache.
struct GreyStretch {
    int level;      // 0 to 255
    double seconds; // how long it lasts
};

inline QString greyVideo(const QString& name, const QList<GreyStretch>& stretches,
                         int keyFrameInterval = 50, QSize size = QSize(640, 360))
{
    const QString path =
        QDir(TestEnvironment::testCacheFolder()).filePath("roughcut/" + name + ".mp4");
    return TestVideos::madeOnce(path, [&](const QString& temporary) {
        QStringList arguments{"-y", "-loglevel", "error"};
        QString filter;
        for (int i = 0; i < stretches.size(); ++i) {
            const QString grey = QString::asprintf("0x%02X%02X%02X", stretches[i].level,
                                                   stretches[i].level, stretches[i].level);
            arguments << "-f"
                      << "lavfi"
                      << "-i"
                      << QStringLiteral("color=c=%1:s=%2x%3:r=25:d=%4")
                             .arg(grey)
                             .arg(size.width())
                             .arg(size.height())
                             .arg(stretches[i].seconds);
            filter += QStringLiteral("[%1:v]").arg(i);
        }
        filter += QStringLiteral("concat=n=%1:v=1:a=0[v]").arg(stretches.size());
        arguments << "-filter_complex" << filter << "-map"
                  << "[v]"
                  << "-c:v"
                  << "libx264"
                  << "-preset"
                  << "ultrafast"
                  << "-pix_fmt"
                  << "yuv420p"
                  << "-g" << QString::number(keyFrameInterval) << "-keyint_min"
                  << QString::number(keyFrameInterval) << "-sc_threshold"
                  << "0" << temporary;
        return TestVideos::runFfmpeg(arguments);
    });
}

// The match of the rough cut's reference case: grey 40, 200 from 16 s, 40 again from 40 s.
inline QList<GreyStretch> referenceMatch()
{
    return {{40, 16}, {200, 24}, {40, 20}};
}
