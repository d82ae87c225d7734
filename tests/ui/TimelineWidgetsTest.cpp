#include "support/QtPrinting.h"
#include "ui/TimelineGeometry.h"
#include "ui/TimelineRangeEditor.h"
#include "ui/UiStyle.h"
#include "ui/UiTimings.h"
#include "ui/UnifiedTimelineBar.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A bar of 400 pixels without texts, recording its callbacks.
class BarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.resize(400, 24);
        bar.setCallbacks({[this] { calls << "begin"; },
                          [this](double p) { calls << QStringLiteral("scrub %1").arg(p); },
                          [this](double p) { calls << QStringLiteral("end %1").arg(p); }});
        bar.show();
    }
    QPoint at(double x) const { return QPoint(int(x), 12); }

    UnifiedTimelineBar bar;
    QStringList calls;
};

// An editor of 600 pixels over 0...6000 ms with a gap of 500 ms, whose owner stores every
// proposal.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.resize(600, 80);
        editor.setZoomedBounds({0, 6000});
        editor.setBounds({0, 60000});
        editor.setMinimumGap(500);
        editor.setRange(1000, 3000);
        TimelineRangeEditor::Callbacks callbacks;
        callbacks.labelFormatter = [](double ms) { return QStringLiteral("%1ms").arg(ms); };
        callbacks.onStartChanged = [this](double ms) {
            calls << QStringLiteral("start %1").arg(ms);
            if (ownerStores)
                editor.setRange(ms, editor.endMs());
        };
        callbacks.onEndChanged = [this](double ms) {
            calls << QStringLiteral("end %1").arg(ms);
            if (ownerStores)
                editor.setRange(editor.startMs(), ms);
        };
        callbacks.onEditingChanged = [this](bool on) { calls << (on ? "editing" : "done"); };
        callbacks.onScrub = [this](double ms) { calls << QStringLiteral("scrub %1").arg(ms); };
        editor.setCallbacks(callbacks);
        editor.show();
    }
    QPoint mid(double x) const { return QPoint(int(x), 40); }

    TimelineRangeEditor editor;
    QStringList calls;
    bool ownerStores = true;
};

} // namespace

TEST_F(BarTest, AClickIsADragOfOneStep)
{
    QTest::mouseClick(&bar, Qt::LeftButton, {}, at(100));
    EXPECT_EQ(calls, (QStringList{"begin", "scrub 0.25", "scrub 0.25", "end 0.25"}));
    EXPECT_FALSE(bar.isDragging());
    // The hover line stays where the drag let go.
    EXPECT_EQ(bar.cursorX(), 100);
}

TEST_F(BarTest, DraggingBeyondTheEndsReportsZeroAndOne)
{
    QTest::mousePress(&bar, Qt::LeftButton, {}, at(200));
    EXPECT_TRUE(bar.isDragging());
    QTest::mouseMove(&bar, at(-50));
    EXPECT_EQ(bar.dragProgress(), 0);
    QTest::mouseMove(&bar, at(300));
    QTest::mouseMove(&bar, at(900));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at(900));
    EXPECT_EQ(calls, (QStringList{"begin", "scrub 0.5", "scrub 0", "scrub 0.75", "scrub 1",
                                  "scrub 1", "end 1"}));
    EXPECT_EQ(bar.progress(), 0); // the owner moves the position, never the bar
}

TEST_F(BarTest, HoverFollowsThePointerAndLeavesWithIt)
{
    QTest::mouseMove(&bar, at(150));
    EXPECT_EQ(bar.cursorX(), 150);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(bar.cursorX());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(BarTest, TextsTakeTheirPlaceBesideTheTrack)
{
    EXPECT_EQ(bar.trackRect().width(), 400);
    bar.setCurrentTimeText(QStringLiteral("01:02"));
    EXPECT_GE(bar.trackRect().left(), 48);
    EXPECT_EQ(bar.trackRect().right(), 400);
    bar.setDurationText(QStringLiteral("10:00"));
    EXPECT_LE(bar.trackRect().right(), 352);
    bar.setCurrentTimeText(std::nullopt);
    EXPECT_EQ(bar.trackRect().left(), 0);
}

TEST_F(BarTest, MarkersAndKnobAreDrawnClampedToTheTrack)
{
    bar.setMarkers({1.5, -1, 0.5});
    bar.setProgress(1.3);
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    bar.render(&image);
    const auto isCyan = [&](int x) {
        const QColor c = image.pixelColor(x, 12 - 6);
        return c.blue() > 150 && c.green() > 120 && c.red() < 120;
    };
    EXPECT_TRUE(isCyan(399));
    EXPECT_TRUE(isCyan(0));
    EXPECT_TRUE(isCyan(200));
    EXPECT_FALSE(isCyan(100));
    // The knob is at the right end: white around x = 396, centred vertically.
    EXPECT_GT(image.pixelColor(396, 12).lightness(), 200);

    EXPECT_EQ(timelineBarX(1.3, 400), 400);
    EXPECT_EQ(timelineBarX(-0.2, 400), 0);
    EXPECT_EQ(timelineUsableWidth(0), 1);
    EXPECT_EQ(timelineBarFraction(0.4, timelineUsableWidth(0.5)), 0.4);
    EXPECT_EQ(timelineBarFraction(7, timelineUsableWidth(0)), 1);
    EXPECT_EQ(timelineBarFraction(-7, timelineUsableWidth(0)), 0);
}

namespace {

// A bar with its time texts, or with as many spaces in their place: the time face has fixed
// widths, so both lay out alike and differ only in the texts' ink.
struct TimeTexts {
    std::optional<QString> current;
    std::optional<QString> duration;
};

std::optional<QString> blankedText(const std::optional<QString>& text)
{
    return text ? std::optional(QString(text->size(), QLatin1Char(' '))) : std::nullopt;
}

QImage timelineBarPicture(const TimeTexts& texts, bool blank, int width, double progress)
{
    UnifiedTimelineBar bar;
    bar.setCurrentTimeText(blank ? blankedText(texts.current) : texts.current);
    bar.setDurationText(blank ? blankedText(texts.duration) : texts.duration);
    bar.setProgress(progress);
    bar.resize(width, bar.sizeHint().height());
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    bar.render(&image);
    return image;
}

// The box around the pixels where two pictures differ within [fromX, toX), and a pixel more.
QRect differingBox(const QImage& a, const QImage& b, int fromX, int toX)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box.isValid() ? box.adjusted(-1, -1, 1, 1) : box;
}

} // namespace

