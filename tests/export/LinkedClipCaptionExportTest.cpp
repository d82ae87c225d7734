#include "export/LinkedClipCaptionExport.h"

#include "ProbedVideo.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

const LinkedClipCaption kCaption{QStringLiteral("Ataque"), QStringLiteral("Rápido"),
                                 QStringLiteral("Bloqueo directo")};

} // namespace

TEST(LinkedClipCaptionExportTest, WritesTheRangeAtTheRenderSizeWithOrWithoutSound)
{
    struct Row {
        const char* name;
        TestVideoSpec source;
        bool withAudio;
        std::optional<LinkedClipCaption> caption;
        double width, height;
        bool expectSound;
    };
    const Row rows[] = {
        {"720x576 25 fps with sound, captioned, at 1280x720", {720, 576, 25.0, 4.0, true}, true,
         kCaption, 1280, 720, true},
        {"1280x720 30 fps with sound, muted, at 720x576", {1280, 720, 30.0, 4.0, true}, false,
         kCaption, 720, 576, false},
        {"a source without sound gives a file without sound", {1280, 720, 25.0, 4.0, false},
         true, std::nullopt, 1280, 720, false},
        {"the source's own size without caption", {720, 576, 30.0, 4.0, false}, false,
         std::nullopt, 720, 576, false},
        {"a quarter-turned 4:3 phone video, captioned", {640, 480, 30.0, 4.0, true, 90}, true,
         kCaption, 1280, 720, true},
    };
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("caption-export"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString source = TestVideos::path(row.source);
        ASSERT_FALSE(source.isEmpty());
        const QString output = QDir(folder).filePath(QStringLiteral("clip.mp4"));
        QFile::remove(output);
        ASSERT_TRUE(exportLinkedClipWithCaption(source, 1000, 3000, output, row.caption,
                                                OverlayStyleSettings(), row.withAudio, row.width,
                                                row.height));
        const ProbedVideo probed = ProbedVideo::of(output);
        ASSERT_TRUE(probed.readable);
        EXPECT_EQ(probed.width, int(row.width));
        EXPECT_EQ(probed.height, int(row.height));
        EXPECT_NEAR(probed.videoSeconds, 2.0, 0.05);
        EXPECT_EQ(probed.audioSeconds.has_value(), row.expectSound);
        if (row.expectSound) {
            EXPECT_NEAR(*probed.audioSeconds, 2.0, 0.05);
        }
    }
}

TEST(LinkedClipCaptionExportTest, FailsWithoutWritingForMissingOrUndecodableSources)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("caption-export-bad"));
    const QString junk = QDir(folder).filePath(QStringLiteral("junk.mp4"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    const QString soundOnly = TestVideos::derived(
        QStringLiteral("sound-only.m4a"), TestVideos::path({320, 240, 25.0, 2.0, true}),
        {"-vn", "-c:a", "copy"});
    ASSERT_FALSE(soundOnly.isEmpty());
    const QString output = QDir(folder).filePath(QStringLiteral("clip.mp4"));
    for (const QString& source : {QDir(folder).filePath(QStringLiteral("missing.mp4")), junk,
                                  folder, soundOnly}) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_FALSE(exportLinkedClipWithCaption(source, 0, 1000, output, kCaption,
                                                 OverlayStyleSettings(), true, 1280, 720));
        EXPECT_FALSE(QFile::exists(output));
    }
}
