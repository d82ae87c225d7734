#include "export/ExportFileNaming.h"
#include "export/ExportOptions.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ExportFileNamingTest, SanitizedNames)
{
    struct Row {
        QString text;
        QString name;
    };
    const Row rows[] = {
        {"Ataque rápido", "Ataque rápido"}, {"A/B: C", "A-B- C"},   {"///", "---"},
        {"   ", "Clip"},                    {"", "Clip"},            {"2–1", "2-1"},
        {"a   b", "a  b"},                  {"x?%*|\"<>\\y", "x--------y"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(sanitizedExportFileName(row.text), row.name) << row.text.toStdString();
    EXPECT_EQ(exportFileBaseName(3, "Ataque rápido"), "3 Ataque rápido");
    EXPECT_EQ(exportFileBaseName(12, "///"), "12 ---");
}

TEST(ExportFileNamingTest, TimeText)
{
    const QList<QPair<qint64, QString>> rows{{-500, "0:00"},        {999, "0:00"},
                                             {59999, "0:59"},       {65000, "1:05"},
                                             {3599999, "59:59"},    {3600000, "1:00:00"},
                                             {3725000, "1:02:05"}};
    for (const auto& [ms, text] : rows)
        EXPECT_EQ(formatExportTime(ms), text) << ms;
}

TEST(ExportFileNamingTest, FreeNamesNeverReplaceAFile)
{
    const QString folder = TestEnvironment::makeTempFolder();
    for (const char* name : {"3 Ataque rápido.mp4", "3 Ataque rápido (1).mp4"}) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    EXPECT_EQ(QFileInfo(uniqueExportFilePath(folder, "3 Ataque rápido")).fileName(),
              "3 Ataque rápido (2).mp4");
    const QString reserved = reserveUniqueExportFile(folder, "3 Ataque rápido").path;
    EXPECT_EQ(QFileInfo(reserved).fileName(), "3 Ataque rápido (2).mp4");
    EXPECT_EQ(QFileInfo(reserved).size(), 0);
    // The next reservation takes the next name: the reserved one is taken.
    EXPECT_EQ(QFileInfo(reserveUniqueExportFile(folder, "3 Ataque rápido").path).fileName(),
              "3 Ataque rápido (3).mp4");
    QFile old(QDir(folder).filePath("3 Ataque rápido.mp4"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_TRUE(reserveUniqueExportFile(folder + "/missing", "x").path.isEmpty());

    // A title of far more than 255 bytes still gives a name the folder takes.
    const QString longTitle = exportFileBaseName(4, QString(300, QChar(0x00E1)));
    const QString longName = reserveUniqueExportFile(folder, longTitle).path;
    ASSERT_FALSE(longName.isEmpty());
    EXPECT_LE(QFileInfo(longName).fileName().toUtf8().size(), 255 - 24);
    EXPECT_TRUE(QFileInfo(longName).fileName().startsWith("4 \u00e1\u00e1"));
}

TEST(ExportOptionsTest, RawValuesSizesAndRates)
{
    EXPECT_EQ(exportResolutionFromRawValue("fullHD"), ExportResolution::fullHD);
    EXPECT_FALSE(exportResolutionFromRawValue("FullHD"));
    EXPECT_FALSE(exportBitrateFromRawValue("Alta"));
    EXPECT_FALSE(exportModeFromRawValue(""));
    EXPECT_EQ(exportModeFromRawValue("montage"), ExportMode::montage);
    EXPECT_EQ(storedText(ExportResolution::fullHD), "fullHD");
    EXPECT_EQ(allExportResolutions().first(), ExportResolution::original);
    EXPECT_EQ(exportFixedRenderSize(ExportResolution::sd), QSize(720, 576));
    EXPECT_FALSE(exportFixedRenderSize(ExportResolution::original));
    EXPECT_EQ(exportJoinSize(ExportResolution::original), QSize(1920, 1080));
    EXPECT_EQ(exportBitrateBitsPerSecond(ExportBitrate::alta), 10000000);
    EXPECT_EQ(exportBitrateBitsPerSecond(ExportBitrate::media), 5000000);
    EXPECT_EQ(exportBitrateBitsPerSecond(ExportBitrate::baja), 2000000);
    EXPECT_EQ(exportResolutionLabel(ExportResolution::hd), "1280x720");
    EXPECT_FALSE(exportResolutionLabel(ExportResolution::original).isEmpty());
    EXPECT_FALSE(exportBitrateTitle(ExportBitrate::alta).startsWith("app."));
    EXPECT_EQ(exportModeSymbolName(ExportMode::montage), "film.stack");
}

} // namespace