// At every width the bar allows, the knob at either end of the track leaves both time texts as
// a wide bar shows them, with the knob far away.
TEST(UnifiedTimelineBar, TheKnobAtEitherEndStaysClearOfTheTimeTexts)
{
    const TimeTexts cases[] = {
        {QStringLiteral("01:02"), QStringLiteral("12:34")},
        {QStringLiteral("1:02:03"), QStringLiteral("10:20:30")},
        {QStringLiteral("0:00"), QStringLiteral("0:07")},
        {std::nullopt, QStringLiteral("12:34")},
        {QStringLiteral("01:02"), std::nullopt},
    };
    constexpr int kWide = 1920;
    for (const TimeTexts& texts : cases) {
        const std::string name = texts.current.value_or("-").toStdString() + " / " +
                                 texts.duration.value_or("-").toStdString();
        UnifiedTimelineBar bar;
        bar.setCurrentTimeText(texts.current);
        bar.setDurationText(texts.duration);
        const int minimum = bar.minimumSizeHint().width();
        ASSERT_LT(minimum, kWide) << name;
        UnifiedTimelineBar blank;
        blank.setCurrentTimeText(blankedText(texts.current));
        blank.setDurationText(blankedText(texts.duration));
        bar.resize(kWide, 24);
        blank.resize(kWide, 24);
        ASSERT_EQ(blank.trackRect(), bar.trackRect()) << name;
        // Each text's ink on a wide bar whose knob is at the other end.
        const QImage currentShown = timelineBarPicture(texts, false, kWide, 1);
        const QRect currentInk =
            differingBox(currentShown, timelineBarPicture(texts, true, kWide, 1), 0, kWide / 2);
        const QImage durationShown = timelineBarPicture(texts, false, kWide, 0);
        const QRect durationInk = differingBox(
            durationShown, timelineBarPicture(texts, true, kWide, 0), kWide / 2, kWide);
        EXPECT_EQ(currentInk.isValid(), texts.current.has_value()) << name;
        EXPECT_EQ(durationInk.isValid(), texts.duration.has_value()) << name;

        QList<int> widths;
        for (int w = minimum; w < minimum + 64; ++w)
            widths << w;
        for (int w = minimum + 64; w < kWide; w += 13)
            widths << w;
        widths << kWide;
        for (const int w : widths) {
            for (const double progress : {0.0, 1.0}) {
                const QImage image = timelineBarPicture(texts, false, w, progress);
                if (currentInk.isValid()) {
                    const QRect at = currentInk.intersected(image.rect());
                    EXPECT_TRUE(image.copy(at) == currentShown.copy(at))
                        << name << ": width " << w << ", knob at " << progress;
                }
                if (durationInk.isValid()) {
                    const QRect at = durationInk.translated(w - kWide, 0).intersected(image.rect());
                    EXPECT_TRUE(image.copy(at) == durationShown.copy(at.translated(kWide - w, 0)))
                        << name << ": width " << w << ", knob at " << progress;
                }
            }
        }
    }
}

TEST(TimelinePlayheadTick, FadesToItsProminenceAndTakesNoClicks)
{
    uiTimings().playheadTickFadeMs = 150;
    QWidget host;
    host.resize(200, 50);
    auto* tick = new TimelinePlayheadTick(&host);
    host.show();
    EXPECT_EQ(tick->geometry(), host.rect());
    EXPECT_TRUE(tick->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(tick->currentOpacity(), 0.28);
    tick->setProminent(true);
    EXPECT_LT(tick->currentOpacity(), 0.65);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tick->currentOpacity() == 0.65; }, 1000));
    host.resize(300, 60);
    EXPECT_EQ(tick->geometry(), host.rect());
}

