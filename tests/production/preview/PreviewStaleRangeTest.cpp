// The window between choosing a clip and learning its video's length: the clip's own stored range
// is shown from the start, and trims and the detailed editor wait for the length, so nothing of
// the clip shown before is written into the new one.

#include "PreviewTestSupport.h"

#include <QTest>

namespace {

using Probe = std::function<void(std::optional<double>)>;

} // namespace

class PreviewStaleRange : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        // The players do not know their length: it comes from the file probe, held here.
        players.durationSeconds.reset();
        services.loadDurationSeconds = [this](const QUrl&, QObject*, Probe done) {
            probes.append(std::move(done));
        };
    }

    void resetInputs()
    {
        inputs = {};
        inputs.list = list;
        inputs.marks = analysis.marks;
        inputs.categories = analysis.categories;
        inputs.mediaItems = {media};
        inputs.initialItemId = list.items.first().id;
    }

    void answerLastProbe()
    {
        ASSERT_FALSE(probes.isEmpty());
        const Probe done = probes.takeLast();
        done(600.0);
        QCoreApplication::processEvents();
    }

    QList<Probe> probes;
};

TEST_F(PreviewStaleRange, TrimsAndTheEditorEntryBeforeTheLengthIsKnownWriteNothingWrong)
{
    enum class Opening { atFourthClip, movedToAnotherVideo };
    struct Case {
        const char* name;
        Opening opening;
        std::function<void(DazudadurePreviewController&, FakeAppStatePlayer&)> act;
    };
    const Case cases[] = {
        {"O right after opening", Opening::atFourthClip,
         [](DazudadurePreviewController& p, FakeAppStatePlayer&) { p.setOutPointAtPlayhead(); }},
        {"a dragged out handle", Opening::atFourthClip,
         [](DazudadurePreviewController& p, FakeAppStatePlayer&) {
             p.handleTrimEditingChanged(true);
             p.handleTrimEndChanged(4000);
             p.handleTrimEditingChanged(false);
         }},
        {"I after moving to a clip of another video", Opening::movedToAnotherVideo,
         [](DazudadurePreviewController& p, FakeAppStatePlayer& player) {
             player.time = 2.0;
             p.setInPointAtPlayhead();
         }},
        {"the effects entry of the name sheet", Opening::atFourthClip,
         [](DazudadurePreviewController& p, FakeAppStatePlayer&) {
             p.openEditItemCategory();
             p.openDetailedEditFromEditSheet(p.editCategoryName(), p.editNote());
             QTest::qWait(200); // the sheet closes before the editor opens
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probes.clear();
        calls = {};
        players.made.clear();
        resetInputs();
        double storedIn = 3000;
        double storedOut = 6000;
        if (c.opening == Opening::atFourthClip) {
            inputs.initialItemId = list.items[3].id;
            openPreview();
        } else {
            const QUuid otherClip = addClipOfAnotherVideo({{2000, 5000}});
            openPreview();
            answerLastProbe(); // the first clip, of the match, is loaded
            preview->setSelectedItemIds({otherClip});
            QCoreApplication::processEvents();
            ASSERT_EQ(players.made.size(), 2);
            storedIn = 2000;
            storedOut = 5000;
        }
        ASSERT_EQ(probes.size(), 1); // the length of the clip's video is still coming
        // The clip's own range is in force at once.
        EXPECT_DOUBLE_EQ(preview->currentStartMs(), storedIn);
        EXPECT_DOUBLE_EQ(preview->currentEndMs(), storedOut);

        c.act(*preview, player());
        EXPECT_TRUE(calls.times.isEmpty());
        EXPECT_FALSE(preview->detailedEditContext());
        EXPECT_DOUBLE_EQ(preview->currentStartMs(), storedIn);
        EXPECT_DOUBLE_EQ(preview->currentEndMs(), storedOut);

        answerLastProbe();
        EXPECT_TRUE(calls.times.isEmpty());
        EXPECT_DOUBLE_EQ(preview->currentStartMs(), storedIn);
        EXPECT_DOUBLE_EQ(preview->currentEndMs(), storedOut);
        if (const auto& context = preview->detailedEditContext()) {
            // The editor waited for the length and opens on the clip's range.
            EXPECT_EQ(context->clipIn, qint64(storedIn));
            EXPECT_EQ(context->clipOut, qint64(storedOut));
        }
        preview.reset();
    }
}

TEST_F(PreviewStaleRange, TheEffectsEntryOpensTheEditorOnceTheLengthIsKnown)
{
    inputs.initialItemId = list.items[3].id;
    openPreview();
    preview->openDetailedEdit();
    EXPECT_FALSE(preview->detailedEditContext());
    answerLastProbe();
    ASSERT_TRUE(preview->detailedEditContext());
    EXPECT_EQ(preview->detailedEditContext()->clipIn, 3000);
    EXPECT_EQ(preview->detailedEditContext()->clipOut, 6000);
}

TEST_F(PreviewStaleRange, AnEditorEntryForAClipLeftBeforeItsLengthCameOpensNothing)
{
    inputs.initialItemId = list.items[3].id;
    openPreview();
    preview->openDetailedEdit();
    preview->setSelectedItemIds({list.items[1].id}); // same video: its length is known now
    QCoreApplication::processEvents();
    for (const Probe& done : probes)
        done(600.0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview->detailedEditContext());
}

TEST_F(PreviewStaleRange, OnceTheLengthIsKnownTrimsWriteAsBefore)
{
    inputs.initialItemId = list.items[3].id;
    openPreview();
    answerLastProbe();
    player().time = 5.0;
    preview->setOutPointAtPlayhead();
    ASSERT_EQ(calls.times.size(), 1);
    EXPECT_EQ(calls.times.first().inMs, 3000);
    EXPECT_EQ(calls.times.first().outMs, 5000);
}
