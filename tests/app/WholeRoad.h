#pragma once

#include "ShellFixture.h"

#include "app/AppMarkingWorkspace.h"
#include "app/OutsideFileImporters.h"
#include "editor/EditorScreen.h"
#include "marking/MarkingWorkspaceSession.h"
#include "model/ButtonLayoutSnapshot.h"
#include "support/TestButtons.h"
#include "support/TestVideos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <functional>

// The whole road over the real parts: the store and on-disk store in a temporary folder, the
// real marking workspace and screen, and a real headless player on a generated video.
class WholeRoad : public ShellFixture {
protected:
    void SetUp() override
    {
        setUpRoad(false);
        TestVideoSpec spec;
        spec.durationSeconds = 8.0;
        videoPath = TestVideos::path(spec);
        ASSERT_FALSE(videoPath.isEmpty());
    }

    void setUpRoad(bool sameFolders)
    {
        workspace = nullptr;
        setUpShell(true, sameFolders);
        services.makeMarking = [this]() -> std::unique_ptr<ShellMarking> {
            auto made = std::make_unique<AppMarkingWorkspace>(*store, *defaults, notifications);
            workspace = made.get();
            return made;
        };
    }

    // The program quit and started again: what was saved is written, and a new store and window
    // read the same folders.
    void startAgain()
    {
        store->drainPendingSaves();
        setUpRoad(true);
        showView();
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
        layout.buttons = {testButton("Ataque", ButtonType::category, "a"),
                          testButton("Inicio", ButtonType::master, "i")};
        writeFile(QUrl(store->buttonLayoutFileUrl("default")).toLocalFile(),
                  QByteArray::fromStdString(layout.toJson().dump()));
    }

    bool reaches(ContentScreen screen)
    {
        return waitUntil([&] { return controller().currentScreen() == screen; });
    }

    // The panel written, the window shown and a new analysis of the video started from the
    // picker, as far as its marking screen.
    void startAnAnalysisOfTheVideo()
    {
        writePanel();
        showView();
        chooser.openAnswers = {videoPath};
        controller().pickerNewAnalysis();
        ASSERT_TRUE(reaches(ContentScreen::marking));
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

    // An XML export of the video with `instances` one-second instances of `code`, the first from
    // 4 s, each with `fields` after its code, imported as a new analysis of it (FIBA): its
    // marking screen shows.
    void importXmlAndStay(int instances, const QString& code, const QString& fields = {})
    {
        QByteArray xml = "<file><ALL_INSTANCES>";
        for (int i = 0; i < instances; ++i)
            xml += QStringLiteral("<instance><start>%1</start><end>%2</end><code>%3</code>%4"
                                  "</instance>")
                       .arg(4 + i)
                       .arg(5 + i)
                       .arg(code, fields)
                       .toUtf8();
        xml += "</ALL_INSTANCES></file>";
        writeFile(root + "/Partido.xml", xml);
        chooser.openAnswers = {root + "/Partido.xml", videoPath};
        prompter.answers = {0, 0};
        controller().pickerImportXML();
        ASSERT_TRUE(reaches(ContentScreen::marking));
        ASSERT_EQ(store->marks().size(), instances);
    }

    // The same of «Ataque» instances, its marking screen left for home. `media` gets the
    // analysis's media.
    void importXml(int instances, QUuid& media)
    {
        ASSERT_NO_FATAL_FAILURE(importXmlAndStay(instances, QStringLiteral("Ataque")));
        media = store->marks()[0].mediaId;
        click(QStringLiteral("markingHomeButton"));
        ASSERT_TRUE(reaches(ContentScreen::start));
    }

    // From the marking screen to its production and back, then home: the production is written.
    void makeProductionAndGoHome()
    {
        click(QStringLiteral("markingProductionButton"));
        ASSERT_TRUE(reaches(ContentScreen::production));
        click(QStringLiteral("backButton"));
        ASSERT_TRUE(reaches(ContentScreen::marking));
        click(QStringLiteral("markingHomeButton"));
        ASSERT_TRUE(reaches(ContentScreen::start));
    }

    // The project saved and opened as the home opens one, past the production selector that the
    // editor asks with while no production is chosen; `screen` gets the editor's screen.
    void openEditor(const EditorProjectSnapshot& project, EditorScreen*& screen)
    {
        persistence->saveEditorProject(project);
        controller().openEditorProject(persistence->editorProjectFileURL(project));
        ASSERT_TRUE(reaches(ContentScreen::editor));
        settle();
        while (QWidget* sheet = QApplication::activeModalWidget()) {
            sheet->close();
            settle();
        }
        screen = view->findChild<EditorScreen*>();
        ASSERT_NE(screen, nullptr);
    }

    AppMarkingWorkspace* workspace = nullptr;
    QString videoPath;
    OutsideFileImporters realImporters;
};
