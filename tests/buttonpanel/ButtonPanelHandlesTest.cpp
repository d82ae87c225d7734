#include "buttonpanel/ButtonCanvasButton.h"
#include "buttonpanel/ButtonPropertyTextRules.h"
#include "buttonpanel/ButtonOutlineShape.h"
#include "buttonpanel/DraggableResizableView.h"
#include "support/QtPrinting.h"

#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records what the wrapper tells its host, in order.
struct Recorder {
    QStringList calls;
    QList<QRectF> commits;

    void attach(DraggableResizableView& view)
    {
        view.isEditable = true;
        view.showResizeChrome = true;
        view.onChromeBodyTap = [this](bool command) {
            calls << (command ? "tap(command)" : "tap");
        };
        view.onManipulationBegan = [this] { calls << "began"; };
        view.onLiveMove = [this](const QRectF&) {
            if (calls.isEmpty() || calls.last() != "live")
                calls << "live";
        };
        view.onCommitFrame = [this](const QRectF& frame) {
            calls << "commit";
            commits << frame;
        };
        view.onManipulationEnded = [this] { calls << "ended"; };
    }
};

} // namespace

TEST(ButtonPanelHandles, BodyGesturesAgainstTheThreshold)
{
    const struct {
        const char* what;
        QList<QPointF> path; // translations while dragging; the last is the release
        QStringList calls;
        QRectF drawn;
    } rows[] = {
        {"4 pt is a click", {{4, 0}}, {"tap", "ended"}, {100, 100, 160, 50}},
        {"6 pt jumps the whole way",
         {{6, 0}, {6, 0}},
         {"began", "live", "commit", "ended"},
         {106, 100, 160, 50}},
        {"released at exactly 5", {{3, 4}, {3, 4}}, {"ended"}, {100, 100, 160, 50}},
        {"went away and came back",
         {{30, 0}, {2, 0}, {2, 0}},
         {"began", "live", "tap", "ended"},
         {130, 100, 160, 50}},
    };
    for (const auto& row : rows) {
        DraggableResizableView view;
        Recorder recorder;
        recorder.attach(view);
        view.setInitialRect({100, 100, 160, 50});
        for (qsizetype i = 0; i + 1 < row.path.size(); ++i)
            view.bodyDragChanged(row.path[i]);
        view.bodyDragEnded(row.path.last(), false);
        EXPECT_EQ(recorder.calls, row.calls) << row.what;
        EXPECT_EQ(view.rect(), row.drawn) << row.what;
        EXPECT_FALSE(view.isActiveManipulation()) << row.what;
    }
}

TEST(ButtonPanelHandles, KnobsResizeWithTheMinimum)
{
    using A = CanvasResizeAnchor;
    const struct {
        A anchor;
        QPointF translation;
        QRectF start;
        QRectF result;
    } rows[] = {
        {A::left, {100, 0}, {100, 100, 160, 50}, {180, 100, 80, 50}},
        {A::bottom, {0, -200}, {100, 100, 160, 50}, {100, 100, 160, 36}},
        {A::topLeft, {-10, -20}, {100, 100, 160, 50}, {90, 80, 170, 70}},
        {A::topRight, {20, 30}, {100, 100, 160, 50}, {100, 114, 180, 36}},
        {A::bottomLeft, {200, 5}, {100, 100, 160, 50}, {180, 100, 80, 55}},
        {A::top, {0, 0}, {100, 100, 60, 30}, {100, 94, 80, 36}},
        {A::right, {0, 0}, {100, 100, 60, 30}, {100, 100, 80, 36}},
    };
    for (const auto& row : rows) {
        DraggableResizableView view;
        Recorder recorder;
        recorder.attach(view);
        view.setInitialRect(row.start);
        view.knobDragChanged(row.anchor, {0, 0}); // the press
        view.knobDragChanged(row.anchor, row.translation);
        EXPECT_EQ(recorder.calls, QStringList{"began"});
        view.knobDragEnded();
        EXPECT_EQ(view.rect(), row.result) << int(row.anchor);
        const bool changed = row.result != row.start;
        EXPECT_EQ(recorder.calls, changed ? QStringList({"began", "commit", "ended"})
                                          : QStringList({"began", "ended"}))
            << int(row.anchor);
    }
}

TEST(ButtonPanelHandles, KnobsSitOnTheMinimumBox)
{
    ButtonResizeInteractionOverlay overlay;
    overlay.showsResizeHandles = true;
    const QRectF small(100, 100, 60, 30); // drawn 60 x 30 in an 80 x 36 box
    EXPECT_EQ(overlay.box(small), QRectF(90, 97, 80, 36));
    EXPECT_EQ(overlay.knobCenter(small, CanvasResizeAnchor::bottomRight), QPointF(170, 133));
    EXPECT_EQ(overlay.knobAt(small, {172, 135}), CanvasResizeAnchor::bottomRight);
    EXPECT_EQ(overlay.knobAt(small, {130, 115}), std::nullopt);
    overlay.showsResizeHandles = false;
    EXPECT_EQ(overlay.knobAt(small, {172, 135}), std::nullopt);
}

