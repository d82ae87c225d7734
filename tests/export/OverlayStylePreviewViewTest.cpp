// The preferences' sample of the overlay style: card size, box placement and the hint.

#include "export/OverlayStylePreviewView.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

OverlayStylePreviewView::Inputs sample(bool fills)
{
    OverlayStylePreviewView::Inputs inputs;
    inputs.categoryName = QStringLiteral("Ataque");
    inputs.descriptorNames = {QStringLiteral("Bloqueo directo")};
    inputs.note = QStringLiteral("  Buena lectura  ");
    inputs.fillsAvailableSpace = fills;
    return inputs;
}

int pixelsDifferingIn(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

TEST(OverlayStylePreviewCardTest, CardTable)
{
    struct Row {
        QSizeF space;
        QRectF card;
    };
    const Row rows[] = {
        {{800, 300}, {QPointF(800 / 2.0 - 300 * 16 / 9.0 / 2, 0), QSizeF(300 * 16 / 9.0, 300)}},
        {{480, 600}, {QPointF(0, (600 - 270) / 2.0), QSizeF(480, 270)}},
        {{1600, 900}, {QPointF(0, 0), QSizeF(1600, 900)}},
        {{1, 400}, {QPointF(0, 0), QSizeF(16, 9)}},
        {{0, 0}, {QPointF(0, 0), QSizeF(16, 9)}},
    };
    for (const Row& row : rows) {
        const QRectF card = overlayStylePreviewCardRect(row.space);
        EXPECT_NEAR(card.x(), row.card.x(), 1e-9) << row.space.width();
        EXPECT_NEAR(card.y(), row.card.y(), 1e-9) << row.space.width();
        EXPECT_NEAR(card.width(), row.card.width(), 1e-9) << row.space.width();
        EXPECT_NEAR(card.height(), row.card.height(), 1e-9) << row.space.width();
    }
}

TEST(OverlayStylePreviewViewTest, APlainCardPlacesTheBoxByTheExportsRules)
{
    // A card 480 wide with the default settings: scale 0.25, box at (19.2, 10.8).
    OverlayStylePreviewView view(sample(false));
    view.resize(480, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_DOUBLE_EQ(view.cardRect().width(), 480);
    EXPECT_DOUBLE_EQ(view.cardRect().height(), 270);
    const OverlayMetadataPlacement placement = view.placement();
    EXPECT_DOUBLE_EQ(placement.layoutScale, 0.25);
    EXPECT_NEAR(placement.x, 19.2, 1e-9);
    EXPECT_NEAR(placement.y, 10.8, 1e-9);
    EXPECT_FALSE(view.showsHint());
    EXPECT_FALSE(view.caption()->text().isEmpty());
    EXPECT_GE(view.caption()->geometry().top(), view.cardArea()->geometry().bottom());
}

TEST(OverlayStylePreviewViewTest, TheBoxFollowsTheSettingsAndTheHintReplacesAnEmptyBox)
{
    OverlayStylePreviewView view(sample(true));
    view.resize(640, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRectF card = view.cardRect();
    EXPECT_NEAR(card.width() / card.height(), 16.0 / 9.0, 1e-9);
    const QImage withBox = view.cardArea()->grab().toImage();

    // The box moves with the position settings.
    OverlayStylePreviewView::Inputs moved = sample(true);
    moved.settings.horizontalPosition = 60;
    moved.settings.verticalPosition = 60;
    view.setInputs(moved);
    EXPECT_GT(view.placement().x, card.width() / 2);
    const QImage movedBox = view.cardArea()->grab().toImage();
    const QRect topLeft =
        QRectF(card.topLeft(), QSizeF(card.width() / 3, card.height() / 3)).toAlignedRect();
    EXPECT_GT(pixelsDifferingIn(withBox, movedBox, topLeft), 50) << "the box left its corner";

    // Nothing to show: the hint instead of a box.
    OverlayStylePreviewView::Inputs empty = sample(true);
    empty.settings.includeCategory = false;
    empty.settings.includeDescriptors = false;
    empty.note = QStringLiteral("   ");
    view.setInputs(empty);
    EXPECT_TRUE(view.showsHint());
    empty.settings.includeNotes = false;
    empty.note = QStringLiteral("nota");
    view.setInputs(empty);
    EXPECT_TRUE(view.showsHint());
}
