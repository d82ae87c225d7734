// The burnt-in text box (lines, on-screen box, placement, export image) and the REPLAY badge.

#include "export/DetailedEditReplayBadge.h"
#include "export/ExportMarkingContentFactory.h"
#include "export/OverlayMetadataRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

MarkingOverlayTextBlock block(double layoutScale, double availableWidth = 1000)
{
    MarkingOverlayTextBlock b;
    b.categoryName = QStringLiteral("Ataque");
    b.descriptorNames = {QStringLiteral("Bloqueo"), QStringLiteral("Tiro")};
    b.note = QStringLiteral("  buena lectura \n");
    b.availableWidth = availableWidth;
    b.availableHeight = 500;
    b.layoutScale = layoutScale;
    return b;
}

int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(OverlayMetadataLinesTest, FollowTheSwitchesAndTrimOnlyTheNote)
{
    OverlayStyleSettings settings;
    auto lines = overlayMetadataLines(settings, QStringLiteral("  "), QStringLiteral("a, b"),
                                      QStringLiteral(" nota \n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], (OverlayMetadataLine{"  ", QFont::DemiBold, 1.0}));
    EXPECT_EQ(lines[1], (OverlayMetadataLine{"a, b", QFont::Medium, 0.85}));
    EXPECT_EQ(lines[2], (OverlayMetadataLine{"nota", QFont::Normal, 0.78}));
    EXPECT_TRUE(overlayMetadataLines(settings, QString(), std::nullopt, QStringLiteral(" \n "))
                    .isEmpty());
    settings.includeCategory = settings.includeDescriptors = settings.includeNotes = false;
    EXPECT_TRUE(overlayMetadataLines(settings, QStringLiteral("a"), QStringLiteral("b"),
                                     QStringLiteral("c"))
                    .isEmpty());

    // On screen: an empty name in a non-empty list still gives a descriptors line.
    const auto preview = overlayMetadataPreviewLines(OverlayStyleSettings{}, QString(),
                                                     QStringList{QString()}, QString());
    ASSERT_EQ(preview.size(), 1);
    EXPECT_EQ(preview[0].weight, QFont::Medium);
}

TEST(OverlayMetadataPlacementTest, PlacementTable)
{
    struct Row {
        double width, height;
        double horizontal, vertical;
        double x, y, availableWidth, scale;
        QRectF picture;
    };
    const Row rows[] = {
        {480, 270, 4, 4, 19.2, 10.8, 460.8, 0.25, QRectF(0, 0, 480, 270)},
        {1920, 1080, 4, 4, 76.8, 43.2, 1843.2, 1.0, QRectF(0, 0, 1920, 1080)},
        {1280, 720, 100, 100, 1279, 719, 1, 2.0 / 3.0, QRectF(0, 0, 1280, 720)},
        {1600, 700, 2, 3, 177.78 + 24.89, 21, 1244.44 - 24.89, 0.648,
         QRectF(177.78, 0, 1244.44, 700)},
        {0, 500, 50, 50, 0, 0, 1, 0.25, QRectF(0, 0, 1, 1)},
    };
    for (const Row& row : rows) {
        OverlayStyleSettings settings;
        settings.horizontalPosition = row.horizontal;
        settings.verticalPosition = row.vertical;
        const auto p = overlayMetadataPreviewPlacement(settings, row.width, row.height, 16.0 / 9);
        EXPECT_NEAR(p.x, row.x, 0.02) << row.width;
        EXPECT_NEAR(p.y, row.y, 0.02) << row.width;
        EXPECT_NEAR(p.availableWidth, row.availableWidth, 0.02) << row.width;
        EXPECT_NEAR(p.layoutScale, row.scale, 0.001) << row.width;
        EXPECT_NEAR(p.picture.x(), row.picture.x(), 0.01) << row.width;
        EXPECT_NEAR(p.picture.width(), row.picture.width(), 0.01) << row.width;
    }
}

TEST(OverlayMetadataBoxTest, OnScreenBoxScalesAndPaints)
{
    const QSizeF small = overlayMetadataStackSize(block(0.25));
    const QSizeF large = overlayMetadataStackSize(block(1.0));
    EXPECT_GT(small.width(), 0);
    EXPECT_NEAR(large.width() / small.width(), 4.0, 0.6);
    // A scale under 0.25 draws as 0.25; a narrow room narrows the box.
    EXPECT_EQ(overlayMetadataStackSize(block(0.1)), small);
    EXPECT_LE(overlayMetadataStackSize(block(1.0, 80)).width(), 80);
    MarkingOverlayTextBlock empty = block(1.0);
    empty.settings.includeCategory = empty.settings.includeDescriptors = false;
    empty.settings.includeNotes = false;
    EXPECT_TRUE(overlayMetadataStackSize(empty).isEmpty());

    ExportMarkingContentFactory factory;
    MarkingOverlayTextPainter* painter = factory.overlayTextPainter();
    ASSERT_NE(painter, nullptr);
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        painter->paint(p, QPointF(10, 10), block(0.5));
    }
    // The background (black at 0.7) fills the box's top-left area; nothing left of the origin.
    EXPECT_NEAR(qAlpha(image.pixel(13, 12)), int(0.7 * 255), 2);
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    QImage empty2(100, 100, QImage::Format_ARGB32_Premultiplied);
    empty2.fill(Qt::transparent);
    {
        QPainter p(&empty2);
        painter->paint(p, QPointF(0, 0), empty);
    }
    EXPECT_EQ(opaquePixels(empty2), 0);
}

TEST(OverlayMetadataBoxTest, ExportImageSizesAndPlaces)
{
    struct Row {
        QSizeF render;
        int density;
        QPointF corner;
    };
    const Row rows[] = {
        {QSizeF(1920, 1080), 4, QPointF(77, 43)},
        {QSizeF(1280, 720), 3, QPointF(51, 29)},
        {QSizeF(720, 576), 2, QPointF(29, 23)},
        {QSizeF(3840, 2160), 4, QPointF(153.5, 86.5)},
    };
    for (const Row& row : rows) {
        const auto box = overlayMetadataBoxImage(OverlayStyleSettings{}, QStringLiteral("Ataque"),
                                                 QStringLiteral("Bloqueo"), std::nullopt,
                                                 row.render, row.render);
        ASSERT_TRUE(box) << row.render.width();
        EXPECT_EQ(box->density, row.density);
        EXPECT_NEAR(box->frame.x(), row.corner.x(), 0.51) << row.render.width();
        EXPECT_NEAR(box->frame.y(), row.corner.y(), 0.51) << row.render.width();
        EXPECT_EQ(box->image.width(), int(std::ceil(box->frame.width() * row.density)));
    }
    // Position 100 keeps the box inside the picture, flush with its right and bottom edges.
    OverlayStyleSettings corner;
    corner.horizontalPosition = corner.verticalPosition = 100;
    const auto flush = overlayMetadataBoxImage(corner, QStringLiteral("Ataque"), std::nullopt,
                                               std::nullopt, QSizeF(1920, 1080), QSizeF());
    ASSERT_TRUE(flush);
    EXPECT_NEAR(flush->frame.right(), 1920, 1);
    EXPECT_NEAR(flush->frame.bottom(), 1080, 1);
    EXPECT_FALSE(overlayMetadataBoxImage(OverlayStyleSettings{}, std::nullopt, std::nullopt,
                                         QStringLiteral("  "), QSizeF(1920, 1080), QSizeF()));
}

TEST(ReplayBadgeTest, ScaleBelowAQuarterDrawsAsAQuarter)
{
    OverlayStyleSettings settings;
    EXPECT_DOUBLE_EQ(replayBadgeScale(0.1), 0.25);
    EXPECT_DOUBLE_EQ(replayBadgeScale(std::nan("")), 0.25);
    EXPECT_DOUBLE_EQ(replayBadgeScale(2), 2);
    EXPECT_EQ(replayBadgeSize(settings, 0.1), replayBadgeSize(settings, 0.25));
    EXPECT_EQ(replayBadgeSize(settings, std::nan("")), replayBadgeSize(settings, 0.25));
    EXPECT_EQ(replayBadgeFont(settings, 0.1).pointSizeF(),
              replayBadgeFont(settings, 0.25).pointSizeF());
    EXPECT_EQ(replayBadgeImage(settings, 1920, false, 0.1).size(),
              replayBadgeImage(settings, 1920, false, 0.25).size());
}

TEST(ReplayBadgeTest, DensityTable)
{
    struct Row {
        double renderWidth;
        bool useScreen;
        std::optional<double> screen;
        int density;
    };
    const Row rows[] = {
        {720, false, {}, 2},   {1280, false, {}, 3}, {1920, false, {}, 4},
        {3840, false, {}, 4},  {0, false, {}, 2},    {1920, true, 1.0, 2},
        {1920, true, 3.0, 3},  {0, true, {}, 2},     {0, true, 5.0, 4},
    };
    OverlayStyleSettings settings;
    for (const Row& row : rows) {
        EXPECT_EQ(replayBadgeDensity(row.renderWidth, row.useScreen, row.screen), row.density)
            << row.renderWidth;
        const QImage image =
            replayBadgeImage(settings, row.renderWidth, row.useScreen, 1.0, row.screen);
        const QSizeF points = replayBadgeSize(settings, 1.0);
        EXPECT_EQ(image.width(), int(std::ceil(points.width() * row.density)));
        EXPECT_EQ(image.height(), int(std::ceil(points.height() * row.density)));
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), row.density);
    }
}

