#include "production/addclips/TimelineMarksCanvas.h"

#include "NumberedUuids.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Mark markAt(int id, qint64 inMs)
{
    Mark mark;
    mark.id = uuid(id);
    mark.tInMs = inMs;
    mark.tOutMs = inMs + 1000;
    return mark;
}

// A 212-point track showing 0 ... 10 s: usable width 200, so 1 s is 20 points from x = 6.
TimelineMarksCanvasContent lane(QList<Mark> marks, qint64 totalMs = 10000)
{
    TimelineMarksCanvasContent content;
    content.marks = std::move(marks);
    content.trackWidth = 212;
    content.rowHeight = 34;
    content.totalMs = totalMs;
    content.colorHex = QStringLiteral("#0000FF");
    return content;
}

TEST(TimelineMarksCanvas, DotsSitOnTheTimeAxisAndKeepClearOfTheEdges)
{
    const struct {
        qint64 inMs;
        qint64 totalMs;
        double width;
        double centre;
    } cases[] = {
        {5000, 10000, 212, 106},  // the middle
        {0, 10000, 212, 11},      // 6 on the axis, kept 11 from the edge
        {10000, 10000, 212, 201}, // 206 on the axis, kept 11 from the right edge
        {-4000, 10000, 212, 11},  // before 0: at the left end
        {25000, 10000, 212, 201}, // past the total: at the right end
        {1, 0, 212, 201},         // a total of 0 counts as 1 ms
        {1, -5, 212, 201},
        {3000, 10000, 20, 9},     // narrower than 22: every dot at W - 11
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TimelineMarksCanvasContent::centerX(c.inMs, c.totalMs, c.width), c.centre)
            << c.inMs << " of " << c.totalMs << " on " << c.width;
    }
}

TEST(TimelineMarksCanvas, HitTestsTakeTheNearestCentreWithinFourteenPoints)
{
    // Centres: mark 1 at 46 (2 s), marks 2 and 3 both at 106 (5 s), mark 4 at 116 (5.5 s).
    const TimelineMarksCanvasContent content =
        lane({markAt(1, 2000), markAt(2, 5000), markAt(3, 5000), markAt(4, 5500)});
    const struct {
        const char* what;
        QPointF point;
        int hit; // 0: none
    } cases[] = {
        {"on a dot", {46, 17}, 1},
        {"13.9 to the side", {46 + 13.9, 17}, 1},
        {"14 to the side", {46 - 14, 17}, 0},
        {"the height does not matter", {46, 0}, 1},
        {"nor below the dot", {46, 33}, 1},
        {"equal dots: the first in lane order", {106, 17}, 2},
        {"the nearer of two", {112, 17}, 4},
        {"half way: the first", {111, 17}, 2},
        {"empty track", {170, 17}, 0},
    };
    for (const auto& c : cases) {
        const std::optional<Mark> hit = content.hitTest(c.point);
        if (c.hit == 0)
            EXPECT_FALSE(hit) << c.what;
        else
            EXPECT_TRUE(hit && hit->id == uuid(c.hit)) << c.what;
    }
    EXPECT_FALSE(lane({}).hitTest({20, 17})) << "an empty lane";
}

QColor pixel(const QImage& image, double x, double y)
{
    return image.pixelColor(int(x), int(y));
}

TEST(TimelineMarksCanvas, PaintsDimmedSelectedAndPlayingDots)
{
    TimelineMarksCanvasContent content =
        lane({markAt(1, 1000), markAt(2, 3500), markAt(3, 6000), markAt(4, 8500)});
    content.alreadyInIds = {uuid(1)};
    content.selectedIds = {uuid(2), uuid(4)};
    content.playingId = uuid(3);
    QImage image(212, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintTimelineMarks(painter, image.size(), content, QColor(Qt::green), QColor(Qt::white));
    painter.end();

    const double mid = 17;
    const QColor dimmed = pixel(image, 26, mid);
    EXPECT_LT(dimmed.blue(), 120) << "a mark already in the list is dimmed";
    EXPECT_GT(dimmed.blue(), 60);
    EXPECT_GT(pixel(image, 76, mid).blue(), 240) << "a selected dot is full blue";
    // Rings one point outside radius 6: the accent for a selection, white for the playing mark.
    EXPECT_GT(pixel(image, 76 + 6.5, mid).green(), 150);
    const QColor playingRing = pixel(image, 126 + 6.5, mid);
    EXPECT_GT(playingRing.red(), 200);
    EXPECT_GT(playingRing.green(), 200);
    // An unselected dot has radius 4.5 and no ring.
    content.selectedIds.clear();
    content.playingId.reset();
    image.fill(Qt::black);
    QPainter again(&image);
    paintTimelineMarks(again, image.size(), content, QColor(Qt::green), QColor(Qt::white));
    again.end();
    EXPECT_LT(pixel(image, 76 + 6.5, mid).green(), 40);
}

TEST(TimelineMarksCanvas, AReleaseOnADotTapsItAndHoveringReportsTheMarkUnderThePointer)
{
    TimelineMarksCanvas canvas;
    canvas.resize(212, 34);
    canvas.setContent(lane({markAt(1, 2000), markAt(2, 5000)}));
    canvas.show();
    QList<QUuid> taps;
    QList<std::optional<QUuid>> hovers;
    canvas.onTap = [&](const Mark& mark) { taps.append(mark.id); };
    canvas.onHover = [&](const std::optional<Mark>& mark) {
        hovers.append(mark ? std::optional<QUuid>(mark->id) : std::nullopt);
    };

    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(47, 5));
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(180, 17)); // nothing within 14 pt
    // Pressed on one dot, released on the other: the release point counts.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(46, 17));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(104, 17));
    EXPECT_EQ(taps, (QList<QUuid>{uuid(1), uuid(2)}));

    hovers.clear();
    QTest::mouseMove(&canvas, QPoint(100, 17));
    QTest::mouseMove(&canvas, QPoint(170, 17));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&canvas, &leave);
    ASSERT_EQ(hovers.size(), 3);
    EXPECT_EQ(hovers[0], std::optional<QUuid>(uuid(2)));
    EXPECT_FALSE(hovers[1]);
    EXPECT_FALSE(hovers[2]);
}

} // namespace
