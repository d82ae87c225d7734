#include "FreezeFrameTestSupport.h"

#include "export/FreezeFrameCompositeRender.h"
#include "export/FreezeFrameObjectShape.h"

#include <QBuffer>
#include <QPainter>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

QImage drawn(const QList<FreezeFrameObject>& objects, int width, int height)
{
    QImage image = whiteImage(width, height);
    {
        QPainter painter(&image);
        for (const FreezeFrameObject& object : objects)
            FreezeFrameObjectShapeView{object, QSizeF(width, height)}.paint(painter);
    }
    return image;
}

// The rows of the image's column x where the colour shows.
QList<int> rowsWith(const QImage& image, int x, QColor color)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (nearColor(image.pixel(x, y), color, 60))
            rows.append(y);
    }
    return rows;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(FreezeFrameShapes, ArrowHeadIsFilledAtTheEnd)
{
    auto arrow = freezeObject(Type::arrow, 0.1, 0.5, 0.7, 0); // (40, 100) to (320, 100)
    arrow.strokeWidth = 0.02;                                  // 4 points on 400 x 200
    const QImage plain = drawn({arrow}, 400, 200);
    EXPECT_TRUE(nearColor(plain.pixel(305, 106), kRed)) << "inside the head, off the shaft";
    EXPECT_TRUE(nearColor(plain.pixel(200, 100), kRed)) << "the shaft";
    EXPECT_TRUE(nearColor(plain.pixel(200, 106), kWhite)) << "beside the shaft";
    EXPECT_TRUE(nearColor(plain.pixel(326, 100), kWhite)) << "past the tip";
    arrow.fillColorHex = QStringLiteral("#0000FF");
    EXPECT_TRUE(nearColor(drawn({arrow}, 400, 200).pixel(305, 106), kBlue)) << "the fill colour";
}

TEST(FreezeFrameShapes, DribbleIsAWaveEndingInAHead)
{
    auto dribble = freezeObject(Type::dribble, 0.1, 0.5, 0.8, 0); // (40, 100) to (360, 100)
    dribble.strokeWidth = 0.02;
    const QImage image = drawn({dribble}, 400, 200);
    int lowest = 1000;
    int highest = -1;
    int columnsOffTheAxis = 0;
    for (int x = 60; x < 300; ++x) {
        const QList<int> rows = rowsWith(image, x, kRed);
        if (rows.isEmpty())
            continue;
        lowest = std::min(lowest, int(rows.first()));
        highest = std::max(highest, int(rows.last()));
        if (!rows.contains(100))
            ++columnsOffTheAxis;
    }
    // The wave swings about 4 points each way (a straight line would stay within 98...102).
    EXPECT_LE(lowest, 95);
    EXPECT_GE(highest, 105);
    EXPECT_GT(columnsOffTheAxis, 40);
    EXPECT_TRUE(nearColor(image.pixel(345, 105), kRed)) << "the head";
}

TEST(FreezeFrameShapes, ScreenEndsInABarAcrossItsEnd)
{
    auto screen = freezeObject(Type::screen, 0.1, 0.5, 0.7, 0); // ends at (320, 100)
    screen.strokeWidth = 0.02;                                   // bar 32 points long
    const QImage image = drawn({screen}, 400, 200);
    EXPECT_TRUE(nearColor(image.pixel(320, 86), kRed));
    EXPECT_TRUE(nearColor(image.pixel(320, 114), kRed));
    EXPECT_TRUE(nearColor(image.pixel(320, 122), kWhite)) << "the bar is 8 widths long";
    EXPECT_TRUE(nearColor(image.pixel(312, 106), kWhite)) << "no arrow head";
}

