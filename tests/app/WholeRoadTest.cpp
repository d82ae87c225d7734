#include "ShellFixture.h"

#include "app/AppMarkingWorkspace.h"
#include "app/HomeCards.h"
#include "app/OutsideFileImporters.h"
#include "app/StartScreen.h"
#include "marking/MarkingWorkspaceSession.h"
#include "model/ButtonLayoutSnapshot.h"
#include "production/DazudadureView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "projection/ProjectionView.h"
#include "support/TestVideos.h"
#include "ui/UiWidgets.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// The whole road over the real parts: the store and on-disk store in a temporary folder, the
// real marking workspace and screen, and a real headless player on a generated video.
class WholeRoad : public ShellFixture {
protected:
    void SetUp() override
    {
        setUpShell(true);
        services.makeMarking = [this]() -> std::unique_ptr<ShellMarking> {
            auto made = std::make_unique<AppMarkingWorkspace>(*store, *defaults, notifications);
            workspace = made.get();
            return made;
        };
        TestVideoSpec spec;
        spec.durationSeconds = 8.0;
        videoPath = TestVideos::path(spec);
        ASSERT_FALSE(videoPath.isEmpty());
    }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    void writePanel()
    {
        ButtonLayoutSnapshot layout;
        layout.createdAt = Date{1.0};
        const auto button = [](const QString& title, ButtonType type, const QString& key) {
            ButtonDefinition definition;
            definition.id = QUuid::createUuid();
            definition.title = title;
            definition.type = type;
            definition.frame = CGRectCodable{0, 0, 120, 40};
            definition.backgroundColor = "#336699";
            definition.foregroundColor = "#FFFFFF";
            definition.shortcut = key;
            return definition;
        };
        layout.buttons = {button("Ataque", ButtonType::category, "a"),
                          button("Inicio", ButtonType::master, "i")};
        writeFile(QUrl(store->buttonLayoutFileUrl("default")).toLocalFile(),
                  QByteArray::fromStdString(layout.toJson().dump()));
    }

    bool reaches(ContentScreen screen)
    {
        return waitUntil([&] { return controller().currentScreen() == screen; });
    }

    // A button of the screen shown, clicked once it shows.
    void click(const QString& name)
    {
        QAbstractButton* button = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            button = view->currentScreenWidget()->findChild<QAbstractButton*>(name);
            return button && button->isVisible();
        })) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Actions a second apart as the video plays: the master, then the category, each time.
    void tag(int actions)
    {
        MarkingWorkspaceSession& session = workspace->session();
        ASSERT_TRUE(waitUntil([&] { return session.isVideoReadyForPlayback(); }));
        session.markPlayerSurfaceReady(*store);
        QWidget* window = view->window();
        QTest::keyClick(window, Qt::Key_Right);
        for (int action = 1; action <= actions; ++action) {
            QTest::keyClick(window, Qt::Key_I);
            ASSERT_TRUE(waitUntil([&] { return store->player()->currentTimeSeconds() > action; }));
            QTest::keyClick(window, Qt::Key_A);
        }
        ASSERT_EQ(store->marks().size(), actions);
    }

    void importTheExportAndCheckItsProduction();

    AppMarkingWorkspace* workspace = nullptr;
    QString videoPath;
    OutsideFileImporters realImporters;
};

} // namespace

TEST_F(WholeRoad, ANewAnalysisIsTaggedByShortcutAndLandsOnDiskAndAtHome)
{
    writePanel();
    showView();
    chooser.openAnswers = {videoPath};
    controller().pickerNewAnalysis();
    ASSERT_TRUE(waitUntil([&] { return controller().currentScreen() == ContentScreen::marking; }));
    ASSERT_NE(workspace, nullptr);
    MarkingWorkspaceSession& session = workspace->session();
    ASSERT_TRUE(waitUntil([&] { return session.isVideoReadyForPlayback(); }));
    session.markPlayerSurfaceReady(*store); // the viewer's surface shows the video

    QWidget* window = view->window();
    QTest::keyClick(window, Qt::Key_I);
    QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return store->player()->currentTimeSeconds() > 4.5; }));
    QTest::keyClick(window, Qt::Key_A);
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tOutMs, 5000);

    // Home: the marking save wrote the analysis, and the counters count it.
    controller().returnToStartFromMarking();
    store->drainPendingSaves();
    const QStringList files = filesIn(persistence->analysisFolder());
    ASSERT_EQ(files.size(), 1);
    const AnalysisSnapshot saved =
        persistence
            ->decodeAnalysisPayload(readFile(persistence->analysisFolder() + "/" + files[0]),
                                    files[0])
            .snapshot;
    EXPECT_EQ(saved.marks.size(), 1);
    ASSERT_TRUE(saved.markingState);
    EXPECT_FALSE(session.hasKeyMonitor());
    settle();
    StartScreen* home = view->startScreen();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->statsGrid()->analysesCard()->value(), 1);
    EXPECT_EQ(home->analysisCards().size(), 1);

    // Resume from the card opens it again, marks and all.
    QTest::mouseClick(home->analysisCards()[0]->openButton(), Qt::LeftButton);
    // The analysis is read on a worker before the workspace opens.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller().currentScreen() == ContentScreen::marking; }, 10000));
    EXPECT_EQ(store->marks().size(), 1);
    EXPECT_EQ(workspace->viewModel().actions().size(), 1);
}

