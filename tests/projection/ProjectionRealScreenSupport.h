#pragma once

// The projection screen as the application builds it, over real players, with its players'
// window and the inputs an analyst uses: the controls bar, the toolbar's hide and show, the
// play/pause keys and a click on the players' video.

#include "ProjectionRealPlayerSupport.h"

#include "platform/NotificationCenter.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionView.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

class ProjectionRealScreen : public ProjectionRealPlayers {
public:
    // Space or K on the screen, or a click on the players' video.
    enum class PlayPauseInput { space, k, playersClick };

protected:
    void SetUp() override
    {
        ProjectionRealPlayers::SetUp();
        notifications.observe(ProjectionNotification::playPauseKey, &commandReceiver,
                              [this](const QVariantMap&) { ++playPauses; });
    }

    void TearDown() override
    {
        notifications.removeObserver(&commandReceiver);
        view.reset();
        ProjectionRealPlayers::TearDown();
    }

    // The screen shown at 1280 x 800; with `loadsAClip`, once its first clip's frame shows.
    ProjectionViewController& openScreen(bool loadsAClip = true)
    {
        view = std::make_unique<ProjectionView>(inputs, services);
        view->resize(1280, 800);
        view->show();
        ProjectionViewController& c = view->controller();
        if (loadsAClip) {
            EXPECT_TRUE(
                waitFor([&] { return c.player() && !c.isSeeking() && screenFrame() >= 0; }));
        }
        QCoreApplication::processEvents();
        return c;
    }

    ProjectionOutputWindow& openPlayersWindow()
    {
        view->findChild<QPushButton*>(QStringLiteral("projectionOutputWindowButton"))->click();
        auto* window = qobject_cast<ProjectionOutputWindow*>(view->controller().outputWindow());
        EXPECT_NE(window, nullptr);
        QCoreApplication::processEvents();
        return *window;
    }

    ProjectionOutputView& playersView() const
    {
        return *qobject_cast<ProjectionOutputWindow*>(view->controller().outputWindow())->view();
    }

    int screenFrame() const { return view ? frameShownBy(view->controller()) : -1; }

    ProjectionPlaybackControls* controls() const
    {
        return view->findChild<ProjectionPlaybackControls*>();
    }

    ProjectionClipListPane* clipList() const { return view->findChild<ProjectionClipListPane*>(); }

    void pressPlay() { controls()->button(QStringLiteral("playPause"))->click(); }

    // The input, handled once the command it posts has reached the screen.
    void playPause(PlayPauseInput input)
    {
        const int before = playPauses;
        switch (input) {
        case PlayPauseInput::space:
            QTest::keyClick(view.get(), Qt::Key_Space);
            break;
        case PlayPauseInput::k:
            QTest::keyClick(view.get(), Qt::Key_K);
            break;
        case PlayPauseInput::playersClick: {
            ProjectionOutputView& players = playersView();
            const char* name = players.content() == ProjectionOutputView::Content::slide
                                   ? "projectionOutputSlideTap"
                                   : "projectionOutputTap";
            QWidget* tap = players.findChild<QWidget*>(QString::fromLatin1(name));
            QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
            break;
        }
        }
        EXPECT_TRUE(waitFor([&] { return playPauses > before; }));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ProjectionView> view;
    QObject commandReceiver; // observes what the screen is sent
    int playPauses = 0;
};
