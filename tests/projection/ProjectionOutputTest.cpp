// The output model's diagram operations, the linked diagram of the current item, the output
// layout rules and the output sync of slides and clips.

#include "ProjectionTestSupport.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "model/PlayStep.h"
#include "projection/ProjectionOutputModel.h"

#include <gtest/gtest.h>

TEST(ProjectionOutputModel, SetDiagramRestartsPlaybackOnlyForAnotherClip)
{
    ProjectionOutputModel model;
    const PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataques"));
    const Play play = playOfEmptySteps(3);
    const QUuid clip = QUuid::createUuid();
    struct Case {
        std::optional<QUuid> before;
        std::optional<QUuid> after;
        bool reset;
    };
    const QList<Case> cases{{clip, clip, false},
                            {std::nullopt, std::nullopt, false},
                            {std::nullopt, clip, true},
                            {clip, std::nullopt, true},
                            {clip, QUuid::createUuid(), true}};
    for (const Case& c : cases) {
        model.setDiagram(document, play, c.before);
        model.setDiagramStepIndex(2);
        model.diagramPlayback().setLoopPlayback(true);
        model.diagramPlayback().setPlaybackSpeed(0.75);
        model.setDiagram(document, play, c.after);
        EXPECT_EQ(model.diagramStepIndex(), c.reset ? 0 : 2);
        EXPECT_EQ(model.diagramPlayback().loopPlayback(), !c.reset);
        EXPECT_DOUBLE_EQ(model.diagramPlayback().playbackSpeed(), c.reset ? 0.375 : 0.75);
    }
}

TEST(ProjectionOutputModel, ShowingAndClearingTheDiagram)
{
    ProjectionOutputModel model;
    const PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataques"));
    model.setDiagram(document, playOfEmptySteps(0), QUuid::createUuid());
    EXPECT_FALSE(model.canShowDiagram()); // a play without steps
    model.updateDisplayMode(true);
    EXPECT_EQ(model.displayMode(), ProjectionOutputModel::DisplayMode::video);
    model.setDiagram(document, playOfEmptySteps(2), QUuid::createUuid());
    model.updateDisplayMode(true);
    EXPECT_EQ(model.displayMode(), ProjectionOutputModel::DisplayMode::videoAndDiagram);
    const ProjectionStrokes strokes{{QPointF(0, 0), QPointF(1, 1)}};
    model.setDrawingStrokes(strokes);
    model.setDiagramDrawingStrokes(strokes);
    model.setDisplayMode(ProjectionOutputModel::DisplayMode::diagram);
    model.clearDiagram();
    EXPECT_FALSE(model.diagramPlay().has_value());
    EXPECT_EQ(model.displayMode(), ProjectionOutputModel::DisplayMode::video);
    EXPECT_TRUE(model.diagramDrawingStrokes().isEmpty());
    EXPECT_EQ(model.drawingStrokes(), strokes);
}

class ProjectionLinkedDiagram : public ProjectionTest {
protected:
    void SetUp() override
    {
        ProjectionTest::SetUp();
        playbook = PlaybookDocument::create(QStringLiteral("Ataques"));
        play = playOfEmptySteps(3);
        playbook.plays = {play};
        ASSERT_TRUE(store->savePlaybook(playbook));
        state->listEditor().linkPlayToProductionItem(list.id, list.items[1].id, playbook.id,
                                                     play.id);
        inputs.productionList = *state->activeProductionList();
        inputs.productionLists = state->productionLists();
    }

    PlaybookDocument playbook;
    Play play;
};

TEST_F(ProjectionLinkedDiagram, ALinkedClipShowsItsPlayAndAnUnlinkedOneTurnsThePanelOff)
{
    ProjectionViewController& p = openProjection();
    p.outputModel().setIsOutputWindowOpen(true);
    p.nextClip();
    ASSERT_TRUE(p.cachedLinkedDiagram().has_value());
    EXPECT_EQ(p.cachedLinkedDiagram()->play.id, play.id);
    EXPECT_EQ(p.outputModel().diagramClipItemId(), list.items[1].id);
    p.setShowLinkedDiagram(true);
    p.setAnimateDiagramSteps(true);
    EXPECT_EQ(p.outputModel().displayMode(), ProjectionOutputModel::DisplayMode::videoAndDiagram);
    EXPECT_EQ(p.drawingToggleHelpKey(), QStringLiteral("projection.activar.dibujo.en.video.y.pista"));
    p.nextClip();
    EXPECT_FALSE(p.showLinkedDiagram());
    EXPECT_FALSE(p.animateDiagramSteps());
    EXPECT_FALSE(p.cachedLinkedDiagram().has_value());
    EXPECT_FALSE(p.outputModel().diagramPlay().has_value());
    EXPECT_EQ(p.outputModel().displayMode(), ProjectionOutputModel::DisplayMode::video);
}