TEST(ButtonPanelHandles, DrawnFrameFollowsTheModel)
{
    DraggableResizableView view;
    view.setInitialRect({100, 100, 160, 50});
    view.setInitialRect({100.4, 99.6, 160.4, 50.4});
    EXPECT_EQ(view.rect(), QRectF(100, 100, 160, 50)); // under half a point: stays
    view.setInitialRect({100.5, 100, 160, 50});
    EXPECT_EQ(view.rect(), QRectF(100.5, 100, 160, 50));
    view.syncFrameFromModel = false;
    view.setInitialRect({300, 100, 160, 50});
    EXPECT_EQ(view.rect(), QRectF(100.5, 100, 160, 50));
    view.showModelFrame();
    EXPECT_EQ(view.rect(), QRectF(300, 100, 160, 50));
}

TEST(ButtonOutlineShape, Outlines)
{
    const QRectF wide(0, 0, 160, 50);
    EXPECT_EQ(AnyShape::circle().path(wide).boundingRect(), QRectF(55, 0, 50, 50));
    const QPainterPath capsule = AnyShape::capsule().path({0, 0, 40, 40});
    EXPECT_TRUE(capsule.contains(QPointF(20, 1)));
    EXPECT_FALSE(capsule.contains(QPointF(2, 2))); // a square capsule is a circle
    const QPainterPath rounded = buttonOutlineShape(ButtonShape::roundedRect).path(wide);
    EXPECT_FALSE(rounded.contains(QPointF(1, 1)));
    EXPECT_TRUE(rounded.contains(QPointF(10, 10)));
    EXPECT_EQ(rounded.boundingRect(), wide);
    EXPECT_TRUE(AnyShape{}.path(wide).isEmpty());
}

TEST(ButtonPropertyTextRules, LeadTimes)
{
    const std::pair<const char*, double> rows[] = {
        {"2,5", 2.5}, {"1e1", 10}, {" \t3 ", 3}, {"-1", 0},   {"abc", 0},  {"", 0},
        {"inf", 0},   {"nan", 0},  {"1e999", 0}, {"2.5s", 0}, {".5", 0.5}, {"+4", 4},
    };
    for (const auto& [text, value] : rows)
        EXPECT_EQ(leadSecondsFromText(QString::fromUtf8(text)), value) << text;
    EXPECT_EQ(leadSecondsText(0), "");
    EXPECT_EQ(leadSecondsText(3.0004), "3");
    EXPECT_EQ(leadSecondsText(2.9995), "2.9995");
}

TEST(ButtonPropertyTextRules, WholeNumbersAndShortcuts)
{
    const std::pair<const char*, std::optional<qint64>> rows[] = {
        {"120", 120},
        {"12pt", 12},
        {"1.5", 15},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"½", std::nullopt},                    // numeric, but no decimal digit
        {"99999999999999999999", std::nullopt}, // beyond 64 bits
    };
    for (const auto& [text, value] : rows)
        EXPECT_EQ(wholeNumberFromText(QString::fromUtf8(text)), value) << text;
    EXPECT_EQ(wholeNumberText(22.6274), "23");
    EXPECT_EQ(wholeNumberText(2.5), "3");
    EXPECT_EQ(shortcutFromText(" k "), "K");
    EXPECT_EQ(shortcutFromText("ab"), "A");
    EXPECT_EQ(shortcutFromText(" \t "), std::nullopt);
    EXPECT_EQ(inspectorHexString(255, 255, 0, 10), "#FFFF000A");
}

TEST(ButtonFacePainter, TitlesShrinkToFitAndStopAtThreeLines)
{
    ButtonFacePainter faces;
    const auto& one = faces.titleLayout("Ataque", 16, {160, 50});
    EXPECT_EQ(one.lines, QStringList{"Ataque"});
    // Font sizes 120 and 4 are drawn at 96 and 8.
    EXPECT_EQ(QFontInfo(faces.titleLayout("A", 120, {1200, 800}).font).pixelSize(),
              QFontInfo(faces.titleLayout("B", 96, {1200, 800}).font).pixelSize());
    EXPECT_EQ(QFontInfo(faces.titleLayout("A", 4, {160, 50}).font).pixelSize(),
              QFontInfo(faces.titleLayout("B", 8, {160, 50}).font).pixelSize());

    // Two lines do not fit 30 points of room at 16: the title shrinks.
    const auto& shrunk = faces.titleLayout("Ataque posicional", 16, {160, 50});
    const QFont full = faces.titleLayout("Ataque", 16, {160, 50}).font;
    EXPECT_LT(QFontInfo(shrunk.font).pixelSize(), QFontInfo(full).pixelSize());

    // No room at all: three lines at most, the last one cut with an ellipsis.
    const auto& longest = faces.titleLayout(QString(10000, u'x'), 16, {160, 30});
    EXPECT_EQ(longest.lines.size(), 3);
    EXPECT_TRUE(longest.lines.last().endsWith(QChar(0x2026)));
    // A button 40 points wide still gives its title 24 points.
    const auto& narrow = faces.titleLayout("Largo", 16, {40, 50});
    EXPECT_FALSE(narrow.lines.isEmpty());
}
