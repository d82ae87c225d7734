#include "MediaTestFiles.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>

ExternalProgramResult MediaTestFiles::ffmpeg(const QStringList& arguments)
{
    ExternalProgram program(QStringLiteral("ffmpeg"));
    const ExternalProgramResult result = program.run(
        QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                    QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")} +
            arguments,
        120000);
    EXPECT_TRUE(result.succeeded()) << result.errorText.toStdString();
    return result;
}

QString MediaTestFiles::rotatedCopy(const QString& source, int tagDegrees)
{
    const QString folder = TestEnvironment::testCacheFolder() + QStringLiteral("/videos");
    const QString target =
        folder + QStringLiteral("/rotated%1-").arg(tagDegrees) + QFileInfo(source).fileName();
    if (QFileInfo::exists(target))
        return target;
    QDir().mkpath(folder);
    const QString temporary = folder + QStringLiteral("/.making-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) +
                              QStringLiteral(".mp4");
    ffmpeg({QStringLiteral("-i"), source, QStringLiteral("-c"), QStringLiteral("copy"),
            QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=%1").arg(tagDegrees),
            temporary});
    if (!QFile::rename(temporary, target))
        QFile::remove(temporary);
    return target;
}

QString MediaTestFiles::converted(const QString& source, const QString& label,
                                  const QStringList& arguments, const QString& extension)
{
    const QString folder = TestEnvironment::testCacheFolder() + QStringLiteral("/videos");
    const QString target =
        folder + u'/' + label + u'-' + QFileInfo(source).completeBaseName() + u'.' + extension;
    if (QFileInfo::exists(target))
        return target;
    QDir().mkpath(folder);
    const QString temporary = folder + QStringLiteral("/.making-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' + extension;
    ffmpeg(QStringList{QStringLiteral("-i"), source} + arguments + QStringList{temporary});
    if (!QFile::rename(temporary, target))
        QFile::remove(temporary);
    return target;
}

QImage MediaTestFiles::ffmpegFrame(const QString& video, double seconds)
{
    const QString png =
        TestEnvironment::makeTempFolder(QStringLiteral("frame")) + QStringLiteral("/frame.png");
    // -ss after -i decodes up to the exact time.
    ffmpeg({QStringLiteral("-i"), video, QStringLiteral("-ss"), QString::number(seconds, 'f', 6),
            QStringLiteral("-frames:v"), QStringLiteral("1"), png});
    return QImage(png);
}

double MediaTestFiles::meanDifference(const QImage& first, const QImage& second)
{
    if (first.size() != second.size() || first.isNull())
        return 255;
    const QImage a = first.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = second.convertToFormat(QImage::Format_Grayscale8);
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            total += std::abs(int(rowA[x]) - int(rowB[x]));
    }
    return total / (double(a.width()) * a.height());
}