TEST_F(ProjectionLinkedDiagram, TheLayoutFollowsOnlyWhileTheOutputWindowIsOpen)
{
    ProjectionViewController& p = openProjection();
    p.nextClip();
    p.setOutputLayoutMode(OutputLayoutMode::diagram);
    EXPECT_EQ(p.outputModel().displayMode(), ProjectionOutputModel::DisplayMode::video);
    p.outputModel().setIsOutputWindowOpen(true);
    struct Case {
        OutputLayoutMode mode;
        bool showLinked;
        ProjectionOutputModel::DisplayMode expected;
    };
    using Mode = ProjectionOutputModel::DisplayMode;
    const QList<Case> cases{{OutputLayoutMode::diagram, false, Mode::diagram},
                            {OutputLayoutMode::videoAndDiagram, false, Mode::videoAndDiagram},
                            {OutputLayoutMode::video, true, Mode::video},
                            {OutputLayoutMode::mirror, true, Mode::videoAndDiagram},
                            {OutputLayoutMode::mirror, false, Mode::video}};
    for (const Case& c : cases) {
        p.setShowLinkedDiagram(c.showLinked);
        p.setOutputLayoutMode(c.mode);
        EXPECT_EQ(p.outputModel().displayMode(), c.expected) << int(c.mode);
    }
    p.setOutputLayoutMode(OutputLayoutMode::diagram);
    p.closeOutputWindow();
    EXPECT_EQ(p.outputLayoutMode(), OutputLayoutMode::mirror);
    EXPECT_FALSE(p.outputModel().isOutputWindowOpen());
    EXPECT_EQ(p.outputModel().displayMode(), Mode::video);
}

TEST_F(ProjectionLinkedDiagram, ADiagramSlideIsShownStillWithItsStep)
{
    ProductionItem slide = makeClipItem(std::nullopt, 10);
    slide.kind = ProductionItemKind::diagram;
    slide.diagramPlaybookId = playbook.id;
    slide.diagramPlayId = play.id;
    slide.diagramMode = ProductionDiagramMode::staticFrame;
    slide.diagramStepIndex = 2;
    inputs.productionList->items.append(slide);
    (*inputs.productionLists)[0] = *inputs.productionList;
    ProjectionViewController& p = openProjection();
    p.playClip(4);
    EXPECT_EQ(p.outputModel().staticSlideItem().has_value(), true);
    EXPECT_EQ(p.outputModel().diagramStepIndex(), 2);
    EXPECT_FALSE(p.showLinkedDiagram());
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_DOUBLE_EQ(p.staticSlideDurationSeconds(slide), 3.0);
}

using ProjectionOutputSync = ProjectionTest;

TEST_F(ProjectionOutputSync, ATitleCardRunsOnItsClockAndTheOutputFollows)
{
    ProductionItem card = makeClipItem(std::nullopt, 10);
    card.kind = ProductionItemKind::titleCard;
    card.staticDurationMs = 500; // raised to 1 s
    inputs.productionList->items.append(card);
    (*inputs.productionLists)[0] = *inputs.productionList;
    ProjectionViewController& p = openProjection();
    p.playClip(4);
    EXPECT_DOUBLE_EQ(p.staticSlideDurationSeconds(card), 1.0);
    EXPECT_EQ(p.outputModel().staticSlideItem()->id, card.id);
    EXPECT_EQ(p.outputModel().clipCategoryName(), QStringLiteral("Vídeo externo"));
    p.togglePlayPause();
    EXPECT_TRUE(p.outputModel().staticSlideIsPlaying());
    for (int i = 0; i < 30; ++i)
        p.tickStaticSlideClock();
    EXPECT_DOUBLE_EQ(p.currentTime(), 1.0);
    EXPECT_FALSE(p.isPlayingClip()); // the last item stays at its end
    p.togglePlayPause();
    EXPECT_DOUBLE_EQ(p.currentTime(), 0.0);
    p.previousClip();
    EXPECT_FALSE(p.outputModel().staticSlideItem().has_value());
    EXPECT_EQ(p.outputModel().clipCategoryName(), QStringLiteral("Ataque"));
    EXPECT_FALSE(p.outputModel().clipNote().has_value());
}