TEST_F(WholeRoad, AFileThatIsNoVideoIsNamedAndTheWindowStaysHome)
{
    showView();
    const QString notVideo = root + "/Notas.mp4";
    writeFile(notVideo, "esto no es un video");
    chooser.openAnswers = {notVideo};
    controller().pickerNewAnalysis();
    ASSERT_TRUE(waitUntil([&] { return failure().has_value(); }));
    EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.video"));
    EXPECT_TRUE(failure()->message.startsWith(QStringLiteral("Notas.mp4: ")));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->player());
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
}

// An XML export of a video imported after another analysis of that video had its production
// open. The media list keeps one analysis per video name: with no actions the import holds the
// name, with more than the import's the first analysis does, and either way the import's
// production finds its video.
TEST_F(WholeRoad, AnImportedAnalysisFindsItsVideoAfterAProductionOfAnotherOfThatVideo)
{
    for (int actions : {0, 3}) {
        SCOPED_TRACE(actions);
        SetUp();
        services.importers = &realImporters;
        writePanel();
        showView();
        // An analysis of the video, and its production opened and left.
        chooser.openAnswers = {videoPath};
        controller().pickerNewAnalysis();
        ASSERT_TRUE(reaches(ContentScreen::marking));
        tag(actions);
        click(QStringLiteral("markingProductionButton"));
        ASSERT_TRUE(reaches(ContentScreen::production));
        click(QStringLiteral("backButton"));
        ASSERT_TRUE(reaches(ContentScreen::marking));
        click(QStringLiteral("markingHomeButton"));
        ASSERT_TRUE(reaches(ContentScreen::start));
        importTheExportAndCheckItsProduction();
    }
}

void WholeRoad::importTheExportAndCheckItsProduction()
{
    // An export of the same video with one instance inside it and one past its end: FIBA, and
    // the warning about the second.
    const QString xml = root + "/Partido.xml";
    writeFile(xml, "<file><ALL_INSTANCES>"
                   "<instance><start>5</start><end>9</end><code>Ataque</code></instance>"
                   "<instance><start>500</start><end>510</end><code>Ataque</code></instance>"
                   "</ALL_INSTANCES></file>");
    chooser.openAnswers = {xml, videoPath};
    prompter.answers = {0, 0};
    controller().pickerImportXML();
    ASSERT_TRUE(reaches(ContentScreen::marking));
    ASSERT_EQ(prompter.asked.size(), 2);
    ASSERT_EQ(store->marks().size(), 2);
    click(QStringLiteral("markingProductionButton"));
    ASSERT_TRUE(reaches(ContentScreen::production));

    // The header and the clips name the video.
    auto* screen = qobject_cast<DazudadureView*>(view->currentScreenWidget());
    ASSERT_NE(screen, nullptr);
    const QString videoName = QFileInfo(videoPath).completeBaseName();
    auto* title = screen->findChild<ElidedLabel*>(QStringLiteral("productionTitle"));
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), videoName);
    auto* clips = screen->findChild<QTableView*>(QStringLiteral("quillmere.production.items"));
    ASSERT_NE(clips, nullptr);
    ASSERT_EQ(clips->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(clips->model()->index(row, int(ProductionItemsColumn::video)).data().toString(),
                  videoName)
            << "row " << row;
    }

    // The projection plays the clip inside the video from its in point.
    click(QStringLiteral("projectionButton"));
    ASSERT_TRUE(reaches(ContentScreen::projection));
    auto* projection = view->findChild<ProjectionView*>(QStringLiteral("projectionScreen"));
    ASSERT_NE(projection, nullptr);
    const ProjectionViewController& shown = projection->controller();
    const auto ready = [&] {
        return shown.player() &&
               shown.player()->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay;
    };
    ASSERT_TRUE(waitUntil([&] { return shown.videoLoadIssue() || ready(); }));
    ASSERT_FALSE(shown.videoLoadIssue().has_value()) << "told the video cannot be found";
    EXPECT_EQ(shown.activeProjectionVideoURL(), QUrl::fromLocalFile(videoPath));
    const QList<ProductionItem>& items = shown.filteredItems();
    const auto current = std::find_if(items.begin(), items.end(), [&](const ProductionItem& item) {
        return item.id == shown.currentClipItemId();
    });
    ASSERT_NE(current, items.end());
    ASSERT_TRUE(current->markId.has_value());
    const std::optional<Mark> clip = store->markWithId(*current->markId);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->tInMs, 5000);
    EXPECT_TRUE(
        waitUntil([&] { return std::abs(shown.player()->currentTimeSeconds() - 5.0) < 0.1; }));
}
