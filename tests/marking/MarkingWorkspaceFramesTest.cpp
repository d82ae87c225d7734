#include "marking/MarkingWorkspaceFrames.h"
#include "MarkingTestSupport.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

// The remembered frames and preset of the marking workspace in a temporary settings file.

using Kind = MarkingAuxiliaryWindowKind;

namespace {

class MarkingWorkspaceFramesTest : public ::testing::Test {
protected:
    MarkingWorkspaceFramesTest()
        : defaults(QDir(TestEnvironment::makeTempFolder("frames")).filePath("d.ini"))
    {
    }
    UserDefaults defaults;
};

} // namespace

TEST_F(MarkingWorkspaceFramesTest, FramesAndPresetRoundTrip)
{
    {
        MarkingWorkspaceFrames frames(defaults);
        EXPECT_TRUE(frames.loadAuxiliaryFrames().isEmpty());
        EXPECT_FALSE(frames.loadMainViewerFrame());
        EXPECT_EQ(frames.loadStoredLayoutPreset(), MarkingWorkspaceLayoutPreset::studio);
        frames.saveAuxiliaryFrame(Kind::actionFeed, QRectF(468.72, 12, 418.8, 245));
        frames.saveAuxiliaryFrame(Kind::graphicTimeline, QRectF(12, 12, 446.72, 245));
        frames.saveMainViewerFrame(QRectF(100.8, 408, 1238.4, 455));
        frames.storeLayoutPreset(MarkingWorkspaceLayoutPreset::timelineFocused);
    }
    MarkingWorkspaceFrames reread(defaults);
    const QHash<Kind, QRectF> stored = reread.loadAuxiliaryFrames();
    EXPECT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.value(Kind::actionFeed), QRectF(468.72, 12, 418.8, 245));
    EXPECT_EQ(reread.loadMainViewerFrame(), QRectF(100.8, 408, 1238.4, 455));
    EXPECT_EQ(reread.loadStoredLayoutPreset(), MarkingWorkspaceLayoutPreset::timelineFocused);
    // The JSON object is keyed by the kinds' raw values.
    const QByteArray data = *defaults.data(MarkingWorkspaceFrames::auxiliaryFramesKey);
    EXPECT_TRUE(data.contains("\"graphicTimeline\":{\"originX\":12"));
}

TEST_F(MarkingWorkspaceFramesTest, TheMainViewerSizeRule)
{
    MarkingWorkspaceFrames frames(defaults);
    frames.saveMainViewerFrame(QRectF(0, 0, 300, 800));
    frames.flush();
    EXPECT_FALSE(defaults.contains(MarkingWorkspaceFrames::mainViewerFrameKey));
    // Written by someone else, a frame below 320 × 240 is not restored either.
    defaults.setData(MarkingWorkspaceFrames::mainViewerFrameKey,
                     R"({"originX":0,"originY":0,"width":300,"height":800})");
    EXPECT_FALSE(frames.loadMainViewerFrame());
}

TEST_F(MarkingWorkspaceFramesTest, BadStoredDataReadsAsNothing)
{
    struct Row {
        const char* what;
        QByteArray data;
        int frames;
    };
    const Row rows[] = {
        {"not JSON", "{{", 0},
        {"a list", "[]", 0},
        {"a malformed entry spoils the whole",
         R"({"actionFeed":{"originX":1},"buttonPanel":{"originX":1,"originY":2,"width":720,"height":420}})",
         0},
        {"unknown kinds are skipped",
         R"({"mystery":{"originX":1,"originY":2,"width":720,"height":420},"buttonPanel":{"originX":1,"originY":2,"width":720,"height":420}})",
         1},
        {"zero and huge sizes are skipped",
         R"({"actionFeed":{"originX":1,"originY":2,"width":0,"height":0},"graphicTimeline":{"originX":1,"originY":2,"width":1e9,"height":300}})",
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        defaults.setData(MarkingWorkspaceFrames::auxiliaryFramesKey, row.data);
        EXPECT_EQ(MarkingWorkspaceFrames(defaults).loadAuxiliaryFrames().size(), row.frames);
    }
    defaults.setString(MarkingWorkspaceFrames::layoutPresetKey, "Studio");
    EXPECT_EQ(MarkingWorkspaceFrames(defaults).loadStoredLayoutPreset(),
              MarkingWorkspaceLayoutPreset::studio);
}

TEST_F(MarkingWorkspaceFramesTest, UnknownKeysAreDroppedAtTheNextSave)
{
    defaults.setData(MarkingWorkspaceFrames::auxiliaryFramesKey,
                     R"({"mystery":{"originX":1,"originY":2,"width":720,"height":420}})");
    MarkingWorkspaceFrames frames(defaults);
    frames.saveAuxiliaryFrame(Kind::buttonPanel, QRectF(720, 12, 720, 420));
    frames.flush();
    const QByteArray data = *defaults.data(MarkingWorkspaceFrames::auxiliaryFramesKey);
    EXPECT_FALSE(data.contains("mystery"));
    EXPECT_TRUE(data.contains("buttonPanel"));
}

TEST_F(MarkingWorkspaceFramesTest, ADragWritesAtMostEveryHalfSecond)
{
    MarkingWorkspaceFrames frames(defaults);
    // The first frame goes out at once; the next ones of the interval wait, readable meanwhile.
    frames.saveAuxiliaryFrame(Kind::actionFeed, QRectF(0, 0, 400, 300));
    EXPECT_EQ(frames.writeCount(), 1);
    for (int step = 1; step <= 40; ++step)
        frames.saveAuxiliaryFrame(Kind::actionFeed, QRectF(step, 0, 400, 300));
    EXPECT_EQ(frames.writeCount(), 1);
    EXPECT_EQ(frames.loadAuxiliaryFrames().value(Kind::actionFeed), QRectF(40, 0, 400, 300));
    ASSERT_TRUE(waitUntil([&] { return frames.writeCount() == 2; }, 2000));
    EXPECT_FALSE(frames.hasPendingWrites());
    EXPECT_EQ(MarkingWorkspaceFrames(defaults).loadAuxiliaryFrames().value(Kind::actionFeed),
              QRectF(40, 0, 400, 300));
    // At close (flush) the last frame goes out without waiting.
    frames.saveAuxiliaryFrame(Kind::actionFeed, QRectF(99, 0, 400, 300));
    frames.flush();
    EXPECT_EQ(MarkingWorkspaceFrames(defaults).loadAuxiliaryFrames().value(Kind::actionFeed),
              QRectF(99, 0, 400, 300));
}