TEST_F(ProjectionOutputSync, OverlayTextsOfAClip)
{
    const Descriptor fast{QUuid::createUuid(), QStringLiteral("Rápido"), QStringLiteral("#000")};
    state->setDescriptors({fast});
    inputs.marks[0].descriptorIds = {QUuid::createUuid(), fast.id};
    inputs.marks[0].note = QStringLiteral("  nota de marca \n");
    editHandedInItems([&](ProductionItem& item) {
        if (item.id == list.items[1].id)
            item.clipDescription = QString(); // set but empty: no note, even with the mark's
    });
    inputs.marks[1].note = QStringLiteral("otra");
    ProjectionViewController& p = openProjection();
    const ProjectionOverlayDisplayMetadata first = p.overlayMetadata(p.filteredItems()[0]);
    EXPECT_EQ(first.categoryName, QStringLiteral("Ataque"));
    EXPECT_EQ(first.descriptorNames, QStringList{QStringLiteral("Rápido")});
    EXPECT_EQ(first.note, QStringLiteral("nota de marca"));
    EXPECT_EQ(p.overlayMetadata(p.filteredItems()[1]).note, QString());
    EXPECT_EQ(p.outputModel().clipNote(), QStringLiteral("nota de marca"));
}

TEST_F(ProjectionLinkedDiagram, SlideDurations)
{
    ProjectionViewController& p = openProjection();
    const auto slide = [](ProductionItemKind kind, std::optional<qint64> ms) {
        ProductionItem item = makeClipItem(std::nullopt);
        item.kind = kind;
        item.staticDurationMs = ms;
        return item;
    };
    EXPECT_DOUBLE_EQ(p.staticSlideDurationSeconds(slide(ProductionItemKind::titleCard, 500)), 1.0);
    EXPECT_DOUBLE_EQ(p.staticSlideDurationSeconds(slide(ProductionItemKind::staticImage, 45000)),
                     30.0);
    EXPECT_DOUBLE_EQ(p.staticSlideDurationSeconds(slide(ProductionItemKind::titleCard, {})), 3.0);
    ProductionItem animated = slide(ProductionItemKind::diagram, 9000);
    animated.diagramPlaybookId = playbook.id;
    animated.diagramPlayId = play.id;
    animated.diagramMode = ProductionDiagramMode::animation;
    // Two transitions of 0.65 / 0.375 s.
    EXPECT_DOUBLE_EQ(p.staticSlideDurationSeconds(animated), 3.467);
    animated.diagramPlayId = QUuid::createUuid(); // a play no playbook holds: its own duration
    animated.id = QUuid::createUuid();
    EXPECT_DOUBLE_EQ(p.staticSlideDurationSeconds(animated), 9.0);
}

TEST_F(ProjectionOutputSync, ListBoundActionsAndProgress)
{
    ProjectionViewController& p = openProjection();
    EXPECT_EQ(p.reorderableListId(), list.id);
    EXPECT_TRUE(p.allowsClipReorder());
    p.setSortOrder(SortOrder::time);
    EXPECT_FALSE(p.allowsClipReorder());
    EXPECT_EQ(p.targetListId(), list.id);
    p.nextClip(); // 1 s ... 4 s
    fakePlayer()->tick(0.5);
    EXPECT_DOUBLE_EQ(p.clipProgress(), 0.0);
    fakePlayer()->tick(2.5);
    EXPECT_DOUBLE_EQ(p.clipProgress(), 0.5);
    p.togglePlayPause();
    fakePlayer()->tick(9.0);
    EXPECT_DOUBLE_EQ(p.clipProgress(), 1.0);
}
