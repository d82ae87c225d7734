#include "ui/StoredWindowFrame.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

// The one conversion of stored window frames: bottom-left coordinates in the settings, top-left
// ones in Qt, and the stored data that is refused.

TEST(StoredWindowFrame, ConvertsBetweenBottomLeftAndTopLeft)
{
    const QRectF primary(0, 0, 1440, 900);
    EXPECT_EQ(StoredWindowFrame::toTopLeft(QRectF(100, 0, 400, 300), primary),
              QRectF(100, 600, 400, 300));
    EXPECT_EQ(StoredWindowFrame::toTopLeft(QRectF(100, 600, 400, 300), primary),
              QRectF(100, 0, 400, 300));
    // A screen above the primary one has a negative top in Qt and a top above 900 stored.
    EXPECT_EQ(StoredWindowFrame::toBottomLeft(QRectF(0, -1080, 1920, 1080), primary),
              QRectF(0, 900, 1920, 1080));
    for (const QRectF& frame : {QRectF(12, 12, 446.72, 245), QRectF(-300, 2000, 10, 20)})
        EXPECT_EQ(
            StoredWindowFrame::toBottomLeft(StoredWindowFrame::toTopLeft(frame, primary), primary),
            frame);
}

TEST(StoredWindowFrame, DecodesOnlyUsableFrames)
{
    struct Row {
        const char* what;
        QByteArray data;
        std::optional<QRectF> frame;
    };
    const Row rows[] = {
        {"frame", R"({"originX":12,"originY":34.5,"width":400,"height":300})",
         QRectF(12, 34.5, 400, 300)},
        {"not JSON", "frame please", std::nullopt},
        {"a list", "[1,2,3,4]", std::nullopt},
        {"a key missing", R"({"originX":12,"originY":34.5,"width":400})", std::nullopt},
        {"text for a number", R"({"originX":"12","originY":0,"width":400,"height":300})",
         std::nullopt},
        {"zero size", R"({"originX":0,"originY":0,"width":0,"height":0})", std::nullopt},
        {"too small", R"({"originX":0,"originY":0,"width":40,"height":300})", std::nullopt},
        {"huge", R"({"originX":0,"originY":0,"width":1e12,"height":300})", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(StoredWindowFrame::decode(row.data), row.frame);
    }
    const QRectF frame(1.25, -2, 640, 480);
    EXPECT_EQ(StoredWindowFrame::decode(StoredWindowFrame::encode(frame)), frame);
    EXPECT_TRUE(StoredWindowFrame::encode(QRectF(qQNaN(), 0, 100, 100)).isEmpty());
}

TEST(StoredWindowFrame, PlacesAFrameOnAScreenThatExists)
{
    const QList<QRectF> screens{QRectF(0, 0, 1440, 875), QRectF(1440, 0, 1920, 1080)};
    const QRectF fallback = screens[0];
    EXPECT_EQ(StoredWindowFrame::placeOnScreen(QRectF(2000, 100, 600, 400), screens, fallback),
              QRectF(2000, 100, 600, 400));
    // Mostly on the second screen but over its top: moved down into it.
    EXPECT_EQ(StoredWindowFrame::placeOnScreen(QRectF(2000, 900, 600, 400), screens, fallback),
              QRectF(2000, 680, 600, 400));
    // Off every screen: onto the fallback.
    EXPECT_EQ(StoredWindowFrame::placeOnScreen(QRectF(9000, 9000, 600, 400), screens, fallback),
              QRectF(840, 475, 600, 400));
}