TEST(FreezeFrameShapes, TextBackgroundOnlyWhenAsked)
{
    auto text = freezeObject(Type::text, 0.5, 0.5, 0.2, 0.1, QStringLiteral("#FFFFFF"));
    text.text = QStringLiteral("Bloqueo");
    text.fontSize = 0.1; // 20 points on 400 x 200
    text.textBackgroundColorHex = QStringLiteral("#0000FF");
    const FreezeFrameTextLayout layout = freezeFrameTextLayout(text, {400, 200});
    const QPoint corner = (layout.labelRect.topLeft() + QPointF(-4, -4)).toPoint();
    EXPECT_TRUE(nearColor(drawn({text}, 400, 200).pixel(corner), kWhite)) << "no flag";
    text.textHasBackground = true;
    const FreezeFrameTextLayout withBackground = freezeFrameTextLayout(text, {400, 200});
    EXPECT_EQ(withBackground.backgroundRect,
              withBackground.labelRect.adjusted(-6, -6, 6, 6));
    const QPoint inset = (withBackground.labelRect.topLeft() + QPointF(-3, -3)).toPoint();
    EXPECT_TRUE(nearColor(drawn({text}, 400, 200).pixel(inset), kBlue));
    text.textBackgroundColorHex.reset(); // black at 0.6
    const QRgb dark = drawn({text}, 400, 200).pixel(inset);
    EXPECT_NEAR(qRed(dark), 102, 6);
    // A long text wraps inside the drawing instead of running off it.
    text.text = QString(400, u'W');
    EXPECT_LE(freezeFrameTextLayout(text, {400, 200}).backgroundRect.width(), 400.0);
}

TEST(FreezeFrameShapes, CirclesStayRoundAndRectanglesTurnAboutTheirCentre)
{
    auto circle = freezeObject(Type::circle, 0.5, 0.5, 0.2, 0.1); // a 200 x 100 box
    circle.strokeWidth = 0.004;
    const QImage round = drawn({circle}, 1000, 1000);
    EXPECT_TRUE(nearColor(round.pixel(550, 500), kRed)) << "diameter 100";
    EXPECT_TRUE(nearColor(round.pixel(598, 500), kWhite)) << "not an ellipse of the box";

    auto rect = freezeObject(Type::rectangle, 0.5, 0.5, 0.4, 0.1); // 160 x 40 on 400 x 400
    rect.strokeWidth = 0.01;
    rect.rotation = 90;
    const QImage turned = drawn({rect}, 400, 400);
    EXPECT_TRUE(nearColor(turned.pixel(200, 120), kRed)) << "the turned top edge";
    EXPECT_TRUE(nearColor(turned.pixel(280, 200), kWhite)) << "the unturned right edge";
}

TEST(FreezeFrameShapes, OpacityFadesTheObjectAsAWhole)
{
    auto rect = freezeObject(Type::rectangle, 0.5, 0.5, 0.5, 0.5); // 100 x 100 on 200 x 200
    rect.strokeWidth = 0.05;                                         // 10 points
    rect.fillColorHex = QStringLiteral("#0000FF");
    rect.opacity = 0.5;
    const QImage image = drawn({rect}, 200, 200);
    // The inner half of the outline lies on the fill: one layer shows only the outline there.
    const QRgb edge = image.pixel(52, 100);
    EXPECT_NEAR(qRed(edge), 255, 6);
    EXPECT_NEAR(qGreen(edge), 128, 6);
    EXPECT_NEAR(qBlue(edge), 128, 6);
    const QRgb fill = image.pixel(100, 100);
    EXPECT_NEAR(qRed(fill), 128, 6);
    EXPECT_NEAR(qBlue(fill), 255, 6);
    rect.opacity = 0.0;
    EXPECT_TRUE(nearColor(drawn({rect}, 200, 200).pixel(52, 100), kWhite, 1));
}

TEST(FreezeFrameShapes, BadValuesDrawNothingOrSomethingFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto text = freezeObject(Type::text, nan, 1e300, nan, 1e300);
    text.text = QString(10000, u'x');
    text.fontSize = 1e9;
    text.fontName = QStringLiteral("A font nobody has");
    auto dribble = freezeObject(Type::dribble, 0, 0, 1e12, 1e12);
    auto circle = freezeObject(Type::circle, 0.5, 0.5, nan, 0.1);
    circle.opacity = nan;
    const QImage image = drawn({text, dribble, circle}, 300, 200);
    EXPECT_FALSE(image.isNull());
    // No size, no drawing.
    QImage blank = whiteImage(10, 10);
    {
        QPainter painter(&blank);
        FreezeFrameObjectShapeView{circle, QSizeF(0, 100)}.paint(painter);
    }
    EXPECT_TRUE(nearColor(blank.pixel(5, 5), kWhite, 0));
}

