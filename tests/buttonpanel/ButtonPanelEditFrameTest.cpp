#include "buttonpanel/ButtonPanelEditFrame.h"
#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

// The edit-window frame shared by the home editor's palette and the marking workspace's edit
// window.

namespace {

class ButtonPanelEditFrameTest : public ::testing::Test {
protected:
    ButtonPanelEditFrameTest()
        : defaults(QDir(TestEnvironment::makeTempFolder("editframe")).filePath("d.ini"))
    {
    }
    UserDefaults defaults;
    const QRectF screen{0, 0, 1440, 875};
};

} // namespace

TEST_F(ButtonPanelEditFrameTest, PlacedBesideTheCanvasOrInFromTheRightEdge)
{
    // Right of the canvas.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(100, 100, 960, 680), screen),
              QRectF(1072, 130, 360, 620));
    // No room on the right: left of the canvas, kept on the screen when no room is there either.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(900, 100, 500, 680), screen),
              QRectF(528, 130, 360, 620));
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(300, 100, 960, 680), screen),
              QRectF(8, 130, 360, 620));
    // No canvas: 24 in from the right edge, centred vertically.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, std::nullopt, screen),
              QRectF(1056, 127.5, 360, 620));
}

TEST_F(ButtonPanelEditFrameTest, AStoredFrameWinsClampedToTheScreen)
{
    saveButtonPanelEditFrame(defaults, QRectF(1300, -40, 300, 1000));
    EXPECT_EQ(storedButtonPanelEditFrame(defaults), QRectF(1300, -40, 300, 1000));
    // Grown to the minimum width, shrunk to the screen's height, moved inside.
    EXPECT_EQ(loadButtonPanelEditFrame(defaults, QRectF(100, 100, 960, 680), screen),
              QRectF(1104, 0, 336, 875));
}

TEST_F(ButtonPanelEditFrameTest, BadStoredDataGivesTheDefaultPlacement)
{
    for (const QByteArray& data :
         {QByteArray("not json"), QByteArray(R"({"originX":1})"),
          QByteArray(R"({"originX":0,"originY":0,"width":0,"height":0})")}) {
        defaults.setData(buttonPanelEditFrameKey, data);
        EXPECT_EQ(loadButtonPanelEditFrame(defaults, std::nullopt, screen),
                  QRectF(1056, 127.5, 360, 620))
            << data.toStdString();
    }
    // A frame that cannot be written keeps the stored one.
    saveButtonPanelEditFrame(defaults, QRectF(10, 10, 400, 600));
    saveButtonPanelEditFrame(defaults, QRectF(qInf(), 10, 400, 600));
    EXPECT_EQ(storedButtonPanelEditFrame(defaults), QRectF(10, 10, 400, 600));
}

TEST(ButtonPanelEditFrame, ClampWindowFrameLetsTheScreenWinOverTheMinimum)
{
    EXPECT_EQ(clampWindowFrame(QRectF(50, 50, 100, 100), QSizeF(336, 520), QRectF(0, 0, 300, 400)),
              QRectF(0, 0, 300, 400));
    EXPECT_EQ(
        clampWindowFrame(QRectF(-50, 900, 400, 600), QSizeF(336, 520), QRectF(0, 0, 1440, 875)),
        QRectF(0, 275, 400, 600));
}
