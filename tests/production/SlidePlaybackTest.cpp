// The slide player over the real store: an animated diagram restarts at step 0, reports its end
// once and only when it reached the last step by itself; content is looked up once per item and
// pictures decoded once per file.

#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "production/slides/ProductionTitleCardCanvasView.h"
#include "export/SlideImageLoading.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A controller that moves only when the test says so.
class FakePlayback final : public SlideDiagramPlayback {
public:
    bool isPlaying() const override { return m_playing; }
    void setIsPlaying(bool value) override
    {
        if (m_playing == value)
            return;
        m_playing = value;
        emit isPlayingChanged(value);
    }
    bool isTransitioning() const override { return m_transitioning; }
    void setLoopPlayback(bool value) override { loop = value; }
    void setPlaybackSpeed(double value) override { speed = value; }
    void stop() override
    {
        ++stops;
        m_transitioning = false;
        setIsPlaying(false);
    }
    void playNextTransition(int steps, const StepIndex& index) override
    {
        ++transitions;
        stepCount = steps;
        stepIndex = index;
        if (index.value() >= steps - 1) {
            setIsPlaying(false);
            return;
        }
        m_transitioning = true;
    }
    std::optional<PlayDiagramAnimationFrame> currentAnimationFrame(const QList<PlayStep>&,
                                                                   int) const override
    {
        return std::nullopt;
    }

    // The running transition ends: the step moves on, and on to the next transition.
    void completeTransition()
    {
        m_transitioning = false;
        stepIndex.write(stepIndex.value() + 1);
        if (m_playing)
            playNextTransition(stepCount, stepIndex);
    }

    bool loop = true;
    double speed = 0;
    int stops = 0;
    int transitions = 0;
    int stepCount = 0;
    StepIndex stepIndex;

private:
    bool m_playing = false;
    bool m_transitioning = false;
};

class SlidePlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("playback"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        view = std::make_unique<ProductionStaticSlidePlaybackView>(*store, [this] {
            auto playback = std::make_unique<FakePlayback>();
            fake = playback.get();
            return playback;
        });
        view->resize(480, 270);
        view->onDiagramPlaybackFinished = [this] { ++finishedReports; };
    }

    ProductionItem animatedItem(int steps, std::optional<qint64> startIndex = std::nullopt)
    {
        PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Sistemas"));
        Play play;
        play.id = QUuid::createUuid();
        play.name = QStringLiteral("Cuernos");
        for (int i = 0; i < steps; ++i)
            play.steps.append(PlayStep::makeEmpty());
        document.plays = {play};
        store->savePlaybook(document);
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.kind = ProductionItemKind::diagram;
        item.diagramMode = ProductionDiagramMode::animation;
        item.diagramPlaybookId = document.id;
        item.diagramPlayId = play.id;
        item.diagramStepIndex = startIndex;
        return item;
    }

    void showAndPlay(const ProductionItem& item)
    {
        view->setItem(item);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setPlaying(true);
        ASSERT_TRUE(fake);
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<ProductionStaticSlidePlaybackView> view;
    FakePlayback* fake = nullptr;
    int finishedReports = 0;
};

TEST_F(SlidePlayback, AnimationRestartsAtTheFirstStepAndReportsItsEndOnce)
{
    showAndPlay(animatedItem(3, 2));
    EXPECT_EQ(view->diagramStepIndex(), 0);
    EXPECT_TRUE(fake->isPlaying());
    EXPECT_FALSE(fake->loop);
    EXPECT_DOUBLE_EQ(fake->speed, 0.375);
    fake->completeTransition();
    EXPECT_EQ(view->diagramStepIndex(), 1);
    EXPECT_EQ(finishedReports, 0);
    fake->completeTransition();
    EXPECT_EQ(view->diagramStepIndex(), 2);
    EXPECT_EQ(finishedReports, 1);
    EXPECT_TRUE(view->animationFinished());
    // Stopping it afterwards reports nothing more.
    view->setPlaying(false);
    fake->stop();
    EXPECT_EQ(finishedReports, 1);
}

// A pause by the host is no end: the projection must not skip the slide.
TEST_F(SlidePlayback, PausingIsNoEnd)
{
    showAndPlay(animatedItem(3));
    fake->completeTransition();
    view->setPlaying(false);
    EXPECT_FALSE(fake->isPlaying());
    EXPECT_EQ(finishedReports, 0);
    view->hide();
    EXPECT_EQ(finishedReports, 0);
}

// The controller stopping part-way (not at the last step) is no end either.
TEST_F(SlidePlayback, StopBeforeTheLastStepIsNoEnd)
{
    showAndPlay(animatedItem(4));
    fake->completeTransition();
    fake->stop();
    EXPECT_EQ(finishedReports, 0);
}

