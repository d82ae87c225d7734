#include "SettingsFixture.h"

#include "settings/CrestImageDecoding.h"
#include "support/FilePermissions.h"
#include "support/NamedPipe.h"
#include "support/QtPrinting.h"

#include <QBuffer>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

using ProfileStore = SettingsFixture;
using Session = QuillmereProfileSession;

QString crestOriginalName(UserDefaults& defaults)
{
    return defaults.string(Session::crestOriginalNameKey).value_or(QStringLiteral("<none>"));
}

TEST_F(ProfileStore, WithoutACrestTheDefaultShowsAndNothingIsStored)
{
    EXPECT_EQ(profile->profileDirectoryPath(),
              QDir(disk->persistence.internalStorageRootURL()).filePath("Profile"));
    EXPECT_FALSE(profile->crestChanged());
    EXPECT_FALSE(profile->storedCrestImage());
    ASSERT_TRUE(profile->loadTeamCrestImage());
    EXPECT_EQ(profile->loadTeamCrestImage()->size(), Session::defaultCrestImage()->size());
    // Computing the place creates nothing; removing without a folder is no error.
    EXPECT_FALSE(QFileInfo::exists(profile->profileDirectoryPath()));
    profile->removeStoredCrest();
    EXPECT_FALSE(QFileInfo::exists(profile->profileDirectoryPath()));
}

TEST_F(ProfileStore, ACrestIsStoredUnderItsMappedExtensionWithItsBytesAndName)
{
    struct Row {
        const char* picked;
        const char* format;
        const char* stored;
    };
    const Row rows[] = {
        {"LOGO.JPEG", "JPEG", "team-crest.jpg"}, {"club.jpg", "JPEG", "team-crest.jpg"},
        {"club.png", "PNG", "team-crest.png"},   {"club.Tif", "TIFF", "team-crest.tiff"},
        {"club.webp", "WEBP", "team-crest.webp"}, {"club", "PNG", "team-crest.png"},
        // The bytes keep their own format under another name: loading goes by content.
        {"club.bmp", "JPEG", "team-crest.png"},
    };
    for (const Row& row : rows) {
        const QString picked = writeImage(QString::fromLatin1(row.picked), row.format);
        ASSERT_TRUE(profile->saveTeamCrest(picked)) << row.picked;
        EXPECT_EQ(profileFiles(), QStringList{QString::fromLatin1(row.stored)}) << row.picked;
        EXPECT_EQ(readBytes(QDir(profile->profileDirectoryPath()).filePath(row.stored)),
                  readBytes(picked));
        EXPECT_EQ(crestOriginalName(*defaults), QString::fromLatin1(row.picked));
        ASSERT_TRUE(profile->storedCrestImage()) << row.picked;
        EXPECT_EQ(profile->storedCrestImage()->size(), QSize(40, 30));
        EXPECT_TRUE(profile->crestChanged());
    }
}

TEST_F(ProfileStore, AHeicCrestIsStoredAsPngHoldingItsBytesAndDecodes)
{
    const QByteArray heic = makeHeicBytes(64, 48);
    if (heic.isEmpty())
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("LOGO.JPEG", "JPEG")));
    const QString picked = writeBytes("Escudo.HEIC", heic);
    ASSERT_TRUE(profile->saveTeamCrest(picked));
    EXPECT_EQ(profileFiles(), QStringList{"team-crest.png"});
    EXPECT_EQ(readBytes(*profile->storedCrestPath()), heic);
    EXPECT_EQ(crestOriginalName(*defaults), QStringLiteral("Escudo.HEIC"));
    const auto image = profile->storedCrestImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(64, 48));
    const QColor centre = image->pixelColor(32, 24);
    EXPECT_NEAR(centre.blue(), 200, 20);
    EXPECT_NEAR(centre.red(), 30, 20);
}

TEST_F(ProfileStore, PngIsLookedUpFirstAndTheNextSaveLeavesOneCrest)
{
    const QString folder = profile->profileDirectoryPath();
    QDir().mkpath(folder);
    QImage(8, 8, QImage::Format_RGB32).save(QDir(folder).filePath("team-crest.jpg"), "JPEG");
    QImage(8, 8, QImage::Format_RGB32).save(QDir(folder).filePath("team-crest.png"), "PNG");
    QImage(8, 8, QImage::Format_RGB32).save(QDir(folder).filePath("team-crest.tif"), "TIFF");
    EXPECT_EQ(QFileInfo(*profile->storedCrestPath()).fileName(), QStringLiteral("team-crest.png"));
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("nuevo.webp", "WEBP")));
    EXPECT_EQ(profileFiles(), QStringList{"team-crest.webp"});
    profile->removeStoredCrest();
    EXPECT_EQ(profileFiles(), QStringList());
    // The original name is the callers' to remove.
    EXPECT_EQ(crestOriginalName(*defaults), QStringLiteral("nuevo.webp"));
}