TEST(ReplayBadgeTest, SizesAndBackground)
{
    OverlayStyleSettings settings;
    // The image is at least 48 x (16 + text size) points at its scale; the view hugs its text.
    settings.textSize = 1;
    const QSizeF tiny = replayBadgeSize(settings, 1.0);
    EXPECT_GE(tiny.width(), 48);
    EXPECT_GE(tiny.height(), 17);
    EXPECT_LT(replayBadgeViewSize(settings, 1.0).width(), tiny.width());
    settings.textSize = 120;
    EXPECT_GT(replayBadgeSize(settings, 1.0).width(), 300);

    settings.textSize = 17;
    const QImage yellow = replayBadgeImage(settings, 1920, false, 1.0);
    const QColor middleTop = yellow.pixelColor(yellow.width() / 2, 2);
    EXPECT_EQ(middleTop.red(), 255);
    EXPECT_EQ(middleTop.green(), 255);
    EXPECT_EQ(middleTop.blue(), 0);
    EXPECT_NEAR(middleTop.alphaF(), 0.7, 0.01);

    settings.includeBackground = false;
    const QImage clear = replayBadgeImage(settings, 1920, false, 1.0);
    EXPECT_EQ(qAlpha(clear.pixel(clear.width() / 2, 2)), 0);
    EXPECT_GT(opaquePixels(clear), 0); // the black text
    settings.includeBackground = true;
    settings.backgroundOpacity = 0;
    const QImage invisible = replayBadgeImage(settings, 1920, false, 1.0);
    EXPECT_EQ(invisible.size(), yellow.size());
    EXPECT_EQ(qAlpha(invisible.pixel(invisible.width() / 2, 2)), 0);

    // Under the texts, 4 x s below them; without the badge the texts alone.
    const MarkingOverlayTextBlock texts = block(1.0);
    const QSizeF alone = overlayMetadataWithReplaySize(texts, false);
    const QSizeF both = overlayMetadataWithReplaySize(texts, true);
    EXPECT_EQ(alone, overlayMetadataStackSize(texts));
    EXPECT_NEAR(both.height(),
                alone.height() + 4 + replayBadgeViewSize(texts.settings, 1.0).height(), 1e-9);
}

} // namespace