// A play with one step does not animate and never reports.
TEST_F(SlidePlayback, SingleStepPlayDoesNotAnimate)
{
    showAndPlay(animatedItem(1));
    EXPECT_EQ(fake->transitions, 0);
    EXPECT_FALSE(fake->isPlaying());
    EXPECT_EQ(finishedReports, 0);
}

// The play is looked up once per item: a deleted playbook shows until the store says it changed.
TEST_F(SlidePlayback, PlayIsLookedUpOncePerItem)
{
    const ProductionItem item = animatedItem(2);
    view->setItem(item);
    ASSERT_TRUE(view->diagramContent());
    store->deletePlaybook(*item.diagramPlaybookId);
    view->repaint();
    EXPECT_TRUE(view->diagramContent());
    view->storeDidChange();
    EXPECT_FALSE(view->diagramContent());
    view->repaint(); // draws the failure, without crashing
}

// A still image is decoded once (shared by every view) and a missing one draws its placeholder.
TEST_F(SlidePlayback, StillImagesAreDecodedOnce)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = QDir(root).filePath(QStringLiteral("pizarra.png"));
    ASSERT_TRUE(picture.save(path));
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.kind = ProductionItemKind::staticImage;
    item.staticImageURL = QUrl::fromLocalFile(path);
    view->setItem(item);
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->stillImage().has_value(); }));
    EXPECT_TRUE(SlideImageCache::shared().cachedImage(path));
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

    ProductionStaticSlidePlaybackView second(*store);
    second.setItem(item);
    EXPECT_FALSE(second.isLoadingStillImage());
    EXPECT_TRUE(second.stillImage());

    ProductionItem missing = item;
    missing.id = QUuid::createUuid();
    missing.staticImageURL = QUrl::fromLocalFile(root + QStringLiteral("/borrada.png"));
    view->setItem(missing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isLoadingStillImage(); }));
    EXPECT_FALSE(view->stillImage());
    view->repaint();
}

// A title card is drawn by the card canvas at the view's size.
TEST_F(SlidePlayback, TitleCardFillsTheView)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.kind = ProductionItemKind::titleCard;
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("Ataque");
    card.backgroundColorHex = QStringLiteral("#00FF00");
    item.titleCardConfig = card;
    view->setItem(item);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(view->titleCardCanvas()->isVisible());
    EXPECT_EQ(view->titleCardCanvas()->size(), view->size());
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::green));
}

// The controller's timed transitions on an injected clock, stopping at the last step.
TEST(SteppedPlayback, MovesStepByStepOnItsClock)
{
    double now = 0;
    PlayDiagramSlidePlayback playback([&] { return now; });
    int index = 0;
    playback.setPlaybackSpeed(0.375);
    playback.setIsPlaying(true);
    playback.playNextTransition(3, UiBinding<int>::of(index));
    EXPECT_TRUE(playback.isTransitioning());
    now = 1.0;
    playback.tick();
    EXPECT_EQ(index, 0);
    now = 0.65 / 0.375 + 0.001;
    playback.tick();
    EXPECT_EQ(index, 1);
    now += 0.65 / 0.375 + 0.001;
    playback.tick();
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_FALSE(playback.isTransitioning());
}

// Slide players get the controller's playback without app's plug-ins too: a player half way
// along his movement while the transition runs.
TEST(SteppedPlayback, ShowsTheFramesBetweenTheSteps)
{
    EXPECT_NE(dynamic_cast<PlayDiagramSlidePlayback*>(slideDiagramPlaybackFactory()().get()),
              nullptr);
    double now = 0;
    PlayDiagramSlidePlayback playback([&] { return now; });
    PlayStep first = PlayStep::makeEmpty();
    PlayPlayer runner;
    runner.id = QUuid::createUuid();
    runner.label = QStringLiteral("1");
    runner.normX = 0.2;
    runner.normY = 0.5;
    first.players = {runner};
    PlayMovement run;
    run.id = QUuid::createUuid();
    run.playerId = runner.id;
    run.toNormX = 0.8;
    run.toNormY = 0.5;
    first.movements = {run};
    const QList<PlayStep> steps{first, first.continuationStep()};
    int index = 0;
    playback.setPlaybackSpeed(0.75);
    playback.setIsPlaying(true);
    playback.playNextTransition(2, UiBinding<int>::of(index));
    now = 0.5 * 0.65 / 0.75;
    playback.tick();
    const std::optional<PlayDiagramAnimationFrame> frame = playback.currentAnimationFrame(steps, 0);
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(frame->players.size(), 1);
    EXPECT_GT(frame->players[0].normX, 0.25);
    EXPECT_LT(frame->players[0].normX, 0.75);
}

} // namespace