TEST_F(ProfileStore, RefusedFilesChangeNothing)
{
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("LOGO.JPEG", "JPEG")));
    const QString stored = *profile->storedCrestPath();
    const QByteArray before = readBytes(stored);

    // Cut short: the header promises more than is there.
    const QByteArray png = readBytes(writeImage("whole.png", "PNG", {200, 200}));
    // Claims 20,000 x 20,000 pixels: beyond the allocation limit.
    QByteArray huge;
    {
        QImage small(1, 1, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        // IHDR width and height live at bytes 16 to 23, its CRC at 29 to 32.
        const quint32 side = 20000;
        for (int i = 0; i < 4; ++i) {
            huge[16 + i] = char((side >> (24 - 8 * i)) & 0xff);
            huge[20 + i] = char((side >> (24 - 8 * i)) & 0xff);
        }
        const quint32 crc = pngCrc(huge.mid(12, 17));
        for (int i = 0; i < 4; ++i)
            huge[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    }
    const QString folderNamedLikeAnImage = QDir(root).filePath("carpeta.png");
    QDir().mkpath(folderNamedLikeAnImage);
    const QString link = QDir(root).filePath("enlace.png");
    QFile::link(writeImage("real.png", "PNG"), link);
    NamedPipe pipe(QDir(root).filePath("tuberia.png"));

    const QStringList refused = {
        writeBytes("vacio.png", {}),
        writeBytes("texto.png", "no soy una imagen\n"),
        writeBytes("cortado.png", png.left(png.size() / 3)),
        writeBytes("enorme.png", huge),
        folderNamedLikeAnImage,
        link,
        QDir(root).filePath("tuberia.png"),
        QDir(root).filePath("no-existe.png"),
        QString(),
    };
    for (const QString& path : refused) {
        EXPECT_FALSE(profile->saveTeamCrest(path)) << path.toStdString();
        EXPECT_EQ(profileFiles(), QStringList{"team-crest.jpg"}) << path.toStdString();
        EXPECT_EQ(readBytes(stored), before) << path.toStdString();
        EXPECT_EQ(crestOriginalName(*defaults), QStringLiteral("LOGO.JPEG"));
    }
    EXPECT_FALSE(pipe.releasedAReader());
}

TEST_F(ProfileStore, AFailedWriteKeepsThePreviousCrestAndItsName)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("LOGO.JPEG", "JPEG")));
    const QString stored = *profile->storedCrestPath();
    const QByteArray before = readBytes(stored);
    const QString picked = writeImage("nuevo.png", "PNG");
    const QString folder = profile->profileDirectoryPath();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    EXPECT_FALSE(profile->saveTeamCrest(picked));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(profileFiles(), QStringList{"team-crest.jpg"});
    EXPECT_EQ(readBytes(stored), before);
    EXPECT_EQ(crestOriginalName(*defaults), QStringLiteral("LOGO.JPEG"));
}

TEST_F(ProfileStore, FoldersAndLinksNamedLikeACrestAreNoCrestAndAreNeverFollowed)
{
    const QString folder = profile->profileDirectoryPath();
    QDir().mkpath(QDir(folder).filePath("team-crest.png"));
    const QString outside = writeImage("fuera.jpg", "JPEG");
    QFile::link(outside, QDir(folder).filePath("team-crest.jpg"));
    EXPECT_FALSE(profile->storedCrestPath());
    EXPECT_FALSE(profile->crestChanged());
    EXPECT_FALSE(profile->storedCrestImage());
    // Removal takes the link itself, never what it points to, and leaves the folder.
    profile->removeStoredCrest();
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(profileFiles(), QStringList{"team-crest.png"});
}

TEST_F(ProfileStore, AStoredCrestThatNoLongerDecodesStillCountsAsStored)
{
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("club.png", "PNG")));
    ASSERT_TRUE(profile->storedCrestImage());
    QFile damaged(*profile->storedCrestPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("roto");
    damaged.close();
    EXPECT_TRUE(profile->crestChanged());
    EXPECT_FALSE(profile->storedCrestImage());
    ASSERT_TRUE(profile->loadTeamCrestImage());
    EXPECT_EQ(profile->loadTeamCrestImage()->size(), Session::defaultCrestImage()->size());
}

TEST_F(ProfileStore, TheDecodedCrestIsKeptUntilItsFileChanges)
{
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("club.png", "PNG", {40, 30})));
    const auto first = profile->storedCrestImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(profile->storedCrestImage()->cacheKey(), first->cacheKey());
    ASSERT_TRUE(profile->saveTeamCrest(writeImage("otro.png", "PNG", {20, 20})));
    EXPECT_EQ(profile->storedCrestImage()->size(), QSize(20, 20));
}

TEST_F(ProfileStore, TeamNamesAreTrimmedAndABlankNameRemovesTheKey)
{
    struct Row {
        QString typed;
        std::optional<QString> stored;
    };
    const QString longName(10000, u'x');
    const QString rightToLeft = QStringLiteral("نادي السلة");
    const Row rows[] = {
        {"  Robles \n", QStringLiteral("Robles")},
        {"\t\n  ", std::nullopt},
        {"", std::nullopt},
        {"Club\nBaloncesto", QStringLiteral("Club\nBaloncesto")},
        {longName, longName},
        {rightToLeft, rightToLeft},
    };
    for (const Row& row : rows) {
        profile->setTeamName(row.typed);
        EXPECT_EQ(defaults->string(Session::teamNameKey), row.stored) << row.typed.toStdString();
        EXPECT_EQ(profile->teamName(), row.stored.value_or(QString()));
    }
    // Written with blanks by another program: read back trimmed.
    defaults->setString(Session::teamNameKey, QStringLiteral("  Otro  "));
    EXPECT_EQ(profile->teamName(), QStringLiteral("Otro"));
}

TEST(CrestImageDecoding, ReadsByContent)
{
    EXPECT_FALSE(decodeCrestImage({}));
    EXPECT_FALSE(decodeCrestImage("GIF89a-no"));
    for (const char* format : {"PNG", "JPEG", "TIFF", "WEBP"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage image(12, 10, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(&buffer, format)) << format;
        const auto decoded = decodeCrestImage(bytes);
        ASSERT_TRUE(decoded) << format;
        EXPECT_EQ(decoded->size(), QSize(12, 10));
        EXPECT_FALSE(looksLikeHeif(bytes));
    }
}

} // namespace
