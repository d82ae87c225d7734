#include "ShellFixture.h"

#include "app/AppMarkingWorkspace.h"
#include "app/HomeCards.h"
#include "app/StartScreen.h"
#include "marking/MarkingWorkspaceSession.h"
#include "model/ButtonLayoutSnapshot.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>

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

    AppMarkingWorkspace* workspace = nullptr;
    QString videoPath;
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