TEST(FreezeFrameComposite, FitsTheCanvasAndLetterboxes)
{
    EXPECT_EQ(freezeFrameFittedDrawRect({0, 0, 1000, 1000}, {1920, 1080}),
              QRectF(0, 218.75, 1000, 562.5));
    const QRectF wide = freezeFrameFittedDrawRect({0, 0, 1000, 400}, {1920, 1080});
    EXPECT_NEAR(wide.width(), 711.11, 0.01);
    EXPECT_NEAR(wide.left(), 144.44, 0.01);
    EXPECT_EQ(freezeFrameFittedDrawRect({0, 0, 100, 100}, {100, 0.5}), QRectF(0, 49.5, 100, 1));
    EXPECT_TRUE(freezeFrameFittedDrawRect({0, 0, 0.5, 100}, {100, 100}).isEmpty());
    EXPECT_TRUE(freezeFrameFittedDrawRect({0, 0, 100, 100}, {-5, 100}).isEmpty());
}

TEST(FreezeFrameComposite, DrawsPictureAndObjectsOnBlack)
{
    QImage picture(192, 108, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    auto units = freezeObject(Type::rectangle, 0.25, 0.5, 0.1, 0.1, QStringLiteral("#0000FF"));
    units.fillColorHex = QStringLiteral("#0000FF");
    auto pixels = freezeObject(Type::rectangle, 1440, 540, 192, 108, QStringLiteral("#FF0000"));
    pixels.fillColorHex = QStringLiteral("#FF0000");
    DetailedFreezeFrame freeze = freezeFrameWith({units, pixels}, 1920, 1080);
    freeze.capturedImageData = pngOf(picture);

    const FreezeFrameCompositeRender render(freeze);
    EXPECT_EQ(render.objects()[1].position.x, 0.75) << "normalised once, when made";
    QImage area(1000, 1000, QImage::Format_RGB32);
    area.fill(Qt::white);
    QPainter painter(&area);
    render.paint(painter, QRectF(0, 0, 1000, 1000));
    painter.end();
    EXPECT_TRUE(nearColor(area.pixel(500, 100), kBlack)) << "the bar above the picture";
    EXPECT_TRUE(nearColor(area.pixel(500, 300), QColor(0, 200, 0))) << "the picture";
    EXPECT_TRUE(nearColor(area.pixel(250, 500), kBlue)) << "unit object";
    EXPECT_TRUE(nearColor(area.pixel(750, 500), kRed)) << "pixel object at the same scale";

    const QImage exported = render.render(2.0);
    EXPECT_EQ(exported.size(), QSize(3840, 2160));
    EXPECT_TRUE(nearColor(exported.pixel(960, 1080), kBlue));

    freeze.capturedImageData = QByteArray("not a picture");
    const QImage onBlack = FreezeFrameCompositeRender(freeze).render(0.25);
    EXPECT_TRUE(nearColor(onBlack.pixel(5, 5), kBlack));
    EXPECT_TRUE(nearColor(onBlack.pixel(120, 135), kBlue));

    freeze.canvasSize = {0, 1080};
    EXPECT_TRUE(FreezeFrameCompositeRender(freeze).render(2.0).isNull());
    freeze.canvasSize = {1e9, 1080};
    EXPECT_TRUE(FreezeFrameCompositeRender(freeze).render(2.0).isNull());
}

TEST(FreezeFrameComposite, OverlayLetsClicksThrough)
{
    FreezeFrameObjectCanvasOverlay overlay;
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    overlay.resize(200, 100);
    overlay.setObjects({freezeObject(Type::circle, 0.5, 0.5, 0.2, 0.2)}, {1920, 1080});
    const QImage shot = overlay.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}