TEST_F(EditorTest, DraggingAHandleProposesPointsKeptApartByTheGap)
{
    const TimelineRangeGeometry g = editor.geometry();
    EXPECT_EQ(g.startX, 100);
    EXPECT_EQ(g.endX, 300);
    EXPECT_EQ(g.gapPx, 50);
    QTest::mousePress(&editor, Qt::LeftButton, {}, mid(100));
    EXPECT_TRUE(editor.isDraggingStart());
    QTest::mouseMove(&editor, mid(200));
    QTest::mouseMove(&editor, mid(400));
    QTest::mouseMove(&editor, mid(-30));
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, mid(-30));
    EXPECT_EQ(calls, (QStringList{"editing", "start 1000", "start 2000", "start 2500", "start 0",
                                  "done"}));
    EXPECT_FALSE(editor.isDraggingStart());

    calls.clear();
    QTest::mousePress(&editor, Qt::LeftButton, {}, mid(300));
    EXPECT_TRUE(editor.isDraggingEnd());
    QTest::mouseMove(&editor, mid(10));
    QTest::mouseMove(&editor, mid(700));
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, mid(700));
    EXPECT_EQ(calls, (QStringList{"editing", "end 3000", "end 500", "end 6000", "done"}));
}

TEST_F(EditorTest, AClickOnAGripIsOneProposal)
{
    const QRectF group = editor.handleGroupRect(true);
    EXPECT_TRUE(group.contains(QPointF(100, 40)));
    QTest::mouseClick(&editor, Qt::LeftButton, {}, mid(102));
    EXPECT_EQ(calls, (QStringList{"editing", "start 1020", "done"}));
}

TEST_F(EditorTest, AClickElsewhereScrubsAndMovesTheHoverLine)
{
    QTest::mouseClick(&editor, Qt::LeftButton, {}, mid(500));
    EXPECT_EQ(calls, (QStringList{"scrub 5000"}));
    EXPECT_EQ(editor.cursorX(), 500);
    calls.clear();
    QTest::mousePress(&editor, Qt::LeftButton, {}, mid(450));
    QTest::mouseMove(&editor, mid(900));
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, mid(900));
    EXPECT_EQ(calls, (QStringList{"scrub 4500", "scrub 6000"}));
}

// The in point never goes before the start of the video, even when the out point lies less than
// the gap after it.
TEST_F(EditorTest, StartHandleNeverProposesANegativeInPoint)
{
    editor.setRange(0, 300);
    QTest::mouseClick(&editor, Qt::LeftButton, {}, mid(2));
    EXPECT_EQ(calls, (QStringList{"editing", "start 0", "done"}));
    // Within a window that starts later, the proposal may lie before the window.
    editor.setZoomedBounds({1000, 7000});
    editor.setRange(1000, 1300);
    EXPECT_DOUBLE_EQ(editor.geometry().proposedStartMs(250), 800);
}

TEST_F(EditorTest, EndHandleNearTheWindowsEndProposesTheWindowsEnd)
{
    editor.setRange(5800, 5900);
    const TimelineRangeGeometry g = editor.geometry();
    EXPECT_DOUBLE_EQ(g.proposedEndMs(0), 6000);
    EXPECT_DOUBLE_EQ(g.proposedEndMs(590), 6000);
    // A window shorter than the gap is drawn as if it were the gap long.
    editor.setZoomedBounds({1000, 1200});
    EXPECT_DOUBLE_EQ(editor.geometry().span, 500);
    EXPECT_DOUBLE_EQ(editor.geometry().scale, 600.0 / 500);
}

TEST_F(EditorTest, HandlesCloserThanSixtyPointsUseTheCloseLayout)
{
    editor.setRange(1000, 1590);
    EXPECT_TRUE(editor.geometry().close);
    const double closeHeight = editor.handleGroupRect(true).height();
    editor.setRange(1000, 1600);
    EXPECT_FALSE(editor.geometry().close);
    EXPECT_GT(closeHeight, editor.handleGroupRect(true).height());
    // With in and out closer than the gap the selection is still the gap wide.
    editor.setRange(1000, 1100);
    EXPECT_DOUBLE_EQ(editor.geometry().selectionWidth(), 50);
}

TEST_F(EditorTest, AnOwnerThatIgnoresProposalsKeepsTheHandleAndLabelsShowItsValues)
{
    ownerStores = false;
    QTest::mousePress(&editor, Qt::LeftButton, {}, mid(100));
    QTest::mouseMove(&editor, mid(200));
    EXPECT_EQ(editor.geometry().startX, 100);
    EXPECT_FALSE(editor.cursorX());
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, mid(200));
    editor.setRange(-4000, 90000);
    EXPECT_EQ(editor.geometry().startX, 0);
    EXPECT_EQ(editor.geometry().endX, 600);
    EXPECT_EQ(editor.startLabelText(), QStringLiteral("-4000ms"));
    EXPECT_EQ(editor.endLabelText(), QStringLiteral("90000ms"));
}
