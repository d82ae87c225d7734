#include "model/BasketballCourtPicture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const BasketballCourtPictureSpec classicHalf{BasketballCourtLook::classic,
                                             BasketballCourtLayout::halfCourt,
                                             BasketballCourtRegulation::fiba};

QString cacheFolder()
{
    const QString folder = TestEnvironment::testCacheFolder() + "/court-pictures";
    QDir().mkpath(folder);
    return folder;
}

bool isDark(const QColor& color)
{
    return color.lightness() < 110;
}

TEST(BasketballCourtPicture, ImageNamesOfTheDiagramStyles)
{
    EXPECT_EQ(BasketballCourtPicture::specForImageName("BasketballHalfCourt"), classicHalf);
    const auto lineArt = BasketballCourtPicture::specForImageName("PistaQuillmereLineArt");
    ASSERT_TRUE(lineArt.has_value());
    EXPECT_EQ(lineArt->look, BasketballCourtLook::lineArt);
    EXPECT_EQ(lineArt->layout, BasketballCourtLayout::halfCourt);
    EXPECT_FALSE(BasketballCourtPicture::specForImageName("basketballhalfcourt").has_value());
    EXPECT_FALSE(BasketballCourtPicture::specForImageName("../BasketballHalfCourt").has_value());
}

TEST(BasketballCourtPicture, HalfCourtIsSquareAndFullCourtLiesAcross)
{
    EXPECT_DOUBLE_EQ(BasketballCourtPicture::aspectRatio(classicHalf), 1.0);
    BasketballCourtPictureSpec full = classicHalf;
    full.layout = BasketballCourtLayout::fullCourt;
    EXPECT_NEAR(BasketballCourtPicture::aspectRatio(full), 29.2 / 16.2, 1e-9);
}

TEST(BasketballCourtPicture, RegulationsDiffer)
{
    const auto fiba = BasketballCourtDimensions::forRegulation(BasketballCourtRegulation::fiba);
    const auto nba = BasketballCourtDimensions::forRegulation(BasketballCourtRegulation::nba);
    EXPECT_DOUBLE_EQ(fiba.threePointRadiusM, 6.75);
    EXPECT_NEAR(nba.threePointRadiusM, 7.239, 1e-3);
    EXPECT_NEAR(nba.widthM, 15.24, 1e-9);
}

TEST(BasketballCourtPicture, HalfCourtLinesLieWhereTheCourtHasThem)
{
    // 324 pixels for 16.2 m: 20 pixels a metre, the court's top-left corner at (12, 12).
    const QImage image = BasketballCourtPicture::render(classicHalf, QSize(324, 324));
    ASSERT_EQ(image.size(), QSize(324, 324));
    EXPECT_TRUE(isDark(image.pixelColor(162, 12))) << "baseline";
    EXPECT_TRUE(isDark(image.pixelColor(12, 100))) << "left sideline";
    EXPECT_TRUE(isDark(image.pixelColor(100, 292))) << "half-court line at 14 m";
    EXPECT_TRUE(isDark(image.pixelColor(162, 12 + 116))) << "free-throw line at 5.8 m";
    // The top of the three-point arc: 1.575 + 6.75 m from the baseline.
    EXPECT_TRUE(isDark(image.pixelColor(162, 12 + 166)));
    EXPECT_FALSE(isDark(image.pixelColor(60, 200))) << "open floor";
    EXPECT_EQ(image.pixelColor(162, 60).alpha(), 255) << "the picture is opaque";
}

TEST(BasketballCourtPicture, CacheSharesOnePicturePerSizeAcrossThreads)
{
    const QImage first = BasketballCourtPicture::cached(classicHalf, QSize(200, 200));
    EXPECT_EQ(first.cacheKey(),
              BasketballCourtPicture::cached(classicHalf, QSize(200, 200)).cacheKey());
    EXPECT_NE(first.cacheKey(),
              BasketballCourtPicture::cached(classicHalf, QSize(201, 201)).cacheKey());
    EXPECT_TRUE(BasketballCourtPicture::cached(classicHalf, QSize(0, 10)).isNull());

    // Exporters ask from worker threads while the main thread draws.
    std::vector<QSize> rendered(64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &rendered] {
            for (int i = t; i < 64; i += 8) {
                const int side = 100 + i % 5;
                rendered[i] = BasketballCourtPicture::cached(classicHalf, QSize(side, side)).size();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(rendered[i], QSize(100 + i % 5, 100 + i % 5));
}

TEST(BasketballCourtPicture, DrawsIntoImagesAndPdfPages)
{
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    BasketballCourtPicture::draw(painter, QRectF(50, 0, 200, 200), classicHalf);
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 100).alpha(), 0) << "nothing beside the square";
    EXPECT_EQ(image.pixelColor(150, 100).alpha(), 255);

    const QString pdfPath = cacheFolder() + "/court.pdf";
    QPdfWriter writer(pdfPath);
    QPainter pdfPainter(&writer);
    BasketballCourtPicture::draw(pdfPainter, QRectF(0, 0, 3000, 3000), classicHalf);
    pdfPainter.end();
    EXPECT_GT(QFileInfo(pdfPath).size(), 1000);
}

TEST(BasketballCourtPicture, WritesEveryPictureForALook)
{
    for (const auto look : {BasketballCourtLook::classic, BasketballCourtLook::lineArt}) {
        for (const auto regulation :
             {BasketballCourtRegulation::fiba, BasketballCourtRegulation::nba}) {
            const BasketballCourtPictureSpec half{look, BasketballCourtLayout::halfCourt,
                                                  regulation};
            const BasketballCourtPictureSpec full{look, BasketballCourtLayout::fullCourt,
                                                  regulation};
            const QString name = QStringLiteral("%1/court-%2-%3")
                                     .arg(cacheFolder())
                                     .arg(int(look))
                                     .arg(int(regulation));
            EXPECT_TRUE(
                BasketballCourtPicture::render(half, QSize(440, 440)).save(name + "-half.png"));
            EXPECT_TRUE(
                BasketballCourtPicture::render(full, QSize(730, 405)).save(name + "-full.png"));
        }
    }
}

} // namespace
