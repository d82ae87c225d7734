#include "marking/MarkingStoreFixture.h"

#include "diagram/workspace/PlayDiagramWorkspaceMarkingPane.h"
#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "marking/MarkingTransportGlyphButton.h"
#include "platform/Localization.h"
#include "support/TestVideos.h"

#include <QLabel>
#include <QTest>

#include <cmath>

namespace {

// The pane over the real store, a real player on a generated video and three marked actions.
class MarkingPaneTest : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        players.real = true;
        TestVideoSpec spec;
        spec.fps = 25;
        spec.durationSeconds = 8;
        const QString video = TestVideos::path(spec);
        ASSERT_FALSE(video.isEmpty());
        openVideo(video);
        session->attachPlayerObservers(*store);
        ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));

        const CategoryList categories{Category{QUuid::createUuid(), "Ataque", "#C0392B"},
                                      Category{QUuid::createUuid(), "Defensa", "#2471A3"}};
        const DescriptorList descriptors{Descriptor{QUuid::createUuid(), "Tiro metido", "#1E8449"},
                                         Descriptor{QUuid::createUuid(), "Rebote", "#7D3C98"}};
        store->setCategories(categories);
        store->setDescriptors(descriptors);
        MarkList marks{
            makeTestMark(categories[0].id, 1000, 2000, {descriptors[0].id, descriptors[1].id}),
            makeTestMark(categories[1].id, 3000, 4000),
            makeTestMark(categories[0].id, 5200, 6000, {descriptors[1].id})};
        for (Mark& mark : marks)
            mark.mediaId = store->currentMedia()->id;
        store->setMarks(marks);
        model.restoreFromMarks(store->marks(), store->categories(), store->descriptors());
        ASSERT_EQ(model.actions().size(), 3);
    }

    void TearDown() override
    {
        pane.reset();
        MarkingStoreFixture::TearDown();
    }

    void makePane(PlayDiagramEditorContext context)
    {
        pane = std::make_unique<PlayDiagramWorkspaceMarkingPane>(*session, model, context, *store);
        pane->resize(480, 520);
        pane->show();
    }

    double playerSeconds() const { return store->player()->currentTimeSeconds(); }

    bool reached(double seconds)
    {
        return waitUntil([&] { return std::abs(playerSeconds() - seconds) < 0.05; }, 30000);
    }

    std::unique_ptr<PlayDiagramWorkspaceMarkingPane> pane;
};

TEST_F(MarkingPaneTest, PreviousAndNextStepThroughTheActionsAndSeekTheVideo)
{
    makePane(PlayDiagramEditorContext::mark(QUuid::createUuid()));
    EXPECT_EQ(pane->titleLabel()->text(), "—");
    EXPECT_EQ(pane->subtitleLabel()->text(), "—");
    // Nothing selected: the buttons do nothing.
    pane->selectNextMark();
    EXPECT_FALSE(model.selectedActionIndex());

    model.selectAction(0);
    EXPECT_EQ(pane->titleLabel()->text(), "Ataque");
    EXPECT_EQ(pane->subtitleLabel()->text(), "Tiro metido, Rebote");

    QTest::mouseClick(pane->transportBar()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_EQ(pane->titleLabel()->text(), "Defensa");
    EXPECT_EQ(pane->subtitleLabel()->text(), "—");
    EXPECT_TRUE(reached(3.0)) << playerSeconds();

    pane->selectNextMark();
    EXPECT_EQ(model.selectedActionIndex(), 2);
    EXPECT_TRUE(reached(5.2)) << playerSeconds();

    // Past the last: no wrap-around, the position stays.
    pane->selectNextMark();
    EXPECT_EQ(model.selectedActionIndex(), 2);
    EXPECT_TRUE(reached(5.2));

    pane->selectPreviousMark();
    pane->selectPreviousMark();
    EXPECT_EQ(model.selectedActionIndex(), 0);
    EXPECT_TRUE(reached(1.0)) << playerSeconds();
    pane->selectPreviousMark();
    EXPECT_EQ(model.selectedActionIndex(), 0);

    const bool muted = store->player()->isMuted();
    pane->toggleMarkingMute();
    EXPECT_EQ(store->player()->isMuted(), !muted);
}

TEST_F(MarkingPaneTest, ProductionContextsShowOnlyTheClipTitle)
{
    makePane(PlayDiagramEditorContext::productionItem(QUuid::createUuid(), QUuid::createUuid()));
    model.selectAction(1);
    EXPECT_EQ(pane->titleLabel()->text(), localizedAppString("diagram.clip.de.produccion"));
    EXPECT_FALSE(pane->subtitleLabel()->isVisible());
}

} // namespace
